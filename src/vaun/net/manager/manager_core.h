// What the host and the client of the connection manager share.
#pragma once

#include <atomic>
#include <optional>
#include <span>

#include "vaun/core/threads/list.h"
#include "vaun/core/threads/thread.h"
#include "vaun/net/gather/gathering.h"
#include "vaun/net/manager/manager.h"

// How every link but the local one is opened: reliable, with a window of seven frames.
constexpr int kLinkMaxPayload = 250;
constexpr int kLinkOptions = 0x8004;

// What each step of a join may take.
constexpr int kJoinStepMs = 5000;

using ConPassword = char[16];

// A request to the worker.
struct CONMSG {
  enum Type {
    kFindGames,
    kListPlayers,
    kJoinGame,
    kQueryGame,
    kOpenLocalLink,
    kAnswerCalls,
    kWake,
    kLinkLost,
  };

  void* link;  // of the queue's lists
  Type type;
  int ticks;
  NETADDR address;
  ConPassword password;
  char pipe_name[104];
  int pipe_size;
};

struct CONMAN {
  void* user_data;
  ProviderSelector provider;
  const GUID* game;
  int open_argument;
  ConEventCallback callback;
  NETGATHER gathering;

  THREADREC worker;
  std::atomic<bool> started;
  std::atomic<bool> stopping;

  HANDLE message_event;
  LIST free_messages;
  LIST posted_messages;
};

// A link, and what its callbacks need. It is the `owner` of its own CONN.
struct ManagedLink {
  // Readies it for an open. `receive` gets the packets; the other callbacks are the manager's.
  void Reset(CONMAN* owner, int (*receive)(CONN*, std::span<const uint8_t>));

  // Whether it was reported as connected and has since been lost.
  bool IsLost() const { return reported && conn.lifetime == 0; }
  ConEventCode LossEvent() const { return timed_out ? kEventLinkTimedOut : kEventLinkClosed; }

  // Waits for the other end's half of the handshake. False when it is not in time.
  bool AwaitHandshake();

  // As CONN_write, once the link is open.
  int Write(const void* data, uint32_t flagslength);

  // Hands a packet to the application, once that knows of the connection.
  int Deliver(NETPLAYER* player, std::span<const uint8_t> packet);

  CONMAN* manager;
  CONN conn;
  std::atomic<uint32_t> deadline;  // in ticks; 0 is none
  std::atomic<bool> handshake_heard;
  std::atomic<bool> open;  // the handshake has succeeded
  std::atomic<bool> reported;
  std::atomic<bool> timed_out;
};

// 0 milliseconds clears it.
void CONMAN_setdeadline(ManagedLink* link, int milliseconds);
bool CONMAN_expired(const ManagedLink* link);

void CONMAN_initqueue(CONMAN* manager, std::span<CONMSG> messages);
void CONMAN_freequeue(CONMAN* manager);
CONMSG* CONMAN_getmsg(CONMAN* manager);  // null when none is free
void CONMAN_postmsg(CONMAN* manager, CONMSG* message);
CONMSG* CONMAN_waitmsg(CONMAN* manager, int ticks);  // 0 waits for good; may answer null
void CONMAN_releasemsg(CONMAN* manager, CONMSG* message);

// These go through the queue with a copy. Posting answers whether a message was free.
bool PostRequest(CONMAN* manager, const CONMSG& request);
bool PostLocalLinkRequest(CONMAN* manager, const char* name, int pipe_size);
std::optional<CONMSG> NextRequest(CONMAN* manager, int ticks);

// Starts the worker and waits until it runs, or has given up.
bool StartWorker(CONMAN* manager, void (*worker)(void* manager));
void StopWorker(CONMAN* manager);

// Opens the gathering, which passes its messages on as events once the handler is set.
bool OpenGathering(CONMAN* manager, NetAddressCallback onconnrequest, const char* name,
                   const char* info);
void CONMAN_onmessage(NETGATHER* gathering, std::span<const uint8_t> message);

// These answer the callback's result.
int SendEvent(CONMAN* manager, NETPLAYER* player, const CONEVENT& event);
int SendReason(CONMAN* manager, NETPLAYER* player, ConEventCode code, ConReason reason);
