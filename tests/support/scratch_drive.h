// Each test gets a new, empty temporary folder as its C:\GAME\, removed when the test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

void InstallScratchDrives();

// The host folder behind C:\GAME\ for the running test.
const std::filesystem::path& ScratchFolder();

// Copies files or folders of the staged game ("braxd", "Controls.dll") to the scratch folder; ""
// copies all of it. The test program must name the targets that make them under NEEDS.
void CopyFromStage(std::string_view name = "");

// Whole files by host name, relative to the scratch folder. Writing makes missing folders.
void WriteScratchFile(std::string_view name, std::string_view text);
void WriteScratchFile(std::string_view name, std::span<const uint8_t> bytes);
std::string ReadScratchText(std::string_view name);
std::vector<uint8_t> ReadScratchBytes(std::string_view name);
