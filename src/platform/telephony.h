// Telephone calls through Hayes modems. The variable KOV_MODEM lists the serial ports that have
// one ("COM1,COM3"); each is a line. A line carries one call at a time.
//
// Calls answer 0 or a negative error. Dialling and answering go on in the background, and report
// through the application's messages.
#pragma once

#include <string>

#include "platform/types.h"

using HLINEAPP = HANDLE;
using HLINE = HANDLE;
using HCALL = HANDLE;

constexpr LONG LINEERR_BADDEVICEID = -2;
constexpr LONG LINEERR_CALLUNAVAIL = -5;
constexpr LONG LINEERR_INCOMPATIBLEAPIVERSION = -12;
constexpr LONG LINEERR_INVALADDRESS = -16;
constexpr LONG LINEERR_INVALHANDLE = -20;
constexpr LONG LINEERR_NODEVICE = -66;
constexpr LONG LINEERR_OPERATIONFAILED = -72;

constexpr DWORD LINE_CALLSTATE = 2;  // with a state, and for a disconnection its mode
constexpr DWORD LINE_REPLY = 12;     // a request ended; the detail is 0 or its error

constexpr DWORD LINECALLSTATE_IDLE = 0x0001;
constexpr DWORD LINECALLSTATE_OFFERING = 0x0002;
constexpr DWORD LINECALLSTATE_BUSY = 0x0040;
constexpr DWORD LINECALLSTATE_CONNECTED = 0x0100;
constexpr DWORD LINECALLSTATE_DISCONNECTED = 0x4000;

constexpr DWORD LINEDISCONNECTMODE_NORMAL = 0x01;
constexpr DWORD LINEDISCONNECTMODE_PICKUP = 0x08;
constexpr DWORD LINEDISCONNECTMODE_BUSY = 0x20;
constexpr DWORD LINEDISCONNECTMODE_NOANSWER = 0x40;
constexpr DWORD LINEDISCONNECTMODE_NODIALTONE = 0x1000;

using LINECALLBACK = void (*)(HCALL call, DWORD message, DWORD state, DWORD detail);

// Fails at once when no modem is configured.
LONG lineInitialize(HLINEAPP* application, LINECALLBACK callback, DWORD* line_count);
// Close the application's lines first.
LONG lineShutdown(HLINEAPP application);

// The event is signalled while messages wait; dispatching runs the callback on the calling thread.
HANDLE lineGetMessageEvent(HLINEAPP application);
void lineDispatchMessages(HLINEAPP application);

LONG lineNegotiateAPIVersion(HLINEAPP application, DWORD device, DWORD lowest, DWORD highest,
                             DWORD* version);

constexpr DWORD LINEMEDIAMODE_DATAMODEM = 0x10;

struct LINEDEVCAPS {
  DWORD dwMediaModes;
  std::string name;
};
LONG lineGetDevCaps(HLINEAPP application, DWORD device, LINEDEVCAPS* capabilities);

constexpr DWORD LINECALLPRIVILEGE_NONE = 1;
constexpr DWORD LINECALLPRIVILEGE_OWNER = 4;  // incoming calls are offered

LONG lineOpen(HLINEAPP application, DWORD device, HLINE* line, DWORD privileges);
// Hangs up, and waits until that is done.
LONG lineClose(HLINE line);

struct LINEDEVSTATUS {
  DWORD dwNumActiveCalls;
};
LONG lineGetLineDevStatus(HLINE line, LINEDEVSTATUS* status);

// A new handle of the serial port under a line or a call, which the caller closes.
LONG lineGetID(HANDLE line_or_call, HANDLE* port);

constexpr DWORD MDM_COMPRESSION = 1;
constexpr DWORD MDM_ERROR_CONTROL = 2;
constexpr DWORD MDM_FORCED_EC = 4;

// The modem options that the line's next call is made with.
LONG lineGetDevConfig(HLINE line, DWORD* options);
LONG lineSetDevConfig(HLINE line, DWORD options);

// Takes the punctuation out of a number. Anything but digits and dial modifiers is refused, since
// it would reach the modem as a command.
LONG lineTranslateAddress(const char* number, std::string* dialable);

LONG lineMakeCall(HLINE line, HCALL* call, const char* dialable, DWORD dial_tone_milliseconds);
LONG lineAnswer(HCALL call);
LONG lineDrop(HCALL call);
LONG lineDeallocateCall(HCALL call);
