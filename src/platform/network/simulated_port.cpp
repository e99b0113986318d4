// A network in this process's memory, which loses, reorders and duplicates as it is told.

#include <deque>
#include <map>
#include <random>

#include "platform/clock_wait.h"
#include "platform/kernel/object.h"
#include "platform/network/network.h"
#include "platform/sockets.h"

namespace platform {
namespace {

constexpr uint16_t kFirstFreePort = 32768;
constexpr size_t kMostQueuedDatagrams = 256;

class SimulatedPort;

struct Simulation {
  std::mutex mutex;  // for all of this and for every port
  std::map<std::pair<uint32_t, uint16_t>, SimulatedPort*> ports;
  NetworkFaults faults;
  std::minstd_rand dice;

  bool Chance(int percent) { return static_cast<int>(dice() % 100) < percent; }
};

class SimulatedPort : public Port {
 public:
  // With the network's mutex held.
  explicit SimulatedPort(Endpoint own) : own_(own) {
    network_.ports[{own.address, own.port}] = this;
  }

  ~SimulatedPort() override {
    std::scoped_lock lock(network_.mutex);
    network_.ports.erase({own_.address, own_.port});
  }

  uint16_t number() const override { return own_.port; }

  bool Send(Endpoint to, std::span<const uint8_t> bytes) override {
    if (IsLoopback(to.address)) to.address = own_.address;
    const Datagram datagram = {own_, {bytes.begin(), bytes.end()}};
    std::scoped_lock lock(network_.mutex);
    for (const auto& [place, port] : network_.ports) {
      if (place.second != to.port) continue;
      if (place.first == to.address || to.address == wsock::kBroadcastAddress)
        port->Deliver(datagram);
    }
    return true;
  }

  Readiness Wait(Nanoseconds deadline) override {
    std::unique_lock lock(network_.mutex);
    if (!WaitUntil(changed_, lock, deadline, [&] { return shut_down_ || !queue_.empty(); }))
      return Readiness::kTimedOut;
    return shut_down_ ? Readiness::kShutDown : Readiness::kReadable;
  }

  std::optional<Datagram> Take() override {
    std::scoped_lock lock(network_.mutex);
    if (queue_.empty()) return std::nullopt;
    Datagram datagram = std::move(queue_.front());
    queue_.pop_front();
    return datagram;
  }

  void ShutDown() override {
    std::scoped_lock lock(network_.mutex);
    shut_down_ = true;
    changed_.notify_all();
  }

 private:
  void Deliver(const Datagram& datagram) {
    const NetworkFaults& faults = network_.faults;
    if (queue_.size() >= kMostQueuedDatagrams || network_.Chance(faults.loss_percent)) return;
    if (!held_back_ && network_.Chance(faults.reorder_percent)) {
      held_back_ = datagram;
      return;
    }
    queue_.push_back(datagram);
    if (network_.Chance(faults.duplicate_percent)) queue_.push_back(datagram);
    if (held_back_) queue_.push_back(std::move(*held_back_));
    held_back_.reset();
    changed_.notify_all();
  }

  Simulation& network_ = Immortal<Simulation>();
  const Endpoint own_;
  std::deque<Datagram> queue_;
  std::optional<Datagram> held_back_;
  bool shut_down_ = false;
  std::condition_variable changed_;
};

}  // namespace

void SetSimulatedFaults(NetworkFaults faults) {
  auto& network = Immortal<Simulation>();
  std::scoped_lock lock(network.mutex);
  network.faults = faults;
}

std::shared_ptr<Port> BindSimulatedPort(Endpoint local) {
  auto& network = Immortal<Simulation>();
  std::scoped_lock lock(network.mutex);
  const auto taken = [&] { return network.ports.contains({local.address, local.port}); };
  if (local.port == 0) {
    local.port = kFirstFreePort;
    while (taken()) ++local.port;
  }
  if (taken()) return nullptr;
  return std::make_shared<SimulatedPort>(local);
}

}  // namespace platform
