#include "game/render/arena/ad_boards.h"

#include <cmath>
#include <vector>

#include "game/render/arena/arena.h"
#include "game/render/effects/crowd_random.h"
#include "game/render/model/model.h"
#include "game/render/scene/arena_models.h"
#include "game/state/details.h"
#include "game/state/replay.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr int kShowTicks = 7200;  // a minute of the timer
constexpr float kRollStep = 2;    // texels
constexpr int kRollTicks = 4;     // a step
constexpr int kPanelsDown = 8;
constexpr int kFirstOwnPanel = 4, kLastPanel = 15, kLastSharedPanel = 3;
constexpr float kBehindBaseline = 3008;
constexpr float kNearCentre = 128, kFarFromCentre = 1400;
constexpr int kPrograms[] = {5, 6, 8, 9, 10, 11, 12, 13, 14};

struct Boards {
  std::vector<ADBOARD> boards;
  uint32_t reference = 0;
  bool restart = true;
  bool catchingup = false;
  int side = 256;  // of the art, in texels
};
Boards g_boards;

MODELPIECE* BoardPiece() { return g_arena.boards; }

float PanelHeight() { return static_cast<float>(g_boards.side / kPanelsDown); }

// A board across the court's end facing one way, or near the middle of a side, shows a program
// of its own; the others share the four panels.
int SideOf(const MODELPIECE& piece, const int* corners) {
  if (g_boards.side == 128) return 0;
  const auto z = [&](int k) { return piece.vertices[corners[k]].z; };
  const float x0 = piece.vertices[corners[0]].x;
  if (std::fabs(z(0)) > kBehindBaseline) return (x0 < 0) != (z(0) < 0) ? 1 : 0;
  const float mean = std::fabs(z(0) + z(1) + z(2) + z(3)) * 0.25f;
  return mean >= kNearCentre && mean <= kFarFromCentre ? 1 : 0;
}

void NextPanel(ADBOARD& board) {
  board.scroll = 0;
  ++board.panel;
  if (board.program == 0) {
    if (board.panel > kLastSharedPanel || board.panel < 0) board.panel = 0;
  } else if (board.panel > kLastPanel || board.panel < kFirstOwnPanel) {
    board.panel = kFirstOwnPanel;
  }
  board.showtime = kShowTicks;
  board.elapsed = 0;
}

void Step(ADBOARD& board, int ticks) {
  board.elapsed += ticks;
  const bool replaying = REPLAYDATA.transport != 0;
  if (board.scroll == 0) {
    if (!replaying && DETAILSVARS.boardanim && !g_boards.catchingup &&
        board.elapsed > board.showtime) {
      board.scroll = kRollStep;
      board.elapsed = 0;
    }
    return;
  }
  while (board.elapsed > kRollTicks) {
    board.scroll += kRollStep;
    board.elapsed -= kRollTicks;
  }
  if (std::fabs(board.scroll) >= PanelHeight() || !DETAILSVARS.boardanim || g_boards.catchingup)
    NextPanel(board);
}

const int* Corners(int board) {
  MODELPIECE* piece = BoardPiece();
  return piece->parts[0].quads.data() + 4 * board;
}

}  // namespace

void ARENA_SetupAdBoards() {
  g_boards = {};
  MODELPIECE* piece = BoardPiece();
  if (!piece || piece->parts.empty()) return;
  ARENA_ExpandPositions(piece);
  g_boards.side = DETAILSVARS.texturedetail == 0 ? 128 : 256;
  const int count = piece->parts[0].QuadCount();
  const int program = kPrograms[(RAND_Mixed() & 0xFFFF) % std::size(kPrograms)];
  for (int board = 0; board < count; ++board) {
    const int side = SideOf(*piece, Corners(board));
    ADBOARD& one = g_boards.boards.emplace_back();
    one.program = side;
    one.panel = side ? program : program % 4;
    one.scroll = 0;
    one.showtime = kShowTicks;
    one.elapsed = 0;
  }
  g_boards.restart = true;
}

void ARENA_FreeAdBoards() { g_boards = {}; }

void ARENA_RestartAdBoards() { g_boards.restart = true; }
void ARENA_SetCatchingUp(bool catching_up) { g_boards.catchingup = catching_up; }

void ARENA_AnimateAdBoards() {
  if (!BoardPiece() || g_boards.boards.empty()) return;
  const uint32_t now = TIMER_ticks();
  if (g_boards.restart) {
    g_boards.reference = now;
    g_boards.restart = false;
  }
  ARENA_AnimateAdBoardsBy(static_cast<int>(now - g_boards.reference));
  g_boards.reference = now;
}

void ARENA_AnimateAdBoardsBy(int ticks) {
  if (!BoardPiece()) return;
  for (int board = 0; board < ARENA_BoardCount(); ++board) {
    Step(g_boards.boards[board], ticks);
    ARENA_SetBoardCoords(board, Corners(board));
  }
}

void ARENA_SetBoardCoords(int board, const int* vertices) {
  MODELPIECE* piece = BoardPiece();
  if (!piece || board < 0 || board >= ARENA_BoardCount()) return;
  const ADBOARD& one = g_boards.boards[board];
  const float side = static_cast<float>(g_boards.side);
  const int row = one.panel & (kPanelsDown - 1);
  const bool right = g_boards.side == 256 && one.panel >= kPanelsDown;
  const float left_u = right ? 128.5f / 256 : 0, right_u = right ? 1.0f : 127.5f / side;
  const float height = PanelHeight();
  const float top = (height * row + one.scroll + 0.5f) / side;
  const float bottom = (height * (row + 1) + one.scroll - 0.5f) / side;
  const float u[4] = {left_u, left_u, right_u, right_u}, v[4] = {top, bottom, bottom, top};
  const int total = piece->VertexTotal();
  for (int k = 0; k < 4; ++k) {
    const int at = vertices[k];
    if (at < 0 || at >= total) continue;
    for (int set = 0; set < piece->vertexsets; ++set) {
      piece->VertexSet(set)[at].u = u[k];
      piece->VertexSet(set)[at].v = v[k];
    }
  }
}

int ARENA_BoardCount() { return static_cast<int>(g_boards.boards.size()); }

const ADBOARD& ARENA_Board(int board) { return g_boards.boards.at(board); }
