// Reads one recording from an archive into the caller's buffer without blocking the game: an open,
// a read and a close, each queued when the one before has ended. The steps and the callback run on
// the game thread, from the runtime's timed tasks.
#pragma once

#include <cstdint>
#include <span>

// `data` begins with the bank's "BNK".
using SoundAsyncCallback = void (*)(std::span<uint8_t> data, intptr_t value);

// Starts reading `buffer.size()` bytes of `entry` from `offset` on. A few archives stay open at
// once, so that requests into two archives need not wait for each other; an archive stays open at
// least until its entries are, whatever else opens or closes the runtime's current archive.
// Returns false when nothing could be queued.
bool sndasync_request(const char* entry, int priority, int offset, std::span<uint8_t> buffer,
                      SoundAsyncCallback callback, intptr_t value, const char* archive);

// From a request until its data has been checked and handed on.
bool sndasync_busy();

// Cancels what has not been read, and waits, polling the timed tasks, until no device holds a
// buffer any more. No callback runs for a cancelled request.
void sndasync_cancelall();

// Closes the archives once nothing reads from them.
void sndasync_shutdown();
