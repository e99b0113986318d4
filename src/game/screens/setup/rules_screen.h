// The overlay on which the player changes the style of game and edits that style's rules.
#pragma once

void RULES_Enter();
