// The crowd's comments on the play: short recorded shouts from the stands, a groan at an air ball,
// a cheer for a block, chants for a big lead, calls during a free throw. A cue is a sample of the
// stands' voice bank; a cue just heard is not heard again at once, and gives way to a more general
// one. Also the two ambience loops of the arena. Game thread.
#pragma once

// Plays the cue, or the first of its more general ones that may play. Up to eight tries.
void CROWDCUE_Play(int cue);

// The requests of the match's events. A player is an on-court index, 0-4 home and 5-9 away.
void CROWDCUE_SetShotKind(int kind);
void CROWDCUE_ShotAttempt(int shooter, int value);
void CROWDCUE_FastShot();
void CROWDCUE_Rebound(int player, int kind);
void CROWDCUE_Possession(int player, int kind);
void CROWDCUE_Timeout();
void CROWDCUE_FoulSide(int player, int kind);
void CROWDCUE_Stoppage();
void CROWDCUE_HitHard();
void CROWDCUE_Slam();
void CROWDCUE_AfterBasket(int away);
void CROWDCUE_ShotMissed(int player);
void CROWDCUE_Block(int player);
void CROWDCUE_ShotClock();
void CROWDCUE_LateClock();
void CROWDCUE_AfterInbound();
void CROWDCUE_Ambient();
void CROWDCUE_Encourage();
void CROWDCUE_StartPeriod();
void CROWDCUE_NewPossession();
// The chant hook says one chant a possession.
bool CROWDCUE_ChantGiven();
void CROWDCUE_SetChantGiven();

void CROWDCUE_StartArenaLoops();
void CROWDCUE_ResumeArenaLoops();
void CROWDCUE_PauseArenaLoops();
void CROWDCUE_StopArenaLoops();
void CROWDCUE_SetArenaVolume();
