#include "vaun/net/modem/tapi.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/serial.h"
#include "platform/telephony.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"
#include "vaun/net/layers/layers.h"
#include "vaun/net/modem/serial.h"

namespace {

constexpr DWORD kApiVersion = 0x10004;
constexpr DWORD kDialToneMs = 3000;
constexpr int kSettleMs = 500;  // a modem needs a moment between two owners
constexpr int kHangUpMs = 1000;
constexpr int kNoLine = -1;

constexpr LINKOPS kTapiLink = {.open = TapiConnect,
                               .close = TapiClose,
                               .isopen = TapiIsOpen,
                               .waiting = TapiRxCount,
                               .read = TapiRead,
                               .sendroom = TapiTxRoom,
                               .write = TapiWrite};

std::recursive_mutex list_mutex;
std::optional<std::vector<TAPIMODEM>> modems;
std::atomic<int> selected_line = kNoLine;

// The handles belong to the call's thread.
struct Session {
  HLINEAPP application;
  HLINE line;
  HCALL call;
  bool properties_known;
} session;

std::atomic<TapiStatusCode> status;
std::atomic<bool> finished;     // the call has connected or failed
std::atomic<HANDLE> call_port;  // until the serial layer takes it over
std::atomic<CONN*> current;     // null while there is no call

std::mutex thread_mutex;
THREADREC call_thread;
HANDLE ready_event;
HANDLE stop_event;
ConnPump current_pump;

void Finish(TapiStatusCode result) {
  status = result;
  finished = true;
}

TapiStatusCode StatusOfDisconnection(DWORD mode) {
  switch (mode) {
    case LINEDISCONNECTMODE_PICKUP: return kTapiPickedUp;
    case LINEDISCONNECTMODE_BUSY: return kTapiBusy;
    case LINEDISCONNECTMODE_NOANSWER: return kTapiNoAnswer;
    default: return kTapiDisconnected;
  }
}

void OnCallState(HCALL call, DWORD state, DWORD mode) {
  switch (state) {
    case LINECALLSTATE_OFFERING: lineAnswer(session.call = call); break;
    case LINECALLSTATE_CONNECTED:
      if (HANDLE port; lineGetID(call, &port) == 0) call_port = port;
      return Finish(kTapiConnected);
    case LINECALLSTATE_BUSY: return Finish(kTapiBusy);
    case LINECALLSTATE_DISCONNECTED: return Finish(StatusOfDisconnection(mode));
    case LINECALLSTATE_IDLE:
      lineDeallocateCall(std::exchange(session.call, nullptr));
      finished = true;
      break;
  }
}

void OnLineMessage(HCALL call, DWORD message, DWORD state, DWORD detail) {
  if (message == LINE_CALLSTATE) OnCallState(call, state, detail);
  if (message == LINE_REPLY && detail != 0) Finish(kTapiRequestFailed);
}

// Null when the device is not a data modem or does not open.
HLINE OpenLine(HLINEAPP application, DWORD device, bool owner, LINEDEVCAPS* capabilities) {
  DWORD version;
  HLINE line;
  const bool opened =
      lineNegotiateAPIVersion(application, device, kApiVersion, kApiVersion, &version) == 0 &&
      lineGetDevCaps(application, device, capabilities) == 0 &&
      capabilities->dwMediaModes & LINEMEDIAMODE_DATAMODEM &&
      lineOpen(application, device, &line,
               owner ? LINECALLPRIVILEGE_OWNER : LINECALLPRIVILEGE_NONE) == 0;
  return opened ? line : nullptr;
}

// Compression and error control hold bytes back, and the framing layer has its own checks.
void TurnOffModemBuffering() {
  if (DWORD options; lineGetDevConfig(session.line, &options) == 0)
    lineSetDevConfig(session.line,
                     options & ~(MDM_COMPRESSION | MDM_ERROR_CONTROL | MDM_FORCED_EC));
}

void ReadSerialProperties() {
  HANDLE port;
  if (lineGetID(session.line, &port) != 0) return;
  COMMPROP properties;
  session.properties_known = GetCommProperties(port, &properties);
  CloseHandle(port);
}

TapiStatusCode OpenSession(bool owner) {
  DWORD line_count;
  if (lineInitialize(&session.application, OnLineMessage, &line_count) != 0)
    return kTapiSetupFailed;
  if (line_count == 0) return kTapiNoLines;
  LINEDEVCAPS capabilities;
  session.line = OpenLine(session.application, selected_line, owner, &capabilities);
  if (!session.line) return kTapiSetupFailed;
  if (session.properties_known) TurnOffModemBuffering();
  return kTapiReady;
}

void CloseSession() {
  if (!session.application) return;
  THREAD_sleep(kHangUpMs);
  if (session.call) lineDeallocateCall(session.call);
  if (session.line) lineClose(session.line);
  if (const HANDLE port = call_port.exchange(nullptr)) CloseHandle(port);
  lineShutdown(session.application);
  session = {.properties_known = session.properties_known};
  std::scoped_lock lock(list_mutex);
  modems.reset();
}

bool PlaceCall(const char* number) {
  std::string dialable;
  if (lineTranslateAddress(number, &dialable) == 0 &&
      lineMakeCall(session.line, &session.call, dialable.c_str(), kDialToneMs) >= 0)
    return true;
  status = kTapiRequestFailed;
  return false;
}

bool StartCall(const ModemLinkFields& link) {
  if (!TapiSelectModem(link.modem)) {
    status = kTapiNoSuchModem;
    return false;
  }
  status = static_cast<TapiStatusCode>(TapiSetup(link.number == nullptr));
  if (status != kTapiReady) return false;
  status = kTapiWaiting;
  return !link.number || PlaceCall(link.number);
}

void RunCall() {
  ModemLinkFields& link = current.load()->tapi;
  const bool started = StartCall(link);
  link.connected = started;
  finished = !started;
  EVENT_set(ready_event);

  if (started) {
    const HANDLE events[] = {stop_event, lineGetMessageEvent(session.application)};
    while (EVENT_waitany(std::size(events), events) == events[1])
      lineDispatchMessages(session.application);
    if (session.call) lineDrop(session.call);
  }
  CloseSession();
}

// Hangs up, if the call is this connection's, and waits until that is done.
void StopCall(CONN* conn) {
  std::scoped_lock lock(thread_mutex);
  if (current != conn) return;
  EVENT_set(stop_event);
  THREAD_wait(&call_thread, 0);
  conn->tapi.connected = 0;
  SERIAL_close(conn->tapi.serialport.exchange(-1));
  EVENT_destroy(ready_event);
  EVENT_destroy(stop_event);
  current = nullptr;
}

// Answers false, with the line left alone, while another connection has it.
bool StartCallThread(CONN* conn, ConnPump pump) {
  std::scoped_lock lock(thread_mutex);
  if (current) return false;
  current = conn;
  current_pump = pump;
  status = kTapiReady;
  ready_event = EVENT_createmanual();
  stop_event = EVENT_createmanual();
  call_thread = {};
  if (THREAD_create(RunCall, 0, kPriorityAboveNormal, &call_thread)) return true;
  status = kTapiNoThread;
  return false;
}

bool AwaitConnection(CONN* conn) {
  EVENT_wait(ready_event);
  while (!finished)
    if ((conn->abortwait && conn->abortwait(conn)) || !CONN_tickwait()) return false;
  return status == kTapiConnected;
}

bool AttachCallPort(CONN* conn) {
  const HANDLE port = call_port.exchange(nullptr);
  if (!port) return false;
  conn->tapi.serialport = SERIAL_attach(-1, port);
  if (conn->tapi.serialport < 0) CloseHandle(port);
  return conn->tapi.serialport >= 0;
}

}  // namespace

int TapiEnumModems() {
  std::scoped_lock lock(list_mutex);
  modems.reset();
  HLINEAPP application;
  DWORD line_count;
  if (lineInitialize(&application, OnLineMessage, &line_count) != 0) return 0;

  modems.emplace();
  for (DWORD device = 0; device < line_count && modems->size() < kMostModems; ++device) {
    LINEDEVCAPS capabilities;
    const HLINE line = OpenLine(application, device, false, &capabilities);
    if (!line) continue;
    if (LINEDEVSTATUS state; lineGetLineDevStatus(line, &state) == 0)
      modems->push_back({device, state.dwNumActiveCalls ? 0 : kModemWasIdle, capabilities.name});
    lineClose(line);
  }
  THREAD_sleep(kSettleMs);
  lineShutdown(application);
  return modems->size();
}

std::optional<TAPIMODEM> TapiGetModem(int index) {
  std::scoped_lock lock(list_mutex);
  const int count = modems ? modems->size() : TapiEnumModems();
  return index >= 0 && index < count ? std::optional((*modems)[index]) : std::nullopt;
}

int TapiSelectModem(int index) {
  const auto modem = TapiGetModem(index);
  if (!modem) {
    ERROR_report("TapiSelectModem - invalid modem selected\n");
    return 0;
  }
  selected_line = modem->device;
  return 1;
}

// The line is opened twice, because its options can be set only once its port is known.
int TapiSetup(int answermode) {
  status = kTapiReady;
  if (selected_line == kNoLine) {
    ERROR_report("You must enumerate modems and select a line before calling TapiSetup\n");
    return kTapiSetupFailed;
  }
  TapiStatusCode result = OpenSession(false);
  if (result == kTapiReady) {
    ReadSerialProperties();
    CloseSession();
    THREAD_sleep(kSettleMs);
    result = OpenSession(answermode) == kTapiReady ? kTapiReady : kTapiSetupFailed;
  }
  if (result != kTapiReady) CloseSession();
  return result;
}

int TapiOpen(CONN* conn, int maxpayload, int flags) {
  const int rate = DISPLAYINFO.timer_rate;
  CONN_settiming(conn, kLinkModem, rate / 16, rate / 4, rate / 4);
  const LAYEROPS* const layer = flags & kWindowBitsMask ? &PACKET_layer : &UNRELY_layer;
  return CONN_open(conn, layer, &kTapiLink, maxpayload, flags);
}

TapiStatusCode TapiStatus() { return status; }

int TapiConnect(CONN* conn, ConnPump pump) {
  conn->tapi.serialport = -1;
  conn->tapi.connected = 0;
  if (!(StartCallThread(conn, pump) && AwaitConnection(conn) && AttachCallPort(conn)))
    StopCall(conn);
  return conn->tapi.connected;
}

int TapiClose(CONN* conn) {
  StopCall(conn);
  return 1;
}

// What the peer said before he hung up is still heard: it may be why he did.
int TapiIsOpen(CONN* conn) {
  const bool hung_up = status != kTapiConnected;
  if (conn->tapi.connected && TapiRxCount(conn) > 0 && current_pump) current_pump(conn);
  if (hung_up) StopCall(conn);
  return conn->tapi.connected;
}

int TapiTxRoom(CONN* conn) { return SERIAL_txroom(conn->tapi.serialport); }
int TapiRxCount(CONN* conn) { return SERIAL_rxcount(conn->tapi.serialport); }

int TapiRead(CONN* conn, std::span<uint8_t> buffer) {
  return SERIAL_read(conn->tapi.serialport, buffer.size(), buffer.data());
}

int TapiWrite(CONN* conn, std::span<const uint8_t> data) {
  return SERIAL_writeall(conn->tapi.serialport, data.size(), data.data());
}
