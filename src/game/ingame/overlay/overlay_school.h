// The school of a player, as his caption names it.
#pragma once

#include <span>

struct SEPLAYER;

void OVERLAY_SchoolOf(const SEPLAYER& player, std::span<char> out);
