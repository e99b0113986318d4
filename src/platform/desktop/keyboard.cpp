// From keys to virtual keys, characters and key messages.

#include "platform/keyboard.h"

#include <utility>

#include "platform/desktop/keys.h"
#include "platform/desktop/state.h"
#include "platform/player_input.h"
#include "platform/text.h"

using namespace platform::desktop;
using platform::kExtendedKey;

namespace {

constexpr int kLeftControl = 0x1D;
constexpr int kLeftShift = 0x2A;
constexpr int kRightShift = 0x36;
constexpr int kLeftAlt = 0x38;
constexpr int kFirstKeypadKey = 0x47;

struct KeyMeaning {
  BYTE virtual_key;
  BYTE plain;
  BYTE shifted;
};

// A US keyboard, by key.
constexpr auto kLayout = [] {
  std::array<KeyMeaning, 256> layout = {};
  const auto typing_row = [&](int key, std::string_view plain, std::string_view shifted) {
    constexpr std::string_view kPunctuation = ";=,-./`[\\]'";
    constexpr BYTE kPunctuationKeys[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
    for (size_t i = 0; i < plain.size(); ++i) {
      const size_t mark = kPunctuation.find(plain[i]);
      const BYTE name = plain[i] >= 'a' ? shifted[i] : plain[i];
      layout[key + i] = {mark == kPunctuation.npos ? name : kPunctuationKeys[mark],
                         static_cast<BYTE>(plain[i]), static_cast<BYTE>(shifted[i])};
    }
  };
  typing_row(0x02, "1234567890-=", "!@#$%^&*()_+");
  typing_row(0x10, "qwertyuiop[]", "QWERTYUIOP{}");
  typing_row(0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~");
  typing_row(0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?");
  for (int i = 0; i < 10; ++i) layout[0x3B + i].virtual_key = static_cast<BYTE>(VK_F1 + i);

  struct Single {
    int key;
    BYTE virtual_key;
    BYTE character;
  };
  constexpr Single kSingles[] = {
      {0x01, VK_ESCAPE, 27},   {0x0E, VK_BACK, '\b'},    {0x0F, VK_TAB, '\t'},
      {0x1C, VK_RETURN, '\r'}, {0x1D, VK_CONTROL},       {0x2A, VK_SHIFT},
      {0x36, VK_SHIFT},        {0x37, VK_MULTIPLY, '*'}, {0x38, VK_MENU},
      {0x39, VK_SPACE, ' '},   {0x3A, VK_CAPITAL},       {0x45, VK_PAUSE},
      {0x46, VK_SCROLL},       {0x4A, VK_SUBTRACT, '-'}, {0x4C, VK_CLEAR},
      {0x4E, VK_ADD, '+'},     {0x56, 226, '\\'},        {0x57, VK_F11},
      {0x58, VK_F12},          {0x9C, VK_RETURN, '\r'},  {0x9D, VK_CONTROL},
      {0xB5, VK_DIVIDE, '/'},  {0xB7, VK_SNAPSHOT},      {0xB8, VK_MENU},
      {0xC5, VK_NUMLOCK},      {0xC7, VK_HOME},          {0xC8, VK_UP},
      {0xC9, VK_PRIOR},        {0xCB, VK_LEFT},          {0xCD, VK_RIGHT},
      {0xCF, VK_END},          {0xD0, VK_DOWN},          {0xD1, VK_NEXT},
      {0xD2, VK_INSERT},       {0xD3, VK_DELETE},        {0xDB, VK_LWIN},
      {0xDC, VK_RWIN},         {0xDD, VK_APPS}};
  for (const Single& single : kSingles)
    layout[single.key] = {single.virtual_key, single.character, single.character};
  return layout;
}();

// The digit or point on a keypad key, or 0.
BYTE KeypadCharacter(int key) {
  constexpr std::string_view kKeypad = "789 456 1230.";
  const size_t index = key - kFirstKeypadKey;
  return index < kKeypad.size() && kKeypad[index] != ' ' ? kKeypad[index] : 0;
}

KeyMeaning MeaningOf(const Desktop& desktop, int key) {
  const BYTE digit = KeypadCharacter(key);
  if (digit && desktop.toggled[VK_NUMLOCK])
    return {static_cast<BYTE>(digit == '.' ? VK_DECIMAL : VK_NUMPAD0 + digit - '0'), digit, digit};
  // Without Num Lock, a keypad key does what its grey twin does.
  return digit && digit != '5' ? kLayout[key | kExtendedKey] : kLayout[key];
}

bool IsLetter(int virtual_key) { return virtual_key >= 'A' && virtual_key <= 'Z'; }

// `text` is the verdict of the player's layout; without one the US layout decides.
BYTE CharacterOf(const Desktop& desktop, int key, KeyMeaning meaning, std::optional<BYTE> text) {
  const KeyStates& down = desktop.virtual_keys_down;
  const bool is_letter = IsLetter(meaning.virtual_key);
  if (down[VK_CONTROL] && !down[VK_MENU]) return is_letter ? meaning.virtual_key - 'A' + 1 : 0;
  if (KeypadCharacter(key) || (meaning.plain && meaning.plain < ' ')) return meaning.plain;
  if (text) return *text;
  return down[VK_SHIFT] != (is_letter && desktop.toggled[VK_CAPITAL]) ? meaning.shifted
                                                                      : meaning.plain;
}

void RecordKey(Desktop& desktop, int key, int virtual_key, bool down) {
  KeyStates& keys = desktop.keys_down;
  if (down && !keys[key]) desktop.toggled[virtual_key] ^= true;
  keys[key] = down;
  desktop.virtual_keys_down[virtual_key] = down;
  desktop.virtual_keys_down[VK_SHIFT] = keys[kLeftShift] || keys[kRightShift];
  desktop.virtual_keys_down[VK_CONTROL] = keys[kLeftControl] || keys[kLeftControl | kExtendedKey];
  desktop.virtual_keys_down[VK_MENU] = keys[kLeftAlt] || keys[kLeftAlt | kExtendedKey];
}

// What each key meant when it went down, so that its release says the same. Under the lock.
std::array<BYTE, 256> pressed_as;

void ChangeKey(int key, bool down, BYTE virtual_key = 0, std::optional<BYTE> text = {}) {
  if (key <= 0 || key > 0xFF) return;
  Locked desktop;
  const bool was_down = desktop->keys_down[key];
  KeyMeaning meaning = MeaningOf(*desktop, key);
  if (virtual_key) meaning.virtual_key = virtual_key;
  if (was_down) meaning.virtual_key = pressed_as[key];
  if (!meaning.virtual_key || !(down || was_down)) return;
  pressed_as[key] = meaning.virtual_key;
  RecordKey(*desktop, key, meaning.virtual_key, down);

  // On many layouts the right Alt key only picks a third character.
  const bool picks_character = text.value_or(0) && !desktop->keys_down[kLeftAlt];
  const bool alt = desktop->virtual_keys_down[VK_MENU] && !picks_character;
  const bool is_system = !desktop->virtual_keys_down[VK_CONTROL] &&
                         (alt || meaning.virtual_key == VK_MENU || meaning.virtual_key == VK_F10);

  InputEvent event = {down ? WM_KEYDOWN : WM_KEYUP, meaning.virtual_key};
  if (is_system) event.message += WM_SYSKEYDOWN - WM_KEYDOWN;
  event.lparam = MAKELPARAM(1, key & ~kExtendedKey) | (key & kExtendedKey ? kKeyExtended : 0) |
                 (alt ? kKeyAltHeld : 0) | (was_down ? kKeyWasDown : 0) | (down ? 0 : kKeyReleased);
  if (down) event.character = CharacterOf(*desktop, key, meaning, text);
  QueueInput(*desktop, event);
}

// False when no key of a US keyboard types the character.
bool TypeWithKeys(BYTE character) {
  for (int key = 1; key < kExtendedKey; ++key) {
    if (kLayout[key].plain != character && kLayout[key].shifted != character) continue;
    const bool shift = kLayout[key].plain != character;
    if (shift) ChangeKey(kLeftShift, true);
    ChangeKey(key, true, 0, character);
    ChangeKey(key, false);
    if (shift) ChangeKey(kLeftShift, false);
    return true;
  }
  return false;
}

}  // namespace

int16_t GetKeyState(int virtual_key) {
  constexpr int16_t kDown = -128;
  virtual_key &= 0xFF;
  Locked desktop;
  // A window thread sees the keys as they were at the message that it is handling.
  const std::optional<InputEvent>& event = OwnQueue(*desktop).last_input;
  const bool down = (event ? event->keys : desktop->virtual_keys_down)[virtual_key];
  return (down ? kDown : 0) | desktop->toggled[virtual_key];
}

int GetKeyNameTextA(LONG lparam, char* buffer, int size) {
  constexpr const char* kSystemKeys[] = {"Left Super", "Right Super", "Menu"};  // from VK_LWIN on
  // Those three have no twins, so they are known without the mark of an extended key.
  const int key = KeyScanCode(lparam);
  const size_t system_key = kLayout[key | kExtendedKey].virtual_key - VK_LWIN;
  std::string name;
  if (system_key < std::size(kSystemKeys))
    name = kSystemKeys[system_key];
  else if (kLayout[key].plain > ' ')
    name = platform::ToUpper(static_cast<char>(kLayout[key].plain));
  return platform::CopyText({buffer, static_cast<size_t>(size)}, name);
}

void keybd_event(BYTE virtual_key, BYTE scan_code, DWORD flags, uintptr_t) {
  ChangeKey(scan_code | (flags & KEYEVENTF_EXTENDEDKEY ? kExtendedKey : 0),
            !(flags & KEYEVENTF_KEYUP), virtual_key);
}

namespace platform {

int KeyOf(int virtual_key) {
  for (int key = 1; key < 256; ++key)
    if (virtual_key && kLayout[key].virtual_key == virtual_key) return key;
  return 0;
}

void PressKey(int key) { ChangeKey(key, true); }
void ReleaseKey(int key) { ChangeKey(key, false); }

void TapKey(int key) {
  PressKey(key);
  ReleaseKey(key);
}

void TypeText(std::string_view text) {
  for (char character : text)
    if (character && !TypeWithKeys(character)) TypeCharacter(character);
}

void desktop::ChangeLayoutKey(int key, bool down, BYTE letter, BYTE text) {
  ChangeKey(key, down, letter, text);
}

void desktop::TypeCharacter(BYTE character) { QueueInput(*Locked(), {WM_CHAR, character, 1}); }

void desktop::ReleaseEverything() {
  for (int key = 1; key < 256; ++key) ReleaseKey(key);
  for (MouseButton button : {MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle})
    ReleaseMouseButton(button);
}

}  // namespace platform
