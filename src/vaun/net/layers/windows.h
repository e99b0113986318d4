// The sliding windows of the two reliable layers. Frames are counted from 1 without end; the wire
// carries the count modulo kModulus. Both windows change only under the send lock.
#pragma once

#include <algorithm>
#include <array>
#include <memory>

#include "vaun/net/connection/lifecycle.h"
#include "vaun/net/layers/layers.h"

// The frames that may be under way, by the flags of an open; 0 for flags that make no sense.
constexpr int WindowSize(int flags) {
  const int bits = flags & kWindowBitsMask;
  return bits >= 2 && bits <= 7 ? (1 << bits) / 2 - 1 : 0;
}

struct StoredPayload {
  uint8_t length;  // 0 in a free slot
  std::array<uint8_t, 255> bytes;

  void Assign(std::span<const uint8_t> payload) {
    length = payload.size();
    std::ranges::copy(payload, bytes.begin());
  }
  std::span<const uint8_t> View() const { return std::span(bytes).first(length); }
};

// How many frames `wire` lies ahead of the frame with that count.
template <int kModulus>
constexpr int Ahead(int wire, uint64_t count) {
  return (wire + kModulus - count % kModulus) % kModulus;
}

// The frames that are sent and not yet acknowledged, the oldest at index 0.
template <typename SlotType, int kModulus>
class SendWindow {
 public:
  using Slot = SlotType;

  void Attach(std::span<Slot> slots) { slots_ = slots; }

  int size() const { return next_ - oldest_; }
  int room() const { return slots_.size() - size(); }
  Slot& operator[](int index) { return slots_[(oldest_ + index) % slots_.size()]; }
  int SequenceAt(int index) const { return (oldest_ + index) % kModulus; }

  // size() or more when that frame is not in the window.
  int IndexOf(int sequence) const { return Ahead<kModulus>(sequence, oldest_); }

  // How many frames an acknowledgement settles: 0 for one that is stale or made up.
  int CoveredBy(int acknowledgement) const {
    const int index = IndexOf(acknowledgement);
    return acknowledgement < kModulus && index < size() ? index + 1 : 0;
  }

  // Needs room. Answers the new frame's index.
  int Append() { return next_++ - oldest_; }
  void DropOldest(int count) { oldest_ += count; }

 private:
  std::span<Slot> slots_;
  uint64_t oldest_ = 1;
  uint64_t next_ = 1;
};

// The frames that have arrived and that the user has not taken yet.
template <int kModulus>
class ReceiveWindow {
 public:
  void Attach(std::span<StoredPayload> slots) { slots_ = slots; }

  int FirstMissing() const { return missing_ % kModulus; }
  int LastInOrder() const { return (missing_ - 1) % kModulus; }
  bool IsFull() const { return missing_ - expected_ == slots_.size(); }

  // Frames wait, and the one that the user needs next is not among them.
  bool HasGap() const {
    return missing_ == expected_ && std::ranges::any_of(slots_, &StoredPayload::length);
  }

  // False for a duplicate, and for a frame beyond the window.
  bool Store(int sequence, std::span<const uint8_t> payload) {
    const size_t ahead = Ahead<kModulus>(sequence, expected_);
    if (ahead >= slots_.size() || SlotOf(expected_ + ahead).length != 0) return false;
    SlotOf(expected_ + ahead).Assign(payload);
    while (!IsFull() && SlotOf(missing_).length != 0) ++missing_;
    return true;
  }

  // Offers the user what is in order, and answers false if any of it is refused. Needs CONNLOCK,
  // and must not have the send lock.
  bool HandUp(CONN* conn) {
    while (expected_ != missing_) {
      if (!CONN_input(conn, SlotOf(expected_).View())) return false;
      ScopedLock sending(SENDLOCK());
      SlotOf(expected_++).length = 0;
    }
    return true;
  }

 private:
  StoredPayload& SlotOf(uint64_t count) { return slots_[count % slots_.size()]; }

  std::span<StoredPayload> slots_;
  uint64_t expected_ = 1;  // the next to hand up
  uint64_t missing_ = 1;   // the first that has not arrived
};

// A state with the windows `sent` and `received`, whose slots follow it in the one block.
template <typename State>
struct WindowedBlock {
  using SendSlot = typename decltype(State::sent)::Slot;
  static_assert(alignof(SendSlot) <= alignof(State));

  static int Size(int flags) {
    return sizeof(State) + WindowSize(flags) * (sizeof(SendSlot) + sizeof(StoredPayload));
  }

  static State* Create(CONN* conn, const LINKOPS* link, int maxpayload, int flags) {
    const size_t window = WindowSize(flags);
    if (window == 0) return nullptr;
    State* state = CreateState<State>(conn, "PKTBUF", Size(flags), link, maxpayload);
    if (!state) return nullptr;
    auto* send_slots = reinterpret_cast<SendSlot*>(state + 1);
    auto* receive_slots = reinterpret_cast<StoredPayload*>(send_slots + window);
    std::uninitialized_value_construct_n(send_slots, window);
    std::uninitialized_value_construct_n(receive_slots, window);
    state->sent.Attach({send_slots, window});
    state->received.Attach({receive_slots, window});
    return state;
  }
};
