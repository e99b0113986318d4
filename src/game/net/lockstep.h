// What keeps the two machines' matches equal: both play the same simulation from the same teams,
// rules and seed and exchange only controller input; they meet at a barrier at the match's meeting
// points, compare a check value of the match every second, and on a difference both stop at the
// lost-sync pop-up. Without an active network game each call returns at once.
#pragma once

#include <cstdint>

// Frames between two checks, and how far behind the frame that schedules it the checked one is.
constexpr int kCheckInterval = 60;
constexpr int kCheckLag = 30;

// The barrier, on the game thread: both machines wait here for each other, the host's seed
// becomes the other's, the draw counter is cleared, and the time waited is not the match's. A lost
// session ends the wait; so does Escape, or the other machine's absence for longer than the
// link's time-out, and either loses the game.
void MPPKT_WaitForRemote();
bool MPPKT_IsWaiting();
// The packet handler counts the other machine's arrival at a barrier, with the host's seed.
void MP_OnBarrier(int32_t seed);
// Whether the other machine's input is from before the barrier, which both have thrown away.
bool MP_InputIsStale();

// Each frame of the match loop: while in step schedules a check every second, else meets the
// other machine at the lost-sync pop-up. Game thread.
void MP_SyncTick();
int MP_SendSync();
// What the match loop runs in a network game: when the match starts and when it stops (the
// reports of the matches going apart are taken in between); after each tick; and once a pass,
// where it also leaves a game whose connection is lost, or whose match has had no input from the
// other machine for longer than the link's time-out. A match that started as a network game is
// watched as one to its end.
void MP_MatchStart();
void MP_MatchStop();
void MP_MatchTick();
void MP_MatchPass();
// The frame at which the two went apart; 0 while in step.
void MP_SetDesyncFrame(int32_t frame);
int32_t MP_DesyncFrame();
void MP_SignalSync();
// The packet handler's report from the other machine that the matches went apart at the frame:
// false, with no effect, while no match is played.
bool MP_OnSync(int32_t frame);

// Make and free the events of the sync, the history and the history frame, and clear the desync
// and history frames. The session's open and close run them.
void MP_SyncInit();
void MP_SyncShutdown();

bool MPPKT_SendSyncFrame(int32_t frame);
bool MPPKT_RequestHistory(int32_t frame);
bool MPPKT_SendHistory(int32_t frame);
void MP_OnHistoryReply(int32_t frame, uint32_t value);
void MP_OnHistoryFrame(int32_t frame);
// The last history reply: false until one came.
bool MP_HistoryReply(int32_t* frame, uint32_t* value);

// The notice while one machine waits for the other: up to five lines, each cut to 79 characters
// and put in capitals, in a box over the front end, or as the match's caption.
void MPPKT_ShowWaitMessage(int count, const char* line1, const char* line2 = nullptr,
                           const char* line3 = nullptr, const char* line4 = nullptr,
                           const char* line5 = nullptr);
void MPPKT_HideWaitMessage();
