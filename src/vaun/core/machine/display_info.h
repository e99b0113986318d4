// What the runtime knows of the display and the machine.
#pragma once

#include <atomic>
#include <cstdint>

constexpr uint32_t kDisplayFullScreen = 0x01;
constexpr uint32_t kDisplayWindowed = 0x02;
constexpr uint32_t kDisplayResizable = 0x20;
constexpr uint32_t kDisplayEmulationOnly = 0x80;

// Filled by CPU_identify during start-up.
struct ProcessorInfo {
  int32_t clock;  // nominal Hz, no more than fits; 0 if it could not be measured
  int pentium_class;
  int p6_class;
  int mmx;
  int simd;
  int amd_3dnow;
  int time_stamp_counter;
  int intel;
  int amd;
  int cyrix;
  int centaur;
  int family;
  char vendor[13];
};

// The game thread and the window thread both use it: load a field before passing it to a template
// or to printf.
struct DisplayInfo {
  std::atomic<int> screen_width;  // 0 until the display is set up
  std::atomic<int> screen_height;
  std::atomic<int> depth;       // bits per pixel
  std::atomic<uint32_t> flags;  // kDisplay...
  std::atomic<int> buffer_count;
  std::atomic<int> mode_flag;
  std::atomic<bool> is_3dfx;  // a driver for such a board is loaded
  std::atomic<bool> joystick_present;
  ProcessorInfo processor;
  std::atomic<int> timer_rate;  // ticks per second, 0 while the timer is stopped
  std::atomic<uint32_t> palette_changes;
  std::atomic<bool> lock_failure;  // the last attempt to lock a surface failed
};

inline DisplayInfo DISPLAYINFO;
