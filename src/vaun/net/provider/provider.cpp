#include "vaun/net/provider/provider.h"

#include <array>
#include <atomic>
#include <mutex>

namespace {

std::mutex appending;
std::array<NETREGISTRATION, 16> registrations;
std::atomic<size_t> count;  // raised once the entry is whole, so readers need no lock

}  // namespace

const GUID* PROVIDER_register(const NETPROVIDER& provider, const char* name,
                              const NETMETHODS* methods) {
  std::scoped_lock lock(appending);
  if (const NETREGISTRATION* known = PROVIDER_find(provider.identifier))
    return &known->provider.identifier;
  if (count == registrations.size()) return nullptr;

  NETREGISTRATION& entry = registrations[count];
  entry = {provider, methods};
  if (name) entry.provider.name = name;
  ++count;
  return &entry.provider.identifier;
}

std::span<const NETREGISTRATION> PROVIDER_registrations() {
  return std::span(registrations).first(count);
}

const NETREGISTRATION* PROVIDER_find(const GUID& identifier) {
  for (const NETREGISTRATION& entry : PROVIDER_registrations()) {
    if (entry.provider.identifier == identifier) return &entry;
  }
  return nullptr;
}
