// The packets of a network game between the host (home, controller slots 0-3) and the machine that
// joined (away, slots 4-7). Each is one message of a fixed length over the session's client link;
// the host's manager passes what one link sends to the other, so a packet that either machine
// sends reaches the other's handler. Shared settings are the host's: the other machine sends its
// change and applies it when the host's echo comes back.
//
// Byte 0 holds the type in its low six bits; the input packets keep the number of frames they
// carry, less one, in its two high bits. Fields are little-endian. Bytes that carry nothing are
// sent as 0. While no network game is active every sender sends nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "game/state/player.h"
#include "game/state/team_record.h"
#include "vaun/display/message_table.h"

enum MPPACKETTYPE : uint8_t {
  MPPACKETTYPE_OPTION = 0,
  MPPACKETTYPE_BLOCKSTART = 1,
  MPPACKETTYPE_BLOCKDATA = 2,
  MPPACKETTYPE_BLOCKEND = 3,
  MPPACKETTYPE_BLOCKACK = 4,
  MPPACKETTYPE_BARRIER = 5,
  MPPACKETTYPE_INPUT = 6,
  MPPACKETTYPE_INPUTSYNC = 7,
  MPPACKETTYPE_INPUTREPEAT = 8,
  MPPACKETTYPE_SYNC = 9,
  MPPACKETTYPE_STATUSREPLY = 10,
  MPPACKETTYPE_LINEUP = 11,
  MPPACKETTYPE_RULES = 12,
  MPPACKETTYPE_STATUSREQUEST = 13,
  MPPACKETTYPE_HISTORYREQUEST = 14,
  MPPACKETTYPE_HISTORYREPLY = 15,
  MPPACKETTYPE_HISTORYFRAME = 16,
  MPPACKETTYPE_TIMEOUTHOME = 17,
  MPPACKETTYPE_TIMEOUTAWAY = 18,
  MPPACKETTYPE_STRATEGY = 19,
  MPPACKETTYPE_MATCHUP = 20,
  MPPACKETTYPE_GO = 22,
  MPPACKETTYPE_LOBBYCHAT = 23,
  MPPACKETTYPE_CHAT = 24,
  MPPACKETTYPE_PRESENCE = 25,
  MPPACKETTYPE_READY = 26,
  MPPACKETTYPE_ACK = 27,
  MPPACKETTYPE_NUMPACKETTYPES = 28,
};

constexpr uint8_t kPacketTypeMask = 0x3F;

// The length of each type's packet; 0 for the number that no packet has.
extern const uint8_t kPacketBytes[MPPACKETTYPE_NUMPACKETTYPES];

constexpr int kBlockChunkBytes = 136;
constexpr int kBlockCount = 4;

enum MpBlock : uint32_t {
  kBlockConnect = 0,      // the host's CONNECTBLOCK, or the other machine's version and nickname
  kBlockMatchSetup = 1,   // the head of MATCHSETUP, from the host
  kBlockControllers = 2,  // the four controller slots of the sender's side
  kBlockPlayer = 3,       // the sender's one-on-one player
};

constexpr uint32_t kHostConnectBlockBytes = 548;
constexpr uint32_t kRemoteConnectBlockBytes = 17;
constexpr uint32_t kMatchSetupBlockBytes = 14304;
constexpr uint32_t kControllersBlockBytes = 544;
constexpr uint32_t kPlayerBlockBytes = 484;

// The rules that both machines play by, in packet 12 and the connect block: GAMESETUP's fields.
#pragma pack(push, 1)
struct MPRULES {
  uint8_t style, skill, quarter, mpgamemodekey, rematch, deffouls, charging, foulout, autoreplay;
  uint8_t oob, backcourt, traveling, goaltending, threeinkey, shotclock, inbound, halfcourt;
  uint8_t injuries, fatigue, illegaldefense, momentum, compassist, slowmo, shotcontrol, referee;
  uint8_t possession, ptstowin;
  uint16_t hintsshown;
  uint8_t oneononecourt, outofplay;
};
static_assert(sizeof(MPRULES) == 31 && offsetof(MPRULES, hintsshown) == 27);

// What the host sends first.
struct CONNECTBLOCK {
  uint8_t version[4];  // major, minor, build, revision
  char nickname[13];
  uint8_t unused[4];
  MPRULES rules;
  int32_t seed;
  uint16_t hometeam, awayteam;
  int32_t remoteplayer;  // the player id of the other machine's one-on-one player
  SEPLAYER hostplayer;   // the host's one-on-one player
};
static_assert(sizeof(CONNECTBLOCK) == kHostConnectBlockBytes &&
              offsetof(CONNECTBLOCK, rules) == 21 && offsetof(CONNECTBLOCK, seed) == 52 &&
              offsetof(CONNECTBLOCK, remoteplayer) == 60 &&
              offsetof(CONNECTBLOCK, hostplayer) == 64);

// What the other machine answers.
struct REMOTECONNECTBLOCK {
  uint8_t version[4];
  char nickname[13];
};
static_assert(sizeof(REMOTECONNECTBLOCK) == kRemoteConnectBlockBytes);

struct MPPKT_OPTION {
  uint8_t type, unused;
  int16_t option;
  int32_t value, slot;
};
struct MPPKT_BLOCK {  // 1 with its size, 3 and 4 without
  uint8_t type, unused[3];
  uint32_t id, size;
};
struct MPPKT_BLOCKDATA {
  uint8_t type, unused[3];
  uint32_t id, zero;
  uint8_t data[kBlockChunkBytes];
};
struct MPPKT_WORD {  // 5 the seed, 9, 14 and 16 a frame, 27 the echoed value
  uint8_t type, unused[3];
  int32_t value;
};
struct MPPKT_INPUTSYNC {
  uint8_t type, unused[3];
  uint32_t words[4];
  int32_t frame;
  uint32_t value, sendtime;
};
struct MPPKT_STATUSREPLY {
  uint8_t type, unused[3];
  uint32_t states[4];
};
struct MPPKT_LINEUP {
  uint8_t type, unused[3];
  LINEUPDATA record;
};
struct MPPKT_RULES {
  uint8_t type;
  MPRULES rules;
  int32_t seed;
};
struct MPPKT_HISTORYREPLY {
  uint8_t type, unused[3];
  int32_t frame;
  uint32_t value;
};
struct MPPKT_STRATEGY {
  uint8_t type, unused[3];
  int32_t side;
  uint8_t autosubs, subnotify, unused2[2];
  int32_t playnotify;
  uint8_t crashboards, boxout, offset, defset;
};
struct MPPKT_MATCHUP {
  uint8_t type, side;
  int16_t guardindex[5];
  uint8_t doubleteam[5], pressure[5];
};
struct MPPKT_LOBBYCHAT {
  uint8_t type;
  char nickname[13], address[17], target[13], text[61];
};
struct MPPKT_CHAT {
  uint8_t type;
  char nickname[13], text[61];
};
struct MPPKT_PRESENCE {
  uint8_t type;
  char nickname[13];
  uint8_t unused[2];
  uint32_t opentime;
};
struct MPPKT_READY {
  uint8_t type, unused[3];
  int32_t host, ready;
};
#pragma pack(pop)
static_assert(sizeof(MPPKT_OPTION) == 12 && offsetof(MPPKT_OPTION, value) == 4);
static_assert(sizeof(MPPKT_BLOCK) == 12 && sizeof(MPPKT_BLOCKDATA) == 148);
static_assert(sizeof(MPPKT_WORD) == 8 && sizeof(MPPKT_INPUTSYNC) == 32);
static_assert(sizeof(MPPKT_STATUSREPLY) == 20 && sizeof(MPPKT_LINEUP) == 36);
static_assert(sizeof(MPPKT_RULES) == 36 && offsetof(MPPKT_RULES, seed) == 32);
static_assert(sizeof(MPPKT_HISTORYREPLY) == 12);
static_assert(sizeof(MPPKT_STRATEGY) == 20 && offsetof(MPPKT_STRATEGY, playnotify) == 12 &&
              offsetof(MPPKT_STRATEGY, crashboards) == 16);
static_assert(sizeof(MPPKT_MATCHUP) == 22 && offsetof(MPPKT_MATCHUP, doubleteam) == 12);
static_assert(sizeof(MPPKT_LOBBYCHAT) == 105 && offsetof(MPPKT_LOBBYCHAT, text) == 44);
static_assert(sizeof(MPPKT_CHAT) == 75 && sizeof(MPPKT_PRESENCE) == 20 &&
              offsetof(MPPKT_PRESENCE, opentime) == 16);
static_assert(sizeof(MPPKT_READY) == 12);

// Handles one packet that the client link received, on its thread: 1 when it was taken, 0 when
// it is to be offered again. A packet that is malformed, of the wrong length for its type, or
// that would reach outside a record is dropped: taken, with no effect.
int MPPKT_Handle(const uint8_t* packet, int length);

// Offers a packet once to the client link: whether it was queued. Without an active network game
// sends nothing and answers true.
bool MPPKT_Send(const void* data, int length);
// Offers it until the link takes it, or the game stops being active: whether it went. While it
// waits on the window thread, messages sent to that thread are served.
bool MPPKT_SendWait(const void* data, int length);
bool MPPKT_SendByte(uint8_t type);

bool MPPKT_SendOption(int option, int value, int slot);
bool MPPKT_SendLineup(const LINEUPDATA& record);
bool MPPKT_SendStrategy(const MPSTRATEGY& record);
bool MPPKT_SendMatchup(const MPMATCHUP& record);
bool MPPKT_SendReady(int ready);
// The rules and the seed of GAMESETUP; with `wait` until the link takes them, else once.
bool MPPKT_SendRules(bool wait);
// The window thread's handler of the rules that the host sent (lparam: MPRULES*): applies them and
// posts kMsgRulesReceived with lparam 0, the screens' notice, which it leaves alone.
bool MPPKT_OnRules(DISPLAY* display, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                   LRESULT* result);

// Starts a thread that sends block `id` 0-3 unless it is being sent already. The block goes as
// it is at the call, whatever changes its records meet after. Its receiver's acknowledgement ends
// the sending.
void MPPKT_StartBlockSend(uint32_t id);
bool MPPKT_IsSendingBlock(uint32_t id);
// Whether MATCHSETUP holds a match that the other machine would take as its block 1 and could
// play: the host asks it of its own before it sends it.
bool MPPKT_IsPlayableMatchSetup();
// The host reads the network rules and the default one-on-one players first; either machine then
// sends its block 0.
void MPPKT_SendConnectBlock();

// Whether a packet of the type has been taken since its flag was cleared; -1 clears all.
bool MPPKT_WasReceived(int type);
void MPPKT_ClearReceived(int type);

// The other machine's controllers as its answer to a status request gave them.
void MPPKT_RemoteControllerStates(uint32_t states[4]);

// The receive buffers and sender flags go; block senders still running are waited for.
void MPPKT_Reset();
