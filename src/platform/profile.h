// Ini files. Sections and keys are matched without regard to case. Names are game paths.
#pragma once

#include "platform/types.h"

// Copies the value, or the fallback, cut to fit; answers its length. A null key lists the
// section's keys and a null section the sections, each terminated, with an empty one at the end.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* fallback,
                               char* buffer, DWORD size, const char* file);
// The value's leading decimal number (0 when it has none); the fallback when it is missing or
// empty.
int GetPrivateProfileIntA(const char* section, const char* key, int fallback, const char* file);

// Keeps the rest of the file as it stands; a failure leaves all of it. A null value removes the
// key and a null key the section.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file);
