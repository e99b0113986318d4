// What the renderer loads for a match: a table of 46 files from the common archive, the two sides'
// files from the team archive, and the players' head files. Game thread, under FELOCK.
#pragma once

#include <array>
#include <string>

#include "game/render/model/model.h"
#include "game/render/startup/head_names.h"
#include "game/render/startup/load_fault.h"

enum ResourceSlot : int {
  kSlotCartShapes,
  kSlotCart,
  kSlotApron,
  kSlotArmsAndLegs,
  kSlotBackboardShapes,
  kSlotBackboard,
  kSlotBumps,
  kSlotCheckNet,
  kSlotCommonShapes,
  kSlotDecal,
  kSlotDecal2,
  kSlotDecal3,
  kSlotDetail,
  kSlotFrontDunkNet,
  kSlotBendNet,
  kSlotHoop,
  kSlotLargeJerseys,
  kSlotMoneyBallShapes,
  kSlotMouth,
  kSlotOutdoorBackboard,
  kSlotPlayerBuild,
  kSlotPlayerTemplate,
  kSlotUnused,
  kSlotPlunkNet,
  kSlotBall2,
  kSlotBall3,
  kSlotBallShapes,
  kSlotBall,
  kSlotRimBendNet,
  kSlotReflection,
  kSlotScoreboard,
  kSlotScoreboardShapes,
  kSlotScoreFont,  // four fonts
  kSlotSideDunkNet = kSlotScoreFont + 4,
  kSlotSmallJerseys,
  kSlotCourtShapes,
  kSlotCourt,
  kSlotSwishNet,
  kSlotAdBoards,
  kSlotCourtsideCameras,
  kSlotShotClocks,
  kSlotLargeJerseys2,
  kSlotSmallJerseys2,
  kResourceSlots
};
static_assert(kResourceSlots == 46);

// The files of the slots for the coming match; "glah", which no archive holds, for none.
using SlotNames = std::array<std::string, kResourceSlots>;
SlotNames RENDINIT_SlotNames();

// Works out the court's model and texture files for the arena.
void RENDINIT_ArenaFileNames(const char* arena);

// The seven files of the two sides, in this order.
enum SideFile : int {
  kSideHomeUniform,
  kSideCourtShapes,  // the arena's court texture and model, empty on the outdoor court
  kSideCourtModel,
  kSideBackboardShapes,
  kSideHomeCommon,
  kSideAwayCommon,
  kSideAwayUniform,
  kSideFiles
};
static_assert(kSideFiles == 7);
std::array<std::string, kSideFiles> RENDINIT_SideFileNames(const char* home, const char* away);

// Loads the match's files once, until RENDINIT_FreeResources.
void RENDINIT_LoadResources(bool frontend, const char* home, const char* away);
void RENDINIT_FreeResources();

// The front end's: the balls and their decals, the scratch folder and the moving background.
void RENDINIT_LoadFrontEndResources();

// What was loaded: a block, or a model for a .bin slot; null for what was not there.
void* RENDINIT_Block(int slot);
MODEL* RENDINIT_Model(int slot);
// Frees a slot's block before the rest, for a file that is done with once its texture is made.
void RENDINIT_FreeBlock(int slot);
void* RENDINIT_SideBlock(int file);
MODEL* RENDINIT_SideModel(int file);
// The texture code of the home (0) or away (1) side that the match's files were loaded for.
const std::string& RENDINIT_SideCode(int side);

// Writes each player's head models of levels 2-4 to the scratch folder under their match names,
// from the player archive, the update folder or the defaults; home side, away side, then the
// referee. Players whose face names are not plain get none. A created player's heads, and the
// default heads of a player who has none of his own, are shaped by his looks.
void RENDINIT_WriteHeadModels();

// The block of one file or archive entry, unpacked; null for none, with `fault` (when given) set
// to kNotUnpacked when the file is there.
void* RENDINIT_LoadBlock(const std::string& path, LoadFault* fault = nullptr);

// A head file of the player archive, or of the default one with a letter of the name eased; null
// for none.
void* RENDINIT_LoadHead(const HeadName& name, LoadFault* fault = nullptr);

// Frees each distinct block of the array once, and clears the array.
void RENDINIT_FreeUnique(void** blocks, int count);

// Loads a file from the update folder, an archive's folder or as it is; null when none gives a
// block. The second falls back to the default of the name's first digit, and reports the rest;
// `defaulted`, when given, tells whether the block is that default.
void* GFX_LoadFromFolders(const char* name, const char* archive, LoadFault* fault = nullptr);
void* GFX_LoadWithDefault(const char* name, const char* archive, bool* defaulted = nullptr,
                          LoadFault* fault = nullptr);
