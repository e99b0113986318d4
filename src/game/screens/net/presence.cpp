#include "game/screens/net/presence.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <span>

#include "game/state/messages.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "vaun/display/main_window.h"

namespace {

constexpr uint8_t kPresenceType = 25;
constexpr int kNameAt = 1;
constexpr int kNameLength = 12;
constexpr int kOpenTimeAt = 16;
constexpr uint32_t kSilenceMilliseconds = 2000;

std::mutex g_lock;

std::span<PRESENCE> Entries() { return MP_Session().presence; }

void Sort() { std::stable_sort(Entries().begin(), Entries().end(), MP_ComparePresence); }

void Announce(int count) { PostMessageA(GRAPH_gethwnd(), kMsgLobbyChanged, 0, count); }

// Clears whoever has been silent too long; answers whether anyone was.
bool ForgetSilent(MPSESSION& session, uint32_t now) {
  const uint32_t silence = kSilenceMilliseconds * static_cast<uint32_t>(session.presencefactor);
  bool forgot = false;
  for (PRESENCE& entry : Entries().first(std::clamp(session.presencecount, 0, kMostPresences))) {
    if (entry.heard == 0 || now - entry.heard <= silence) continue;
    entry = {};
    --session.presencecount;
    forgot = true;
  }
  return forgot;
}

}  // namespace

bool MP_ComparePresence(const PRESENCE& a, const PRESENCE& b) {
  if ((a.heard == 0) != (b.heard == 0)) return b.heard == 0;
  return platform::CompareNoCase(a.nickname, b.nickname) < 0;
}

bool MP_SamePresence(const PRESENCE& a, const PRESENCE& b) {
  return a.opentime == b.opentime && platform::EqualNoCase(a.nickname, b.nickname);
}

void MP_ClearPresence() {
  const std::scoped_lock lock(g_lock);
  std::ranges::fill(Entries(), PRESENCE{});
  MP_Session().presencecount = 0;
}

int MP_GetPresenceCount() {
  const std::scoped_lock lock(g_lock);
  return MP_Session().presencecount;
}

bool MP_GetPresence(int n, PRESENCE* entry) {
  const std::scoped_lock lock(g_lock);
  if (n < 0 || n >= kMostPresences || n >= MP_Session().presencecount) return false;
  *entry = Entries()[n];
  return true;
}

void MP_SendPresence() {
  MPSESSION& session = MP_Session();
  if (!session.clientlink) return;
  uint8_t message[kPresenceMessageSize] = {kPresenceType};
  platform::CopyText(std::span(reinterpret_cast<char*>(message + kNameAt), kNameLength + 1),
                     session.nickname);
  std::memcpy(message + kOpenTimeAt, &session.opentime, sizeof session.opentime);
  CONMAN_sendmsg(session.clientlink, message, sizeof message);

  int count;
  {
    const std::scoped_lock lock(g_lock);
    if (ForgetSilent(session, GetTickCount())) Sort();
    count = session.presencecount;
  }
  Announce(count);
}

void MP_AddPresence(const uint8_t* message, int length) {
  if (!message || length < kPresenceMessageSize || message[0] != kPresenceType) return;
  PRESENCE heard = {};
  platform::CopyText(std::span(heard.nickname, kNameLength + 1),
                     platform::FieldText(
                         std::span(reinterpret_cast<const char*>(message + kNameAt), kNameLength)));
  std::memcpy(&heard.opentime, message + kOpenTimeAt, sizeof heard.opentime);
  // Zero marks a free entry, so a clock that reads 0 counts as a moment later.
  heard.heard = std::max<uint32_t>(GetTickCount(), 1);

  MPSESSION& session = MP_Session();
  int count;
  {
    const std::scoped_lock lock(g_lock);
    const auto known = Entries().first(std::clamp(session.presencecount, 0, kMostPresences));
    const auto same = std::ranges::find_if(
        known, [&](const PRESENCE& entry) { return MP_SamePresence(entry, heard); });
    if (same != known.end()) {
      same->heard = heard.heard;
      return;
    }
    // A full list gives its last place to the newcomer.
    session.presencecount = std::min(session.presencecount + 1, kMostPresences);
    Entries()[session.presencecount - 1] = heard;
    Sort();
    count = session.presencecount;
  }
  Announce(count);
}
