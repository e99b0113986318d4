// A developer's listing of the tagged heap. Any thread.
#pragma once

#include <cstdio>

#include "platform/types.h"

// Sums the blocks of pool `flags & 15`. With `print` it lists them, to the console if not to a
// file.
void MEMREPORT_Walk(int flags, int* total_free, int* total_allocated, bool print, std::FILE* file);

// These report on the default pool. The first writes to memdebug.txt or the console.
void MEMREPORT_Write(bool to_file);
void MEMREPORT_Totals(int* total_free, int* total_allocated);
int MEMREPORT_TotalFree();
int MEMREPORT_TotalAllocated();

// Sends the listing to the window "Kov Debug Console" and returns its answer; 0 without one.
LRESULT MEMREPORT_SendToConsole();
