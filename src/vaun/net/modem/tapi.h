// The modem link: a telephone call whose serial port carries a framing layer. There is one call at
// a time, and a thread of its own looks after it.
#pragma once

#include <optional>
#include <string>

#include "vaun/net/connection/connection.h"

constexpr int kMostModems = 20;
constexpr uint32_t kModemWasIdle = 1;

struct TAPIMODEM {
  uint32_t device;
  uint32_t flags;  // kModemWasIdle
  std::string name;
};

enum TapiStatusCode : uint32_t {
  kTapiReady = 0,
  kTapiNoThread = 1,
  kTapiWaiting = 2,  // the call is placed, or awaited
  kTapiNoLines = 7,
  kTapiConnected = 9,
  kTapiSetupFailed = 10,
  kTapiDisconnected = 11,
  kTapiBusy = 12,
  kTapiNoAnswer = 13,
  kTapiPickedUp = 14,
  kTapiRequestFailed = 15,
  kTapiNoSuchModem = 0x80000002,
};

// Lists the data modems anew and answers how many there are. The next two list them if need be.
int TapiEnumModems();
std::optional<TAPIMODEM> TapiGetModem(int index);
// 1, or 0 with a report.
int TapiSelectModem(int index);

// Opens the selected line for dialling or answering: kTapiReady, kTapiNoLines or kTapiSetupFailed.
// The call's thread does this.
int TapiSetup(int answermode);

// Dials `conn->tapi.number` with modem `conn->tapi.modem`, or without a number waits for a call.
// Blocks as CONN_open does. A low byte of `flags` other than 0 asks for the reliable layer.
int TapiOpen(CONN* conn, int maxpayload, int flags);

// How the latest call went.
TapiStatusCode TapiStatus();

// The link.
int TapiConnect(CONN* conn, ConnPump pump);
int TapiClose(CONN* conn);
int TapiIsOpen(CONN* conn);
int TapiTxRoom(CONN* conn);
int TapiRxCount(CONN* conn);
int TapiRead(CONN* conn, std::span<uint8_t> buffer);
int TapiWrite(CONN* conn, std::span<const uint8_t> data);
