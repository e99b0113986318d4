// Chunked streams. A stream reads its queued files and stretches of memory through a ring buffer,
// cuts them into tagged chunks and routes each to a tap, where one reader takes it, uses it in
// place and releases it. Every call may be made from any thread, and takes any tap of the stream.
#pragma once

#include <cstdint>
#include <span>

// A tag as its four characters stand in the data: STREAM_tag("PVLk").
constexpr uint32_t STREAM_tag(const char (&text)[5]) {
  return text[0] | text[1] << 8 | text[2] << 16 | static_cast<uint32_t>(text[3]) << 24;
}

// The start of a chunk, at any alignment: its tag, then its size with this header, little-endian.
struct STREAMCHUNK {
  uint8_t header[8];

  uint32_t tag() const {
    return header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
  }
  int size() const { return header[4] | header[5] << 8 | header[6] << 16; }

  // The whole chunk, header included.
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(this), static_cast<size_t>(size())};
  }
};
static_assert(sizeof(STREAMCHUNK) == 8);

// One outlet of a stream, and the handle by which the stream is known.
struct STREAMTAP;

// Where a filter can send chunks besides the taps, which count from 1.
constexpr int kStreamDiscardTap = -1;
constexpr int kStreamAbortTap = -2;

enum StreamState { kStreamIdle = 0, kStreamReading = 1, kStreamWaiting = 2 };

enum StreamRequestState {
  kRequestFree = 0,
  kRequestQueued = 1,
  kRequestReading = 2,
  kRequestRead = 3,
  kRequestCancelled = 4,
};

// The bytes that a stream needs besides its ring.
int STREAM_memsize(int requests, int filters, int taps);

// Lays a stream of 2-256 requests, 1-16 filters and at most as many taps over `memory`, which must
// leave 24 KB for the ring. Returns tap 1, which gets every chunk until a filter says otherwise.
STREAMTAP* STREAM_create(int requests, int filters, int taps, void* memory, int size);

// Waits for the read in flight and closes the file. The memory is then the caller's again.
void STREAM_destroy(STREAMTAP* stream);

// Sends chunks with (tag & mask) == value to `tap`; the first match wins. Filters count from 1, the
// last must match everything, and the stream must be idle.
void STREAM_setfilter(STREAMTAP* stream, int filter, uint32_t mask, uint32_t value, int tap);

// A stream is greedy, and starts its reads at the greedy priority, while it holds less than
// `level`.
void STREAM_setpriority(STREAMTAP* stream, int normal, int greedy);
void STREAM_setgreedylevel(STREAMTAP* stream, int level);
void STREAM_setgreedystate(STREAMTAP* stream, bool greedy);

STREAMTAP* STREAM_taphandle(STREAMTAP* stream, int tap);
int STREAM_tapnum(STREAMTAP* tap);

// Queue chunks up to and including the first with `end_tag`, or to the end of the data. Return the
// request's id, 0 when no request is free. A `length` of 0 sets no limit but the span's.
uint32_t STREAM_queuefile(STREAMTAP* stream, const char* name, int offset, uint32_t end_tag);
uint32_t STREAM_queuemem(STREAMTAP* stream, std::span<const uint8_t> data, int length,
                         uint32_t end_tag);

// Stops reading a request and drops those of its chunks that no reader has taken.
void STREAM_cancelrequest(STREAMTAP* stream, uint32_t request);

// Cancels every request and releases every chunk, also those that readers hold.
void STREAM_kill(STREAMTAP* stream);

// The tap's next chunk, valid until it is released; null when none waits.
STREAMCHUNK* STREAM_get(STREAMTAP* tap);
void STREAM_release(STREAMTAP* stream, STREAMCHUNK* chunk);

// The bytes waiting at the tap.
int STREAM_gettable(STREAMTAP* tap);

StreamState STREAM_state(STREAMTAP* stream);

// Whether the stream is idle and nothing waits at this tap.
bool STREAM_isendofstream(STREAMTAP* tap);

// The ring's size, and the bytes of the chunks in it that are not yet released.
int STREAM_buffersize(STREAMTAP* stream);
int STREAM_bufferusage(STREAMTAP* stream);

// The request that the tap's next chunk came from; 0 when none waits.
uint32_t STREAM_taprequestid(STREAMTAP* tap);

// kRequestFree for a request that is unknown or retired.
StreamRequestState STREAM_requeststate(STREAMTAP* stream, uint32_t request);
