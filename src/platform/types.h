// The scalar types and handles that every platform call is written in.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using BOOL = int;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Handles are numbers, never addresses: a stale one is refused, not followed.
using HANDLE = struct KernelHandle*;  // file, mapping, search, thread, event, mutex or semaphore
using HMODULE = struct ModuleHandle*;
using HINSTANCE = HMODULE;
using HWND = struct WindowHandle*;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(-1))

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr int MAX_PATH = 260;

// Marks a function that a loadable module offers to GetProcAddress.
#define KOV_EXPORT extern "C" __attribute__((visibility("default")))
