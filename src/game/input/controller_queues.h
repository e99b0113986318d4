// The queues in which a match gets its controllers' input, a word a frame: four queues for the
// controllers of this machine's side and four for the other side's, which a network game fills
// from the peer's packets. A thread samples this machine's four users once a match tick while
// sampling is on. Any thread.
#pragma once

#include <cstdint>
#include <span>

#include "game/state/user_record.h"

struct CRITSECT;

enum ControllerQueueKind : int { kLocalQueues = 1, kRemoteQueues = 2 };

constexpr int kQueuesPerSide = 4;
constexpr int kCheckHistoryLength = 480;  // frames whose check values a peer may ask about

// An input packet: byte 0 is the type in its low six bits and the frames carried minus one in its
// two high bits, then four input words; a check packet adds the frame, the value and the send time.
enum InputPacketType : uint8_t { kPacketInput = 6, kPacketInputCheck = 7, kPacketInputRepeat = 8 };
constexpr int kInputPacketBytes = 20;
constexpr int kInputCheckPacketBytes = 32;
constexpr int kInputRepeatPacketBytes = 1;

// Creates the lock, the queue store and the sampling thread; a second call does nothing.
void ControllerInput_Init();
// Stops the sampling thread and frees what Init made.
void ControllerInput_Shutdown();

// Empties all queues and resets their counters, forgets the last packet and the check history,
// and sets the in-sync flag.
void ControllerInput_Flush();
// Flushes, and counts the frames from a tick of the timer on: the match that starts its time there
// finds each tick's words queued as the tick falls due, and one sampled before it never waits.
void ControllerInput_Restart(uint32_t timer_tick);

// Whether the thread samples the controllers. Setting returns the old value; once sampling is
// off, a sample that was under way has been sent and queued, and no other follows.
bool ControllerInput_IsEnabled();
bool ControllerInput_SetEnabled(bool enabled);

// Frames that one sample stands for in a network game, 1 to 4 (4 until set).
void ControllerInput_SetFramesPerPacket(int frames);

// The lock of one kind's queues. The token goes back to Unlock.
CRITSECT* ControllerInput_LockQueues(int kind);
void ControllerInput_UnlockQueues(int kind, CRITSECT* token);

// Whether the queues of a kind lack room for the packet's frames. A packet that is too short to
// read counts as full, so that nobody pushes it.
bool ControllerInput_IsQueueFull(int kind, std::span<const uint8_t> packet);

// Pushes the packet's four words into the four queues of the other side (remote) or of this one,
// as many times as its byte 0 says. A repeat packet pushes the side's last words again. Returns
// false, pushing nothing, for a packet that is too short or does not fit.
bool ControllerInput_PushFrames(std::span<const uint8_t> packet, bool remote);

// The next input packet sent carries this check.
void ControllerInput_ScheduleCheck(int32_t frame, uint32_t value);
// The check that waits to be sent, taken by the sender: false when none is scheduled.
bool ControllerInput_TakeScheduledCheck(int32_t* frame, uint32_t* value);

// Keeps a frame's check value in the history that CheckFrame compares against.
void ControllerInput_RecordCheck(int32_t frame, uint32_t value);
// The history's entry for a frame: the frame it holds now, and its value. False for a negative
// frame.
bool ControllerInput_HistoryEntry(int32_t frame, int32_t* held_frame, uint32_t* value);
// False when the history holds that frame with another value, both non-zero; the in-sync flag is
// then cleared.
bool ControllerInput_CheckFrame(int32_t frame, uint32_t value);
bool ControllerInput_IsInSync();

// The round trip since `send_time`, in milliseconds, averaged with those before: each new one
// counts for a quarter.
void ControllerInput_UpdateLatency(uint32_t send_time);
uint32_t ControllerInput_Latency();

// The court's directions (x, y) of the screen's right and up in the picture that this machine's
// users see; the match sets them with each frame it draws. A user whose `movement` option is
// screen-relative has his stick turned by them as it is sampled, so the words queued and sent
// steer across the court alike on both machines. Until set, the screen's axes are the court's.
void ControllerInput_SetScreenAxes(const float right[2], const float up[2]);

// One tick's input word for each of the eight controllers, the first four this machine's side's
// unless it is a network game's client. False, taking nothing, while a queue that the match reads
// is empty: the match never runs ahead of its input.
bool ControllerInput_TakeFrame(uint32_t input[kMatchUsers]);
// The frames taken since the program started: it grows while the match gets its input.
uint32_t ControllerInput_FramesTaken();
