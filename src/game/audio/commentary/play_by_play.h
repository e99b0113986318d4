// The play-by-play commentator: which line a match event asks for, with which words, and how
// excited it is. It keeps a small picture of the play in progress (who shot, from where, what the
// ball touched, who passed, which foul) and answers the speech streamer's questions while a line
// is said. Player arguments are on-court indexes 0-9; slots are roster slots 0-23. Game thread.
#pragma once

#include <cstdint>

// The excitement class of a line: 1, 2, 4, 9, 10, 18, 20 or 32. `project` is the speech bank's
// (0 play-by-play, 1 colour, 2 game, 3 network, 4 one-on-one), or -1 for none.
int COMMENTARY_Priority(int type, int side, int base, int project);
// 2, 1 or 4 for a request's class word; -1 for another word.
int PBP_PriorityLevel(int word);

// What the lines say of the players and teams.
int PBP_RosterSlot(int player);
int PBP_TeamSpeechId(int side);
int PBP_PlayerNumber(int slot);
int PBP_MapTeamId(int id);
int PBP_PeriodBits();
int PBP_SeriesBits(int game, bool elimination);
int PBP_CountBit(int n);
int PBP_TrajectoryWord();
int PBP_ContactClass(int speed);
// The court's zones that hold a point, x toward the basket whose rim is at 334, y across.
int PBP_ShotZone(int x, int y);
// Whether a line may be asked for now: the play-by-play bank is on and channel 0 is not full.
bool PBP_Gate();

// What the ball touched on its way, and how hard the last contact was.
enum BallContact { kContactRim, kContactBoard, kContactNet };
void PBP_CountContact(BallContact contact);
void PBP_SetContactSpeed(int speed);

// The state of the play.
void PBP_MatchStart();
void PBP_ResetPeriod();
// When speech stops or its names are prepared again.
void PBP_ResetSpeech();

void PBP_OnTipOff(int player);
void PBP_OnBlock(int player);
void PBP_OnRebound(int player, bool offensive);
void PBP_OnRebound2(int player, int word);
void PBP_OnSteal(int player, bool flag);
void PBP_OnTimeout(int side);
void PBP_OnClockSecond(int seconds);
void PBP_OnShotClock();
void PBP_OnAfterInbound();
void PBP_OnSlam(int kind);
void PBP_OnShotAttemptHook(int player, int kind);
void PBP_OnShotAttempt(int player, int kind);
void PBP_OnScored();
void PBP_FlushShotLine(int flag);
void PBP_OnFakeShot(int player);
void PBP_OnAssist(int player, bool slam);
void PBP_OnPass(int kind, int passer, int receiver);
void PBP_OnPassCaught(int receiver);
void PBP_OnFreeThrowSetup(bool announce);
void PBP_FreeThrowResult(bool missed);
void PBP_OnFoul(int ruling, int player);
void PBP_FoulLine(int slot);
void PBP_OnOutOfBounds(int slot);
void PBP_OnGoaltend(int slot, int ruling);
void PBP_OnSubstitution(int side, int incoming, int outgoing, bool flag);
void PBP_OnAfterBasket(int side);
void PBP_OnAfterBasket25();
void PBP_ChooseTeamStat(int side);
void PBP_TeamStatLine(int choice, int side);
void PBP_OnRimCollide();
void PBP_OnReplay(int kind);
void PBP_OnAndOne();
void PBP_OnNewPossession(int receiver);
void PBP_OnPeriodTie();
void PBP_OnSceneTeamNote();
void PBP_OnSceneMatchup();
void PBP_OnSceneStarter(int player);
void PBP_UpdateDriveFlag();
void PBP_ProximityTick();
int PBP_SeriesLength();

// The lines of the game as a whole: the introduction (which waits until it has been said), the
// summary of a period, the lines of the screens between periods, and the shoot-out's.
void SPEECH_GameIntro();
void PBP_PeriodSummary();
void PBP_ScreenLines(int line);
void PBP_ShootoutLine(int phrase);

// The speech streamer's questions and news while a line is said.
int PBP_QueryCallback(int event, int condition, int argument);
void PBP_NotifyCallback(int event, int condition, int value);

// What the colour commentator and the hooks read of the play.
struct PlayByPlay {
  bool shotpending, passpending, resultsaid;
  int shooter = -1;  // slot
  int basketx;
  int rimhits, boardhits, netcontacts;
  int shotclass, zonebits, rangeclass, kindbit, clutch, resultkind;
  int lastshotkind, slamsaid, dunkbits, contactspeed = -1;
  bool facingaway, freethrow, drive;
  int passer = -1, receiver = -1, passkind, passdistance, passflags, lastpassflags;
  int fakes;
  int offender = -1;      // charged with a foul whose line waits for the shot
  uint32_t silenceuntil;  // match tick: no shot result before it
  bool silence;
  int freethrows, mademask;
  int statside = -1, statchoice;
  int excitement = -1;
  bool summarysaid, shotclocksaid;
  bool samecity, freshpossession;
  int proximity = -1;
  int possessions;
  // What the streamer was told.
  int lastnamed = -1;
  uint32_t namedeadline;
  bool mayrepeat;
  int nameflags;
  int shotmask;
  bool caught;
  // The starters that a scene collects.
  int starters[5];
  int startercount;
  bool allstar;
  int serieswins[2], seriesgame;
  bool elimination;
};
const PlayByPlay& PBP_State();
