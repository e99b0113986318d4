// Path names. The engine knows a file by its full, upper-case name. `size` counts the terminator.
#pragma once

constexpr int kDbPathSize = 259;

// The full name, tidied by `u4nameFix`. One that does not fit ends the program.
void u4nameCurrent(char* out, int size, const char* name);
// The same, with `ext` (if not null) where the name has no extension. False if it does not fit.
bool u4nameResolve(char* out, int size, const char* name, const char* ext);
// Resolves "..\" and ".\" and upper-cases.
void u4nameFix(char* path);
// Gives `name` the extension if it has none, or with `replace` in any case, and upper-cases it.
// A result that does not fit ends the program.
int u4nameExt(char* name, int size, const char* ext, int replace);

// `name` in upper case, with or without its folder and its extension.
int u4namePiece(char* out, unsigned size, const char* name, int keepPath, int keepExt);
// What follows the first "." of the file name, unterminated if it fills `ext`; answers its length.
int u4nameRetExt(char* ext, int size, const char* name);
// The folder with its final "\" or ":"; answers its length.
int u4nameDirPart(char* out, int size, const char* name);

// Put in front of `name` the drive ("C:") and the directory that it lacks.
void u4nameBuild(char* out, int size, const char* drive, const char* directory, const char* name);
void u4nameDirJoin(char* out, int size, const char* directory, const char* name);

// Letters, digits and "_".
bool u4isNameChar(int ch);
