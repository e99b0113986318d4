#include "vaun/file/archives/big_archive.h"

#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "vaun/core/algorithms/bytes.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/devices/names.h"

namespace {

// A big-endian number of the header.
struct Field {
  int at;
  int width;

  uint32_t Get(const uint8_t* header) const { return BYTES_getbe(header + at, width); }
  void Set(uint8_t* header, uint32_t value) const { BYTES_putbe(header + at, value, width); }
};

struct Form {
  BigKind kind;
  Field magic;
  uint32_t magic_value;
  Field count;
  Field header_size;
  uint32_t header_size_bias;
  size_t directory_start;
  Field entry_offset;  // within a record, which ends with the entry's name
  Field entry_size;

  size_t name_start() const { return entry_size.at + entry_size.width; }
};

constexpr Form kShortForm = {kBigShort, {0, 2}, 0xC0FB, {4, 2}, {2, 2}, 4, 6, {0, 3}, {3, 3}};
constexpr Form kLongForm = {kBigLong, {0, 4}, 0x42494746, {8, 4}, {12, 4}, 0, 16, {0, 4}, {4, 4}};
constexpr Field kTotalSize = {4, 4};  // of the long form

thread_local int last_size = 0;

const Form* FormOf(BigImage archive) {
  for (const Form* form : {&kShortForm, &kLongForm}) {
    if (archive.size() >= form->directory_start &&
        form->magic.Get(archive.data()) == form->magic_value) {
      return form;
    }
  }
  return nullptr;
}

struct Entry {
  std::string_view name;
  size_t offset;
  size_t size;
  size_t record;  // where the directory lists it

  bool LiesInside(size_t extent) const { return offset + size <= extent; }
};

// Reads the records in order, until one does not lie wholly inside both the header and the image.
class Directory {
 public:
  explicit Directory(BigImage archive) : form_(FormOf(archive)) {
    if (!form_) return;
    header_ = archive.first(std::min<size_t>(BIG_headersize(archive), archive.size()));
    position_ = form_->directory_start;
  }

  std::optional<Entry> Next() {
    if (!form_ || position_ + form_->name_start() >= header_.size()) return std::nullopt;
    const uint8_t* record = &header_[position_];
    const BigImage rest = header_.subspan(position_ + form_->name_start());
    const auto* name = reinterpret_cast<const char*>(rest.data());
    if (!std::memchr(name, '\0', rest.size())) return std::nullopt;

    const Entry entry = {name, form_->entry_offset.Get(record), form_->entry_size.Get(record),
                         position_};
    position_ += form_->name_start() + entry.name.size() + 1;
    return entry;
  }

 private:
  const Form* form_;
  BigImage header_;
  size_t position_ = 0;
};

// `extent` is the size of the archive that the entry must lie in.
const char* Find(BigImage image, size_t extent, const char* name, int index, int* offset,
                 int* size) {
  const std::string_view wanted = name ? name : "";
  Directory directory(image);
  std::optional<Entry> entry;
  for (int number = 0; (entry = directory.Next()); ++number) {
    if (name ? file::SameName(entry->name, wanted) : number == index) break;
  }
  if (entry && !entry->LiesInside(extent)) entry.reset();
  if (offset) *offset = entry ? entry->offset : 0;
  if (size) *size = entry ? entry->size : 0;
  return entry ? entry->name.data() : nullptr;
}

std::span<const uint8_t> EntryBytes(BigImage archive, const char* name, int index) {
  int offset = 0;
  int size = 0;
  if (!BIG_findentry(archive, name, index, &offset, &size)) return {};
  return archive.subspan(offset, size);
}

// The block grown to `size` bytes, in place if possible. Null, with the block unchanged, on
// failure.
uint8_t* Grow(uint8_t* block, size_t size) {
  if (size > INT_MAX) return nullptr;
  const int old_size = MEM_blocksize(block);
  if (MEM_blocksize(MEM_resize(block, size)) == static_cast<int>(size)) return block;
  MEM_resize(block, old_size);

  auto* moved = static_cast<uint8_t*>(MEM_alloc("BigFile2", size, MEM_defaultflags));
  if (!moved) return nullptr;
  std::memcpy(moved, block, old_size);
  MEM_free(block);
  return moved;
}

}  // namespace

BigKind BIG_kind(BigImage archive) {
  const Form* form = FormOf(archive);
  return form ? form->kind : kBigNone;
}

int BIG_headersize(BigImage archive) {
  const Form* form = FormOf(archive);
  if (!form) return 0;
  return std::min<uint32_t>(form->header_size.Get(archive.data()) + form->header_size_bias,
                            INT_MAX);
}

int BIG_entrycount(BigImage archive) {
  const Form* form = FormOf(archive);
  return form ? std::min<uint32_t>(form->count.Get(archive.data()), INT_MAX) : 0;
}

bool BIG_isintact(BigImage archive) {
  const Form* form = FormOf(archive);
  const size_t header_size = BIG_headersize(archive);
  if (!form || header_size < form->directory_start || header_size > archive.size()) return false;

  Directory directory(archive);
  for (int left = BIG_entrycount(archive); left > 0; --left) {
    const auto entry = directory.Next();
    if (!entry || !entry->LiesInside(archive.size())) return false;
  }
  return true;
}

const char* BIG_findentry(BigImage archive, const char* name, int index, int* offset, int* size) {
  return Find(archive, archive.size(), name, index, offset, size);
}

const char* BIG_findinheader(BigImage header, const char* name, int index, int* offset, int* size) {
  return Find(header, INT_MAX, name, index, offset, size);
}

const char* BIG_locateentry(BigImage archive, const char* name, int index, int* offset, int* size) {
  const char* found = BIG_findentry(archive, name, index, offset, size);
  if (found || !ERRORHOOK.report_switch) return found;
  if (name) {
    ERROR_report("BIG_locateentry: ENTRY \"%s\" NOT FOUND\n", name);
  } else {
    ERROR_report("BIG_locateentry: ENTRY #%d NOT FOUND\n", index);
  }
  return nullptr;
}

int BIG_entryoffset(BigImage archive, const char* name) {
  int offset = 0;
  if (name) BIG_findentry(archive, name, 0, &offset, &last_size);
  return offset;
}

std::span<const uint8_t> BIG_entryaddress(BigImage archive, int index) {
  const auto bytes = EntryBytes(archive, nullptr, index);
  last_size = bytes.size();
  return bytes;
}

std::span<const uint8_t> BIG_entrydata(BigImage archive, const char* name) {
  return name ? EntryBytes(archive, name, 0) : std::span<const uint8_t>();
}

int BIG_lastsize() { return last_size; }

char* BIG_entryname(BigImage archive, int index, std::span<char> buffer) {
  const char* name = BIG_findinheader(archive, nullptr, index, nullptr, nullptr);
  file::CopyName(name ? name : "", buffer);
  return name ? buffer.data() : nullptr;
}

void BIG_locatemany(BigImage archive, const char* names,
                    std::span<std::span<const uint8_t>> entries) {
  for (auto& entry : entries) {
    const std::string name(names, std::strcspn(names, ","));
    entry = BIG_entrydata(archive, name.c_str());
    if (!entry.data() && ERRORHOOK.report_switch) {
      ERROR_report("BIG_locatemany - FILE NOT FOUND '%s'\n", name.c_str());
    }
    names += name.size();
    if (*names++ == '\0') break;
  }
}

BigFile* BIG_create() {
  const size_t size = kLongForm.directory_start;
  auto* image = static_cast<uint8_t*>(MEM_alloc("BigFile", size, MEM_defaultflags));
  if (!image) return nullptr;
  kLongForm.magic.Set(image, kLongForm.magic_value);
  kTotalSize.Set(image, size);
  kLongForm.count.Set(image, 0);
  kLongForm.header_size.Set(image, size);
  return reinterpret_cast<BigFile*>(image);
}

BigFile* BIG_add(BigFile* archive, const char* name, std::span<const uint8_t> data) {
  if (!archive) archive = BIG_create();
  const size_t name_size = std::strlen(name) + 1;
  const size_t record_size = kLongForm.name_start() + name_size;
  const size_t growth = record_size + data.size();
  const size_t old_total = BIG_image(archive).size();
  uint8_t* image =
      archive ? Grow(reinterpret_cast<uint8_t*>(archive), old_total + growth) : nullptr;
  if (!image) {
    ERROR_report("BIG_add - OUT OF MEMORY ALLOCATING BIG FILE\n");
    return archive;
  }

  // The new record and the new entry go in together, between the directory and the older entries.
  const size_t old_header = kLongForm.header_size.Get(image);
  uint8_t* record = image + old_header;
  std::memmove(record + growth, record, old_total - old_header);
  Directory older({image, old_header});
  while (const auto entry = older.Next()) {
    kLongForm.entry_offset.Set(image + entry->record, entry->offset + growth);
  }

  kLongForm.entry_offset.Set(record, old_header + record_size);
  kLongForm.entry_size.Set(record, data.size());
  std::memcpy(record + kLongForm.name_start(), name, name_size);
  std::copy(data.begin(), data.end(), record + record_size);

  kTotalSize.Set(image, old_total + growth);
  kLongForm.count.Set(image, kLongForm.count.Get(image) + 1);
  kLongForm.header_size.Set(image, old_header + record_size);
  return reinterpret_cast<BigFile*>(image);
}

BigImage BIG_image(const BigFile* archive) {
  const auto* image = reinterpret_cast<const uint8_t*>(archive);
  return {image, image ? kTotalSize.Get(image) : 0};
}

bool BIG_free(BigFile* archive) { return MEM_free(archive); }
