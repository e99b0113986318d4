// The program's own version resource.
#pragma once

// False when there is none. The other calls then give null and zeros.
bool VERSION_Read();
void VERSION_Free();

// A value such as "ProductName" or "FileVersion", or null.
const char* VERSION_GetString(const char* name);
void VERSION_GetFileVersion(int* major, int* minor, int* build, int* revision);
