// mkdata: turns the sources under data/ into the files that the game loads.

#include <cstdio>
#include <string>

#include "mkdata/output.h"
#include "mkdata/source.h"

namespace mkdata {

// builders.inc is made from the table in CMakeLists.txt.
#define BUILDER(name, function) void function();
#include "builders.inc"
#undef BUILDER

namespace {

struct Builder {
  const char* name;
  void (*build)();
};

constexpr Builder kBuilders[] = {
#define BUILDER(name, function) {name, function},
#include "builders.inc"
#undef BUILDER
};

std::string EscapeBlanks(const std::string& path) {
  std::string escaped;
  for (char letter : path) escaped += letter == ' ' ? "\\ " : std::string(1, letter);
  return escaped;
}

// Tells the build system what the builder read, and the installer what it wrote.
void WriteRecords(const std::string& name) {
  std::string rule = EscapeBlanks(WorkFolder() + "/" + name + ".files") + ":";
  for (const std::string& source : SourcesUsed()) rule += " \\\n  " + EscapeBlanks(source);
  WriteWorkFile(name + ".d", ToBytes(rule + "\n"));

  std::string files;
  for (const std::string& path : GameFilesWritten()) files += path + "\n";
  WriteWorkFile(name + ".files", ToBytes(files));
}

int Run(const Builder& builder) {
  try {
    builder.build();
    WriteRecords(builder.name);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

int Usage() {
  std::fputs("usage: mkdata BUILDER SOURCE_FOLDER STAGE_FOLDER WORK_FOLDER\nbuilders:", stderr);
  for (const Builder& builder : kBuilders) std::fprintf(stderr, " %s", builder.name);
  std::fputs("\n", stderr);
  return 2;
}

}  // namespace
}  // namespace mkdata

int main(int count, char** arguments) {
  using namespace mkdata;
  if (count != 5) return Usage();
  SetSourceFolder(arguments[2]);
  SetOutputFolders(arguments[3], arguments[4]);
  for (const Builder& builder : kBuilders)
    if (std::string_view(builder.name) == arguments[1]) return Run(builder);
  return Usage();
}
