// The three layers of a connection, each over a datagram link and over a byte stream, fed what a
// peer sends: the first datagram of the input opens the connection, and each after it arrives
// between ticks of the layer, which writes an answer back.

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz.h"
#include "fuzz/net_start.h"
#include "platform/clock.h"
#include "vaun/core/algorithms/crc.h"
#include "vaun/net/layers/layers.h"

namespace {

constexpr int kWindowOfSeven = 4;
constexpr int kMaxPayload = 250;

using Bytes = std::vector<uint8_t>;

// One end, whose link is the target itself: what arrives is the input, and what the layer writes is
// dropped.
struct End : CONN {
  End(const LAYEROPS& real_layer, bool datagram) : layer(real_layer), unpolled(real_layer) {
    // The target ticks the layer, not the framework's timer.
    unpolled.poll = nullptr;
    ops.datagram = datagram;
    abortwait = [](CONN* conn) -> int {
      End& end = Of(conn);
      if (end.opening.empty()) return 1;
      end.Arrive(std::exchange(end.opening, {}));
      return 0;
    };
    receive = [](CONN*, std::span<const uint8_t> payload) -> int {
      FUZZ_Touch(payload);
      return payload.size() % 7 != 0;  // refuses some, as a full queue does
    };
  }
  ~End() { CONN_close(this); }

  static End& Of(CONN* conn) { return *static_cast<End*>(conn); }

  void Arrive(FuzzBytes bytes) {
    in.assign(bytes.begin(), bytes.end());
    if (pump) pump(this);
    in.clear();
  }

  const LAYEROPS& layer;
  LAYEROPS unpolled;
  FuzzBytes opening;
  ConnPump pump = nullptr;
  Bytes in;

  LINKOPS ops = {.open = [](CONN* conn, ConnPump pump) { return Of(conn).pump = pump, 1; },
                 .close = [](CONN* conn) { return Of(conn).pump = nullptr, 1; },
                 .isopen = [](CONN* conn) -> int { return Of(conn).pump != nullptr; },
                 .waiting = [](CONN* conn) -> int { return Of(conn).in.size(); },
                 .read = [](CONN* conn, std::span<uint8_t> buffer) -> int {
                   Bytes& in = Of(conn).in;
                   const size_t count = std::min(in.size(), buffer.size());
                   std::copy_n(in.begin(), count, buffer.begin());
                   in.erase(in.begin(), in.begin() + count);
                   return count;
                 },
                 .sendroom = [](CONN*) { return 512; },
                 .write = [](CONN*, std::span<const uint8_t> data) -> int { return data.size(); }};
};

struct LayerChoice {
  const LAYEROPS* layer;
  bool datagram;
};
constexpr std::array<LayerChoice, 5> kChoices = {{{&LLPACKET_layer, true},
                                                  {&PACKET_layer, true},
                                                  {&PACKET_layer, false},
                                                  {&UNRELY_layer, true},
                                                  {&UNRELY_layer, false}}};

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  static const bool started = (FUZZ_StartNetwork(), platform::SetClockSpeed(50), true);
  (void)started;
  if (input.empty()) return;
  const LayerChoice& choice = kChoices[input[0] % kChoices.size()];
  const std::vector<FuzzBytes> datagrams = FUZZ_Datagrams(input.subspan(1));
  if (datagrams.empty()) return;
  End end(*choice.layer, choice.datagram);
  end.opening = datagrams[0];
  if (CONN_open(&end, &end.unpolled, &end.ops, kMaxPayload, kWindowOfSeven) != 1) return;
  const uint8_t answer[] = {'o', 'k'};
  for (size_t i = 1; i < datagrams.size(); ++i) {
    end.Arrive(datagrams[i]);
    end.layer.poll(&end);
    CONN_write(&end, answer, sizeof answer);
  }
}

namespace {

// A frame of the two framing layers: the header with its CRC, then the payload.
std::string Sealed(std::string header, const std::string& payload) {
  std::string frame = header + std::string(2, '\0') + payload;
  const uint16_t crc = CRC_calc16(frame.data(), frame.size());
  frame[header.size()] = crc >> 8;
  frame[header.size() + 1] = crc & 0xFF;
  return frame;
}

std::string Framed(uint8_t code, uint8_t ack, const std::string& payload = "") {
  return Sealed({'\xFE', char(payload.size()), char(code), char(ack)}, payload);
}

std::string Datagram(uint16_t ack, uint16_t sequence, const std::string& payload = "") {
  return std::string{char(ack >> 8), char(ack), char(sequence >> 8),
                     char(sequence), 0,         char(payload.size())} +
         payload;
}

std::vector<uint8_t> Seed(uint8_t choice, const std::vector<std::string>& datagrams) {
  std::vector<uint8_t> seed = FUZZ_JoinDatagrams(datagrams);
  seed.insert(seed.begin(), choice);
  return seed;
}

}  // namespace

// Each layer greeted by its heartbeat, then sent two payloads in order and one twice.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  const std::string framed[] = {Framed(251, 0), Framed(0, 0, "one"), Framed(1, 1, "two"),
                                Framed(1, 1, "two")};
  const std::string unreliable = Sealed({'\xFE', 3}, "one");
  return {Seed(0, {Datagram(0, 0xFFFD), Datagram(0, 0, "one"), Datagram(1, 1, "two"),
                   Datagram(1, 1, "two")}),
          Seed(1, {framed[0], framed[1], framed[2], framed[3]}),
          Seed(2, {framed[0] + framed[1], framed[2] + framed[3].substr(0, 3), framed[3].substr(3)}),
          Seed(3, {unreliable, unreliable}), Seed(4, {unreliable + unreliable})};
}
