// Reading and writing through the cache, and its traffic with the disk.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "database/cache/blocks.h"
#include "database/table/table.h"

namespace {

// The part of a transfer that falls into one block.
struct Piece {
  Piece(const FILE4& file, int64_t position, unsigned wanted)
      : offset(position & (file.env->cache.blockSize - 1)),
        start(position - offset),
        length(std::min(wanted, file.env->cache.blockSize - offset)) {}

  unsigned offset;
  int64_t start;  // of the block
  unsigned length;
};

// What the disk does not have reads as zeros.
bool ReadDisk(FILE4& file, int64_t position, char* out, unsigned length) {
  const int64_t end = std::min(file.cached.length, file.cached.diskLength);
  const unsigned wanted = std::clamp<int64_t>(end - position, 0, length);
  const unsigned count = file4readLow(&file, position, out, wanted);
  std::memset(out + count, 0, length - count);
  return !env4failed(file.env);
}

// Reads the missing block at `start` and, in the same transfer, its missing neighbours in that
// direction, up to `limit` blocks in all.
CACHEBLOCK4* Load(FILE4& file, int64_t start, int direction, int limit) {
  CACHE4& cache = file.env->cache;
  const int step = direction * cache.blockSize;
  int64_t far = start;
  for (int count = 1; count < std::min(limit, cache.blocksPerBuffer); ++count, far += step) {
    if (far + step < 0 || far + step >= file.cached.length || opt4find(file, far + step)) break;
  }
  const int64_t low = std::min(start, far);
  const unsigned length = std::max(start, far) - low + cache.blockSize;
  if (!ReadDisk(file, low, cache.readAhead, length)) return nullptr;

  // The wanted block comes last, so that none of the others can evict it.
  for (int64_t position = far;; position -= step) {
    CACHEBLOCK4* block = opt4take(file, position);
    if (!block) return nullptr;
    std::memcpy(block->data, cache.readAhead + (position - low), cache.blockSize);
    opt4promote(*block);
    if (position == start) return block;
  }
}

CACHEBLOCK4* LoadForReading(FILE4& file, const Piece& piece, unsigned wanted) {
  const CACHE4& cache = file.env->cache;
  const auto* table = static_cast<const DATA4FILE*>(file.cached.owner);
  if (file.cached.kind == kDbCacheData && table && table->accessHint == kDbInSequence) {
    const bool goesBackwards = opt4find(file, piece.start + cache.blockSize);
    return Load(file, piece.start, goesBackwards ? -1 : 1, cache.blocksPerBuffer);
  }
  return Load(file, piece.start, 1, ((piece.offset + wanted - 1) >> cache.blockShift) + 1);
}

// A file that was shortened only in the cache must not get its old bytes back by growing again.
int Resize(FILE4& file, int64_t length) {
  const int64_t old = file.cached.length;
  if (length > old && file.cached.diskLength > old) {
    if (const int result = file4lenSetDisk(&file, old)) return result;
  }
  file.cached.length = length;
  return 0;
}

std::vector<CACHEBLOCK4*> BlocksOf(const FILE4& file) {
  std::vector<CACHEBLOCK4*> blocks;
  for (const CACHELIST4& list : file.env->cache.lists) {
    for (CACHEBLOCK4* block : Items4<CACHEBLOCK4>(list.blocks)) {
      if (block->file == &file) blocks.push_back(block);
    }
  }
  return blocks;
}

// Writes as many of the first blocks as are neighbours and fit the buffer, and answers how many.
int WriteBehind(FILE4& file, std::span<CACHEBLOCK4* const> blocks) {
  CACHE4& cache = file.env->cache;
  const int64_t start = blocks[0]->position;
  unsigned length = 0;
  int count = 0;
  for (const CACHEBLOCK4* block : blocks) {
    if (count == cache.blocksPerBuffer || block->position != start + length) break;
    std::memcpy(cache.writeBehind + length, block->data, cache.blockSize);
    length += opt4blockLength(*block);
    ++count;
  }
  if (const int result = file4writeDisk(&file, start, cache.writeBehind, length)) return result;
  for (CACHEBLOCK4* block : blocks.first(count)) block->changed = false;
  return count;
}

int WriteChanged(FILE4& file, std::vector<CACHEBLOCK4*> blocks) {
  std::erase_if(blocks, [](const CACHEBLOCK4* block) { return !block->changed; });
  // The header goes last, so that after a full disk it does not count what is not there.
  std::ranges::sort(blocks, {}, [](const CACHEBLOCK4* block) { return block->position - 1u; });
  for (std::span rest = blocks; !rest.empty();) {
    const int count = WriteBehind(file, rest);
    if (count < 0) return count;
    rest = rest.subspan(count);
  }
  const int64_t length = file.cached.length;
  return file.onDisk && file.cached.diskLength == length ? 0 : file4lenSetDisk(&file, length);
}

}  // namespace

int opt4blockWriteOut(CACHEBLOCK4& block) {
  if (!block.changed) return 0;
  FILE4& file = *block.file;
  const CACHE4& cache = file.env->cache;
  std::vector<CACHEBLOCK4*> run = {&block};
  while (std::ssize(run) < cache.blocksPerBuffer) {
    CACHEBLOCK4* next = opt4find(file, int64_t{run.back()->position} + cache.blockSize);
    if (!next || !next->changed) break;
    run.push_back(next);
  }
  return std::min(WriteBehind(file, run), 0);
}

unsigned opt4cachedRead(FILE4* file, int64_t position, void* out, unsigned length) {
  length = std::clamp<int64_t>(file->cached.length - position, 0, length);
  unsigned done = 0;
  while (done < length) {
    const Piece piece(*file, position + done, length - done);
    CACHEBLOCK4* block = opt4find(*file, piece.start);
    if (!block) block = LoadForReading(*file, piece, length - done);
    if (!block) break;
    opt4touch(*block);
    std::memcpy(static_cast<char*>(out) + done, block->data + piece.offset, piece.length);
    done += piece.length;
  }
  return done;
}

unsigned opt4cachedWrite(FILE4* file, int64_t position, unsigned length, const void* data,
                         int hold) {
  if (position + length > INT32_MAX) return 0;
  unsigned done = 0;
  while (done < length) {
    const Piece piece(*file, position + done, length - done);
    const bool isWhole = piece.length == unsigned(file->env->cache.blockSize);
    CACHEBLOCK4* block = opt4find(*file, piece.start);
    const bool isNew = !block;
    if (isNew) block = isWhole ? opt4take(*file, piece.start) : Load(*file, piece.start, 1, 1);
    if (!block) break;
    if (Resize(*file, std::max(file->cached.length, position + done + piece.length)) != 0) {
      if (isNew) opt4release(*block);
      break;
    }
    std::memcpy(block->data + piece.offset, static_cast<const char*>(data) + done, piece.length);
    if (isNew) opt4promote(*block);
    opt4touch(*block);
    block->changed |= hold != 0;
    done += piece.length;
  }
  return done;
}

int opt4fileWriteOut(FILE4* file, int drop) {
  if (!file->cached.reads) return 0;
  const std::vector<CACHEBLOCK4*> blocks = BlocksOf(*file);
  const int result = WriteChanged(*file, blocks);
  for (CACHEBLOCK4* block : blocks) {
    if (drop && !block->changed) opt4release(*block);
  }
  return result;
}

int opt4truncate(FILE4* file, int64_t newLength, int64_t oldLength) {
  if (const int result = Resize(*file, newLength)) return result;
  if (newLength >= oldLength) return 0;
  for (CACHEBLOCK4* block : BlocksOf(*file)) {
    const unsigned kept = opt4blockLength(*block);
    std::memset(block->data + kept, 0, file->env->cache.blockSize - kept);
    if (kept == 0) opt4release(*block);
  }
  return 0;
}
