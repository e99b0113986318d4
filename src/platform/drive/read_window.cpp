#include "platform/drive/read_window.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kSmallestPlainRead = 512;  // longer pieces are seldom asked for twice
constexpr int kMissesPerOpening = 1024;     // mapping costs as much as some dozens of reads

thread_local sigjmp_buf* volatile t_recovery;
struct sigaction g_earlier_action;

// A mapped page that has been cut off, or that the disk cannot deliver, is a signal, not an error.
void OnBusError(int signal, siginfo_t* info, void* context) {
  if (t_recovery) {
    // The jump could restore the mask, but saving it would cost every read a system call.
    pthread_sigmask(SIG_SETMASK, &static_cast<ucontext_t*>(context)->uc_sigmask, nullptr);
    siglongjmp(*t_recovery, 1);
  }
  // Somebody else's, such as the exception filter's. A fault repeats itself on return; one that was
  // sent does not.
  sigaction(signal, &g_earlier_action, nullptr);
  if (info->si_code <= 0) raise(signal);
}

bool CatchBusErrors() {
  struct sigaction action = {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  return sigaction(SIGBUS, &action, &g_earlier_action) == 0;
}

// The rest of a page that was cut reads as zeros, so a `witness` on a later page must still exist.
bool CopyIfPresent(void* to, const char* from, size_t count, const volatile char* witness) {
  sigjmp_buf recovery;
  if (sigsetjmp(recovery, 0)) {
    t_recovery = nullptr;
    return false;
  }
  t_recovery = &recovery;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, count);
  [[maybe_unused]] const char seen = *witness;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  t_recovery = nullptr;
  return true;
}

}  // namespace

bool ReadWindow::Read(int descriptor, size_t position, void* buffer, size_t count) {
  if (count == 0 || count >= kSmallestPlainRead) return false;
  if (position + count > reach_) {
    if (++misses_ == kMissesPerOpening) Open(descriptor);
    return false;
  }
  if (CopyIfPresent(buffer, bytes_ + position, count, bytes_ + reach_)) return true;
  Close();
  return false;
}

void ReadWindow::Open(int descriptor) {
  static const bool guarded = CatchBusErrors();
  misses_ = 0;
  struct stat status;
  if (!guarded || fstat(descriptor, &status) != 0 || status.st_size == 0) return;
  const size_t page = sysconf(_SC_PAGESIZE);
  const size_t reach = (status.st_size - 1) / page * page;
  if (reach <= reach_) return;
  const void* bytes = mmap(nullptr, reach + 1, PROT_READ, MAP_SHARED, descriptor, 0);
  if (bytes == MAP_FAILED) return;
  Close();
  bytes_ = static_cast<const char*>(bytes);
  reach_ = reach;
}

void ReadWindow::Close() {
  if (bytes_) munmap(const_cast<char*>(bytes_), reach_ + 1);
  bytes_ = nullptr;
  reach_ = 0;
}

}  // namespace platform
