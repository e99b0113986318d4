#include "platform/kernel/shared_block.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/test_names.h"

namespace platform {
namespace {

// Where the system keeps its named memory, which is what shm_open opens.
constexpr char kSharedFolder[] = "/dev/shm";
// A name of the system may be 255 bytes long; ours carries a prefix and escapes.
constexpr size_t kLongestName = 200;

struct Names {
  std::mutex mutex;
  std::string scope = "game";
  int lock = -1;  // the lock of this user's names, between processes
  bool swept = false;
};

Names& OurNames() { return Immortal<Names>(); }

std::string UserPrefix() { return "kov." + std::to_string(geteuid()) + "."; }
std::string Prefix() { return UserPrefix() + OurNames().scope + "."; }
// One lock serves every scope, and it stays.
std::string LockName() { return UserPrefix() + "names"; }

// Letters, digits, '-' and '_' stand for themselves, every other byte for '%' and two digits.
std::string SystemName(char kind, const char* name) {
  std::string system = "/" + Prefix() + kind + ".";
  for (const char c : std::string_view(name)) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_') {
      system += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      system += escaped;
    }
  }
  return system;
}

// Every process that holds a block holds its descriptor shared; a block that can be held alone
// has been left by a process that ended without taking its name away.
bool NobodyHolds(int descriptor) { return flock(descriptor, LOCK_EX | LOCK_NB) == 0; }

// Holds the lock of this user's names, in this process and between processes, while it lives:
// a name is made, found dead or taken away only under it.
class NamesLock {
 public:
  NamesLock() : guard_(OurNames().mutex) {
    Names& names = OurNames();
    if (names.lock < 0) {
      const std::string name = "/" + LockName();
      names.lock = shm_open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    }
    if (names.lock >= 0) flock(names.lock, LOCK_EX);
  }
  ~NamesLock() {
    if (OurNames().lock >= 0) flock(OurNames().lock, LOCK_UN);
  }
  NamesLock(const NamesLock&) = delete;

  bool held() const { return OurNames().lock >= 0; }

 private:
  std::scoped_lock<std::mutex> guard_;
};

// Takes away the blocks that ended processes of this user left behind, in every scope, once a
// process.
void SweepDeadBlocks() {
  if (std::exchange(OurNames().swept, true)) return;
  DIR* folder = opendir(kSharedFolder);
  if (!folder) return;
  const std::string prefix = UserPrefix();
  while (const dirent* entry = readdir(folder)) {
    const std::string_view file = entry->d_name;
    if (!file.starts_with(prefix) || file == LockName()) continue;
    const std::string name = "/" + std::string(file);
    const int descriptor = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (descriptor < 0) continue;
    if (NobodyHolds(descriptor)) shm_unlink(name.c_str());
    close(descriptor);
  }
  closedir(folder);
}

// Ours alone: made by this user and readable by nobody else.
bool IsOwn(int descriptor, off_t* size) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return false;
  *size = status.st_size;
  return status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

void* MapAll(int descriptor, size_t size) {
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
  return data == MAP_FAILED ? nullptr : data;
}

}  // namespace

void ScopeSharedNames(const char* scope) {
  std::scoped_lock lock(OurNames().mutex);
  Names& names = OurNames();
  names.scope = scope;
  names.swept = false;
}

std::mutex& SharedNamesLock() {
  struct Lock : std::mutex {};
  return Immortal<Lock>();
}

SharedBlock::SharedBlock(int descriptor, void* data, size_t size, std::string name, bool created)
    : descriptor_(descriptor),
      data_(data),
      size_(size),
      name_(std::move(name)),
      created_(created) {}

SharedBlock::~SharedBlock() {
  munmap(data_, size_);
  if (created_) {
    const NamesLock lock;
    shm_unlink(name_.c_str());
  }
  close(descriptor_);
}

std::shared_ptr<SharedBlock> SharedBlock::Create(char kind, const char* name, size_t size,
                                                 const std::function<void(void*)>& fill,
                                                 bool* existed) {
  const std::string system = SystemName(kind, name);
  if (system.size() > kLongestName || size == 0) return Fail(ERROR_INVALID_NAME, nullptr);
  const NamesLock lock;
  if (!lock.held()) return Fail(ERROR_ACCESS_DENIED, nullptr);
  SweepDeadBlocks();

  int descriptor = shm_open(system.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (descriptor >= 0) {
    off_t found_size = 0;
    if (!IsOwn(descriptor, &found_size)) {
      close(descriptor);
      return Fail(ERROR_ACCESS_DENIED, nullptr);
    }
    if (!NobodyHolds(descriptor)) {
      flock(descriptor, LOCK_SH);
      void* const data = MapAll(descriptor, found_size);
      if (!data) {
        close(descriptor);
        return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
      }
      *existed = true;
      return std::shared_ptr<SharedBlock>(
          new SharedBlock(descriptor, data, found_size, system, false));
    }
    shm_unlink(system.c_str());
    close(descriptor);
  }

  descriptor = shm_open(system.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (descriptor < 0) return Fail(ERROR_ACCESS_DENIED, nullptr);
  void* data = nullptr;
  if (flock(descriptor, LOCK_SH) != 0 || ftruncate(descriptor, static_cast<off_t>(size)) != 0 ||
      !(data = MapAll(descriptor, size))) {
    shm_unlink(system.c_str());
    close(descriptor);
    return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  }
  fill(data);
  return std::shared_ptr<SharedBlock>(new SharedBlock(descriptor, data, size, system, true));
}

std::shared_ptr<SharedBlock> SharedBlock::Open(char kind, const char* name) {
  const std::string system = SystemName(kind, name);
  if (system.size() > kLongestName) return Fail(ERROR_FILE_NOT_FOUND, nullptr);
  const NamesLock lock;
  if (!lock.held()) return Fail(ERROR_ACCESS_DENIED, nullptr);
  const int descriptor = shm_open(system.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (descriptor < 0) return Fail(ERROR_FILE_NOT_FOUND, nullptr);
  off_t size = 0;
  const bool own = IsOwn(descriptor, &size);
  if (!own || size == 0 || NobodyHolds(descriptor)) {
    if (own) shm_unlink(system.c_str());  // dead
    close(descriptor);
    return Fail(own ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED, nullptr);
  }
  flock(descriptor, LOCK_SH);
  void* const data = MapAll(descriptor, size);
  if (!data) {
    close(descriptor);
    return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  }
  return std::shared_ptr<SharedBlock>(new SharedBlock(descriptor, data, size, system, false));
}

}  // namespace platform
