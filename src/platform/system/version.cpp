// The resource is a text of NAME=VALUE lines. A block is its numbers, then those lines as strings.

#include "platform/version.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/library.h"
#include "platform/text.h"

namespace {

struct BlockHead {
  VS_FIXEDFILEINFO fixed;
  WORD translation[2];
};

constexpr WORD kAmericanEnglish = 0x0409;
constexpr WORD kWesternCodePage = 1252;
constexpr std::string_view kStringsPath = "\\StringFileInfo\\040904E4\\";
constexpr size_t kTerminators = 2;  // of the last line and of the list

std::string_view ResourceOf(const char* file) {
  char program[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, program, sizeof program);
  const HMODULE module = GetModuleHandleA(platform::EqualNoCase(file, program) ? nullptr : file);
  const HRSRC resource = module ? FindResourceA(module, "version", "VERSION") : nullptr;
  if (!resource) return {};
  return {reinterpret_cast<const char*>(resource->begin), SizeofResource(module, resource)};
}

const char* FindValue(const BlockHead* head, std::string_view name) {
  for (auto* line = reinterpret_cast<const char*>(head + 1); *line; line += std::strlen(line) + 1)
    if (platform::StartsWithNoCase(line, name) && line[name.size()] == '=')
      return line + name.size() + 1;
  return nullptr;
}

VS_FIXEDFILEINFO ParseVersion(const char* text) {
  WORD part[4] = {};
  if (text) std::sscanf(text, "%hu.%hu.%hu.%hu", &part[0], &part[1], &part[2], &part[3]);
  return {DWORD{part[0]} << 16 | part[1], DWORD{part[2]} << 16 | part[3]};
}

}  // namespace

DWORD GetFileVersionInfoSizeA(const char* file, std::nullptr_t) {
  const std::string_view text = ResourceOf(file);
  return text.empty() ? 0 : static_cast<DWORD>(sizeof(BlockHead) + text.size() + kTerminators);
}

BOOL GetFileVersionInfoA(const char* file, DWORD, DWORD size, void* block) {
  const DWORD needed = GetFileVersionInfoSizeA(file, nullptr);
  if (needed == 0 || size < needed) return FALSE;
  std::memset(block, 0, needed);
  auto* head = static_cast<BlockHead*>(block);
  std::ranges::replace_copy(ResourceOf(file), reinterpret_cast<char*>(head + 1), '\n', '\0');
  *head = {ParseVersion(FindValue(head, "FileVersion")), {kAmericanEnglish, kWesternCodePage}};
  return TRUE;
}

BOOL VerQueryValueA(const void* block, const char* path, const void** value, UINT* size) {
  const auto answer = [&](const void* found, size_t length) {
    *value = found;
    *size = static_cast<UINT>(length);
    return TRUE;
  };
  auto* head = static_cast<const BlockHead*>(block);
  if (platform::EqualNoCase(path, "\\")) return answer(&head->fixed, sizeof head->fixed);
  if (platform::EqualNoCase(path, "\\VarFileInfo\\Translation"))
    return answer(head->translation, sizeof head->translation);
  if (!platform::StartsWithNoCase(path, kStringsPath)) return FALSE;
  const char* text = FindValue(head, path + kStringsPath.size());
  return text ? answer(text, std::strlen(text) + 1) : FALSE;
}
