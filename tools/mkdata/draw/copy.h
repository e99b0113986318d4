// The words on the full-screen pictures, from data/pictures.txt.
#pragma once

#include <string>

#include "mkdata/draw/canvas.h"

namespace mkdata {

// The languages of the rows, in their order: 0 is English.
constexpr int kCopyLanguages = 5;

// Where a language's pictures go beside the English ones, within their virtual folder.
std::string LanguageFolder(int language);

// Sets the lines of a picture in a language downwards from `top`, each in the style that its row
// names. Fails on a line wider than `width`.
void DrawCopy(Canvas& canvas, const std::string& picture, int language, double x, double top,
              double width, double align);

// The one line of a picture, in a language.
std::string CopyLine(const std::string& picture, int language);

}  // namespace mkdata
