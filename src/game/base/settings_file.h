// The settings file. A file that is missing, damaged or read-only is never an error: reads give
// their defaults, and writes are lost.
#pragma once

#include <span>

// An integer of any width, somewhere in one of the game's records. Setting it keeps the low bits.
class SettingField {
 public:
  template <typename Integer>
  constexpr SettingField(Integer* field)
      : field_(field),
        get_([](void* at) { return static_cast<int>(*static_cast<Integer*>(at)); }),
        set_([](void* at, int value) {
          *static_cast<Integer*>(at) = static_cast<Integer>(value);
        }) {}

  int Get() const { return get_(field_); }
  void Set(int value) const { set_(field_, value); }

 private:
  void* field_;
  int (*get_)(void*);
  void (*set_)(void*, int);
};

// The stored number is cut to the field's width before it is judged.
struct NumberSetting {
  const char* key;
  SettingField field;
  int fallback;  // for a key that is missing or out of range
  int highest = 1;
  int lowest = 0;
};

// One section of kov2000.ini.
struct SettingsSection {
  const char* name;

  int Read(const char* key, int fallback) const;
  // A number outside the range reads as the fallback.
  int Read(const char* key, int fallback, int lowest, int highest) const;
  void ReadText(const char* key, const char* fallback, std::span<char> text) const;
  void Read(std::span<const NumberSetting> settings) const;

  void Write(const char* key, int value) const;
  void WriteText(const char* key, const char* text) const;
  void Write(std::span<const NumberSetting> settings) const;
};

constexpr SettingsSection kGameSetupSection = {"gamesetup"};
constexpr SettingsSection kOptionsSection = {"options"};
constexpr SettingsSection kMultiplayerSection = {"Multiplayer"};
