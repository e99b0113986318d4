// install.dat, and the plain text files of data/files/.

#include "game/state/game_files.h"
#include "mkdata/output.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

void WriteInstallTable() {
  std::string table;
  for (const Row& row : ReadRows("folders.txt")) {
    row.ExpectSize(1);
    table += "HD " + row[0] + " " + row[0] + "\r\n";
  }
  // One reader takes the language from the END record's third word, another from the last line.
  WriteGameFile(gamefile::kInstallTable, ToBytes(table + "END x\r\nENGLISH\r\n"));
}

void CopyPlainFiles() {
  for (const std::string& source : ListSources("files")) {
    std::string text;
    for (const Row& line : ReadLines(source)) text += line.GameText(0) + "\r\n";
    WriteGameFile(source.substr(source.find('/') + 1), ToBytes(text));
  }
}

}  // namespace

void BuildInstallation() {
  WriteInstallTable();
  CopyPlainFiles();
}

}  // namespace mkdata
