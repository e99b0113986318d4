// A datagram is: acknowledgement (2), sequence number (2), a zero, length, payload; and then up to
// two copies of earlier frames, each: length, distance back in sequence numbers, payload.

#include <optional>

#include "vaun/core/algorithms/bytes.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/net/layers/layers.h"
#include "vaun/net/layers/round_trip.h"
#include "vaun/net/layers/windows.h"

namespace {

constexpr int kSequenceModulus = 0xFFFC;
constexpr int kAcknowledgementOnly = 0xFFFD;
constexpr int kUnsequencedFrame = 0xFFFE;
constexpr int kCloseFrame = 0xFFFF;

constexpr int kSequenceOffset = 2;
constexpr int kLengthOffset = 5;
constexpr int kHeaderSize = 6;
constexpr int kCopyHeaderSize = 2;
constexpr int kMostCopies = 2;
constexpr int kLongestDatagram = 256;

constexpr int kRewritesPerPoll = 4;
constexpr int kFramesBeforePromptAck = 3;

// Values of the resend timer that are not a count of ticks.
constexpr int kNothingToResend = -1;
constexpr int kUnwrittenFrames = -2;

struct Datagram {
  std::array<uint8_t, kLongestDatagram> bytes;
  int size;

  Datagram() = default;
  explicit Datagram(int sequence, std::span<const uint8_t> payload = {}) : bytes{} {
    BYTES_putbe(&bytes[kSequenceOffset], sequence, 2);
    bytes[kLengthOffset] = payload.size();
    size = kHeaderSize;
    Append(payload);
  }

  void Append(std::span<const uint8_t> more) {
    std::ranges::copy(more, bytes.begin() + size);
    size += more.size();
  }
  std::span<const uint8_t> Payload() const {
    return std::span(bytes).subspan(kHeaderSize, bytes[kLengthOffset]);
  }
};

struct SentFrame {
  Datagram datagram;
  std::optional<uint32_t> sent_at;  // none while the link has not taken it
  bool resent;
};

// All under the send lock.
struct State : LayerState {
  SendWindow<SentFrame, kSequenceModulus> sent;
  ReceiveWindow<kSequenceModulus> received;
  RoundTrip round_trip;
  int rate;
  // Polls so far. Round trips are measured in the same ticks that the timers count down, which a
  // reset of the program's clock or a stalled timer thread cannot upset.
  uint32_t now;
  int sinceack;  // frames that came in order since this side last sent one
  int acktimer = -1;
  int resendtimer = kNothingToResend;
};

bool Send(State& state, Datagram& datagram) {
  BYTES_putbe(datagram.bytes.data(), state.received.LastInOrder(), 2);
  state.sinceack = 0;
  state.acktimer = state.rate;
  const auto bytes = std::span(datagram.bytes).first(datagram.size);
  return state.link->write(state.conn, bytes) >= datagram.size;
}

bool SendOnce(State& state, int sequence, std::span<const uint8_t> payload = {}) {
  Datagram datagram(sequence, payload);
  return Send(state, datagram);
}

bool SendFromWindow(State& state, int index) {
  SentFrame& frame = state.sent[index];
  const bool taken = Send(state, frame.datagram);
  frame.sent_at = taken ? std::optional(state.now) : std::nullopt;
  return taken;
}

int Age(const State& state, const SentFrame& frame) { return state.now - *frame.sent_at; }

void UpdateResendTimer(State& state) {
  state.resendtimer = kNothingToResend;
  if (state.sent.size() == 0) return;
  state.resendtimer = kUnwrittenFrames;
  for (int index = 0; index < state.sent.size(); ++index) {
    if (!state.sent[index].sent_at) return;
  }
  state.resendtimer = std::max(state.round_trip.timeout() - Age(state, state.sent[0]), 0);
}

// The distance is taken in 16 bits, so across the wrap it includes the four control values.
void AppendCopies(State& state, int index) {
  Datagram& datagram = state.sent[index].datagram;
  for (int earlier = index - 1; earlier >= std::max(index - kMostCopies, 0); --earlier) {
    const auto payload = state.sent[earlier].datagram.Payload();
    if (datagram.size + kCopyHeaderSize + std::ssize(payload) > state.maxpayload) return;
    const uint8_t distance = state.sent.SequenceAt(index) - state.sent.SequenceAt(earlier);
    const uint8_t header[kCopyHeaderSize] = {static_cast<uint8_t>(payload.size()), distance};
    datagram.Append(header);
    datagram.Append(payload);
  }
}

void RewriteUnwrittenFrames(State& state) {
  int budget = kRewritesPerPoll;
  for (int index = 0; index < state.sent.size() && budget > 0; ++index) {
    if (!state.sent[index].sent_at) budget = SendFromWindow(state, index) ? budget - 1 : 0;
  }
  UpdateResendTimer(state);
}

// Only the oldest goes again; the others follow as the acknowledgement moves.
void ResendOldestFrame(State& state) {
  state.round_trip.BackOff();
  state.sent[0].resent = true;
  SendFromWindow(state, 0);
  UpdateResendTimer(state);
}

// A frame that went out twice gives no sample: either could be the one that is acknowledged.
void ApplyAcknowledgement(State& state, int acknowledgement) {
  ScopedLock sending(SENDLOCK());
  const int count = state.sent.CoveredBy(acknowledgement);
  if (count == 0) return;
  std::optional<int> sample;
  for (int index = 0; index < count; ++index) {
    const SentFrame& frame = state.sent[index];
    if (frame.resent || !frame.sent_at) continue;
    sample = std::min(Age(state, frame), sample.value_or(INT32_MAX));
  }
  if (sample) state.round_trip.AddSample(*sample);
  state.sent.DropOldest(count);
  UpdateResendTimer(state);
}

bool Store(State& state, int sequence, std::span<const uint8_t> payload) {
  if (payload.empty() || kHeaderSize + std::ssize(payload) > state.maxpayload) return false;
  const bool in_order = sequence == state.received.FirstMissing();
  if (!state.received.Store(sequence, payload)) return false;
  if (in_order) state.acktimer = ++state.sinceack < kFramesBeforePromptAck ? state.rate / 2 : -1;
  return true;
}

int SequenceOfCopy(int carrier, int distance) {
  const uint16_t sequence = carrier - distance;
  return sequence < kSequenceModulus ? sequence : sequence - (0x10000 - kSequenceModulus);
}

bool StoreWithCopies(State& state, int sequence, std::span<const uint8_t> payload,
                     std::span<const uint8_t> copies) {
  ScopedLock sending(SENDLOCK());
  bool stored = Store(state, sequence, payload);
  while (copies.size() > kCopyHeaderSize) {
    const size_t length = copies[0];
    if (kCopyHeaderSize + length > copies.size()) break;
    const int copied = SequenceOfCopy(sequence, copies[1]);
    stored |= Store(state, copied, copies.subspan(kCopyHeaderSize, length));
    copies = copies.subspan(kCopyHeaderSize + length);
  }
  return stored;
}

// Answers whether the datagram brought a new frame for the window.
bool Accept(State& state, std::span<const uint8_t> datagram) {
  if (datagram.size() < kHeaderSize) return false;
  const size_t length = datagram[kLengthOffset];
  if (datagram.size() < kHeaderSize + length) return false;
  NoteSignOfPeer(state.conn);
  ApplyAcknowledgement(state, BYTES_getbe(datagram.data(), 2));

  const int sequence = BYTES_getbe(&datagram[kSequenceOffset], 2);
  const auto payload = datagram.subspan(kHeaderSize, length);
  if (payload.empty()) {
    if (sequence == kCloseFrame) LoseLink(state.conn);
  } else if (sequence == kUnsequencedFrame) {
    CONN_input(state.conn, payload);
  } else if (sequence < kSequenceModulus) {
    return StoreWithCopies(state, sequence, payload, datagram.subspan(kHeaderSize + length));
  }
  return false;
}

bool ReadDatagram(State& state) {
  if (!state.link->waiting(state.conn)) return false;
  if (!state.link->datagram) {
    ERROR_report(
        "packet -- attempt to read without Link Layer decoding. Implement a link layer for "
        "serial!\n");
    return false;
  }
  std::array<uint8_t, kLongestDatagram> buffer;
  const int size = std::clamp(state.link->read(state.conn, buffer), 0, kLongestDatagram);
  return Accept(state, std::span(buffer).first(size));
}

}  // namespace

const LAYEROPS LLPACKET_layer = {LLPACKET_open, LLPACKET_write, LLPACKET_writable, LLPACKET_poll,
                                 LLPACKET_close};

int LLPACKET_open(CONN* conn, const void* link_table, int maxpayload, int flags) {
  if (!conn) return WindowedBlock<State>::Size(flags);
  const auto* link = static_cast<const LINKOPS*>(link_table);
  State* state = WindowedBlock<State>::Create(
      conn, link, FitMaxPayload(maxpayload, *link, kLongestDatagram), flags);
  if (!state) return 0;
  state->rate = DISPLAYINFO.timer_rate;
  state->round_trip = RoundTrip(state->rate);
  return ConnectWait(conn, LLPACKET_pump);
}

int LLPACKET_write(CONN* conn, const void* data, uint32_t flagslength) {
  ScopedLock sending(SENDLOCK());
  if (!IsOpen(conn)) return 0;
  State& state = StateOf<State>(conn);
  const auto payload = PayloadOf(data, flagslength, state.maxpayload - kHeaderSize);
  if (payload.empty()) return 0;
  if (flagslength & kUnsequenced) return SendOnce(state, kUnsequencedFrame, payload);

  if (state.sent.room() == 0) return 0;
  const int index = state.sent.Append();
  state.sent[index] = {Datagram(state.sent.SequenceAt(index), payload)};
  AppendCopies(state, index);
  SendFromWindow(state, index);
  UpdateResendTimer(state);
  return 1;
}

int LLPACKET_writable(CONN* conn) {
  ScopedLock sending(SENDLOCK());
  return IsOpen(conn) ? StateOf<State>(conn).sent.room() : 0;
}

int LLPACKET_pump(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  if (!IsOpen(conn)) return 0;
  State& state = StateOf<State>(conn);
  for (bool more = true; more;) {
    const bool stored = ReadDatagram(state);
    if (!IsOpen(conn)) return 0;
    more = state.received.HandUp(conn) && stored;
  }
  return 1;
}

int LLPACKET_poll(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  if (!IsOpen(conn) || !SurvivesTick(conn)) return 1;
  ScopedLock sending(SENDLOCK());
  State& state = StateOf<State>(conn);
  ++state.now;
  if (state.resendtimer == kUnwrittenFrames) RewriteUnwrittenFrames(state);
  if (state.resendtimer >= 0 && --state.resendtimer < 0) ResendOldestFrame(state);
  if (state.acktimer-- <= 0) SendOnce(state, kAcknowledgementOnly);
  return 1;
}

int LLPACKET_close(CONN* conn) {
  return CloseHandshake(
      conn, [](CONN* closing) { return SendOnce(StateOf<State>(closing), kCloseFrame); });
}
