#include "mkdata/output.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "mkdata/source.h"

namespace mkdata {
namespace {

// The game looks for every virtual folder below this one.
constexpr const char* kDataRoot = "demo/";

std::string stage_folder;
std::string work_folder;
std::vector<std::string> game_files;

void WriteHostFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream stream(path, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
  stream.close();
  if (!stream) throw Error(path.string() + ": error: cannot be written");
}

}  // namespace

void SetOutputFolders(const std::string& stage, const std::string& work) {
  stage_folder = stage;
  work_folder = work;
}

const std::string& StageFolder() { return stage_folder; }

const std::string& WorkFolder() { return work_folder; }

std::string DataPath(const std::string& virtual_folder, const std::string& name) {
  for (const Row& row : ReadRows("folders.txt"))
    if (row[0] == virtual_folder) return kDataRoot + virtual_folder + "/" + name;
  throw Error("error: '" + virtual_folder + "', wanted for " + name + ", is not in folders.txt");
}

void WriteGameFile(const std::string& path, const Bytes& bytes) {
  WriteHostFile(stage_folder + "/" + path, bytes);
  game_files.push_back(path);
}

void WriteData(const std::string& virtual_folder, const std::string& name, const Bytes& bytes) {
  WriteGameFile(DataPath(virtual_folder, name), bytes);
}

void WriteData(const GameFile& file, const Bytes& bytes) {
  WriteData(file.folder, file.name, bytes);
}

void WriteWorkFile(const std::string& name, const Bytes& bytes) {
  WriteHostFile(work_folder + "/" + name, bytes);
}

void WriteHeader(const std::string& name, const std::string& text) {
  const std::filesystem::path path = work_folder + "/include/" + name;
  std::ifstream stream(path, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(stream), {}};
  if (!stream.is_open() || written != text) WriteHostFile(path, ToBytes(text));
}

const std::vector<std::string>& GameFilesWritten() { return game_files; }

}  // namespace mkdata
