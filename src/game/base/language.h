// The player's language, fit to index a table.
#pragma once

#include "game/state/feglobal.h"

// As install.dat names them.
inline constexpr const char* kLanguageWords[kLanguageCount] = {"ENGLISH", "GERMAN", "FRENCH",
                                                               "SPANISH", "ITALIAN"};

// English when feglobal holds none of the five.
inline Language CurrentLanguage() {
  const int16_t language = feglobal.language;
  return language >= 0 && language < kLanguageCount ? Language(language) : kEnglish;
}
