// The scan codes of keys that the program treats specially.
#pragma once

enum ScanCode : int {
  kScanEscape = 0x01,
  kScanBackspace = 0x0E,
  kScanTab = 0x0F,
  kScanControl = 0x1D,
  kScanLeftShift = 0x2A,
  kScanRightShift = 0x36,
  kScanAlt = 0x38,
  kScanSpace = 0x39,
  kScanCapsLock = 0x3A,
  kScanF1 = 0x3B,
  kScanF10 = 0x44,
  kScanNumLock = 0x45,
  kScanScrollLock = 0x46,
  kScanF11 = 0x57,
  kScanF12 = 0x58,
  kScanLeftWindows = 0x5B,
  kScanRightWindows = 0x5C,

  // Only the keyboard device tells these from their left-hand twins.
  kScanRightControl = 0x9D,
  kScanRightAlt = 0xB8,
};
