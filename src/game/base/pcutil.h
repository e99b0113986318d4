// Small services over the platform and the drawing library.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct SHAPE;

bool PCUTIL_CopyFile(const char* source, const char* destination, bool overwrite);
// 0 when the file was deleted, else 1.
int PCUTIL_DeleteIfWritable(const char* path);
// The path may hold * and ?.
bool PCUTIL_FileExists(const char* path);
// 0 when the file does not open.
int PCUTIL_FileSize(const char* path);

// Drive 0 is A:.
bool PCUTIL_DriveExists(int drive);
int PCUTIL_GetDrive();
bool PCUTIL_SetDrive(int drive);
// In bytes. A failure shows a box and gives 0.
int64_t PCUTIL_DiskFree(int drive);
bool PCUTIL_DiskFreeInfo(int drive, DWORD* free_clusters, DWORD* sectors_per_cluster,
                         DWORD* bytes_per_sector, DWORD* total_clusters);

void PCUTIL_ErrorBox(const char* text);

void PCUTIL_GetMouse(int* buttons, int* x, int* y);
int PCUTIL_CountMouseButtons();

void PCUTIL_SelectBackBuffer();
void PCUTIL_Flip();
// The save window is a picture of the screen's size, made on first use.
void PCUTIL_SelectSaveWindow();
// Draws the save window on the screen, then selects it.
void PCUTIL_RestoreScreen();
void PCUTIL_FreeSaveWindow();

// With transparency, and the hotspot at (x, y).
void GFX_DrawShape(const SHAPE* shape, int x, int y);
// Links `target`, which lies behind the shape, as its next record.
void SHAPE_SetNextOffset(SHAPE* shape, const void* target);
// Keeps colour matching off some palette entries. A length of 0 frees all but the last two.
void GFX_ExcludePaletteRange(int position, int length);
