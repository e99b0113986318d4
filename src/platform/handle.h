// Handles of files, mappings, threads and the objects that threads wait for.
#pragma once

#include "platform/types.h"

// The object lives on while a wait, a view or its own thread still uses it.
BOOL CloseHandle(HANDLE handle);
