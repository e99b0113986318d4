// The game's one owner of the sound library. While there is no sound (NOSOUND, or a failed start)
// every call of this folder does nothing.
#pragma once

#include "game/state/samples.h"

enum BankKind : int { kFrontEndBank, kCourtBank, kCrowdBank, kBankKindCount };

// Game thread.

// Starts the library, and gives the controls and the movies their sound. Returns the library's
// answer, which is negative on failure.
int Sound_Init();
// Also frees whatever is still loaded.
void Sound_Shutdown();
// In the player's language.
const char* Sound_ErrorText(int code);

// The mixer's quality for a setting, which is unset outside 0 to 100, and SND_calibrate's score.
int Sound_ChooseQuality(int stored, int speed_score);

// Loads the bank that suits the match, unless one of that kind is there. Returns its handle, or -1.
int Sound_LoadBanks(BankKind kind);
void Sound_FreeBanks(BankKind kind);
// The crowd's bank for kCrowdBank, and the court's for both other kinds. -1 when it is absent.
int Sound_GetBankHandle(BankKind kind);

// Any thread. They take FELOCK, and play at the effects volume.

void Sound_PlayFrontEndEffect(Sound sample);

// The loop of a slider that runs. Starting it again only sets its volume.
void Sound_StartAmbience();
void Sound_StopAmbience();
