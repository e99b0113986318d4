// Building every tree of an index file anew, from the bottom up, out of its sorted keys.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "database/base/scoped.h"
#include "database/base/sequential.h"
#include "database/expr/expression.h"
#include "database/index/sort.h"
#include "database/index/tag_header.h"
#include "database/table/table.h"

using namespace cdx;

namespace {

constexpr int kMinBufferSize = 1024;

// Appends one tree to its file. Each level has one open node, which is written when it is full. A
// write error stays in the environment and surfaces in `Finish`.
class TreeWriter {
 public:
  TreeWriter(TAG4FILE& tag, int32_t greatestRecNo, std::vector<char>& buffer)
      : tag_(tag), file_(*tag.indexFile), recordBits_(std::bit_width<uint32_t>(greatestRecNo)) {
    file4seqWriteInit(&writer_, &file_.file, file_.endOfFile, buffer.data(), buffer.size());
    StartNode(0, kNoNode);
  }

  bool Repeats(const char* key) const {
    return last_.recNo != 0 && memcmp(key, last_.key, tag_.keyLength) == 0;
  }

  void Add(const char* key, int32_t recNo) {
    const LeafInfo alone{recNo, 0, CountTrailing(tag_, key)};
    LeafInfo info = alone;
    if (levels_[0].count > 0) {
      if (Repeats(key)) info.trailing = 0;
      const int limit = tag_.keyLength - std::max(info.trailing, lastTrailing_);
      info.shared = CountShared(key, last_.key, limit);
    }
    if (!AppendToLeaf(tag_, levels_[0], key, info)) {
      WriteFullNodes();
      info = alone;
      AppendToLeaf(tag_, levels_[0], key, info);
    }
    memcpy(last_.key, key, tag_.keyLength);
    last_.recNo = recNo;
    lastTrailing_ = info.trailing;
  }

  int Finish() {
    levels_.back().attribute |= kRoot;
    for (size_t level = 0; level < levels_.size(); ++level) {
      if (level > 0) EnterLastNode(level);
      Write(levels_[level]);
    }
    if (env4failed(file_.env) || file4seqWriteFlush(&writer_) < 0) return file_.env->errorCode;
    for (const auto& [position, right] : rightLinks_) {
      const int result =
          file4write(&file_.file, position + offsetof(Node, right), &right, sizeof right);
      if (result < 0) return result;
    }
    tag_.root = last_.child;
    return 0;
  }

 private:
  struct RightLink {
    int32_t position;
    int32_t right;
  };

  void StartNode(size_t level, int32_t left) {
    if (level == levels_.size()) levels_.emplace_back();
    levels_[level] = Node{.attribute = level == 0 ? kLeaf : kBranch, .left = left};
    if (level == 0) StartLeaf(tag_, levels_[0], recordBits_);
  }

  void Write(const Node& node) {
    if (file_.endOfFile > INT32_MAX - kHeaderSize) {
      if (!env4failed(file_.env)) error4report(file_.env, kDbErrWrite, "r4reindex...()");
      return;
    }
    last_.child = file_.endOfFile;
    file_.endOfFile += kNodeSize;
    if (node.left != kNoNode && node.left + kNodeSize != last_.child) {
      rightLinks_.push_back({node.left, last_.child});
    }
    file4seqWrite(&writer_, &node, sizeof node);
  }

  void EnterLastNode(size_t level) {
    if (level == levels_.size()) StartNode(level, kNoNode);
    InsertIntoBranch(tag_, levels_[level], levels_[level].count, last_);
  }

  // The leaf, and each branch that this fills.
  void WriteFullNodes() {
    size_t level = 0;
    do {
      // A guess that is right for most leaves. The others are mended at the end.
      levels_[level].right = file_.endOfFile + kNodeSize;
      Write(levels_[level]);
      StartNode(level, last_.child);
      EnterLastNode(++level);
    } while (levels_[level].count == BranchCapacity(tag_));
  }

  TAG4FILE& tag_;
  INDEX4FILE& file_;
  const int recordBits_;
  SEQWRITE4 writer_;
  std::vector<Node> levels_;  // the leaf first
  std::vector<RightLink> rightLinks_;
  Entry last_;  // the last key added, and the last node written
  int lastTrailing_ = 0;
};

class Rebuild {
 public:
  explicit Rebuild(INDEX4& index)
      : index_(index),
        file_(*index.indexFile),
        table_(*index.data),
        buffer_(std::max(index.env->sortBufferSize, kMinBufferSize)) {}
  ~Rebuild() { sort4free(&sort_); }

  int Run() {
    Reset();
    int result = IsCompound() ? BuildDirectory() : 0;
    for (TAG4* tag : Items4<TAG4>(index_.tags)) {
      if (result == 0) result = BuildTag(*tag->tagFile, t4unique(tag));
    }
    LeaveTableOnNoRecord();
    if (result == 0) return WriteHeaders();

    // The tags that were not built must not keep roots into what is now another tag's tree.
    const ErrorAside4 aside(index_.env);
    const Override4 quiet(index_.env->errSilent, 1);
    WriteHeaders();
    return result;
  }

 private:
  bool IsCompound() const { return file_.directory->options >= kDbTagCompound; }

  static void ResetTag(TAG4FILE& tag, int32_t headerPosition) {
    ForgetNodes(tag);
    tag.headerPosition = headerPosition;
    tag.root = 0;
    tag.rootChanged = false;
    tag.freeHead = 0;
  }

  void Reset() {
    ResetTag(*file_.directory, 0);
    file_.endOfFile = kHeaderSize;
    if (!IsCompound()) return;
    for (TAG4FILE* tag : Items4<TAG4FILE>(file_.tags)) {
      ResetTag(*tag, file_.endOfFile);
      file_.endOfFile += kHeaderSize;
    }
  }

  int StartSort(const TAG4FILE& tag) {
    return Checked(sort4init(&sort_, index_.env, tag.keyLength, 0));
  }

  // The sort leaves it to its caller to report that memory is out.
  int Checked(int result) const {
    return result == kDbErrMemory ? error4report(index_.env, result, "r4reindex...()") : result;
  }

  int BuildDirectory() {
    if (int result = StartSort(*file_.directory)) return result;
    // Names are cut to ten characters, so two tags may share one; both get an entry.
    for (const TAG4FILE* tag : Items4<TAG4FILE>(file_.tags)) {
      char key[kDbTagNameLength];
      memset(key, ' ', sizeof key);
      memcpy(key, tag->name, strlen(tag->name));
      if (int result = sort4put(&sort_, tag->headerPosition, key, nullptr)) return result;
    }
    return WriteTree(*file_.directory, file_.tags.count * kHeaderSize, 0);
  }

  int BuildTag(TAG4FILE& tag, int unique) {
    const int32_t count = dfile4recordTotal(table_.dataFile);
    if (count < 0) return count;
    if (int result = StartSort(tag)) return result;
    tfile4bind(&tag, &table_);

    SEQREAD4 reader;
    file4seqReadInit(&reader, &table_.dataFile->file, table_.dataFile->headerLength, buffer_.data(),
                     buffer_.size());
    for (table_.recNo = 1; table_.recNo <= count; ++table_.recNo) {
      int result = file4seqReadAll(&reader, table_.record, table_.dataFile->recordLength);
      if (result == 0) result = SortCurrentRecord(tag, unique);
      if (result != 0) return result;
    }
    return WriteTree(tag, count, unique);
  }

  int SortCurrentRecord(TAG4FILE& tag, int unique) {
    const int admitted = tfile4admits(&tag);
    if (admitted <= 0) return admitted;
    const char* key;
    const int length = tfile4recordKey(&tag, &key);
    if (length < 0) return length;
    if ((tag.options & kDbTagCandidate) && expr4null(tag.expr)) return Refuse(tag, unique);
    return sort4put(&sort_, table_.recNo, key, nullptr);
  }

  // 0 when the key is simply left out.
  int Refuse(const TAG4FILE& tag, int unique) const {
    if (unique == kDbErrUnique || unique == kDbErrCandidate) {
      return error4reportText(index_.env, kDbErrUnique, "error creating tag", tag.name);
    }
    return unique == kDbUnique || unique == kDbCandidate ? kDbUnique : 0;
  }

  int WriteTree(TAG4FILE& tag, int32_t greatestRecNo, int unique) {
    if (int result = Checked(sort4getInit(&sort_))) return result;
    TreeWriter tree(tag, greatestRecNo, buffer_);
    const bool isUnique = tag.options & (kDbTagUnique | kDbTagCandidate);
    for (;;) {
      if (env4failed(index_.env)) return index_.env->errorCode;
      int32_t recNo;
      void* key;
      void* info;
      int result = sort4get(&sort_, &recNo, &key, &info);
      if (result == kDbSortDone) return tree.Finish();
      if (result == 0 && isUnique && tree.Repeats(static_cast<char*>(key))) {
        result = Refuse(tag, unique);
      } else if (result == 0) {
        tree.Add(static_cast<char*>(key), recNo);
      }
      if (result != 0) return result;
    }
  }

  int WriteHeader(const TAG4FILE& tag) {
    const TagHeader header = HeaderOf(tag);
    return file4write(&file_.file, tag.headerPosition, &header, sizeof header);
  }

  int WriteHeaders() {
    if (int result = WriteHeader(*file_.directory)) return result;
    file_.writtenVersion = file_.directory->version;
    for (const TAG4FILE* tag : Items4<TAG4FILE>(file_.tags)) {
      if (int result = WriteHeader(*tag)) return result;
    }
    // A positive code left over from a quiet open would make the file layer refuse.
    const ErrorAside4 aside(index_.env);
    return file4lenSet(&file_.file, file_.endOfFile);
  }

  void LeaveTableOnNoRecord() {
    table_.recNo = -1;
    table_.oldRecNo = -1;
    memcpy(table_.record, table_.blankRecord, table_.dataFile->recordLength);
  }

  INDEX4& index_;
  INDEX4FILE& file_;
  DATA4& table_;
  std::vector<char> buffer_;
  SORT4 sort_{};
};

int RefuseReadOnly(ENV4* env, const char* name) {
  return error4reportText(env, kDbErrWrite, "attempt to write to a read-only file", name);
}

}  // namespace

int i4reindex(INDEX4* index) {
  if (!index) return error4report(nullptr, kDbErrNull, "i4reindex");
  if (env4failed(index->env)) return kDbErrUnacknowledged;
  if (int result = d4updateRecord(index->data)) return result;
  const FILE4& file = index->indexFile->file;
  return file.readOnly ? RefuseReadOnly(index->env, file.name) : Rebuild(*index).Run();
}

int d4reindex(DATA4* table) {
  if (!table) return error4report(nullptr, kDbErrNull, "d4reindex");
  if (env4failed(table->env)) return kDbErrUnacknowledged;
  if (int result = d4updateRecord(table)) return result;
  if (table->readOnly) return RefuseReadOnly(table->env, table->alias);
  for (INDEX4* index : Items4<INDEX4>(table->indexes)) {
    if (int result = i4reindex(index)) return result;
  }
  return 0;
}
