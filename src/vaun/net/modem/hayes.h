// Drives a Hayes modem directly, over a port of serial.h. One dialogue at a time, on any thread.
// On the main thread the waits run the timed tasks; once one of those aborts, every call fails.
#pragma once

// The modem's own result codes, and ours below them. Numeric results above 9 are connections too.
enum ModemResult {
  kModemAborted = -3,
  kModemNoEcho = -2,
  kModemTimedOut = -1,
  kModemOk = 0,
  kModemConnect = 1,
  kModemRing = 2,
  kModemNoCarrier = 3,
  kModemError = 4,
  kModemConnect1200 = 5,
  kModemNoDialTone = 6,
  kModemBusy = 7,
  kModemNoAnswer = 8,
};

// Sends a command of under 50 characters; 1 when the modem echoed it.
int MODEM_command(int port, const char* text, int purgetx);
// The next result. In words, every CONNECT is 1, and the rest of its line stays unread.
int MODEM_response(int port, int ticks);

// These answer a ModemResult.
int MODEM_init(int port);
int MODEM_initwith(int port, const char* text);
int MODEM_hangup(int port);
int MODEM_originate(int port);
int MODEM_speakeroff(int port);

// These hang up first, and answer 1 when the command was echoed; MODEM_poll tells what came of it.
// A number that holds anything but a number is not dialled.
int MODEM_dial(int port, const char* number);
int MODEM_dialwith(int port, const char* number, const char* prefix, int tone);
int MODEM_autoanswer(int port);

// Answers a ringing call; the bytes queued.
int MODEM_answer(int port);
// 0 while undecided, the code of a connection, or kModemError.
int MODEM_poll(int port);
// 1 when the modem is back in command mode.
int MODEM_escape(int port);
