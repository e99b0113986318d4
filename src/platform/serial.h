// Serial ports. CreateFileA opens "\\.\COM1", which is the tty that the variable KOV_COM1 names,
// or else /dev/ttyS0. ReadFile and WriteFile on it are overlapped: they answer FALSE with
// ERROR_IO_PENDING and set the record's event when done. One read and one write may be pending.
#pragma once

#include "platform/file.h"

constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;
constexpr DWORD ERROR_OPERATION_ABORTED = 995;
constexpr DWORD ERROR_IO_INCOMPLETE = 996;

struct OVERLAPPED {
  HANDLE hEvent;      // a manual-reset event
  DWORD error, done;  // the platform's
};

// Never waits: fails with ERROR_IO_INCOMPLETE while the transfer is pending.
BOOL GetOverlappedResult(HANDLE port, OVERLAPPED* overlapped, DWORD* done, BOOL wait);

// A read ends with the first bytes that come, or with none after this time; 0 waits for good.
struct COMMTIMEOUTS {
  DWORD ReadTotalTimeoutConstant;
};
BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts);

constexpr DWORD PURGE_TXABORT = 1;
constexpr DWORD PURGE_RXABORT = 2;
constexpr DWORD PURGE_TXCLEAR = 4;
constexpr DWORD PURGE_RXCLEAR = 8;

// An aborted transfer has ended when this returns.
BOOL PurgeComm(HANDLE port, DWORD flags);

constexpr DWORD SETDTR = 5;
constexpr DWORD CLRDTR = 6;
BOOL EscapeCommFunction(HANDLE port, DWORD function);

// On a device without control lines, such as a pty, the carrier is there from a modem's CONNECT
// until its NO CARRIER, as they are read.
constexpr DWORD MS_RLSD_ON = 0x80;
BOOL GetCommModemStatus(HANDLE port, DWORD* status);

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE TWOSTOPBITS = 2;

// Ports are always binary: no parity check, no XON/XOFF, no character replaced or dropped.
struct DCB {
  DWORD BaudRate;
  BYTE ByteSize;
  BYTE Parity;
  BYTE StopBits;
};
BOOL GetCommState(HANDLE port, DCB* state);
BOOL SetCommState(HANDLE port, const DCB* state);

struct COMMPROP {
  DWORD dwMaxBaud;
};
BOOL GetCommProperties(HANDLE port, COMMPROP* properties);
