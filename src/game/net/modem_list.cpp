#include "game/net/modem_list.h"

#include <array>
#include <mutex>

#include "platform/text.h"
#include "vaun/net/modem/tapi.h"

namespace {

struct ModemEntry {
  int32_t modem;
  uint32_t flags;
  char name[104];  // longer names are cut
};

std::mutex g_lock;
std::array<ModemEntry, kListedModems> g_modems;
int g_count;

}  // namespace

void MP_BuildModemList() {
  const std::scoped_lock lock(g_lock);
  g_modems = {};
  g_count = 0;
  for (int n = 0; n < kListedModems; ++n) {
    const std::optional<TAPIMODEM> modem = TapiGetModem(n);
    if (!modem) continue;
    ModemEntry& entry = g_modems[n];
    entry.modem = n;
    entry.flags = modem->flags & kModemWasIdle ? kModemUsable : 0;
    platform::CopyText(entry.name, modem->name);
    ++g_count;
  }
}

int MP_GetModemCount() {
  const std::scoped_lock lock(g_lock);
  return g_count;
}

const char* MP_GetModemName(int n) {
  const std::scoped_lock lock(g_lock);
  return n >= 0 && n < g_count ? g_modems[n].name : nullptr;
}

uint32_t MP_GetModemFlags(int n) {
  const std::scoped_lock lock(g_lock);
  return n >= 0 && n < g_count ? g_modems[n].flags : 0;
}
