#include <gmock/gmock.h>

#include <future>

#include "platform/clock.h"
#include "platform/process.h"
#include "platform/serial.h"
#include "support/runtime.h"
#include "support/telephone_exchange.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/net/modem/hayes.h"
#include "vaun/net/modem/serial.h"
#include "vaun/net/modem/tapi.h"

namespace {

using testing::ElementsAre;

// COM1 is the game's modem; the test plays the far end on COM2, through the serial layer.
constexpr int kFar = 1;
constexpr int kForever = 1 << 30;

class Modem : public TimedRuntimeTest {
 protected:
  Modem() {
    SetEnvironmentVariableA("KOV_COM1", exchange.Device(0).c_str());
    SetEnvironmentVariableA("KOV_COM2", exchange.Device(kFar).c_str());
    SetEnvironmentVariableA("KOV_COM3", "/dev/null");
    SetEnvironmentVariableA("KOV_MODEM", "COM3, com1");
    platform::SetClockSpeed(3);
    EXPECT_EQ(SERIAL_open(kFar), kFar);
  }
  ~Modem() override { SERIAL_close(kFar); }

  static void FarEndAwaits(int result) {
    while (MODEM_response(kFar, kForever) != result) {
    }
  }

  static std::string FarEndReads(int count) {
    std::string bytes(count, '\0');
    EXPECT_EQ(SERIAL_readblocking(kFar, count, bytes.data()), count);
    return bytes;
  }

  std::future<int> Connect(const char* number) {
    conn.tapi.number = number;
    return std::async(std::launch::async, TapiConnect, &conn, nullptr);
  }

  TelephoneExchange exchange;
  CONN conn;
};

TEST_F(Modem, SerialRingsKeepOrderAcrossTheirEnds) {
  std::string text(600, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
  EXPECT_EQ(SERIAL_writeall(kFar, 600, text.data()), 0);
  ASSERT_EQ(SERIAL_write(kFar, 600, text.data()), 512);  // the modem echoes it
  std::string echo = FarEndReads(300);
  ASSERT_EQ(SERIAL_writewait(kFar, 88, &text[512], kForever), 88);
  EXPECT_EQ(echo + FarEndReads(300), text);

  exchange.Say(kFar, "xyz");
  ASSERT_TRUE(Eventually([] { return SERIAL_rxcount(kFar) == 3; }));
  EXPECT_EQ(SERIAL_readexact(kFar, 4, echo.data()), 0);
  EXPECT_EQ(SERIAL_peek(kFar, 4, echo.data()), 3);
  SERIAL_purgerx(kFar);
  EXPECT_EQ(SERIAL_readwait(kFar, 1, echo.data(), 2), 0);
  EXPECT_EQ(SERIAL_readblocking(kFar, 513, text.data()), 0);
}

TEST_F(Modem, SerialPortsOpenAttachAndTakeSettings) {
  EXPECT_EQ(SERIAL_open(2), -1);  // not a tty
  EXPECT_EQ(SERIAL_open(16), -1);
  EXPECT_EQ(SERIAL_write(-1, 1, "x"), 0);
  SERIAL_close(kFar);  // the last port ends the thread, and the next starts it again

  const HANDLE device =
      CreateFileA("\\\\.\\COM1", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_EQ(SERIAL_attach(-1, device), 15);
  EXPECT_EQ(SERIAL_attach(15, device), -1);
  for (const auto& [speed, bits_per_second] :
       {std::pair{9, 9600u}, {10, 14400u}, {38400, 38400u}}) {
    SERIAL_setline(15, speed, kNoParity, 1, 3);
    DCB state;
    ASSERT_TRUE(GetCommState(device, &state));
    EXPECT_EQ(state.BaudRate, bits_per_second);
    EXPECT_EQ(state.StopBits, TWOSTOPBITS);
  }
  exchange.Say(0, "!");
  EXPECT_TRUE(Eventually([] { return SERIAL_rxcount(15) == 1; }));
  SERIAL_close(15);
}

TEST_F(Modem, ResultCodesAreReadInWordsAndInNumbers) {
  const std::pair<std::string_view, int> cases[] = {
      {"\r\nNO DIAL TONE", kModemNoDialTone},
      {"\r\nCONNECT", kModemConnect},
      {"\r12\r a response that names no result.....", kModemTimedOut},
      {"\r26\r", 26},
      {"\r12\r", kModemConnect},
      {"9\r", 9}};
  for (const auto& [response, code] : cases) {
    exchange.Say(kFar, response);
    EXPECT_EQ(MODEM_response(kFar, kForever), code) << response;
  }
}

TEST_F(Modem, OnlyWorkingModemsAreListed) {
  ASSERT_EQ(TapiEnumModems(), 1);
  EXPECT_EQ(TapiGetModem(0)->name, "Modem on COM1");
  conn.tapi.modem = 1;
  EXPECT_FALSE(Connect("1").get());
  EXPECT_EQ(TapiStatus(), kTapiNoSuchModem);
  EXPECT_THAT(errors.Take(), ElementsAre("TapiSelectModem - invalid modem selected\n"));

  SetEnvironmentVariableA("KOV_MODEM", nullptr);
  EXPECT_EQ(TapiEnumModems(), 0);
}

TEST_F(Modem, AFailedCallTellsWhy) {
  const std::pair<const char*, TapiStatusCode> cases[] = {
      {TelephoneExchange::kBusyNumber, kTapiBusy},
      {"1", kTapiNoAnswer},
      {"1;H", kTapiRequestFailed}};
  for (const auto& [number, status] : cases) {
    EXPECT_FALSE(Connect(number).get());
    EXPECT_EQ(TapiStatus(), status) << number;
  }
  conn.abortwait = [](CONN*) { return SERIAL_rxcount(kFar); };  // as soon as it rings
  EXPECT_FALSE(Connect(TelephoneExchange::kNumber).get());
  EXPECT_EQ(TapiStatus(), kTapiWaiting);
}

TEST_F(Modem, ADialledCallCarriesBytesAndIsHungUp) {
  auto connected = Connect("(555) 01-00");
  FarEndAwaits(kModemRing);
  MODEM_answer(kFar);
  ASSERT_TRUE(connected.get());
  FarEndAwaits(kModemConnect);
  EXPECT_EQ(FarEndReads(8), " 28800\r\n");
  EXPECT_TRUE(SERIAL_carrier(kFar));

  const uint8_t sent[] = {0, 0x11, 0xFF};
  ASSERT_EQ(TapiWrite(&conn, sent), 3);
  EXPECT_THAT(FarEndReads(3), ElementsAre(0, 0x11, 0xFF));
  TapiClose(&conn);
  FarEndAwaits(kModemNoCarrier);
  EXPECT_FALSE(TapiIsOpen(&conn));
}

TEST_F(Modem, AnAnsweredCallEndsWhenTheCallerHangsUp) {
  auto connected = Connect(nullptr);
  SERIAL_write(kFar, 11, "ATD5550100\r");
  FarEndAwaits(kModemConnect);
  ASSERT_TRUE(connected.get());
  SERIAL_write(kFar, 2, "hi");
  ASSERT_TRUE(Eventually([&] { return TapiRxCount(&conn) == 2; }));
  EXPECT_TRUE(TapiIsOpen(&conn));

  ASSERT_TRUE(Eventually([] { return MODEM_escape(kFar); }));
  MODEM_hangup(kFar);
  EXPECT_TRUE(Eventually([&] { return !TapiIsOpen(&conn); }));
  EXPECT_EQ(TapiStatus(), kTapiDisconnected);
}

// This comes last, because an abort is for good.
TEST_F(Modem, CommandsCountWhenEchoedUntilATaskAborts) {
  // A loaded machine can miss the fifth of a second that an echo is given.
  EXPECT_TRUE(Eventually([] { return MODEM_init(kFar) == kModemOk; }));
  EXPECT_TRUE(
      Eventually([] { return MODEM_dialwith(kFar, TelephoneExchange::kBusyNumber, "ATD", 1); }));
  EXPECT_EQ(MODEM_response(kFar, kForever), kModemBusy);
  EXPECT_EQ(MODEM_poll(kFar), 0);
  EXPECT_FALSE(MODEM_dial(kFar, "1\rAT&W"));
  EXPECT_FALSE(MODEM_command(kFar, std::string(50, 'A').c_str(), 0));
  EXPECT_EQ(MODEM_hangup(5), kModemNoEcho);

  SYNCTASK_add([](intptr_t, int) { return -1; }, 1, 1);
  EXPECT_EQ(MODEM_response(kFar, kForever), kModemAborted);
  EXPECT_FALSE(MODEM_escape(kFar));
}

}  // namespace
