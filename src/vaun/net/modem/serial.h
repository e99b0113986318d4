// Byte streams over up to 16 serial ports. Callers copy into and out of two small rings, and one
// thread moves the bytes, so no call waits for a device. Any thread. An index that holds no port
// makes a call do nothing and answer 0.
#pragma once

#include "platform/types.h"

constexpr int kSerialPorts = 16;
constexpr int kSerialRingSize = 512;

// Opens COM `index` + 1, unless it is open. Answers the index, or -1.
int SERIAL_open(int index);
// Takes over a device handle; an index of -1 is the highest free one. Answers the index, or -1,
// and then the handle is still the caller's.
int SERIAL_attach(int index, HANDLE device);
void SERIAL_close(int index);
int SERIAL_isopen(int index);

// These answer the bytes queued: as many as fit; all or none; all or none after waiting for room.
int SERIAL_write(int index, int count, const void* data);
int SERIAL_writeall(int index, int count, const void* data);
int SERIAL_writewait(int index, int count, const void* data, int ticks);

// These answer the bytes copied. Peeking leaves them in the ring.
int SERIAL_peek(int index, int count, void* buffer);
int SERIAL_read(int index, int count, void* buffer);
int SERIAL_readexact(int index, int count, void* buffer);  // all or none
// Waits until all have come; 0 when they never can.
int SERIAL_readblocking(int index, int count, void* buffer);
// Waits for all, then takes what there is.
int SERIAL_readwait(int index, int count, void* buffer, int ticks);

int SERIAL_rxcount(int index);
int SERIAL_txcount(int index);
int SERIAL_txroom(int index);

// Empty the ring and the device's own buffer.
void SERIAL_purgerx(int index);
void SERIAL_purgetx(int index);

void SERIAL_setdtr(int index);
void SERIAL_cleardtr(int index);
int SERIAL_carrier(int index);

enum SerialParity { kNoParity = 0, kOddParity = 1, kEvenParity = 3 };

// A speed up to 15 picks one of 300 to 230400 bits a second; a greater one is the speed itself.
// `stopbits` 1 means two, and `databits` 0 to 3 mean five to eight.
void SERIAL_setline(int index, int speed, int parity, int stopbits, int databits);
