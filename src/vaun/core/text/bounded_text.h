// Formatting into a buffer of fixed size, for the functions that take "format, ...".
#pragma once

#include <cstdarg>
#include <cstdio>

// Declares `char name[size]` and fills it from the parameter `format` and the arguments behind it.
// Text that does not fit is cut; a null format gives none. Only a macro can reach those arguments.
#define VAUN_FORMAT_TEXT(name, size, format)                   \
  char name[size] = "";                                        \
  do {                                                         \
    va_list arguments;                                         \
    va_start(arguments, format);                               \
    if (format) std::vsnprintf(name, size, format, arguments); \
    va_end(arguments);                                         \
  } while (false)
