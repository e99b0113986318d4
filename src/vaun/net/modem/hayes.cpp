#include "vaun/net/modem/hayes.h"

#include <cstdlib>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>

#include "platform/telephony.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/modem/serial.h"

namespace {

constexpr size_t kLongestCommand = 49;
constexpr size_t kLongestEcho = 51;
constexpr size_t kLongestResponse = 41;
constexpr int kFirstSpeedCode = 10;

struct ResultForms {
  std::string_view word;
  std::string_view numeric;  // '_' stands for any control character
  int code;
};

constexpr ResultForms kResults[] = {
    {"OK", "_0_", kModemOk},
    {"CONNECT", "_1_", kModemConnect},
    {"RING", "_2_", kModemRing},
    {"NO CARRIER", "_3_", kModemNoCarrier},
    {"ERROR", "_4_", kModemError},
    {"CONNECT 1200", "_5_", kModemConnect1200},
    {"NO DIALTONE", "_6_", kModemNoDialTone},
    {"NO DIAL TONE", "_6_", kModemNoDialTone},
    {"BUSY", "_7_", kModemBusy},
    {"NO ANSWER", "_8_", kModemNoAnswer},
    {"CONNECT 2400", "_10_", 10},
    {"CONNECT 9600", "_13_", 13},
    {"CONNECT 9600/ARQ", "_17_", 17},
    {"CONNECT 9600/HST", "_23_", 23},
    {"CONNECT 9600/ARQ/HST", "_27_", 27},
    {"CONNECT 14400", "_25_", 25},
    {"CONNECT 14400/ARQ", "_26_", 26},
    {"CONNECT 14400/HST", "_35_", 35},
    {"CONNECT 14400/ARQ/HST", "_36_", 36},
    {"CONNECT 28800", "_107_", 107},
};

bool aborted;
bool numeric_results;

int Rate() { return DISPLAYINFO.timer_rate; }
int SettleTicks() { return Rate() / 4; }
int TicksSince(uint32_t start) { return static_cast<int>(TIMER_ticks() - start); }

// False once aborted.
bool Wait(int ticks) {
  if (aborted) return false;
  if (THREAD_iscurrent(nullptr))
    aborted = SYNCTASK_waitpoll(ticks) < 0;
  else
    THREAD_sleepticks(ticks);
  return !aborted;
}

int Send(int port, std::string_view text) { return SERIAL_write(port, text.size(), text.data()); }

std::optional<char> NextByte(int port) {
  char byte;
  return SERIAL_readwait(port, 1, &byte, 1) ? std::optional(byte) : std::nullopt;
}

std::optional<int> Match(std::string_view response, std::string_view ResultForms::*form) {
  for (const ResultForms& result : kResults | std::views::reverse)
    if (response.find(result.*form) != std::string_view::npos) return result.code;
  return std::nullopt;
}

std::optional<int> Recognise(const std::string& response) {
  if (const auto code = Match(response, &ResultForms::word)) return code;
  if (const auto code = Match(response, &ResultForms::numeric)) {
    numeric_results = true;
    return code;
  }
  // A modem known to speak in numbers may have more of them than the table.
  constexpr std::string_view kDigits = "0123456789";
  const size_t first_digit = response.find_first_of(kDigits);
  if (!numeric_results || first_digit == std::string::npos ||
      kDigits.find(response.back()) != std::string_view::npos)
    return std::nullopt;
  const long code = std::strtol(response.c_str() + first_digit, nullptr, 10);
  return code >= kFirstSpeedCode ? kModemConnect : static_cast<int>(code);
}

int Response(int port) { return MODEM_response(port, 2 * Rate()); }

int Ask(int port, const char* command) {
  return MODEM_command(port, command, 0) ? Response(port) : kModemNoEcho;
}

int HangUpAndSend(int port, const std::string& command) {
  MODEM_hangup(port);
  return MODEM_command(port, command.c_str(), 1);
}

int Dial(int port, const std::string& command, const char* number) {
  std::string dialable;
  return lineTranslateAddress(number, &dialable) == 0 && HangUpAndSend(port, command + number);
}

}  // namespace

int MODEM_command(int port, const char* text, int purgetx) {
  if (std::string_view(text).size() > kLongestCommand) return 0;
  if (purgetx) SERIAL_purgetx(port);
  if (!Wait(Rate() / 10)) return 0;
  SERIAL_purgerx(port);
  Send(port, text);
  Send(port, "\r");

  std::string echo;
  const uint32_t start = TIMER_ticks();
  while (SERIAL_isopen(port) && TicksSince(start) < Rate() / 5 && echo.size() < kLongestEcho) {
    if (const auto byte = NextByte(port)) echo += *byte;
    if (echo.ends_with(text)) return 1;
  }
  return 0;
}

int MODEM_response(int port, int ticks) {
  std::string response;
  const uint32_t start = TIMER_ticks();
  while (!aborted && SERIAL_isopen(port) && TicksSince(start) < ticks &&
         response.size() < kLongestResponse) {
    if (const auto byte = NextByte(port)) {
      response += *byte < ' ' ? '_' : *byte;
      if (const auto code = Recognise(response)) {
        Wait(SettleTicks());
        return *code;
      }
    }
    if (THREAD_iscurrent(nullptr)) aborted = SYNCTASK_poll(0) < 0;
  }
  return aborted ? kModemAborted : kModemTimedOut;
}

int MODEM_init(int port) { return MODEM_initwith(port, "ATZS7=60S11=55"); }

int MODEM_initwith(int port, const char* text) {
  const int result = Ask(port, text);
  return result != kModemOk ? result : Ask(port, "ATE1Q0X4");
}

int MODEM_hangup(int port) { return Ask(port, "ATH0"); }

int MODEM_originate(int port) {
  MODEM_hangup(port);
  MODEM_command(port, "ATD", 0);
  return Response(port);
}

int MODEM_speakeroff(int port) {
  MODEM_command(port, "ATM0", 0);
  return Response(port);
}

int MODEM_dial(int port, const char* number) { return Dial(port, "ATD", number); }

int MODEM_dialwith(int port, const char* number, const char* prefix, int tone) {
  return Dial(port, std::string(prefix) + (tone ? "T" : "P"), number);
}

int MODEM_autoanswer(int port) { return HangUpAndSend(port, "ATS0=1"); }

int MODEM_answer(int port) { return Send(port, "ATA\r"); }

int MODEM_poll(int port) {
  const int result = MODEM_response(port, Rate() / 4);
  if (result == kModemOk || result == kModemRing || result == kModemTimedOut) return 0;
  const bool connected =
      result == kModemConnect || result == kModemConnect1200 || result >= kFirstSpeedCode;
  return connected ? result : kModemError;
}

int MODEM_escape(int port) {
  const int guard = Rate() * 3 / 2;
  if (!Wait(guard)) return 0;
  Send(port, "+++");
  if (!Wait(guard)) return 0;
  Send(port, "ATE1\r");
  if (!Wait(SettleTicks())) return 0;
  SERIAL_purgerx(port);
  return Ask(port, "AT") == kModemOk;
}
