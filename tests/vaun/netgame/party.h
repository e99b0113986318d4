// One end of a managed game, which writes its events down as lines of text.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/test_network.h"
#include "support/matchmaking_server.h"
#include "support/runtime.h"
#include "vaun/net/connection/connection.h"
#include "vaun/net/manager/manager.h"

inline constexpr GUID kGame = {
    0xF74576CA, 0x014D, 0x11D2, {0xB0, 0x00, 0x00, 0xC0, 0x4F, 0x96, 0x7E, 0xA8}};
inline constexpr int kPort = 6248;
inline constexpr char kPassword[] = "swish";

inline NETGAMEDESC GameFor(uint32_t players) {
  return {"Friday night", {1, 2, 3, 4}, {5, 0x0106}, {7, 0x08090A0B}, players};
}

// A link takes four seconds to open, so these tests run their clocks fast.
class NetGameTest : public TimedRuntimeTest {
 protected:
  NetGameTest() {
    platform::UseSimulatedNetwork();
    platform::BecomeTestMachine(1);
    platform::SetClockSpeed(3);
    CONNpackettimeout = 1200;
  }
  ~NetGameTest() override { platform::SetClockSpeed(1); }
};

class Party {
 public:
  ~Party() { Leave(); }

  bool Host(ProviderSelector provider, int port, uint32_t players) {
    const NETGAMEDESC game = GameFor(players);
    destroy_ = CONMAN_destroyhost;
    return (manager = CONMAN_createhost(OnEvent, provider, &kGame, &game, this, port, kPassword));
  }

  bool Visit(ProviderSelector provider, int port, const std::string& name) {
    NETPLAYER self = {};
    name.copy(self.name, sizeof self.name);
    destroy_ = CONMAN_destroyclient;
    return (manager = CONMAN_createclient(OnEvent, provider, &kGame, &self, this, port));
  }

  // Becomes the player on the host's own machine.
  bool SitDownAt(Party& host) {
    return CONMAN_hostconnectlocal(host.manager, "seat", 750) &&
           Visit(kSelectLocalOnly, 0, "owner") && CONMAN_clientconnectlocal(manager, "seat", 750);
  }

  void Leave() {
    if (manager) destroy_(std::exchange(manager, nullptr));
  }

  // Waits for the next event.
  std::string Next() {
    const auto arrived = [&] {
      std::scoped_lock lock(mutex_);
      return read_ < events_.size();
    };
    if (!Eventually(arrived)) return "nothing";
    std::scoped_lock lock(mutex_);
    return events_[read_++];
  }

  std::vector<std::string> Next(int count) {
    std::vector<std::string> events(count);
    std::ranges::generate(events, [&] { return Next(); });
    return events;
  }

  // To the host or, from a host, to the player who connected last.
  bool Send(const std::string& text) {
    return Eventually([&] {
      return newest ? CONMAN_sendtopeer(manager, newest, text.data(), text.size())
                    : CONMAN_send(manager, text.data(), text.size());
    });
  }

  CONMAN* manager = nullptr;
  FoundGame found = {};  // read it once its event has been seen
  std::atomic<NETPLAYER*> newest = nullptr;
  std::atomic<bool> admits = true;

 private:
  static std::string Describe(const NETPLAYER* player, const CONEVENT& event) {
    const auto text = [&] { return std::string(event.data, event.data + event.size); };
    const std::string name = player ? std::string(" ") + player->name : "";
    switch (event.code) {
      case kEventGameFound: return std::string("found ") + event.game.description.name;
      case kEventPlayerListed: return std::string("listed ") + event.player.name;
      case kEventSearchOver:
      case kEventListOver: return "over";
      case kEventJoined: return "joined";
      case kEventJoinFailed: return "failed " + std::to_string(event.reason);
      case kEventJoinRequest: return "asked";
      case kEventPlayerConnected: return "connected" + name;
      case kEventPlayerRemoved: return "removed " + std::to_string(event.reason);
      case kEventLinkClosed: return "closed" + name;
      case kEventLinkTimedOut: return "timed out" + name;
      case kEventMessage: return "message " + text();
      case kEventData: return "data " + text();
      default: return "cannot answer";
    }
  }

  static int OnEvent(CONMAN* manager, NETPLAYER* player, const CONEVENT* event) {
    Party& party = *static_cast<Party*>(CONMAN_userdata(manager));
    std::scoped_lock lock(party.mutex_);
    party.events_.push_back(Describe(player, *event));
    if (event->code == kEventPlayerConnected) party.newest = player;
    if (event->code == kEventJoinRequest) return party.admits;
    if (event->code != kEventGameFound) return 1;
    party.found = event->game;
    return 0;  // one game is enough
  }

  void (*destroy_)(CONMAN*) = nullptr;
  std::mutex mutex_;
  std::vector<std::string> events_;
  size_t read_ = 0;
};
