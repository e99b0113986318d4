// Pack and zap: the surviving records are copied down within the file, which is then cut.
#include <algorithm>

#include "database/base/memory.h"
#include "database/base/scoped.h"
#include "database/base/sequential.h"
#include "database/index/index.h"
#include "database/table/format.h"
#include "database/table/internal.h"

namespace {

enum class Keep { kAll, kUndeleted };

// Room for reading and for writing: as much as can be had, or none.
class CopyBuffers {
 public:
  CopyBuffers(ENV4* env, int recordLength) {
    constexpr int kStep = 2048;
    for (int size = env->optBufferSize; size > recordLength && !block_; size -= kStep) {
      block_ = static_cast<char*>(u4allocRetry(env, 2 * size_t(size)));
      if (block_) size_ = size;
    }
  }
  CopyBuffers(const CopyBuffers&) = delete;
  ~CopyBuffers() { u4freeDefault(block_); }

  char* reading() const { return block_; }
  char* writing() const { return block_ + size_; }
  int size() const { return size_; }

 private:
  char* block_ = nullptr;
  int size_ = 0;
};

// Copies the records from `source` on to `target` on, and makes the last of them the table's last.
int CopyDown(DATA4* table, int32_t source, int32_t target, Keep keep) {
  DATA4FILE* dataFile = table->dataFile;
  FILE4* file = &dataFile->file;
  const unsigned length = dataFile->recordLength;
  // A left-over code such as kDbNoOpen would keep the file from being cut.
  const ErrorAside4 softResult(table->env);
  const CopyBuffers buffers(table->env, length);
  SEQREAD4 in;
  SEQWRITE4 out;
  file4seqReadInit(&in, file, dfile4recordPosition(dataFile, source), buffers.reading(),
                   buffers.size());
  file4seqWriteInit(&out, file, dfile4recordPosition(dataFile, target), buffers.writing(),
                    buffers.size());
  dfile4markChanged(dataFile);

  // The header may count a last record that the file lacks; it simply does not survive.
  char* record = table->record;
  for (; source <= dataFile->recordCount && file4seqRead(&in, record, length) == length; ++source) {
    if (keep == Keep::kUndeleted && record[0] != dbf::kInUse) continue;
    file4seqWrite(&out, record, length);
    ++target;
  }
  d4leaveRecord(table);
  table->oldRecNo = -1;
  if (file4seqWrite(&out, &dbf::kFileEnd, 1) < 0 || file4seqWriteFlush(&out) < 0) return -1;

  dataFile->recordCount = target - 1;
  return file4lenSet(file, dfile4recordPosition(dataFile, target) + 1);
}

int PrepareToCopy(DATA4* table, Location4 caller) {
  if (!d4ready(table, caller)) return kDbErrUnacknowledged;
  return table->readOnly ? d4refuseReadOnly(table) : d4update(table);
}

// The header goes first, so that the file is sound even if a tag cannot be rebuilt.
int Renumber(DATA4* table) {
  table->bof = table->eof = table->dataFile->recordCount == 0;
  if (const int result = dfile4headerWrite(table->dataFile)) return result;
  return d4reindex(table);
}

}  // namespace

int d4packData(DATA4* table) {
  if (const int result = PrepareToCopy(table, "d4packData")) return result;
  return CopyDown(table, 1, 1, Keep::kUndeleted);
}

int d4zapData(DATA4* table, int32_t first, int32_t last) {
  if (const int result = PrepareToCopy(table, "d4zapData")) return result;
  last = std::min(last, table->dataFile->recordCount);
  if (last < first) return 0;
  if (first < 1) return error4report(table->env, kDbErrParameter, "d4zapData");
  return CopyDown(table, last + 1, first, Keep::kAll);
}

int d4pack(DATA4* table) {
  d4require(table, "d4pack");
  if (const int result = d4packData(table)) return result;
  return Renumber(table);
}

int d4zap(DATA4* table, int32_t first, int32_t last) {
  d4require(table, "d4zap");
  if (last < first) return 0;
  if (first < 1) return error4report(table->env, kDbErrParameter, "d4zap");
  if (const int result = d4zapData(table, first, last)) return result;
  return Renumber(table);
}
