// The inside of a stream: its requests, filters and taps, and the chain of reads that feeds them.
// Every method is called with the stream's lock held; stream.cpp checks the arguments.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "vaun/file/devices/file_system.h"
#include "vaun/file/devices/path.h"
#include "vaun/file/streams/chunk_ring.h"

struct STRM;

struct STREAMTAP {
  STRM* stream;
  int number;
  int waiting_bytes;
  STREAMCHUNK* first;
};

struct StreamFilter {
  uint32_t mask = 0;
  uint32_t value = 0;
  int tap = 1;
};

struct StreamRequest {
  uint32_t id = 0;
  StreamRequestState state = kRequestFree;
  StreamRequest* next = nullptr;  // the one queued after it

  bool from_memory = false;
  std::span<const uint8_t> memory;  // what is still to be copied
  char file_name[kFileNameSize] = {};
  int offset = 0;  // of the next read
  uint32_t end_tag = 0;

  // Its chunks lie between these.
  file::ChunkRing::Position begin = 0;
  file::ChunkRing::Position end = 0;
};

struct STRM {
  static constexpr uint32_t kTag = STREAM_tag("STRM");

  // Returns the request's id, or 0 when no record is free.
  uint32_t Queue(const StreamRequest& wanted);
  StreamRequest* FindRequest(uint32_t id);
  void Cancel(StreamRequest& request);
  void Kill();

  STREAMCHUNK* Take(STREAMTAP& tap);
  uint32_t RequestOfFirstChunk(const STREAMTAP& tap) const;

  // False when no reader holds the chunk.
  bool Release(const STREAMCHUNK* chunk);

  void SetGreedyLevel(int level);
  void SetGreedy(bool on);

  uint32_t tag = kTag;
  std::span<StreamRequest> requests;
  std::span<STREAMTAP> taps;
  std::span<StreamFilter> filters;
  file::ChunkRing ring;

  std::mutex mutex;
  std::condition_variable stopped;
  StreamState state = kStreamIdle;
  int usage = 0;

  int normal_priority = 150;
  int greedy_priority = 50;
  int greedy_level = 0;
  bool greedy = false;

  StreamRequest* oldest = nullptr;
  StreamRequest* current = nullptr;
  uint32_t serial = 0;

  char file_name[kFileNameSize] = {};
  int file = 0;
  FileOp op = 0;
  int bytes_asked = 0;

  // Reported once the lock is released: the error box may stay up for as long as the player likes.
  std::vector<std::string> problems;

 private:
  template <void (STRM::*Step)(bool succeeded, int result)>
  static void Then(FileOp op, int status, void* user);

  int StartingPriority() const { return greedy ? greedy_priority : normal_priority; }
  void Run(int priority);
  void Resume();
  bool StartNextRequest();
  bool QueueFileStep(std::span<uint8_t> room, int priority);
  void CopyFromMemory(std::span<uint8_t> room);
  void FailRequest(const char* problem);
  void Closed(bool succeeded, int result);
  void Opened(bool succeeded, int handle);
  void ReadEnded(bool succeeded, int count);
  void Receive(int count, bool last);
  void Route(STREAMCHUNK& chunk);
  void ChangeUsage(int bytes);
  void RetireFinishedRequests();
  void Retire(StreamRequest& request);
};

// Holds a stream's lock, and afterwards reports the problems met under it.
class StreamLock {
 public:
  explicit StreamLock(STRM& stream) : stream_(stream), lock_(stream.mutex) {}
  ~StreamLock();

 private:
  STRM& stream_;
  std::unique_lock<std::mutex> lock_;
};
