// The character readers of the text layout. Each returns the next code and steps over it, and
// gives 0 at the terminator, beyond which none reads.
#pragma once

using TextReader = int (*)(const char** text);

int TEXT_read8(const char** text);
// Little-endian units of two bytes. A last byte alone before the terminator is a code of its own.
int TEXT_read16(const char** text);

// Shift-JIS, with single-byte characters widened. Never steps over the terminator as a second byte.
int TEXT_readsjis(const char** text);

// The full-width Shift-JIS form of the codes 32 to 127; any other code as it is.
int TEXT_widen(int code);
