// A frame is: sync, length, code, acknowledgement, CRC-16, payload. With a payload the code is its
// 7-bit sequence number or kUnsequencedCode; without one it is a sequence number to send again,
// kHeartbeatCode or kCloseCode.

#include <utility>

#include "vaun/net/layers/framing.h"
#include "vaun/net/layers/layers.h"
#include "vaun/net/layers/windows.h"

namespace {

constexpr int kSequenceModulus = 128;
constexpr uint8_t kHeartbeatCode = 251;
constexpr uint8_t kUnsequencedCode = 252;
constexpr uint8_t kCloseCode = 255;

constexpr int kCodeOffset = 2;
constexpr int kAcknowledgementOffset = 3;
constexpr int kHeaderSize = 6;
constexpr int kLongestPayload = 255;
constexpr FrameFormat kFormat = {
    .header_size = kHeaderSize, .bad_crc_skip = 3, .datagram_size = 256, .stream_size = 512};

struct SentFrame {
  StoredPayload payload;
  int timer;  // ticks until it is sent again
};

struct State : LayerState {
  FrameReader reader;
  bool gapseen;  // the gap was answered, and no data frame has come since

  // Under the send lock.
  SendWindow<SentFrame, kSequenceModulus> sent;
  ReceiveWindow<kSequenceModulus> received;
  int beatcount;
  int idlepolls;  // since the acknowledgement last moved
};

// All that sends needs the send lock.
bool Send(State& state, uint8_t code, std::span<const uint8_t> payload = {}) {
  state.beatcount = state.conn->heartbeat;
  const uint8_t header[kHeaderSize] = {kFrameSync, static_cast<uint8_t>(payload.size()), code,
                                       static_cast<uint8_t>(state.received.LastInOrder())};
  return WriteFrame(state, header, payload);
}

bool SendFromWindow(State& state, int index) {
  SentFrame& frame = state.sent[index];
  const bool taken = Send(state, state.sent.SequenceAt(index), frame.payload.View());
  frame.timer = taken ? state.conn->resend : 0;
  return taken;
}

// The longer the acknowledgement stands still, the more frames one poll may send again.
void ResendOverdueFrames(State& state) {
  if (state.idlepolls < kSequenceModulus) ++state.idlepolls;
  int budget = state.idlepolls;
  for (int index = 0; index < state.sent.size(); ++index) {
    int& timer = state.sent[index].timer;
    if (timer > 0) --timer;
    if (timer == 0 && budget > 0) budget = SendFromWindow(state, index) ? budget - 1 : 0;
  }
}

void ApplyAcknowledgement(State& state, int acknowledgement) {
  ScopedLock sending(SENDLOCK());
  const int count = state.sent.CoveredBy(acknowledgement % kSequenceModulus);
  if (count > 0) state.idlepolls = 0;
  state.sent.DropOldest(count);
}

// A frame that has only just been sent may still be on its way.
void HonourResendRequest(State& state, int sequence) {
  ScopedLock sending(SENDLOCK());
  const int index = state.sent.IndexOf(sequence);
  if (index >= state.sent.size()) return;
  int& timer = state.sent[index].timer;
  if (timer <= state.conn->resend / 2) timer = 0;
}

// Answers whether the frame was a new one for the window.
bool Accept(State& state, std::span<const uint8_t> frame) {
  NoteSignOfPeer(state.conn);
  ApplyAcknowledgement(state, frame[kAcknowledgementOffset]);

  const uint8_t code = frame[kCodeOffset];
  const auto payload = frame.subspan(kHeaderSize);
  if (payload.empty()) {
    if (code < kSequenceModulus) HonourResendRequest(state, code);
    if (code == kCloseCode) {
      state.received.HandUp(state.conn);  // the peer's last words may have come in the same read
      LoseLink(state.conn);
    }
  } else if (code == kUnsequencedCode) {
    CONN_input(state.conn, payload);
  } else if (code < kSequenceModulus) {
    state.gapseen = false;
    ScopedLock sending(SENDLOCK());
    return state.received.Store(code, payload);
  }
  return false;
}

// Answers whether any frame was a new one for the window.
bool ReadFrames(State& state) {
  if (!state.link->waiting(state.conn)) return false;
  state.reader.Fill(state, kFormat);
  bool stored = false;
  for (std::span<const uint8_t> frame; !(frame = state.reader.Next(state, kFormat)).empty();)
    stored |= Accept(state, frame);
  return stored;
}

void RequestMissingFrame(State& state) {
  ScopedLock sending(SENDLOCK());
  const bool new_gap = !std::exchange(state.gapseen, true) && state.received.HasGap();
  const bool noise = state.reader.TakeSkipped();
  if ((new_gap || noise) && !state.received.IsFull()) Send(state, state.received.FirstMissing());
}

}  // namespace

const LAYEROPS PACKET_layer = {PACKET_open, PACKET_write, PACKET_writable, PACKET_poll,
                               PACKET_close};

int PACKET_open(CONN* conn, const void* link_table, int maxpayload, int flags) {
  if (!conn) return WindowedBlock<State>::Size(flags);
  const auto* link = static_cast<const LINKOPS*>(link_table);
  const int limit = link->datagram ? kFormat.datagram_size - kHeaderSize : kLongestPayload;
  State* state =
      WindowedBlock<State>::Create(conn, link, FitMaxPayload(maxpayload, *link, limit), flags);
  if (!state) return 0;
  state->beatcount = conn->heartbeat;
  return ConnectWait(conn, PACKET_pump);
}

int PACKET_write(CONN* conn, const void* data, uint32_t flagslength) {
  ScopedLock sending(SENDLOCK());
  if (!IsOpen(conn)) return 0;
  State& state = StateOf<State>(conn);
  const auto payload = PayloadOf(data, flagslength, state.maxpayload);
  if (payload.empty()) return 0;
  if (flagslength & kUnsequenced) return Send(state, kUnsequencedCode, payload);

  if (state.sent.room() == 0) return 0;
  const int index = state.sent.Append();
  state.sent[index].payload.Assign(payload);
  SendFromWindow(state, index);
  return 1;
}

int PACKET_writable(CONN* conn) {
  ScopedLock sending(SENDLOCK());
  if (!IsOpen(conn)) return 0;
  const State& state = StateOf<State>(conn);
  return state.sent.room() > 0 && state.link->sendroom(conn) >= state.maxpayload + kHeaderSize;
}

int PACKET_pump(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  if (!IsOpen(conn)) return 0;
  State& state = StateOf<State>(conn);
  for (bool more = true; more;) {
    const bool stored = ReadFrames(state);
    if (!IsOpen(conn)) return 0;
    more = state.received.HandUp(conn) && stored;
  }
  RequestMissingFrame(state);
  return 1;
}

int PACKET_poll(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  if (!IsOpen(conn) || !SurvivesTick(conn)) return 1;
  ScopedLock sending(SENDLOCK());
  State& state = StateOf<State>(conn);
  ResendOverdueFrames(state);
  if (state.beatcount-- <= 0) Send(state, kHeartbeatCode);
  return 1;
}

int PACKET_close(CONN* conn) {
  return CloseHandshake(conn,
                        [](CONN* closing) { return Send(StateOf<State>(closing), kCloseCode); });
}
