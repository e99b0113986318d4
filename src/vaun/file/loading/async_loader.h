// Loads that run in the background. A request with a callback ends by calling it from a timed task,
// on the game thread; one without is polled with asyncstatus and asyncresult.
#pragma once

#include <cstdint>
#include <span>

// Names a request until it is collected or cancelled; 0 when none could be started.
using AsyncHandle = uint32_t;

// Until the callback returns, the request can be asked for its status and its block. A block that
// it does not take is freed.
using AsyncCallback = void (*)(AsyncHandle request);

enum AsyncStatus { kAsyncRunning = 0, kAsyncNothingRead = -1, kAsyncUnknown = -2 };

// Makes room for `count` requests (at most 256), which read `piece_size` bytes at a time.
void initasync(int count, int piece_size, int flags);

// Cancels every request and waits for the devices to let go of them.
void asyncshutdown();

// Loads a whole file into a new block, taken with the memory `flags`.
AsyncHandle asyncloadfile(const char* name, int flags, AsyncCallback callback);

// Loads a whole file into the buffer. A file that does not fit ends with nothing read.
AsyncHandle asyncloadfileat(const char* name, std::span<uint8_t> buffer, AsyncCallback callback);

// Closes the segment file and, given a name, opens that one. Blocks.
void asyncsetfile(const char* name);

// Fill the buffer from the segment file: from `offset`, or from where the reads before it end.
AsyncHandle asyncloadsegment(int offset, std::span<uint8_t> buffer, AsyncCallback callback);
AsyncHandle asyncread(std::span<uint8_t> buffer, AsyncCallback callback);

// The same four without a callback.
AsyncHandle asyncloadfilepoll(const char* name, int flags);
AsyncHandle asyncloadfileatpoll(const char* name, std::span<uint8_t> buffer);
AsyncHandle asyncloadsegmentpoll(int offset, std::span<uint8_t> buffer);
AsyncHandle asyncreadpoll(std::span<uint8_t> buffer);

// The callback will not run. A piece that is being read may still reach the buffer.
void asynccancel(AsyncHandle request);

// The block of a finished asyncloadfile, now the caller's; otherwise null. Collects the request.
void* asyncresult(AsyncHandle request);

// The bytes read, or an AsyncStatus. Collects a finished request that has no block to hand over.
int asyncstatus(AsyncHandle request);
