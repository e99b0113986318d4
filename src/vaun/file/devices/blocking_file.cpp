#include "vaun/file/devices/blocking_file.h"

#include <algorithm>

#include "vaun/file/devices/waiting.h"

namespace {

// Long transfers go in pieces, so that more urgent work gets a turn in between.
constexpr int kPieceSize = 8192;

// The operation's result; 0 when it could not be queued or was abandoned.
int Await(FileOp op) { return FILESYS_waitop(op) == kFileUnknownOp ? 0 : FILESYS_completeop(op); }

// Each piece queues the next from its callback, so the caller sleeps through the whole transfer.
struct Transfer {
  void QueuePiece() {
    piece = std::min(length - moved, kPieceSize);
    const FileOp op =
        writing
            ? FILE_writeop(handle, offset + moved, buffer + moved, piece, priority, this, OnPiece)
            : FILE_readop(handle, offset + moved, buffer + moved, piece, priority, this, OnPiece);
    if (!op) Finish();
  }

  static void OnPiece(FileOp op, int status, void* user) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    const int count = FILESYS_completeop(op);
    const bool succeeded = status == kFileSucceeded;
    if (succeeded) transfer.moved += count;
    if (succeeded && count == transfer.piece && transfer.moved < transfer.length) {
      transfer.QueuePiece();
    } else {
      transfer.Finish();
    }
  }

  void Finish() {
    std::scoped_lock lock(mutex);
    done = true;
    finished.notify_one();
  }

  bool writing;
  int handle;
  int offset;
  uint8_t* buffer;
  int length;
  int priority;

  int moved = 0;
  int piece = 0;
  bool done = false;
  std::mutex mutex;
  std::condition_variable finished;
};

int FILE_transfer(Transfer&& transfer) {
  if (transfer.length <= 0) return 0;
  transfer.QueuePiece();
  std::unique_lock lock(transfer.mutex);
  file::WaitUntil(transfer.finished, lock, [&] { return transfer.done; });
  return transfer.moved;
}

}  // namespace

bool FILE_open(const char* name, int mode, int priority, int* handle) {
  *handle = Await(FILE_openop(name, mode, priority, nullptr));
  return *handle != 0;
}

bool FILE_close(int handle, int priority) { return Await(FILE_closeop(handle, priority, nullptr)); }

int FILE_read(int handle, int offset, void* buffer, int length, int priority) {
  return FILE_transfer({false, handle, offset, static_cast<uint8_t*>(buffer), length, priority});
}

int FILE_write(int handle, int offset, const void* buffer, int length, int priority) {
  auto* bytes = static_cast<uint8_t*>(const_cast<void*>(buffer));
  return FILE_transfer({true, handle, offset, bytes, length, priority});
}

int FILE_handlesize(int handle, int priority) {
  return Await(FILE_sizeop(handle, priority, nullptr));
}

bool FILE_setend(int handle, int position, int priority) {
  return Await(FILE_setendop(handle, position, priority, nullptr));
}

bool FILE_openarchive(const char* name, int /*unused_flags*/, int priority, int* archive) {
  *archive = Await(FILE_openarchiveop(name, priority, nullptr));
  return *archive != 0;
}

bool FILE_closearchive(int archive, int priority) {
  return Await(FILE_closearchiveop(archive, priority, nullptr));
}

bool FILE_testexists(const char* name, int priority) {
  return Await(FILE_existsop(name, priority, nullptr));
}

bool FILE_delete(const char* name, int priority) {
  return Await(FILE_deleteop(name, priority, nullptr));
}
