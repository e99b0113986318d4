#include "vaun/net/connection/filter_stack.h"

#include <utility>
#include <vector>

#include "vaun/net/connection/lifecycle.h"

// The connection keeps the filters and their count. Every payload travels with a copy that also
// says where it is, so that one on its way up and one on its way down do not confuse each other.
struct LAYER {
  struct Filter {
    Filter* above;
    LayerFilter down;
    LayerFilter up;
    void* user;
  };

  Filter* lowest;
  int count;
  int current;
};

namespace {

template <typename T>
T* Allocate(const T& value) {
  void* memory = MEM_alloc("LAYER", sizeof(T), MEM_defaultflags);
  return memory ? new (memory) T(value) : nullptr;
}

LAYER CopyOfStack(const CONN* conn) {
  ScopedLock sending(SENDLOCK());
  return conn->stack ? *conn->stack : LAYER{};
}

const LAYER::Filter& CurrentFilter(const LAYER& stack) {
  const LAYER::Filter* filter = stack.lowest;
  for (int index = 0; index < stack.current; ++index) filter = filter->above;
  return *filter;
}

std::span<const uint8_t> BytesOf(const PIECE& piece) {
  return {static_cast<const uint8_t*>(piece.data), piece.length};
}

int WriteJoined(CONN* conn, std::span<const PIECE> pieces) {
  std::vector<uint8_t> joined;
  uint32_t flags = 0;
  for (const PIECE& piece : pieces) {
    const auto bytes = BytesOf(piece);
    joined.insert(joined.end(), bytes.begin(), bytes.end());
    flags |= piece.flags & ~kLengthMask;
  }
  if (joined.size() > kLengthMask) return 0;
  return conn->layerops->write(conn, joined.data(), flags | joined.size());
}

// Starts a piece on its way from just outside the stack.
int Travel(CONN* conn, const PIECE& piece, LAYER stack, decltype(LAYER_passup) pass) {
  std::vector<PIECE> pieces(1 + stack.count);
  pieces.front() = piece;
  return pass(conn, 1, pieces.data(), &stack);
}

}  // namespace

int LAYER_push(CONN* conn, LayerFilter down, LayerFilter up, void* user) {
  ScopedLock sending(SENDLOCK());
  if (!conn->stack) conn->stack = Allocate(LAYER{});
  if (!conn->stack) return 0;
  LAYER::Filter* filter = Allocate(LAYER::Filter{conn->stack->lowest, down, up, user});
  if (!filter) return 0;
  conn->stack->lowest = filter;
  ++conn->stack->count;
  return 1;
}

int LAYER_passdown(CONN* conn, int count, PIECE* pieces, LAYER* stack) {
  LAYER next = *stack;
  if (--next.current < 0) return WriteJoined(conn, std::span(pieces, count));
  const LAYER::Filter& filter = CurrentFilter(next);
  return filter.down(conn, filter.user, count, pieces, &next);
}

int LAYER_passup(CONN* conn, int count, PIECE* pieces, LAYER* stack) {
  LAYER next = *stack;
  if (++next.current >= next.count) return conn->receive(conn, BytesOf(pieces[0]));
  const LAYER::Filter& filter = CurrentFilter(next);
  return filter.up(conn, filter.user, count, pieces, &next);
}

int LAYER_write(CONN* conn, const void* data, uint32_t flagslength) {
  LAYER stack = CopyOfStack(conn);
  if (stack.count == 0) return conn->layerops->write(conn, data, flagslength);
  stack.current = stack.count;
  const PIECE piece = {flagslength & ~kLengthMask, flagslength & kLengthMask, data};
  return Travel(conn, piece, stack, LAYER_passdown);
}

int LAYER_input(CONN* conn, std::span<const uint8_t> payload) {
  LAYER stack = CopyOfStack(conn);
  if (stack.count == 0) return conn->receive(conn, payload);
  stack.current = -1;
  const PIECE piece = {0, static_cast<uint32_t>(payload.size()), payload.data()};
  return Travel(conn, piece, stack, LAYER_passup);
}

void LAYER_destroy(CONN* conn) {
  ScopedLock sending(SENDLOCK());
  if (!conn->stack) return;
  for (LAYER::Filter* filter = conn->stack->lowest; filter;)
    MEM_free(std::exchange(filter, filter->above));
  MEM_free(std::exchange(conn->stack, nullptr));
}
