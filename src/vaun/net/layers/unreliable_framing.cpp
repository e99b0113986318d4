// A frame is: sync, length (0 a heartbeat, 255 a close), CRC-16, payload.

#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/layers/framing.h"
#include "vaun/net/layers/layers.h"

namespace {

constexpr int kHeaderSize = 4;
constexpr int kLongestPayload = 252;
constexpr FrameFormat kFormat = {.header_size = kHeaderSize,
                                 .bad_crc_skip = 2,
                                 .datagram_size = 254,
                                 .stream_size = 508,
                                 .has_close_length = true};

struct State : LayerState {
  FrameReader reader;
  int beatcount;  // under the send lock
};

bool Send(State& state, uint8_t length, std::span<const uint8_t> payload = {}) {
  if (state.link->sendroom(state.conn) < kHeaderSize + std::ssize(payload)) return false;
  state.beatcount = state.conn->heartbeat;
  const uint8_t header[kHeaderSize] = {kFrameSync, length};
  return WriteFrame(state, header, payload);
}

void Accept(CONN* conn, std::span<const uint8_t> frame) {
  NoteSignOfPeer(conn);
  if (frame[1] == kCloseLength) {
    LoseLink(conn);
  } else if (frame.size() > kHeaderSize) {
    CONN_input(conn, frame.subspan(kHeaderSize));
  }
}

bool PauseWhileConnecting() {
  if (THREAD_iscurrent(nullptr)) return CONN_tickwait();
  THREAD_sleep(1);
  return true;
}

// This layer's close runs the timed tasks on any thread, for as long as there are ticks to count.
void PauseWhileClosing(int ticks) {
  if (DISPLAYINFO.timer_rate != 0) TIMER_wait(ticks);
}

}  // namespace

const LAYEROPS UNRELY_layer = {UNRELY_open, UNRELY_write, UNRELY_writable, UNRELY_poll,
                               UNRELY_close};

int UNRELY_open(CONN* conn, const void* link_table, int maxpayload, int) {
  if (!conn) return sizeof(State);
  const auto* link = static_cast<const LINKOPS*>(link_table);
  const int limit = link->datagram ? kFormat.datagram_size - kHeaderSize : kLongestPayload;
  State* state = CreateState<State>(conn, "PKTBUF", sizeof(State), link,
                                    FitMaxPayload(maxpayload, *link, limit));
  if (!state) return 0;
  state->beatcount = conn->heartbeat;
  return ConnectWait(conn, UNRELY_pump, PauseWhileConnecting);
}

int UNRELY_write(CONN* conn, const void* data, uint32_t flagslength) {
  ScopedLock sending(SENDLOCK());
  if (!IsOpen(conn)) return 0;
  State& state = StateOf<State>(conn);
  const auto payload = PayloadOf(data, flagslength, state.maxpayload);
  if (payload.empty()) return 0;
  Send(state, payload.size(), payload);
  return 1;
}

int UNRELY_writable(CONN* conn) {
  ScopedLock sending(SENDLOCK());
  if (!IsOpen(conn)) return 0;
  const State& state = StateOf<State>(conn);
  return state.link->sendroom(conn) >= state.maxpayload + kHeaderSize;
}

int UNRELY_pump(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  if (!IsOpen(conn)) return 0;
  State& state = StateOf<State>(conn);
  if (!state.link->waiting(conn)) return 0;
  state.reader.Fill(state, kFormat);
  for (std::span<const uint8_t> frame; !(frame = state.reader.Next(state, kFormat)).empty();)
    Accept(conn, frame);
  return 0;
}

int UNRELY_poll(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  if (!IsOpen(conn) || !SurvivesTick(conn)) return 1;
  ScopedLock sending(SENDLOCK());
  State& state = StateOf<State>(conn);
  if (state.beatcount-- <= 0) Send(state, 0);
  return 1;
}

int UNRELY_close(CONN* conn) {
  const auto send_close = [](CONN* closing) { return Send(StateOf<State>(closing), kCloseLength); };
  return CloseHandshake(conn, send_close, PauseWhileClosing);
}
