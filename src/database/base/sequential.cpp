#include "database/base/sequential.h"

#include <algorithm>
#include <cstring>

#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/file.h"

namespace {

constexpr int kAlignment = 1024;

unsigned UsableSize(const void* buffer, int size) {
  return buffer ? std::max(size, 0) / kAlignment * kAlignment : 0;
}

// The first transfer is short by as much as it takes to end on a boundary.
unsigned FirstTransfer(unsigned usableSize, int64_t position) {
  return usableSize > 0 ? usableSize - position % kAlignment : 0;
}

unsigned ReadDisk(SEQREAD4* seq, void* out, unsigned length) {
  const unsigned count = file4readLow(seq->file, seq->position, out, length);
  seq->position += count;
  return count;
}

}  // namespace

int file4seqReadInit(SEQREAD4* seq, FILE4* file, int64_t position, void* buffer, int bufferSize) {
  if (!seq || !file || position < 0 || (!buffer && bufferSize != 0)) {
    return error4report(nullptr, kDbErrParameter, "file4seqReadInit");
  }
  const int writtenOut = opt4fileWriteOut(file, true);
  const unsigned usable = UsableSize(buffer, bufferSize);
  *seq = {.file = file,
          .position = position,
          .buffer = usable > 0 ? static_cast<char*>(buffer) : nullptr,
          .nextRead = FirstTransfer(usable, position),
          .bufferSize = usable};
  return writtenOut;
}

unsigned file4seqRead(SEQREAD4* seq, void* out, unsigned length) {
  if (!seq || (!out && length > 0)) error4report(nullptr, kDbErrNull, "file4seqRead");
  const ENV4* env = seq->file->env;
  if (!env || env4failed(env)) return 0;
  if (!seq->buffer) return ReadDisk(seq, out, length);

  unsigned done = 0;
  while (done < length) {
    if (seq->left == 0) {
      seq->left = seq->placed = ReadDisk(seq, seq->buffer, seq->nextRead);
      seq->nextRead = seq->bufferSize;
      if (env4failed(env)) return 0;
      if (seq->left == 0) break;
    }
    const unsigned count = std::min(length - done, seq->left);
    std::memcpy(static_cast<char*>(out) + done, seq->buffer + seq->placed - seq->left, count);
    seq->left -= count;
    done += count;
  }
  return done;
}

int file4seqReadAll(SEQREAD4* seq, void* out, unsigned length) {
  const unsigned count = file4seqRead(seq, out, length);
  if (!seq->file->env || env4failed(seq->file->env)) return -1;
  return count == length ? 0 : file4readError(seq->file, seq->position, length, "file4seqReadAll");
}

int file4seqWriteInit(SEQWRITE4* seq, FILE4* file, int64_t position, void* buffer, int bufferSize) {
  if (!seq || !file || position < 0 || (!buffer && bufferSize != 0)) {
    return error4report(nullptr, kDbErrParameter, "file4seqWriteInit");
  }
  // A file that is only in the cache can stay there.
  const int writtenOut = file->onDisk ? opt4fileWriteOut(file, true) : 0;
  const unsigned usable = UsableSize(buffer, bufferSize);
  const unsigned first = FirstTransfer(usable, position);
  *seq = {.file = file,
          .position = position,
          .buffer = usable > 0 ? static_cast<char*>(buffer) : nullptr,
          .bufferSize = usable,
          .target = first,
          .space = first};
  return writtenOut;
}

int file4seqWrite(SEQWRITE4* seq, const void* data, unsigned length) {
  if (!seq || (!data && length > 0)) return error4report(nullptr, kDbErrNull, "file4seqWrite");
  if (!seq->file->env) return error4report(nullptr, kDbErrWrite, "file4seqWrite");
  if (env4failed(seq->file->env)) return kDbErrUnacknowledged;
  if (!seq->buffer) {
    const int result = file4write(seq->file, seq->position, data, length);
    seq->position += length;
    return result;
  }

  for (unsigned done = 0; done < length;) {
    if (seq->space == 0 && file4seqWriteFlush(seq) < 0) return -1;
    const unsigned count = std::min(length - done, seq->space);
    std::memcpy(seq->buffer + seq->target - seq->space, static_cast<const char*>(data) + done,
                count);
    seq->space -= count;
    done += count;
  }
  return 0;
}

int file4seqWriteRepeat(SEQWRITE4* seq, long count, int byte) {
  if (!seq || count < 0) return error4report(nullptr, kDbErrParameter, "file4seqWriteRepeat");
  char block[512];
  std::memset(block, byte, sizeof block);
  for (; count > 0; count -= sizeof block) {
    const int result = file4seqWrite(seq, block, std::min<long>(count, sizeof block));
    if (result < 0) return result;
  }
  return 0;
}

int file4seqWriteFlush(SEQWRITE4* seq) {
  if (!seq) return error4report(nullptr, kDbErrNull, "file4seqWriteFlush");
  if (!seq->file || !seq->buffer) return 0;
  if (!seq->file->env) return error4report(nullptr, kDbErrWrite, "file4seqWriteFlush");
  if (env4failed(seq->file->env)) return kDbErrUnacknowledged;

  const unsigned collected = seq->target - seq->space;
  if (collected == 0) return 0;
  const int result = file4write(seq->file, seq->position, seq->buffer, collected);
  if (result < 0) return result;
  seq->position += collected;
  seq->target = seq->space = seq->bufferSize;
  return 0;
}
