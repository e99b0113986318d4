#include "platform/telephony.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <ranges>
#include <thread>
#include <utility>
#include <vector>

#include "platform/comm/hayes_modem.h"
#include "platform/kernel/object.h"
#include "platform/process.h"
#include "platform/sync.h"
#include "platform/text.h"

using namespace platform;

namespace {

using Result = HayesModem::Result;

constexpr DWORD kApiVersion = 0x10004;
constexpr DWORD kCommandMs = 5000;
constexpr DWORD kConnectMs = 90'000;
constexpr DWORD kCarrierPollMs = 50;
constexpr size_t kLongestNumber = 60;

// Result codes in words and all of them; no answering by itself; DCD and DTR mean what they say.
constexpr std::string_view kSetUp = "ATQ0V1X4S0=0&C1&D2";
constexpr std::string_view kPlainConnection = "AT\\N0%C0";

struct Application : Object {
  struct Message {
    HCALL call;
    DWORD message, state, detail;
  };

  ~Application() override { CloseHandle(event); }

  void Post(Message message) {
    std::scoped_lock lock(mutex);
    messages.push_back(message);
    SetEvent(event);
  }

  LINECALLBACK callback;
  std::vector<std::string> ports;
  const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::mutex mutex;
  std::vector<Message> messages;
};

// A line's conversation with its modem runs on a thread of its own, from the first command to the
// hang-up.
struct Line : Object, std::enable_shared_from_this<Line> {
  Line(std::shared_ptr<Application> application, HANDLE port)
      : application(std::move(application)), port(port) {}
  ~Line() override {
    for (const HANDLE handle : {port, dropped, accepted}) CloseHandle(handle);
  }

  HCALL NewCall();
  void Stop() {
    SetEvent(dropped);
    if (worker.joinable()) worker.join();
  }

  void Dial(HCALL call, const std::string& command) {
    HayesModem modem(port, dropped);
    const bool ready = modem.Command(kSetUp, kCommandMs) == Result::kOk;
    application->Post({call, LINE_REPLY, 0, DWORD(ready ? 0 : LINEERR_OPERATIONFAILED)});
    if (ready) Converse(modem, call, command);
    End(call);
  }

  void AwaitCall() {
    HayesModem modem(port, dropped);
    Result result = modem.Command(kSetUp, kCommandMs);
    while (result != Result::kRing && result != Result::kSilence) result = modem.NextResult(kNever);
    if (result == Result::kSilence)
      return application->Post({nullptr, LINE_REPLY, 0, DWORD(LINEERR_OPERATIONFAILED)});

    const HCALL call = NewCall();
    application->Post({call, LINE_CALLSTATE, LINECALLSTATE_OFFERING});
    const HANDLE answers[] = {accepted, dropped};
    if (WaitForMultipleObjectsEx(2, answers, FALSE, INFINITE, FALSE) == WAIT_OBJECT_0)
      Converse(modem, call, "ATA");
    End(call);
  }

  void Converse(HayesModem& modem, HCALL call, const std::string& command) {
    // Not every modem knows these, and one that does not will still connect.
    if (!(options & (MDM_COMPRESSION | MDM_ERROR_CONTROL)))
      modem.Command(kPlainConnection, kCommandMs);
    const Result result = modem.Command(command, kConnectMs);
    if (result == Result::kConnect) {
      application->Post({call, LINE_CALLSTATE, LINECALLSTATE_CONNECTED});
      while (WaitForSingleObject(dropped, kCarrierPollMs) == WAIT_TIMEOUT && modem.HasCarrier()) {
      }
    }
    if (result == Result::kBusy)
      application->Post({call, LINE_CALLSTATE, LINECALLSTATE_BUSY});
    else
      application->Post({call, LINE_CALLSTATE, LINECALLSTATE_DISCONNECTED, DisconnectMode(result)});
    modem.HangUp();
  }

  static DWORD DisconnectMode(Result result) {
    switch (result) {
      case Result::kNoAnswer: return LINEDISCONNECTMODE_NOANSWER;
      case Result::kNoDialTone: return LINEDISCONNECTMODE_NODIALTONE;
      default: return LINEDISCONNECTMODE_NORMAL;
    }
  }

  void End(HCALL call) {
    in_call = false;
    application->Post({call, LINE_CALLSTATE, LINECALLSTATE_IDLE});
  }

  const std::shared_ptr<Application> application;
  const HANDLE port;
  const HANDLE dropped = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE accepted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<DWORD> options = MDM_COMPRESSION | MDM_ERROR_CONTROL;
  std::atomic<bool> in_call = false;
  HCALL last_call = nullptr;
  std::thread worker;
};

struct Call : Object {
  explicit Call(std::weak_ptr<Line> line) : line(std::move(line)) {}
  std::weak_ptr<Line> line;
};

HCALL Line::NewCall() {
  in_call = true;
  return last_call = OpenHandle(std::make_shared<Call>(weak_from_this()));
}

// Runs `action` on the line that a line's or a call's handle leads to.
LONG WithLine(HANDLE handle, auto action) {
  const auto call = Find<Call>(handle);
  const auto line = call ? call->line.lock() : Find<Line>(handle);
  if (!line) return LINEERR_INVALHANDLE;
  action(*line);
  return 0;
}

std::vector<std::string> ConfiguredPorts() {
  const char* const setting = EnvironmentValue("KOV_MODEM");
  std::vector<std::string> ports;
  for (const auto item : std::string_view(setting ? setting : "") | std::views::split(','))
    if (const auto name = Trim({item.begin(), item.end()}); StartsWithNoCase(name, "COM"))
      ports.push_back(ToUpper(name));
  return ports;
}

}  // namespace

LONG lineInitialize(HLINEAPP* handle, LINECALLBACK callback, DWORD* line_count) {
  const auto application = std::make_shared<Application>();
  application->callback = callback;
  application->ports = ConfiguredPorts();
  *line_count = application->ports.size();
  if (application->ports.empty()) return LINEERR_NODEVICE;
  *handle = OpenHandle(application);
  return 0;
}

LONG lineShutdown(HLINEAPP handle) {
  return Find<Application>(handle) && CloseHandle(handle) ? 0 : LINEERR_INVALHANDLE;
}

HANDLE lineGetMessageEvent(HLINEAPP handle) {
  const auto application = Find<Application>(handle);
  return application ? application->event : nullptr;
}

void lineDispatchMessages(HLINEAPP handle) {
  const auto application = Find<Application>(handle);
  if (!application) return;
  std::unique_lock lock(application->mutex);
  const auto messages = std::exchange(application->messages, {});
  lock.unlock();
  for (const auto& [call, message, state, detail] : messages)
    application->callback(call, message, state, detail);
}

LONG lineGetDevCaps(HLINEAPP handle, DWORD device, LINEDEVCAPS* capabilities) {
  const auto application = Find<Application>(handle);
  if (!application) return LINEERR_INVALHANDLE;
  if (device >= application->ports.size()) return LINEERR_BADDEVICEID;
  *capabilities = {LINEMEDIAMODE_DATAMODEM, "Modem on " + application->ports[device]};
  return 0;
}

LONG lineNegotiateAPIVersion(HLINEAPP handle, DWORD device, DWORD lowest, DWORD highest,
                             DWORD* version) {
  LINEDEVCAPS capabilities;
  if (const LONG error = lineGetDevCaps(handle, device, &capabilities)) return error;
  if (lowest > kApiVersion || highest < kApiVersion) return LINEERR_INCOMPATIBLEAPIVERSION;
  *version = kApiVersion;
  return 0;
}

LONG lineOpen(HLINEAPP handle, DWORD device, HLINE* opened, DWORD privileges) {
  const auto application = Find<Application>(handle);
  if (!application) return LINEERR_INVALHANDLE;
  if (device >= application->ports.size()) return LINEERR_BADDEVICEID;
  const HANDLE port =
      CreateFileA(("\\\\.\\" + application->ports[device]).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (port == INVALID_HANDLE_VALUE) return LINEERR_NODEVICE;

  const auto line = std::make_shared<Line>(application, port);
  if (privileges == LINECALLPRIVILEGE_OWNER)
    line->worker = std::thread(&Line::AwaitCall, line.get());
  *opened = OpenHandle(line);
  return 0;
}

LONG lineClose(HLINE handle) {
  return WithLine(handle, [=](Line& line) {
    line.Stop();
    CloseHandle(line.last_call);
    CloseHandle(handle);
  });
}

LONG lineGetLineDevStatus(HLINE handle, LINEDEVSTATUS* status) {
  return WithLine(handle, [=](Line& line) { status->dwNumActiveCalls = line.in_call; });
}

LONG lineGetID(HANDLE handle, HANDLE* port) {
  return WithLine(handle, [=](Line& line) { *port = OpenHandle(FindObject(line.port)); });
}

LONG lineGetDevConfig(HLINE handle, DWORD* options) {
  return WithLine(handle, [=](Line& line) { *options = line.options; });
}

LONG lineSetDevConfig(HLINE handle, DWORD options) {
  return WithLine(handle, [=](Line& line) { line.options = options; });
}

LONG lineTranslateAddress(const char* number, std::string* dialable) {
  *dialable = ToUpper(number);
  std::erase_if(*dialable, [](char c) {
    return std::string_view(" -()./").find(c) != std::string_view::npos;
  });
  const bool valid = !dialable->empty() && dialable->size() <= kLongestNumber &&
                     dialable->find_first_not_of("0123456789*#+,!@WTP") == std::string::npos;
  return valid ? 0 : LINEERR_INVALADDRESS;
}

LONG lineMakeCall(HLINE handle, HCALL* call, const char* dialable, DWORD dial_tone_milliseconds) {
  const auto line = Find<Line>(handle);
  if (!line) return LINEERR_INVALHANDLE;
  if (line->in_call) return LINEERR_CALLUNAVAIL;
  std::string number;
  if (const LONG error = lineTranslateAddress(dialable, &number)) return error;

  line->Stop();
  ResetEvent(line->dropped);
  *call = line->NewCall();
  const std::string command =
      "ATS6=" + std::to_string(dial_tone_milliseconds / 1000) + "DT" + number;
  line->worker = std::thread(&Line::Dial, line.get(), *call, command);
  return 0;
}

LONG lineAnswer(HCALL call) {
  return WithLine(call, [](Line& line) { SetEvent(line.accepted); });
}

LONG lineDrop(HCALL call) {
  return WithLine(call, [](Line& line) { SetEvent(line.dropped); });
}

LONG lineDeallocateCall(HCALL call) {
  return Find<Call>(call) && CloseHandle(call) ? 0 : LINEERR_INVALHANDLE;
}
