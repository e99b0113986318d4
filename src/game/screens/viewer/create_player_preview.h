// The player being created or edited, shown on the viewer's figure (draw slot 8) and rebuilt part
// by part as the change word asks: head, face, team jersey, body, height and build. Game thread,
// under FELOCK, inside the front end's frame.
#pragma once

#include <cstdint>
#include <vector>

#include "game/state/player.h"

namespace createplayer {

enum Part : int { kHead, kFace, kTeam, kBody, kHeight, kBuild };

// Which bits of the change word rebuild a part, and which of them the rebuild clears.
struct PARTBITS {
  uint32_t rebuilds, clears;
};
inline constexpr PARTBITS kPartBits[] = {
    {0x00E00013, 0x00E00000},  // head
    {0x00000017, 0x00000016},  // face
    {0x000A8001, 0x000A8000},  // team jersey
    {0x00000FE1, 0x00000FE1},  // body
    {0x00002000, 0x00000000},  // height
    {0x00006000, 0x00006000},  // build
};

}  // namespace createplayer

// The renderer's front-end start and stop.
void CREATEPLAYER_Start();
void CREATEPLAYER_Stop();
// The info drawn on the figure: the champions' showcase player on their screen, else slot 8's; and
// the player being created.
const SEPLAYER* CREATEPLAYER_GetInfo();
SEPLAYER* CREATEPLAYER_GetPreviewInfo();
// Marks parts to be rebuilt at the next update.
void CREATEPLAYER_Change(uint32_t bits);
uint32_t CREATEPLAYER_ChangeWord();
// Once a front-end frame: on the creation's screens applies the change word, then moves the
// viewer. The draw slot to be drawn, or -1.
int CREATEPLAYER_Update();

// The parts that a change word rebuilds, in their order, and the word that is left after them.
uint32_t CREATEPLAYER_Parts(uint32_t word, std::vector<int>* parts);
