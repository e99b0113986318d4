#include "vaun/file/loading/whole_file.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/file.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/path.h"
#include "vaun/file/loading/service_call.h"

namespace {

using file::Block;
using file::Call;
using file::kQuiet;
using file::kReport;
using file::Reporting;

// Once a file is open, its steps go ahead of other work of the default priority.
constexpr int kStepPriority = kFileDefaultPriority - 1;

// Enough for the header of most archives.
constexpr int kFirstHeaderRead = 2704;

std::atomic<FileLoadFilter> load_filter = nullptr;

// Runs `work` as one atomic operation of the device that serves `name`.
template <typename Work>
auto Atomically(const char* name, Work work) {
  decltype(work()) result = {};
  auto run = [&] { result = work(); };
  const auto call = [](int, void* argument) -> intptr_t {
    (*static_cast<decltype(run)*>(argument))();
    return 0;
  };
  FILESYS_atomic(call, FILE_namedevice(name), kFileDefaultPriority, &run);
  return result;
}

class OpenFile {
 public:
  OpenFile(const char* name, int mode) { FILE_open(name, mode, kFileDefaultPriority, &handle_); }
  OpenFile(const OpenFile&) = delete;
  ~OpenFile() {
    if (handle_) FILE_close(handle_, kStepPriority);
  }

  explicit operator bool() const { return handle_ != 0; }
  int Size() const { return FILE_handlesize(handle_, kStepPriority); }

  // True when every byte was moved.
  bool Read(std::span<uint8_t> buffer) const {
    return FILE_read(handle_, 0, buffer.data(), buffer.size(), kStepPriority) == std::ssize(buffer);
  }
  bool Write(std::span<const uint8_t> data) const {
    return FILE_write(handle_, 0, data.data(), data.size(), kStepPriority) == std::ssize(data);
  }

 private:
  int handle_ = 0;
};

// Opens the call's file for reading and hands it to `work`, all in one atomic operation.
template <typename Work>
auto WithFile(const Call& call, Work work) {
  return Atomically(call.name, [&]() -> std::invoke_result_t<Work, OpenFile&> {
    const OpenFile source(call.name, kFileReadOnly);
    if (source) return work(source);
    call.Fail("unable to open");
    return {};
  });
}

// A block of `block_size` bytes that holds the file's first `count`, and zeros after them.
Block LoadBlock(const Call& call, const OpenFile& source, int count, int block_size, int flags) {
  Block block = file::NewBlock(call.name, block_size, flags);
  if (!block) {
    call.Fail("unable to reserve memory for");
  } else if (!source.Read(file::BytesOf(block).first(count))) {
    block.reset();
    call.Fail("failure reading from");
  } else {
    MEM_clear(block.get() + count, block_size - count);
  }
  return block;
}

int FILE_size(const char* name, Reporting reporting) {
  return WithFile({"FILE_size", name, reporting},
                  [](const OpenFile& source) { return source.Size(); });
}

void* FILE_load(const char* name, int flags, Reporting reporting) {
  const Call call = {"FILE_load", name, reporting};
  Block block = WithFile(call, [&](const OpenFile& source) {
    const int size = source.Size();
    return LoadBlock(call, source, size, size, flags);
  });
  const FileLoadFilter filter = load_filter;
  if (!block || !filter) return block.release();

  void* const filtered = filter(block.get(), name, flags);
  if (filtered) block.release();
  return filtered;
}

int FILE_loadat(const char* name, std::span<uint8_t> buffer, int maximum, Reporting reporting) {
  const Call call = {"FILE_loadat", name, reporting};
  return WithFile(call, [&](const OpenFile& source) -> int {
    const size_t count = file::CountWanted(source.Size(), maximum);
    if (count > buffer.size()) return call.Fail("buffer too small for");
    return source.Read(buffer.first(count)) ? count : call.Fail("failure reading from");
  });
}

bool FILE_scatterload(int count, const char* const* names, void** blocks, int flags,
                      Reporting reporting) {
  if (count < 1) return false;
  std::fill_n(blocks, count, nullptr);
  return Atomically(names[0], [&] {
    for (int i = 0; i < count; ++i) {
      blocks[i] = FILE_loadatomicq(names[i], flags);
      if (!blocks[i]) Call{"FILE_scatterload", names[i], reporting}.Fail("unable to load");
    }
    return std::count(blocks, blocks + count, nullptr) == 0;
  });
}

void* FILE_loadbigheader(const char* name, int flags, Reporting reporting) {
  const Call call = {"FILE_loadbigheader", name, reporting};
  return WithFile(call, [&](const OpenFile& source) -> void* {
    const int size = source.Size();
    const int count = std::min(size, kFirstHeaderRead);
    Block start = LoadBlock(call, source, count, kFirstHeaderRead, flags);
    if (!start) return nullptr;

    const int header_size = BIG_headersize(file::BytesOf(start).first(count));
    if (header_size == 0 || header_size > size) {
      call.Fail("invalid big file header in");
      return nullptr;
    }
    if (header_size <= kFirstHeaderRead) return start.release();
    start.reset();
    return LoadBlock(call, source, header_size, header_size, flags).release();
  });
}

// The bytes go to a file beside the target, which it replaces only when they have all arrived.
bool FILE_save(const char* name, std::span<const uint8_t> data, Reporting reporting) {
  const Call call = {"FILE_save", name, reporting};
  const std::string draft = std::string(name) + ".$$$";
  return Atomically(name, [&]() -> bool {
    bool written = false;
    if (const OpenFile target(draft.c_str(), kFileReplace); target) {
      written = target.Write(data);
    } else {
      return call.Fail("unable to open");
    }
    if (written && MoveFileExA(draft.c_str(), name, MOVEFILE_REPLACE_EXISTING)) return true;
    FILE_delete(draft.c_str(), kStepPriority);
    return call.Fail(written ? "unable to open" : "failure writing to");
  });
}

}  // namespace

bool FILE_exists(const char* name) { return FILE_testexists(name, kFileDefaultPriority); }

int FILE_sizeatomic(const char* name) { return FILE_size(name, kReport); }
int FILE_sizeatomicq(const char* name) { return FILE_size(name, kQuiet); }

void* FILE_loadatomic(const char* name, int flags) { return FILE_load(name, flags, kReport); }
void* FILE_loadatomicq(const char* name, int flags) { return FILE_load(name, flags, kQuiet); }

int FILE_loadatatomic(const char* name, std::span<uint8_t> buffer, int maximum) {
  return FILE_loadat(name, buffer, maximum, kReport);
}

int FILE_loadatatomicq(const char* name, std::span<uint8_t> buffer, int maximum) {
  return FILE_loadat(name, buffer, maximum, kQuiet);
}

void* FILE_floadat(const char* name, std::span<uint8_t> buffer) {
  return FILE_loadatatomic(name, buffer, 0) ? buffer.data() : nullptr;
}

void* FILE_floadatq(const char* name, std::span<uint8_t> buffer) {
  return FILE_loadatatomicq(name, buffer, 0) ? buffer.data() : nullptr;
}

bool FILE_scatterloadatomic(int count, const char* const* names, void** blocks, int flags) {
  return FILE_scatterload(count, names, blocks, flags, kReport);
}

bool FILE_scatterloadatomicq(int count, const char* const* names, void** blocks, int flags) {
  return FILE_scatterload(count, names, blocks, flags, kQuiet);
}

void* FILE_loadbigheaderatomic(const char* name, int flags) {
  return FILE_loadbigheader(name, flags, kReport);
}

void* FILE_loadbigheaderatomicq(const char* name, int flags) {
  return FILE_loadbigheader(name, flags, kQuiet);
}

bool FILE_saveatomic(const char* name, std::span<const uint8_t> data) {
  return FILE_save(name, data, kReport);
}

bool FILE_saveatomicq(const char* name, std::span<const uint8_t> data) {
  return FILE_save(name, data, kQuiet);
}

FileLoadFilter FILE_setloadfilter(FileLoadFilter filter) { return load_filter.exchange(filter); }
