// What the controls use of the rest of the program: sounds, hints and picture files.
#pragma once

#include <cstddef>

#include "controls/records.h"
#include "game/frontend/controls/hooks.h"
#include "game/state/samples.h"

namespace voct {

void Play(Sound sound);

const VOCTSOUNDHOOKS& Sounds();

// Null clears the hint.
void ShowHint(const char* text);

// Copies what fits, terminated. Answers the size that the whole text needs, 0 for null.
LRESULT CopyTextOut(const char* text, char* buffer, size_t capacity);

// Maps the file that `art` names and takes its shape `frame`, or the first when there is no such.
// A missing or damaged file is reported, and gives false.
bool OpenArt(CONTROLART& art, const char* default_folder, int frame);
void CloseArt(CONTROLART& art);

}  // namespace voct
