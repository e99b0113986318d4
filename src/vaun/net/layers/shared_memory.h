// A connection between two ends in one program: each writes a ring of messages in named shared
// memory, and has a thread that reads the other's. The layer is its own link.
#pragma once

#include "vaun/net/connection/connection.h"

// Blocks until the other end has opened with the same name, or `abortwait` gives up. `size` is the
// ring's; a message takes four bytes more than its length. `receive` runs with no lock held.
int MEMDATA_open(CONN* conn, const char* name, int size, int isclient);

extern const LAYEROPS MEMDATA_layer;
int MEMDATA_layeropen(CONN* conn, const void* name, int size, int isclient);
int MEMDATA_write(CONN* conn, const void* data, uint32_t flagslength);
int MEMDATA_writable(CONN* conn);
int MEMDATA_poll(CONN* conn);
int MEMDATA_close(CONN* conn);
