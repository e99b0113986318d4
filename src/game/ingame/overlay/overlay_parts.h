// What the captions' draw handlers share: their rows, their texts and the players they name.
#pragma once

#include <span>

struct ACTOR;
struct Overlay;

constexpr int kOverlayRowHeight = 19;
constexpr int kOverlayTitleAt = 58;  // a title's place on a caption's head
constexpr int kOverlayTextGap = 11;  // between a logo and the text beside it

// The begin-draw test and the drawing origin; 0 when there is nothing to draw.
int OVERLAY_BeginCaption(Overlay* message, int* x, int* y);
// A title on a caption's head or on a row of `height`, in white.
void OVERLAY_Title(int x, int y, const char* text, int align, int height = 0);
// A text on a body row, in near-black, or in white on a coloured row.
void OVERLAY_Body(int x, int y, const char* text, int align, bool light = false);
// The current font's width of a text.
int OVERLAY_TextWidth(const char* text);

// The actor of an on-court slot, 0-4 home and 5-9 away, or null.
const ACTOR* OVERLAY_Player(int slot);
// "%d %s", or "%02d %s" with 0 for a player without a number.
void OVERLAY_NumberAndName(const ACTOR* player, std::span<char> out);
// A player's figure of tonight's box score.
int OVERLAY_GameValue(const ACTOR& player, int code);
// Made x 100 / attempted, 0 without attempts.
int OVERLAY_Percent(int made, int attempted);
