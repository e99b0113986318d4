// File operations that return when they are done. Each goes through the device's queue; on the main
// thread the timed tasks run meanwhile.
#pragma once

#include "vaun/file/devices/file_system.h"

// `mode` is made of FileMode bits. The handle is 0 on failure.
bool FILE_open(const char* name, int mode, int priority, int* handle);
bool FILE_close(int handle, int priority);

// Return the bytes moved, which are fewer than `length` at the file's end or after a failure.
int FILE_read(int handle, int offset, void* buffer, int length, int priority);
int FILE_write(int handle, int offset, const void* buffer, int length, int priority);

int FILE_handlesize(int handle, int priority);

// Ends the file where the last transfer stopped, then moves to `position`.
bool FILE_setend(int handle, int position, int priority);

// Maps an archive, whose entries then open like files. Fails for a cut or corrupt one.
bool FILE_openarchive(const char* name, int unused_flags, int priority, int* archive);
bool FILE_closearchive(int archive, int priority);

bool FILE_testexists(const char* name, int priority);
bool FILE_delete(const char* name, int priority);
