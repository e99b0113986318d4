// The layers over links that the test drives tick by tick, on one thread.

#include "vaun/net/layers/layers.h"

#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <random>

#include "support/runtime.h"
#include "vaun/core/algorithms/bytes.h"
#include "vaun/core/algorithms/crc.h"
#include "vaun/net/connection/filter_stack.h"
#include "vaun/net/layers/round_trip.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

constexpr int kWindowOfSeven = 4;

// One end of a connection. What it writes piles up in `out` until the test carries it.
struct End : CONN {
  End(const LAYEROPS& real_layer, bool datagram) : layer(real_layer), unpolled(real_layer) {
    unpolled.poll = nullptr;
    ops.datagram = datagram;
    abortwait = [](CONN* conn) -> int { return Of(conn).while_opening(); };
    disconnected = [](CONN* conn) { ++Of(conn).losses; };
    receive = [](CONN* conn, std::span<const uint8_t> payload) -> int {
      if (!Of(conn).refusing) Of(conn).got.emplace_back(payload.begin(), payload.end());
      return !Of(conn).refusing;
    };
  }
  ~End() { CONN_close(this); }

  static End& Of(CONN* conn) { return *static_cast<End*>(conn); }

  int Open(std::function<bool()> step, int maxpayload = 250) {
    while_opening = std::move(step);
    return CONN_open(this, &unpolled, &ops, maxpayload, kWindowOfSeven);
  }

  // Opens against a peer that says just this.
  void OpenOn(const Bytes& greeting, int maxpayload = 250) {
    ASSERT_EQ(Open([&] { return Arrive(greeting), false; }, maxpayload), 1);
  }

  void Arrive(Bytes bytes) {
    in = std::move(bytes);
    if (pump) pump(this);
    in.clear();
  }

  void Tick(int count = 1) {
    while (count-- > 0) layer.poll(this);
  }

  int Write(const Bytes& payload, uint32_t flags = 0) {
    return CONN_write(this, payload.data(), flags | payload.size());
  }
  std::vector<Bytes> TakeWritten() { return std::exchange(out, {}); }

  const LAYEROPS& layer;
  LAYEROPS unpolled;
  std::function<bool()> while_opening;
  ConnPump pump = nullptr;
  Bytes in;
  std::vector<Bytes> out;
  std::vector<Bytes> got;
  bool refusing = false;
  bool jammed = false;
  int losses = 0;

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
                 .sendroom = [](CONN* conn) { return Of(conn).jammed ? 0 : 512; },
                 .write = [](CONN* conn, std::span<const uint8_t> data) -> int {
                   if (Of(conn).jammed) return 0;
                   return Of(conn).out.emplace_back(data.begin(), data.end()).size();
                 }};
};

Bytes operator+(Bytes bytes, const Bytes& more) {
  for (const uint8_t byte : more) bytes.push_back(byte);
  return bytes;
}

Bytes Sealed(const Bytes& header, const Bytes& payload) {
  Bytes frame = header + Bytes{0, 0} + payload;
  BYTES_putbe(&frame[header.size()], CRC_calc16(frame.data(), frame.size()), 2);
  return frame;
}

Bytes Framed(uint8_t code, uint8_t ack, const Bytes& payload = {}) {
  return Sealed({0xFE, uint8_t(payload.size()), code, ack}, payload);
}

Bytes Unreliable(const Bytes& payload) { return Sealed({0xFE, uint8_t(payload.size())}, payload); }

Bytes Datagram(uint16_t ack, uint16_t sequence, const Bytes& payload = {}) {
  return Bytes{uint8_t(ack >> 8),      uint8_t(ack), uint8_t(sequence >> 8), uint8_t(sequence), 0,
               uint8_t(payload.size())} +
         payload;
}

const Bytes kFramedHeartbeat = Framed(251, 0);
const Bytes kDatagramHeartbeat = Datagram(0, 0xFFFD);

using Layers = TimedRuntimeTest;

// One direction of a bad line: a fifth of the frames is lost, or on a stream damaged.
class BadLine {
 public:
  BadLine(End& from, End& to) : from_(from), to_(to) {}

  void Carry() {
    for (Bytes& frame : from_.TakeWritten()) {
      if (from_.ops.datagram) {
        CarryDatagram(frame);
      } else {
        CarryBytes(frame);
      }
    }
  }

 private:
  bool Chance(unsigned percent) { return dice_() % 100 < percent; }

  void CarryDatagram(const Bytes& frame) {
    if (Chance(20)) return;
    if (late_.empty() && Chance(20)) return void(late_ = frame);
    to_.Arrive(frame);
    if (Chance(5)) to_.Arrive(frame);
    if (!late_.empty()) to_.Arrive(std::exchange(late_, {}));
  }

  void CarryBytes(Bytes& frame) {
    if (Chance(10)) frame[2 + dice_() % (frame.size() - 2)] ^= 1 << dice_() % 8;
    if (Chance(10)) frame = Bytes{uint8_t(dice_() % 200), 0xFE, 0xFE, 251} + frame;
    if (!Chance(10)) return to_.Arrive(frame);
    for (const uint8_t byte : frame) to_.Arrive({byte});
  }

  End& from_;
  End& to_;
  Bytes late_;
  static inline std::minstd_rand dice_;
};

Bytes Numbered(int number) {
  Bytes payload(3 + number % 5, 0xFE);
  BYTES_putbe(payload.data(), number, 3);
  return payload;
}

void CrossBadLine(const LAYEROPS& layer, bool datagram) {
  constexpr int kPayloads = 70'000;
  TIMER_init(20);  // the layers' pauses are fractions of a second, so this takes fewer polls
  End sender(layer, datagram), receiver(layer, datagram);
  BadLine there(sender, receiver), back(receiver, sender);
  const auto step = [&] {
    sender.Tick();
    there.Carry();
    receiver.Tick();
    back.Carry();
    return false;
  };
  // The second end opens while the first waits.
  const auto many_steps = [&] {
    for (int i = 0; i < 100; ++i) step();
    return false;
  };
  CONNpackettimeout = 1'000'000;
  ASSERT_TRUE(
      sender.Open([&] { return receiver.state ? many_steps() : !receiver.Open(many_steps); }));

  int written = 0;
  for (int taken = 0, ticks = 0; taken < kPayloads; ++ticks) {
    ASSERT_LT(ticks, 20 * kPayloads) << "stalled at " << taken;
    while (written < kPayloads && sender.Write(Numbered(written))) ++written;
    receiver.refusing = ticks % 97 == 0;
    step();
    for (const Bytes& payload : std::exchange(receiver.got, {}))
      ASSERT_EQ(payload, Numbered(taken++));
  }
  many_steps();
  EXPECT_THAT(receiver.got, IsEmpty());
  EXPECT_EQ(sender.losses + receiver.losses, 0);
}

TEST_F(Layers, DatagramsCrossABadNetworkInOrderPastTheWrap) { CrossBadLine(LLPACKET_layer, true); }
TEST_F(Layers, FramesCrossABadNetworkInOrderPastTheWrap) { CrossBadLine(PACKET_layer, true); }
TEST_F(Layers, FramesCrossANoisyStreamInOrderPastTheWrap) { CrossBadLine(PACKET_layer, false); }

TEST_F(Layers, DatagramsCarryCopiesThatFillGaps) {
  End end(LLPACKET_layer, true);
  end.OpenOn(kDatagramHeartbeat, 20);
  for (const Bytes& payload : {Bytes{'a'}, {'b', 'b'}, {'c'}, Bytes(14, 'd')}) end.Write(payload);
  end.Write({'u'}, kUnsequenced);
  const Bytes third = Datagram(0, 3, {'c'}) + Bytes{2, 1, 'b', 'b', 1, 2, 'a'};
  EXPECT_THAT(end.TakeWritten(),
              ElementsAre(Datagram(0, 1, {'a'}), Datagram(0, 2, {'b', 'b'}) + Bytes{1, 1, 'a'},
                          third, Datagram(0, 4, Bytes(14, 'd')), Datagram(0, 0xFFFE, {'u'})));

  end.Arrive(third);
  EXPECT_THAT(end.got, ElementsAre(Bytes{'a'}, Bytes{'b', 'b'}, Bytes{'c'}));

  for (const uint16_t made_up : {5, 0xFFFB, 0xFFFF}) end.Arrive(Datagram(made_up, 0xFFFD));
  EXPECT_EQ(CONN_writable(&end), 3);
  end.Arrive(Datagram(3, 0xFFFD));
  EXPECT_EQ(CONN_writable(&end), 6);
}

TEST_F(Layers, ACopyAcrossTheWrapCountsTheControlValues) {
  End end(LLPACKET_layer, true);
  end.OpenOn(kDatagramHeartbeat);
  for (int sequence = 1; sequence <= 65530; ++sequence) {
    end.Write({'x'});
    end.Arrive(Datagram(sequence, sequence, {'y'}));
    end.out.clear();
    end.got.clear();
  }
  for (const uint8_t letter : {'a', 'b', 'c'}) end.Write({letter});
  EXPECT_EQ(end.out.back(), Datagram(65530, 1, {'c'}) + (Bytes{1, 1, 'b', 1, 6, 'a'}));
  end.Arrive(end.out.back());
  EXPECT_THAT(end.got, ElementsAre(Bytes{'a'}, Bytes{'b'}, Bytes{'c'}));
}

TEST_F(Layers, DatagramsAreAcknowledgedAndResentOnTime) {
  End end(LLPACKET_layer, true);
  end.OpenOn(kDatagramHeartbeat);
  end.Tick();
  EXPECT_THAT(end.TakeWritten(), ElementsAre(kDatagramHeartbeat));

  end.Arrive(Datagram(0, 1, {'x'}));
  end.Tick(60);
  EXPECT_THAT(end.out, IsEmpty());
  end.Tick();
  EXPECT_THAT(end.TakeWritten(), ElementsAre(Datagram(1, 0xFFFD)));
  for (const uint16_t sequence : {2, 3, 4}) end.Arrive(Datagram(0, sequence, {'x'}));
  end.Tick();
  EXPECT_THAT(end.TakeWritten(), ElementsAre(Datagram(4, 0xFFFD)));

  end.jammed = true;
  EXPECT_EQ(end.Write({'a'}), 1);
  end.jammed = false;
  end.Tick();
  EXPECT_THAT(end.TakeWritten(), ElementsAre(Datagram(4, 1, {'a'})));

  end.Tick(4);  // a round trip of 4 gives a time-out of 22
  end.Arrive(Datagram(1, 0xFFFD));
  end.Write({'b'});
  end.out.clear();
  for (const int timeout : {22, 44}) {
    end.Tick(timeout);
    EXPECT_THAT(end.out, IsEmpty());
    end.Tick();
    EXPECT_THAT(end.TakeWritten(), ElementsAre(Datagram(4, 2, {'b'})));
  }
}

TEST(RoundTrip, StaysBetweenATwentiethOfASecondAndAMinute) {
  RoundTrip trip(120);
  EXPECT_EQ(trip.timeout(), 360);
  for (int i = 0; i < 9; ++i) trip.BackOff();
  EXPECT_EQ(trip.timeout(), 7200);
  trip.AddSample(0);
  EXPECT_EQ(trip.timeout(), 6);
}

TEST_F(Layers, FramingOrdersFramesAndAsksForWhatIsMissing) {
  End end(PACKET_layer, false);
  end.OpenOn(kFramedHeartbeat, 8);
  end.Arrive(Framed(2, 0, {'b'}) + Framed(3, 0, Bytes(8, 'c')));
  EXPECT_THAT(end.TakeWritten(), ElementsAre(Framed(1, 0)));

  end.refusing = true;
  end.Arrive(Framed(1, 0, {'a'}));
  end.refusing = false;
  end.Arrive(Framed(1, 0, {'a'}));
  EXPECT_THAT(std::exchange(end.got, {}), ElementsAre(Bytes{'a'}, Bytes{'b'}, Bytes(8, 'c')));
  EXPECT_THAT(end.out, IsEmpty());

  end.Arrive(Framed(4, 0, Bytes(9, 'd')) + Framed(252, 0, {'u'}));
  EXPECT_THAT(end.TakeWritten(), ElementsAre(Framed(4, 3)));

  end.Arrive(Framed(4, 0, {'z'}) + Framed(255, 0) + Framed(255, 0));
  EXPECT_THAT(end.got, ElementsAre(Bytes{'u'}, Bytes{'z'}));
  EXPECT_EQ(end.losses, 1);
}

TEST_F(Layers, FramingResendsOnRequestAndWithinItsBudget) {
  End end(PACKET_layer, true);
  end.heartbeat = 100;
  end.OpenOn(kFramedHeartbeat);
  end.Write({'a'});
  end.out.clear();
  end.Arrive(Framed(1, 0));  // too soon
  end.Tick(3);
  EXPECT_THAT(end.out, IsEmpty());
  end.Arrive(Framed(1, 0));
  end.Tick();
  EXPECT_THAT(end.TakeWritten(), ElementsAre(Framed(1, 0, {'a'})));

  end.Arrive(Framed(251, 1));
  end.jammed = true;
  while (end.Write({'b'})) continue;
  end.jammed = false;
  for (const size_t resent : {1, 2, 3, 1}) {
    end.Tick();
    EXPECT_EQ(end.TakeWritten().size(), resent);
  }
}

TEST_F(Layers, UnreliableFramingSkipsDamageAndBeatsOnlyInSilence) {
  End end(UNRELY_layer, false);
  end.OpenOn(Unreliable({}));
  Bytes damaged = Unreliable({'x'});
  damaged.back() ^= 1;
  const Bytes stream = damaged + Unreliable({'a', 0xFE}) + Bytes{0xFE} + Unreliable({'b'});
  end.Arrive({stream.begin(), stream.end() - 2});
  end.Arrive({stream.end() - 2, stream.end()});
  EXPECT_THAT(end.got, ElementsAre(Bytes{'a', 0xFE}, Bytes{'b'}));

  end.Tick(2);
  end.Write({'c'});
  end.Tick(2);
  end.jammed = true;
  EXPECT_EQ(CONN_writable(&end), 0);
  EXPECT_EQ(end.Write({'d'}), 1);
  end.jammed = false;
  end.Tick();
  EXPECT_THAT(end.out, ElementsAre(Unreliable({'c'}), Unreliable({})));
}

TEST_F(Layers, DatagramLayerReportsAByteStream) {
  End end(LLPACKET_layer, false);
  EXPECT_EQ(end.Open([&] { return end.Arrive(kDatagramHeartbeat), true; }), 0);
  EXPECT_THAT(errors.Take(), ElementsAre(testing::StartsWith("packet -- attempt to read")));
}

// Down it puts its letter in front; up it wants that letter in front.
int Prefix(CONN* conn, void* letter, int count, PIECE* pieces, LAYER* stack) {
  std::shift_right(pieces, pieces + count + 1, 1);
  pieces[0] = {0, 1, letter};
  return LAYER_passdown(conn, count + 1, pieces, stack);
}

int Unprefix(CONN* conn, void* letter, int count, PIECE* pieces, LAYER* stack) {
  const auto* text = static_cast<const char*>(pieces->data);
  if (*text != *static_cast<char*>(letter)) return 0;
  *pieces = {0, pieces->length - 1, text + 1};
  return LAYER_passup(conn, count, pieces, stack);
}

TEST_F(Layers, FiltersWrapPayloadsWithTheNewestOutermost) {
  End end(LLPACKET_layer, true);
  end.OpenOn(kDatagramHeartbeat);
  char letters[] = "12";
  ASSERT_TRUE(LAYER_push(&end, Prefix, Unprefix, &letters[0]));
  ASSERT_TRUE(LAYER_push(&end, Prefix, Unprefix, &letters[1]));
  end.Write({'x'}, kUnsequenced);
  ASSERT_THAT(end.out, ElementsAre(Datagram(0, 0xFFFE, {'2', '1', 'x'})));
  end.Arrive(end.out[0]);
  EXPECT_THAT(end.got, ElementsAre(Bytes{'x'}));
}

struct LayerCase {
  const char* name;
  const LAYEROPS* layer;
  Bytes heartbeat;
  Bytes close;
  int longest;
};

class EveryLayer : public TimedRuntimeTest, public testing::WithParamInterface<LayerCase> {
 protected:
  End end{*GetParam().layer, true};
};

INSTANTIATE_TEST_SUITE_P(Layers, EveryLayer,
                         testing::Values(LayerCase{"Datagram", &LLPACKET_layer, kDatagramHeartbeat,
                                                   Datagram(0, 0xFFFF), 244},
                                         LayerCase{"Framing", &PACKET_layer, kFramedHeartbeat,
                                                   Framed(255, 0), 250},
                                         LayerCase{"Unreliable", &UNRELY_layer, Unreliable({}),
                                                   Sealed({0xFE, 255}, {}), 250}),
                         [](const auto& test) { return test.param.name; });

TEST_P(EveryLayer, AFailedOpenLeavesNothingBehind) {
  const int free_before = MEM_totalfree();
  EXPECT_EQ(end.Open([] { return true; }), 0);
  EXPECT_EQ(end.Open([&] { return end.Arrive(GetParam().close), false; }), 0);
  CONNpackettimeout = 0;
  EXPECT_EQ(end.Open([] { return false; }), 0);
  CONNpackettimeout = 400;
  EXPECT_THAT(errors.Take(), ElementsAre("CONNpackettimeout - MUST BE NONZERO\n"));
  EXPECT_EQ(end.losses, 0);
  EXPECT_EQ(end.pump, nullptr);
  EXPECT_EQ(end.Write({'x'}), 0);
  EXPECT_EQ(CONN_close(&end), 0);
  EXPECT_EQ(MEM_totalfree(), free_before);
}

TEST_P(EveryLayer, RunsInTheCreatorsMemoryAndSaysFarewell) {
  Bytes memory(CONN_open(nullptr, GetParam().layer, &end.ops, 250, kWindowOfSeven), 0xCC);
  end.state = memory.data();
  end.OpenOn(GetParam().heartbeat);
  EXPECT_EQ(end.Write({}), 0);
  EXPECT_EQ(end.Write(Bytes(GetParam().longest + 1)), 0);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(end.Write(Bytes(GetParam().longest, i)), 1);
  for (const Bytes& frame : end.TakeWritten()) end.Arrive(frame);
  EXPECT_THAT(end.got, Contains(Bytes(GetParam().longest, 6)));

  CONN_closeall();
  EXPECT_EQ(end.out.size(), 1u);
  EXPECT_EQ(end.pump, nullptr);
  EXPECT_EQ(end.losses, 0);
  EXPECT_EQ(end.state, memory.data());
}

TEST_P(EveryLayer, ClosesWithItsOwnFrame) {
  end.OpenOn(GetParam().heartbeat);
  EXPECT_EQ(CONN_close(&end), 1);
  EXPECT_THAT(end.out, ElementsAre(GetParam().close));
  EXPECT_EQ(CONN_close(&end), 0);
}

TEST_P(EveryLayer, GivesASilentPeerUpUnlessGrantedMoreTime) {
  CONNpackettimeout = 400;
  end.timedout = [](CONN* conn) { return std::exchange(End::Of(conn).refusing, true) ? 0 : 50; };
  end.OpenOn(GetParam().heartbeat);
  end.Tick(399);
  end.Arrive(GetParam().heartbeat);
  end.Tick(449);
  EXPECT_EQ(end.losses, 0);
  end.Tick(2);
  EXPECT_EQ(end.losses, 1);
  EXPECT_EQ(end.Write({'x'}), 0);
  end.out.clear();
  EXPECT_EQ(CONN_close(&end), 1);
  EXPECT_THAT(end.out, IsEmpty());
}

TEST_P(EveryLayer, IgnoresCutFramesAndSurvivesRandomOnes) {
  end.OpenOn(GetParam().heartbeat, 40);
  end.Write(Bytes(30, 'x'));
  const Bytes frame = end.out.at(0);
  for (size_t size = 0; size < frame.size(); ++size)
    end.Arrive({frame.begin(), frame.begin() + size});
  EXPECT_THAT(end.got, IsEmpty());

  std::minstd_rand dice;
  for (int i = 0; i < 5000; ++i) {
    Bytes noise(dice() % 300);
    std::ranges::generate(noise, std::ref(dice));
    std::copy_n(frame.begin(), std::min<size_t>(noise.size(), dice() % 6), noise.begin());
    end.Arrive(noise);
  }
  for (const Bytes& payload : end.got) EXPECT_LE(payload.size(), 40u);
  EXPECT_TRUE(MEM_checkall());
}

}  // namespace
