// The match's event hooks: one free function for each event of a match, which fans it out to the
// crowd, the effects, the commentary, the captions, the faces and the cameras. The simulation
// reaches them through MATCHEVENT_Raise; the match loop, the scene player and the replay viewer
// call theirs directly. Player arguments are on-court indexes, 0-4 home and 5-9 away; side words
// are 0 for a home event and 5 for an away one. Game thread.
#pragma once

// What the hooks reach above the sound: the captions, the faces, the flashes, the backboard and
// the referee. The folders that own them fill their entries at start-up (HOOKS_Views().expression
// = ...); an empty entry is skipped.
struct MatchHookViews {
  void (*expression)(int player, int row);  // an expression on a player's face
  void (*overlay_show)(int id, int value, const char* text);
  int (*overlay_cancel)(int id);
  void (*overlay_substitution)(int side, int incoming, int outgoing);
  void (*overlay_purge)();
  void (*flash_start)(int least, int most);  // a burst of camera flashes
  void (*flash_stop)();
  void (*shake_start)(int end, float amount);  // the backboard of basket 0 or 1
  void (*shake_hold)(int end, float amount);
  void (*shake_release)();
  void (*referee_signal)(int clip);  // a signal clip of the referee on court
  void (*referee_foul)();
  void (*referee_timeout)();
  int (*referee_clip)();     // the signal he is making, -1 none
  bool (*overlay_is_run)();  // a scoring run, a drought, a close game, as the captions tell them
  bool (*overlay_is_drought)();
  bool (*overlay_is_close)();
  // Starts a scene of that name measured from the anchor's place, for the lead; 0 when it is not.
  int (*scene_start)(int anchor, const char* name, int lead);
  // Whether the winners celebrate when a match is won, and which side: 0 home, 5 away.
  int (*end_celebration)(int homewon, int* side);
};
MatchHookViews& HOOKS_Views();

// The state that the hooks keep between events.
struct MatchHookState {
  int lastshotkind;     // set by Event_Slam
  int dunk;             // the shot in flight is a slam dunk; cleared at each attempt
  int deferredcomment;  // roster slot << 8 | colour-comment kind, or -1
  bool stoppageonce;    // the substitution horn or the period buzzer has sounded this stoppage
  bool crowdspeech;     // a crowd chant is playing
  bool allstar;         // one of the teams is an all-star team
  bool facingaway;      // the last shot left with the shooter facing away from the basket
  int periodindex;      // the period, or 4 plus the overtime
  int backboardhits;    // counted for the commentary
  int rimhits;
  int swishes;
  int contactspeed;  // of the last ball contact
  int ratingtime;    // the game clock when the play's rating began, -1 none
  int rating;        // of the play, for the automatic replay
  int ratedplayer;
  int celebration;  // the row of the dunk's celebration
};
MatchHookState& HOOKS_State();
// Clears the state for a new match.
void HOOKS_Reset();
// The next play that is rated starts a new rating.
void HOOKS_ResetRating();

// Match and period.
void Event_MatchStart();
void Event_MatchRestart();
void Event_GameOverAudio();
void Event_StartQuarterFirst();
void Event_StartQuarter();
void Event_StartQuarterShort();
void Event_PeriodStartCommon();
void Event_EndOfGame();
void Event_MatchEndCleanup();
void Event_EndOfPeriodBuzzer();
void Event_Nop3();
void Event_Nop4();

// Shots and scoring.
void Event_ShotAttempt(int player, int kind);
void Event_ShotRelease(int facingaway);
void Event_ShooterExpression(int player);
void Event_RimShake(int shooter, int flag);
void Event_ShakeVariant(int shooter);
void Event_ShakeReset(int shooter);
void Event_Slam(int kind, int player);
void Event_ShotScored(int side, int player, int kind);
void Event_Assist(int passer);
void Event_AfterBasket(int sideword, int scorer);
void Event_ShotMissed(int shooter);
void Event_CelebrateExpression(int player);
void Event_FakeShot(int player);
void Event_RateHighlight(int kind);
void Event_RimCaption(int side);

// The ball, contact and possession.
void Event_BackboardHit(int flag);
void Event_RimHit(int strength);
void Event_NetSwish();
void Event_BallBounce(int player, int flag);
void Event_GotPass(int receiver);
void Event_PassCommentary(int code, int receiver, int passer);
void Event_TipOff(int winner);
void Event_GotBall(int side, int player, int statsline);
void Event_Block(int blocker);
void Event_OffRebound(int player);
void Event_DefRebound(int player);
void Event_Steal(int thief);
void Event_BallDeflect(int player);
void Event_PlayerFall(int player);
void Event_HitHard(int player);
void Event_PlayerHit(int player);
void Event_HitGround(int player);
void Event_Injury(int player, int kind);
void Event_PlayerExpression(int player);
void Event_NewPossession(int side);
void Event_CrowdChant();
void Event_DefenseCall();
void Event_ScoreDiffCrowd();

// Fouls, stoppages and the clocks.
void Event_Foul(int ruling, int player);
void Event_AnnounceCall(int value);
void Event_InboundOrFoul(int away);
void Event_AfterInbound();
void Event_FreeThrowHype(int announce);
void Event_Timeout(int side);
void Event_Substitution(int side, int incoming, int outgoing);
void Event_ClockTick(int previous);
void Event_ClockZero();
void Event_ShotClock(int previous);
void Event_PauseBegin();
void Event_PauseEnd();
void Event_PlayCallText(int controller, int kind, int index, int number);
void Event_ReplayOverlay();
void Event_ReplayEnd(int flag);

// One-on-one.
void Event_OneCheckHint(int situation);
void Event_PlayerStatOverlay(int value);
void Event_OverlayZero();
void Event_OverlayZeroB();
void Event_OverlayZeroC();
void EMOTE_PlayForStoppage();

// Every tick.
void Event_AudioTick();
void Event_SceneAudioTick();
void Event_ClearFlags();

// Called, and doing nothing.
void Event_Nop();
void Event_PossessionStart();
void Event_Nop2();
void Event_AfterLoop();
void Event_Nop5();
void Event_Nop6();
void Event_Nop7();
void Event_Nop8();

// Raised by nothing.
void Event_IntroCrowd();
void Event_IntroBegins(int value);
void Event_PauseCameraName();
