// The names of a player's head files: the two face textures and the head models of levels 2-4 that
// are loaded from the player archive, and the names under which the match's copies of them are
// written to the scratch folder. Game thread.
#pragma once

#include <array>
#include <string_view>

struct SEPLAYER;

constexpr int kHeadNameSize = 16;
constexpr int kHeadLevels = 3;  // models of levels 2, 3 and 4
constexpr int kFirstHeadLevel = 2;

using HeadName = std::array<char, kHeadNameSize>;

struct HEADNAMES {
  HeadName texture[2];  // the face's '0' and '1' textures; empty for a created player
  HeadName model[kHeadLevels];
  HeadName alttexture;  // the name to write the built texture under
  HeadName altmodel[kHeadLevels];
};

// Whether a name of a league table may become a file's name: up to eight letters, digits or
// underscores, then perhaps a dot and up to three letters or digits. Nothing else reaches a path.
bool RENDINIT_IsPlainFileName(std::string_view name);

// The four head variants, drawn once in the front end; -1 until then.
struct HEADVARIANT {
  const char* name;  // 8 characters
  int count;
  int chosen;
};
std::array<HEADVARIANT, 4>& RENDINIT_HeadVariants();
void RENDINIT_ChooseHeadVariants();

// A player's head names at a texture level; a player whose face name is not plain gets none.
HEADNAMES RENDINIT_HeadNames(const SEPLAYER& player, int texturelevel);
