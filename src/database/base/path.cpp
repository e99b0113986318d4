#include "database/base/path.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "database/base/error.h"
#include "database/base/utility.h"
#include "platform/folder.h"
#include "platform/text.h"

namespace {

constexpr size_t kDriveLength = 2;  // "C:"
constexpr size_t kNone = std::string_view::npos;

bool HasDrive(std::string_view name) { return name.size() >= kDriveLength && name[1] == ':'; }

bool HasServer(std::string_view name) { return name.starts_with("\\\\"); }

size_t FileNameStart(std::string_view name) { return name.find_last_of(":\\/") + 1; }

// The length of the name without its extension.
size_t StemEnd(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot != kNone && dot >= FileNameStart(name) ? dot : name.size();
}

// The length of the head that "..\" cannot remove: "C:\", "\\SERVER\", "\" or nothing.
size_t RootLength(std::string_view path) {
  if (HasServer(path)) return std::min(path.find('\\', 2), path.size() - 1) + 1;
  const size_t drive = HasDrive(path) ? kDriveLength : 0;
  return drive + path.substr(drive).starts_with('\\');
}

// The drive takes either slash, and two spellings must not pass for two files.
std::string WithBackslashes(std::string_view name) {
  std::string path(name);
  std::ranges::replace(path, '/', '\\');
  return path;
}

std::string Joined(std::string folder, std::string_view name) {
  if (!folder.empty() && !folder.ends_with('\\') && !name.starts_with('\\')) folder += '\\';
  return folder.append(name);
}

std::string Absolute(const std::string& name) {
  if (HasServer(name) || (HasDrive(name) && RootLength(name) > kDriveLength)) return name;
  char buffer[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof buffer, buffer);
  const std::string current = buffer;
  const std::string drive = (HasDrive(name) ? name : current).substr(0, kDriveLength);
  const std::string rest = name.substr(HasDrive(name) ? kDriveLength : 0);
  // Only the current drive has a current folder; any other stands at its root.
  const bool fromRoot = rest.starts_with('\\') || !platform::StartsWithNoCase(current, drive);
  return Joined(fromRoot ? drive : current, rest);
}

// Empty when a "..\" follows no backslash.
std::optional<std::string> Fixed(std::string_view path) {
  const size_t root = RootLength(path);
  std::string fixed(path.substr(0, root));
  path.remove_prefix(root);
  for (size_t end; (end = path.find('\\')) != kNone; path.remove_prefix(end + 1)) {
    const std::string_view folder = path.substr(0, end);
    if (folder == ".." && !fixed.empty()) {
      if (fixed.size() > root) fixed.pop_back();
      fixed.resize(std::max(root, fixed.rfind('\\') + 1));
    } else if (folder.ends_with("..")) {
      return {};
    } else if (!folder.empty() && folder != ".") {
      fixed.append(folder).push_back('\\');
    }
  }
  return platform::ToUpper(fixed.append(path));
}

std::string WithExtension(std::string_view name, std::string_view ext, bool replace) {
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  const size_t stem = StemEnd(name);
  if (stem < name.size() && !replace) return platform::ToUpper(name);
  if (ext.starts_with('.')) ext.remove_prefix(1);
  return platform::ToUpper(std::string(name.substr(0, stem)).append(".").append(ext));
}

// A name that was cut would be some other file's, so it is stored whole or not at all.
bool StoreWhole(char* out, int size, const std::string& path) {
  if (std::ssize(path) >= size) return false;
  std::strcpy(out, path.c_str());
  return true;
}

}  // namespace

void u4nameCurrent(char* out, int size, const char* name) {
  std::string path = Absolute(WithBackslashes(name));
  u4nameFix(path.data());
  if (!StoreWhole(out, size, path.c_str())) error4report(nullptr, kDbErrParameter, "u4nameCurrent");
}

bool u4nameResolve(char* out, int size, const char* name, const char* ext) {
  const auto path = Fixed(Absolute(WithBackslashes(name)));
  return path && StoreWhole(out, size, ext ? WithExtension(*path, ext, false) : *path);
}

void u4nameFix(char* path) {
  const auto fixed = Fixed(WithBackslashes(path));
  if (!fixed) error4reportText(nullptr, kDbErrName, "u4nameFix", path);
  std::strcpy(path, fixed->c_str());
}

int u4nameExt(char* name, int size, const char* ext, int replace) {
  if (StoreWhole(name, size, WithExtension(name, ext, replace))) return 0;
  return error4report(nullptr, kDbErrParameter, "u4nameExt");
}

int u4namePiece(char* out, unsigned size, const char* name, int keepPath, int keepExt) {
  std::string_view piece = name;
  if (!keepExt) piece = piece.substr(0, StemEnd(piece));
  if (!keepPath) piece.remove_prefix(FileNameStart(piece));
  u4ncpy(out, platform::ToUpper(piece).c_str(), size);
  return 0;
}

int u4nameRetExt(char* ext, int size, const char* name) {
  if (!ext || !name || size < 3) return error4report(nullptr, kDbErrParameter, "u4nameRetExt");
  std::fill_n(ext, size, '\0');
  const std::string_view path = name;
  const size_t dot = path.find('.', FileNameStart(path));
  return dot == kNone ? 0 : path.copy(ext, size, dot + 1);
}

int u4nameDirPart(char* out, int size, const char* name) {
  return u4ncpy(out, name, std::min<size_t>(size, FileNameStart(name) + 1));
}

void u4nameBuild(char* out, int size, const char* drive, const char* directory, const char* name) {
  std::string path;
  if (!HasDrive(name) && !HasServer(name)) {
    if (drive && std::strlen(drive) == kDriveLength) path.append(drive);
    if (directory && *directory && *name != '\\') path = Joined(path, directory);
  }
  u4ncpy(out, Joined(path, name).c_str(), size);
}

void u4nameDirJoin(char* out, int size, const char* directory, const char* name) {
  if (!directory) directory = "";
  const std::string drive(directory, HasDrive(directory) ? kDriveLength : 0);
  u4nameBuild(out, size, drive.c_str(), directory + drive.size(), name);
}

bool u4isNameChar(int ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
         ch == '_';
}
