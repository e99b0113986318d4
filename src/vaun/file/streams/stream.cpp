#include "vaun/file/streams/stream.h"

#include <memory>

#include "vaun/core/diagnostics/error.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/names.h"
#include "vaun/file/devices/native_file.h"
#include "vaun/file/devices/waiting.h"
#include "vaun/file/streams/stream_engine.h"

namespace {

constexpr int kMostRequests = 256;
constexpr int kMostFilters = 16;
constexpr int kSmallestRing = 3 * file::kStreamReadSize;
constexpr uintptr_t kRingAlignment = 32;

// Hands out the caller's memory from the front.
class Carver {
 public:
  Carver(void* memory, int size) : next_(static_cast<uint8_t*>(memory)), end_(next_ + size) {}

  void* Take(size_t bytes, uintptr_t alignment) {
    next_ += -reinterpret_cast<uintptr_t>(next_) % alignment;
    next_ += bytes;
    return next_ - bytes;
  }

  template <typename Record>
  std::span<Record> Records(size_t count) {
    auto* first = static_cast<Record*>(Take(count * sizeof(Record), alignof(Record)));
    std::uninitialized_value_construct_n(first, count);
    return {first, count};
  }

  std::span<uint8_t> Rest() { return {static_cast<uint8_t*>(Take(0, kRingAlignment)), end_}; }

 private:
  uint8_t* next_;
  uint8_t* end_;
};

bool CheckShape(int requests, int filters, int taps, int size) {
  if (size < int64_t{STREAM_memsize(requests, filters, taps)} + kSmallestRing) {
    ERROR_report("STREAM_create - stream buffer too small\n");
  } else if (requests < 2) {
    ERROR_report("STREAM_create - a minimum of two requests is required\n");
  } else if (requests > kMostRequests) {
    ERROR_report("STREAM_create - too many requests (%d)\n", requests);
  } else if (filters < 1 || filters > kMostFilters) {
    ERROR_report("STREAM_create - invalid number of filters (%d)\n", filters);
  } else if (taps < 1 || taps > filters) {
    ERROR_report("STREAM_create - invalid number of taps (%d)\n", taps);
  } else {
    return true;
  }
  return false;
}

STRM* StreamOf(STREAMTAP* handle, const char* caller) {
  if (handle && handle->stream && handle->stream->tag == STRM::kTag) return handle->stream;
  ERROR_report("%s - invalid stream handle\n", caller);
  return nullptr;
}

// Runs `action` on the handle's stream under its lock. A bad handle gives the empty result.
template <typename Action>
auto WithStream(STREAMTAP* handle, const char* caller, Action action) {
  using Result = std::invoke_result_t<Action, STRM&>;
  STRM* const stream = StreamOf(handle, caller);
  if (!stream) return Result();
  StreamLock lock(*stream);
  return action(*stream);
}

bool IsTap(const STRM& stream, int tap) { return tap >= 1 && tap <= std::ssize(stream.taps); }

// Null when the filter may be set.
const char* FilterProblem(const STRM& stream, int number, const StreamFilter& filter) {
  const int last = stream.filters.size();
  if (number < 1 || number > last) return "STREAM_setfilter - invalid filter number\n";
  if (number == last && (filter.mask || filter.value)) {
    return "STREAM_setfilter - last filter must be null\n";
  }
  if (!IsTap(stream, filter.tap) && filter.tap != kStreamDiscardTap &&
      filter.tap != kStreamAbortTap) {
    return "STREAM_setfilter - invalid tap number\n";
  }
  if (stream.state != kStreamIdle) return "STREAM_setfilter - stream must be idle to set filter\n";
  return nullptr;
}

}  // namespace

int STREAM_memsize(int requests, int filters, int taps) {
  return sizeof(STRM) + requests * sizeof(StreamRequest) + filters * sizeof(StreamFilter) +
         taps * sizeof(STREAMTAP) + alignof(STRM) + kRingAlignment;
}

STREAMTAP* STREAM_create(int requests, int filters, int taps, void* memory, int size) {
  if (!CheckShape(requests, filters, taps, memory ? size : 0)) return nullptr;
  Carver carver(memory, size);
  void* const place = carver.Take(sizeof(STRM), alignof(STRM));
  auto* stream = new (place) STRM{
      .requests = carver.Records<StreamRequest>(requests),
      .taps = carver.Records<STREAMTAP>(taps),
      .filters = carver.Records<StreamFilter>(filters),
      .ring = file::ChunkRing(carver.Rest()),
  };
  for (int i = 0; i < taps; ++i) stream->taps[i] = {stream, i + 1};
  return &stream->taps[0];
}

void STREAM_destroy(STREAMTAP* handle) {
  STRM* const stream = StreamOf(handle, __func__);
  if (!stream) return;
  std::unique_lock lock(stream->mutex);
  stream->Kill();
  // After the file system's shut-down the operation in flight is unknown, and will never end.
  file::WaitUntil(stream->stopped, lock, [&] {
    return stream->state == kStreamIdle || FILESYS_opstatus(stream->op) == kFileUnknownOp;
  });
  lock.unlock();

  if (stream->file && FILE_handlesready()) FILE_close(stream->file, kFileDefaultPriority);
  for (STREAMTAP& tap : stream->taps) tap.stream = nullptr;
  std::destroy_at(stream);
}

void STREAM_setfilter(STREAMTAP* handle, int filter, uint32_t mask, uint32_t value, int tap) {
  WithStream(handle, __func__, [=](STRM& stream) {
    if (const char* problem = FilterProblem(stream, filter, {mask, value, tap})) {
      stream.problems.push_back(problem);
    } else {
      stream.filters[filter - 1] = {mask, value, tap};
    }
  });
}

void STREAM_setpriority(STREAMTAP* handle, int normal, int greedy) {
  WithStream(handle, __func__, [=](STRM& stream) {
    stream.normal_priority = normal;
    stream.greedy_priority = greedy;
  });
}

void STREAM_setgreedylevel(STREAMTAP* handle, int level) {
  WithStream(handle, __func__, [=](STRM& stream) { stream.SetGreedyLevel(level); });
}

void STREAM_setgreedystate(STREAMTAP* handle, bool greedy) {
  WithStream(handle, __func__, [=](STRM& stream) { stream.SetGreedy(greedy); });
}

STREAMTAP* STREAM_taphandle(STREAMTAP* handle, int tap) {
  return WithStream(handle, __func__, [=](STRM& stream) -> STREAMTAP* {
    if (IsTap(stream, tap)) return &stream.taps[tap - 1];
    stream.problems.push_back("STREAM_taphandle - invalid tap number\n");
    return nullptr;
  });
}

int STREAM_tapnum(STREAMTAP* tap) { return StreamOf(tap, __func__) ? tap->number : 0; }

uint32_t STREAM_queuefile(STREAMTAP* handle, const char* name, int offset, uint32_t end_tag) {
  StreamRequest request = {.offset = std::max(offset, 0), .end_tag = end_tag};
  file::CopyName(name, request.file_name);
  return WithStream(handle, __func__, [&](STRM& stream) { return stream.Queue(request); });
}

uint32_t STREAM_queuemem(STREAMTAP* handle, std::span<const uint8_t> data, int length,
                         uint32_t end_tag) {
  if (length > 0 && length < std::ssize(data)) data = data.first(length);
  return WithStream(handle, __func__, [&](STRM& stream) {
    return stream.Queue({.from_memory = true, .memory = data, .end_tag = end_tag});
  });
}

void STREAM_cancelrequest(STREAMTAP* handle, uint32_t request) {
  WithStream(handle, __func__, [=](STRM& stream) {
    if (StreamRequest* found = stream.FindRequest(request)) stream.Cancel(*found);
  });
}

void STREAM_kill(STREAMTAP* handle) {
  WithStream(handle, __func__, [](STRM& stream) { stream.Kill(); });
}

STREAMCHUNK* STREAM_get(STREAMTAP* tap) {
  return WithStream(tap, __func__, [=](STRM& stream) { return stream.Take(*tap); });
}

void STREAM_release(STREAMTAP* handle, STREAMCHUNK* chunk) {
  WithStream(handle, __func__, [=](STRM& stream) {
    if (!stream.ring.Contains(chunk)) {
      stream.problems.push_back("STREAM_release - chunk does not belong to specified stream\n");
    } else if (!stream.Release(chunk)) {
      stream.problems.push_back("STREAM_release - chunk has already been released\n");
    }
  });
}

int STREAM_gettable(STREAMTAP* tap) {
  return WithStream(tap, __func__, [=](STRM&) { return tap->waiting_bytes; });
}

StreamState STREAM_state(STREAMTAP* handle) {
  return WithStream(handle, __func__, [](STRM& stream) { return stream.state; });
}

bool STREAM_isendofstream(STREAMTAP* tap) {
  return WithStream(tap, __func__,
                    [=](STRM& stream) { return stream.state == kStreamIdle && !tap->first; });
}

int STREAM_buffersize(STREAMTAP* handle) {
  return WithStream(handle, __func__, [](STRM& stream) { return stream.ring.size(); });
}

int STREAM_bufferusage(STREAMTAP* handle) {
  return WithStream(handle, __func__, [](STRM& stream) { return stream.usage; });
}

uint32_t STREAM_taprequestid(STREAMTAP* tap) {
  return WithStream(tap, __func__, [=](STRM& stream) { return stream.RequestOfFirstChunk(*tap); });
}

StreamRequestState STREAM_requeststate(STREAMTAP* handle, uint32_t request) {
  return WithStream(handle, __func__, [=](STRM& stream) {
    const StreamRequest* found = stream.FindRequest(request);
    return found ? found->state : kRequestFree;
  });
}
