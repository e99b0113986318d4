#include "vaun/file/streams/stream_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/file/devices/names.h"

namespace {

using file::TapOf;
using Position = file::ChunkRing::Position;

// A request's id is its slot with a serial number above it.
constexpr uint32_t kSlotCount = 256;

std::string InvalidChunkMessage(const STREAMCHUNK& chunk) {
  const uint8_t* bytes = chunk.header;
  char text[64];
  std::snprintf(text, sizeof text,
                "STREAM - invalid chunk (%02x %02x %02x %02x %02x %02x %02x %02x)\n", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
  return text;
}

void Deliver(STREAMCHUNK& chunk, STREAMTAP& tap) {
  TapOf(chunk) = tap.number;
  if (!tap.first) tap.first = &chunk;
  tap.waiting_bytes += chunk.size();
}

void Empty(std::span<STREAMTAP> taps) {
  for (STREAMTAP& tap : taps) {
    tap.waiting_bytes = 0;
    tap.first = nullptr;
  }
}

}  // namespace

StreamLock::~StreamLock() {
  const auto problems = std::exchange(stream_.problems, {});
  lock_.unlock();
  for (const std::string& problem : problems) ERROR_report("%s", problem.c_str());
}

// --- Requests ---

uint32_t STRM::Queue(const StreamRequest& wanted) {
  RetireFinishedRequests();
  const auto request = std::ranges::find(requests, kRequestFree, &StreamRequest::state);
  if (request == requests.end()) return 0;

  serial = std::max(serial + kSlotCount, kSlotCount);
  const uint32_t id = serial + (request - requests.begin());
  *request = wanted;
  request->id = id;
  request->state = kRequestQueued;
  StreamRequest** tail = &oldest;
  while (*tail) tail = &(*tail)->next;
  *tail = &*request;

  if (state == kStreamIdle) Run(StartingPriority());
  return id;
}

StreamRequest* STRM::FindRequest(uint32_t id) {
  const size_t slot = id % kSlotCount;
  return id != 0 && slot < requests.size() && requests[slot].id == id ? &requests[slot] : nullptr;
}

void STRM::Retire(StreamRequest& request) {
  StreamRequest** link = &oldest;
  while (*link != &request) link = &(*link)->next;
  *link = request.next;
  request = {};
}

// The newest request to have started is kept, so that its state can still be asked for.
void STRM::RetireFinishedRequests() {
  ring.Reclaim();
  while (current && oldest != current && oldest->end <= ring.begin()) Retire(*oldest);
}

void STRM::Cancel(StreamRequest& request) {
  if (request.state == kRequestQueued) return Retire(request);
  request.state = kRequestCancelled;

  Empty(taps);
  ring.ForEachHeld([&](STREAMCHUNK& chunk, Position position) {
    if (TapOf(chunk) == 0) return true;  // A reader has it.
    if (position >= request.begin && position < request.end) {
      ChangeUsage(-chunk.size());
      ring.Release(chunk);
    } else {
      Deliver(chunk, taps[TapOf(chunk) - 1]);
    }
    return true;
  });
  Resume();
}

void STRM::Kill() {
  for (StreamRequest& request : requests) {
    if (request.state != kRequestFree && &request != current) Retire(request);
  }
  if (current) current->state = kRequestCancelled;

  Empty(taps);
  ring.ForEachHeld([&](STREAMCHUNK& chunk, Position) {
    ring.Release(chunk);
    return true;
  });
  ChangeUsage(-usage);
  Resume();
}

// --- Reading ---

bool STRM::StartNextRequest() {
  StreamRequest* const next = current ? current->next : oldest;
  if (!next) return false;
  current = next;
  current->state = kRequestReading;
  current->begin = current->end = ring.end();
  ring.DropUncutBytes();
  return true;
}

// Works on until a file operation is in flight, the ring is full, or no request is left.
void STRM::Run(int priority) {
  state = kStreamReading;
  while ((current && current->state == kRequestReading) || StartNextRequest()) {
    RetireFinishedRequests();
    const std::span<uint8_t> room = ring.MakeRoom();
    if (room.empty()) {
      state = kStreamWaiting;
      return;
    }
    if (current->from_memory) {
      CopyFromMemory(room);
    } else if (QueueFileStep(room, priority)) {
      return;
    } else {
      current->state = kRequestRead;
    }
  }
  state = kStreamIdle;
  stopped.notify_all();
}

void STRM::Resume() {
  if (state == kStreamWaiting) Run(StartingPriority());
}

void STRM::CopyFromMemory(std::span<uint8_t> room) {
  const size_t count = std::min(room.size(), current->memory.size());
  std::copy_n(current->memory.begin(), count, room.begin());
  current->memory = current->memory.subspan(count);
  Receive(count, current->memory.empty());
}

// Makes a step of the chain into the file system's callback.
template <void (STRM::*Step)(bool succeeded, int result)>
void STRM::Then(FileOp op, int status, void* user) {
  STRM& stream = *static_cast<STRM*>(user);
  StreamLock lock(stream);
  stream.op = 0;
  (stream.*Step)(status == kFileSucceeded, FILESYS_completeop(op));
  stream.Run(stream.greedy_priority);
}

// Closes another request's file, opens this one's, or reads from it.
bool STRM::QueueFileStep(std::span<uint8_t> room, int priority) {
  const char* step = nullptr;
  if (!file) {
    step = "open";
    file::CopyName(current->file_name, file_name);
    op = FILE_openop(file_name, kFileReadOnly, priority, this, Then<&STRM::Opened>);
  } else if (std::strcmp(file_name, current->file_name) != 0) {
    step = "close";
    op = FILE_closeop(file, priority, this, Then<&STRM::Closed>);
  } else {
    step = "read";
    bytes_asked = std::min<int>(room.size(), file::kStreamReadSize);
    op = FILE_readop(file, current->offset, room.data(), bytes_asked, priority, this,
                     Then<&STRM::ReadEnded>);
  }
  if (!op) problems.push_back(std::string("STREAM - unable to initiate file ") + step + "\n");
  return op != 0;
}

void STRM::FailRequest(const char* problem) {
  problems.push_back(std::string("STREAM - ") + problem + " file '" + file_name + "'\n");
  current->state = kRequestRead;
}

void STRM::Closed(bool /*succeeded*/, int /*result*/) { file = 0; }

void STRM::Opened(bool succeeded, int handle) {
  file = handle;
  if (!succeeded && current->state == kRequestReading) FailRequest("unable to open");
}

void STRM::ReadEnded(bool succeeded, int count) {
  if (current->state != kRequestReading) return;
  if (!succeeded) return FailRequest("failure reading from");
  current->offset += count;
  Receive(count, count < bytes_asked);
}

// Cuts and routes the chunks that `count` new bytes complete.
void STRM::Receive(int count, bool last) {
  ring.Arrived(count);
  while (STREAMCHUNK* chunk = ring.Uncut()) {
    if (!ring.IsValid(*chunk)) {
      problems.push_back(InvalidChunkMessage(*chunk));
      last = true;
      break;
    }
    if (!ring.Cut()) break;
    const bool ends_request = chunk->tag() == current->end_tag;
    Route(*chunk);
    if (ends_request) {
      last = true;
      break;
    }
  }
  current->end = ring.end();
  if (last) current->state = kRequestRead;
}

void STRM::Route(STREAMCHUNK& chunk) {
  const auto filter = std::ranges::find_if(filters, [&](const StreamFilter& candidate) {
    return (chunk.tag() & candidate.mask) == candidate.value;
  });
  const int tap = filter != filters.end() ? filter->tap : kStreamAbortTap;
  if (tap == kStreamAbortTap) problems.push_back("STREAM - chunk received at abort tap\n");
  if (tap < 0) return ring.Release(chunk);
  Deliver(chunk, taps[tap - 1]);
  ChangeUsage(chunk.size());
}

// --- Readers ---

STREAMCHUNK* STRM::Take(STREAMTAP& tap) {
  STREAMCHUNK* const chunk = std::exchange(tap.first, nullptr);
  if (!chunk) return nullptr;
  TapOf(*chunk) = 0;
  tap.waiting_bytes -= chunk->size();
  if (tap.waiting_bytes > 0) {
    tap.first = chunk;
    while (TapOf(*tap.first) != tap.number) tap.first = ring.After(tap.first);
  }
  return chunk;
}

uint32_t STRM::RequestOfFirstChunk(const STREAMTAP& tap) const {
  const StreamRequest* request = oldest;
  ring.ForEachHeld([&](const STREAMCHUNK& chunk, Position position) {
    while (position >= request->end) request = request->next;
    return &chunk != tap.first;
  });
  return tap.first ? request->id : 0;
}

// The chunk is looked for, not looked at: the space of a released one may hold anything by now.
bool STRM::Release(const STREAMCHUNK* chunk) {
  STREAMCHUNK* held = nullptr;
  ring.ForEachHeld([&](STREAMCHUNK& candidate, Position) {
    if (&candidate == chunk) held = &candidate;
    return !held;
  });
  if (!held || TapOf(*held) != 0) return false;
  ring.Release(*held);
  ChangeUsage(-held->size());
  Resume();
  return true;
}

// --- Greedy reading ---

void STRM::ChangeUsage(int bytes) {
  const bool was_low = usage < greedy_level;
  usage += bytes;
  if (was_low != (usage < greedy_level)) SetGreedy(!was_low);
}

void STRM::SetGreedyLevel(int level) {
  const bool was_low = usage < greedy_level;
  greedy_level = level;
  if (was_low != (usage < greedy_level)) SetGreedy(!was_low);
}

void STRM::SetGreedy(bool on) {
  greedy = on;
  if (on && op) FILESYS_setoppriority(op, greedy_priority);
}
