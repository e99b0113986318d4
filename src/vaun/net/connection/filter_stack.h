// Filters between the user of a connection and its layer.
#pragma once

#include "vaun/net/connection/connection.h"

// One part of a payload. The parts of a write are joined, and their flags ORed, for the layer.
struct PIECE {
  uint32_t flags;  // only the top eight bits count
  uint32_t length;
  const void* data;
};

// `pieces` has room for one more piece for each filter. Down functions run under the send lock.
using LayerFilter = int (*)(CONN* conn, void* user, int count, PIECE* pieces, LAYER* stack);

// Adds a filter to an open connection, next to the layer, until the close. 0 when memory is short.
int LAYER_push(CONN* conn, LayerFilter down, LayerFilter up, void* user);

// For a filter: hands pieces to the next one. Only the first piece reaches the user.
int LAYER_passdown(CONN* conn, int count, PIECE* pieces, LAYER* stack);
int LAYER_passup(CONN* conn, int count, PIECE* pieces, LAYER* stack);

// For the framework: a payload's way through all the filters, of which there may be none.
int LAYER_write(CONN* conn, const void* data, uint32_t flagslength);
int LAYER_input(CONN* conn, std::span<const uint8_t> payload);
void LAYER_destroy(CONN* conn);
