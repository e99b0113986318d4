// The life of the program: start-up, the top loop and shut-down, all on the game thread.
#pragma once

#include <cstdint>
#include <string_view>

struct GUID;

inline constexpr char kApplicationTitle[] = "Kov Zuno 2000";

// Runs the game from its install folder and ends the process. Fill the screen table first.
[[noreturn]] void WinMain(std::string_view command_line);

// Takes the language from install.dat, and refuses or warns when the disk is full.
void APP_CheckSystem();
void APP_CheckFreeSpace(uint64_t cluster_bytes, uint32_t free_clusters);

// Starts the runtime, the display, input and sound, plays the intro and opens the archives.
void APP_Init();

// The driver's states that every frame after start-up takes for granted, as the renderer's start
// sets them. The driver must be loaded.
void APP_SetDriverStates();

// Alternates the front end and matches until the player quits.
void APP_TopLoop();

// Runs screens until one of them starts a match or quits.
void FE_Loop();

[[noreturn]] void APP_Shutdown();

// What start-up has found out about the machine.
struct MACHINEINFO {
  int desktopwidth;
  int desktopheight;
  int physicalmegabytes;
  int arenasize;            // bytes of the main heap
  const GUID* ipxprovider;  // null where there is no IPX
};

extern MACHINEINFO g_machine;
