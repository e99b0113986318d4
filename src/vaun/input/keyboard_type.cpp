#include "vaun/input/keyboard_type.h"

#include <atomic>

#include "platform/keyboard.h"

namespace {

constexpr int kJapaneseKeyboard = 7;
constexpr int kFirstOddSubtype = 0x0D01;
constexpr int kLastOddSubtype = 0x0D04;

// Keys whose codes are consecutive on both keyboards.
struct Run {
  int first, last;
  int standard;  // of the first
};

constexpr Run kRuns[] = {
    {0, 11, 1},     {13, 13, 43},   {14, 25, 14},  {26, 26, 41},  {27, 27, 26},   {28, 28, 28},
    {29, 37, 30},   {38, 38, 146},  {39, 39, 40},  {40, 40, 27},  {41, 50, 44},   {52, 52, 57},
    {54, 54, 209},  {55, 55, 201},  {56, 57, 210}, {58, 58, 200}, {59, 59, 203},  {60, 60, 205},
    {61, 61, 208},  {62, 62, 199},  {63, 63, 207}, {64, 64, 74},  {65, 65, 70},   {66, 68, 199},
    {69, 69, 55},   {70, 70, 203},  {71, 71, 76},  {72, 72, 205}, {73, 73, 78},   {74, 76, 207},
    {78, 78, 210},  {80, 80, 211},  {82, 83, 87},  {98, 107, 59}, {112, 112, 42}, {113, 113, 58},
    {115, 115, 56}, {116, 116, 29},
};

std::atomic<bool> g_translating = false;

}  // namespace

void KEY_probekeyboardtype() { KEY_setkeyboardtype(GetKeyboardType(0), GetKeyboardType(1)); }

void KEY_setkeyboardtype(int type, int subtype) {
  g_translating =
      type == kJapaneseKeyboard && subtype >= kFirstOddSubtype && subtype <= kLastOddSubtype;
}

int KEY_standardscancode(int scan_code) {
  if (!g_translating) return scan_code;
  for (const Run& run : kRuns)
    if (scan_code >= run.first && scan_code <= run.last)
      return run.standard + scan_code - run.first;
  return 0;
}
