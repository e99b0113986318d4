// The asynchronous file system. Each drive is a device whose thread carries out queued operations,
// the most urgent first and equals in the order queued. A name of the form "archive|entry" is an
// entry of an open archive; a read-only open of any other name looks on disk, then in every open
// archive. Every call may be made from any thread.
#pragma once

#include <cstdint>

// Names a queued operation until FILESYS_completeop; never 0.
using FileOp = int;

// Priorities run from 0, the most urgent, to 255.
constexpr int kFileDefaultPriority = 100;
constexpr int kFileDeviceCount = 32;

enum FileMode {
  kFileReadOnly = 1,  // Without it: read and write, and archives are not searched.
  kFileCreate = 2,    // Alone, fails when the file exists.
  kFileTruncate = 4,
  kFileMapped = 8,  // FILE_handleinfo then gives the file's bytes.
  kFileUnbuffered = 16,
  kFileSequential = 32,
  kFileReplace = kFileCreate | kFileTruncate,
};

enum FileStatus {
  kFileSucceeded = 1,
  kFilePending = 0,
  kFileCancelled = -1,
  kFileFailed = -2,
  kFileUnknownOp = -3,
};

// Runs on the device's thread when an operation ends. It may complete the operation and queue
// others, but must not wait for its own device.
using FileCallback = void (*)(FileOp op, int status, void* user);

// Sets up the tables (64 handles or operations when 0) and registers FILESYS_shutdown for the
// program's exit. Later calls do nothing.
bool FILESYS_init(int handles, int unused, int operations);

// Stops the devices, abandons what is queued and closes every file.
void FILESYS_shutdown();

// Each of these queues one operation and returns it, or reports and returns 0. A callback given
// here is attached before the device can see the operation. After each arrow stands what
// FILESYS_completeop gives for it.

// -> the file's handle, 0 on failure
FileOp FILE_openop(const char* name, int mode, int priority, void* user,
                   FileCallback callback = nullptr);
// -> 1, or 0 for a bad handle
FileOp FILE_closeop(int handle, int priority, void* user, FileCallback callback = nullptr);
// -> the bytes moved
FileOp FILE_readop(int handle, int offset, void* buffer, int length, int priority, void* user,
                   FileCallback callback = nullptr);
FileOp FILE_writeop(int handle, int offset, const void* buffer, int length, int priority,
                    void* user, FileCallback callback = nullptr);
// -> the file's size
FileOp FILE_sizeop(int handle, int priority, void* user, FileCallback callback = nullptr);
// Ends the file where the last transfer stopped, then moves to `position`. -> 1 or 0
FileOp FILE_setendop(int handle, int position, int priority, void* user,
                     FileCallback callback = nullptr);
// -> 1 or 0
FileOp FILE_existsop(const char* name, int priority, void* user, FileCallback callback = nullptr);
FileOp FILE_deleteop(const char* name, int priority, void* user, FileCallback callback = nullptr);
// Does nothing, in its turn. Returns 0, without a report, for a device that does not exist. -> 0
FileOp FILE_syncop(int device, int priority, void* user, FileCallback callback = nullptr);
// -> the archive's id, which is negative; 0 when the file is missing or no intact archive
FileOp FILE_openarchiveop(const char* name, int priority, void* user,
                          FileCallback callback = nullptr);
// Entries still open stay readable. Returns 0, without a report, for an unknown id. -> 1
FileOp FILE_closearchiveop(int archive, int priority, void* user, FileCallback callback = nullptr);

// Puts a queued operation behind those of its new priority. Returns 0 when it is no longer queued.
FileOp FILESYS_setoppriority(FileOp op, int priority);

FileStatus FILESYS_opstatus(FileOp op);

// Sleeps until the operation has ended. On the main thread the timed tasks run meanwhile.
FileStatus FILESYS_waitop(FileOp op);

// The system's error code, the device and the user data; 0 for an unknown operation.
uint32_t FILESYS_operror(FileOp op);
int FILESYS_opdevice(FileOp op);
void* FILESYS_opuserdata(FileOp op);

// Attaches a callback. When the operation has already ended it runs at once, on this thread.
void FILESYS_callbackop(FileOp op, FileCallback callback);

// Cancels an operation that has not ended, unless it closes, deletes or sets an end. The callback
// of one that had not started runs at once, on this thread. It must still be completed.
void FILESYS_cancelop(FileOp op);

// Gives an ended operation back to the pool and returns its result. Call it once for each.
int FILESYS_completeop(FileOp op);

// Runs `function` on this thread while the device starts nothing less urgent than `priority`, and
// returns its result. Such calls take turns on a device, and may nest at equal or higher urgency.
using FileAtomicFunction = intptr_t (*)(int priority, void* argument);
intptr_t FILESYS_atomic(FileAtomicFunction function, int device, int priority, void* argument);
