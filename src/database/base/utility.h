// Small services of the system, and a bounded string copy.
#pragma once

#include <cstdint>

// Copies at most size - 1 characters, always terminates, and answers how many it copied.
unsigned u4ncpy(char* destination, const char* source, unsigned size);

// Null when the variable is not set, which ends the program if it is `required`.
const char* u4environ(const char* name, int required);

// 0 or -1.
int u4remove(const char* name);
int u4rename(const char* oldName, const char* newName);

void u4pause(int hundredths);

// Today as a table's header holds it: year modulo 100, month, day.
void u4dateBytes(uint8_t* date);

// How often `n` can be halved while it stays above 1.
int u4log2(unsigned n);
