// The settings file. A file that is missing, damaged or read-only is never an error: reads give
// their defaults, and writes are lost.
#pragma once

#include <cstdint>
#include <span>

// A setting that is kept in a byte. The stored number is cut to eight bits before it is judged.
struct ByteSetting {
  const char* key;
  uint8_t* value;
  uint8_t fallback;  // for a key that is missing or out of range
  uint8_t highest = 1;
};

// One section of kov2000.ini.
struct SettingsSection {
  const char* name;

  int Read(const char* key, int fallback) const;
  // A number outside the range reads as the fallback.
  int Read(const char* key, int fallback, int lowest, int highest) const;
  void ReadText(const char* key, const char* fallback, std::span<char> text) const;
  void Read(std::span<const ByteSetting> settings) const;

  void Write(const char* key, int value) const;
  void WriteText(const char* key, const char* text) const;
  void Write(std::span<const ByteSetting> settings) const;
};

constexpr SettingsSection kGameSetupSection = {"gamesetup"};
constexpr SettingsSection kOptionsSection = {"options"};
constexpr SettingsSection kMultiplayerSection = {"Multiplayer"};
