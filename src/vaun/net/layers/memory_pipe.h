// A named ring of messages in shared memory, with one end that writes and one that reads.
#pragma once

#include <span>
#include <string>

#include "platform/types.h"

// Detached at first. The ring is guarded by the pipe's named mutex, so any thread may use it.
class MEMPIPE {
 public:
  // As the writing end, with `size` bytes for messages. Fails when the name is taken.
  bool Create(const std::string& name, int size);
  // As the reading end. Fails while there is no such pipe, or it has a reader.
  bool Open(const std::string& name);
  void Close();

  bool IsAttached() const { return view_; }
  bool HasBothEnds() const;

  // Each end shows that it still runs by a counter.
  void PublishCounter(uint32_t counter);
  uint32_t WritersCounter() const;

  bool HasRoom(int length) const;
  // The message is not empty. False, with nothing changed, when there is no room.
  bool Write(std::span<const uint8_t> message);

  // The oldest message, in place; it stays until it is dropped. Empty when none came in time.
  std::span<const uint8_t> Wait(DWORD milliseconds);
  void Drop(std::span<const uint8_t> message);
  // Ends a wait early.
  void Wake();

 private:
  struct View;

  bool Map(HANDLE mapping);

  bool writes_ = false;
  View* view_ = nullptr;
  HANDLE semaphore_ = nullptr;  // counts the messages
  HANDLE mutex_ = nullptr;
};
