// The three layers that run over a link. Open one with
//   CONN_open(conn, &PACKET_layer, &link, maxpayload, flags);
// A maximum payload is raised to 6 and to the link's least, and cut to what a frame can hold.
#pragma once

#include "vaun/net/connection/connection.h"

// The low byte n of the flags gives a window of 2^(n-1) - 1 frames; n is 2 to 7.
constexpr int kWindowBitsMask = 0xFF;
// Asks an opener that has the choice for PACKET_layer in place of LLPACKET_layer.
constexpr int kWantFraming = 0x4000;

// Reliable and ordered, over datagrams only. Each frame carries copies of the two before it, and
// resends follow the measured round trip. Here `maxpayload` counts the 6-byte header too.
extern const LAYEROPS LLPACKET_layer;
int LLPACKET_open(CONN* conn, const void* link, int maxpayload, int flags);
int LLPACKET_write(CONN* conn, const void* data, uint32_t flagslength);
int LLPACKET_writable(CONN* conn);  // the free send slots
int LLPACKET_poll(CONN* conn);
int LLPACKET_close(CONN* conn);
int LLPACKET_pump(CONN* conn);

// Reliable and ordered, over datagrams or a byte stream that may lose and corrupt.
extern const LAYEROPS PACKET_layer;
int PACKET_open(CONN* conn, const void* link, int maxpayload, int flags);
int PACKET_write(CONN* conn, const void* data, uint32_t flagslength);
int PACKET_writable(CONN* conn);
int PACKET_poll(CONN* conn);
int PACKET_close(CONN* conn);
int PACKET_pump(CONN* conn);

// Checked frames and nothing more: one that is lost, corrupt or finds no room is gone.
extern const LAYEROPS UNRELY_layer;
int UNRELY_open(CONN* conn, const void* link, int maxpayload, int unused_flags);
int UNRELY_write(CONN* conn, const void* data, uint32_t flagslength);
int UNRELY_writable(CONN* conn);
int UNRELY_poll(CONN* conn);
int UNRELY_close(CONN* conn);
int UNRELY_pump(CONN* conn);
