// One running copy to an install folder. A lock on the folder says who has it; a second copy rings
// the first through a socket that is named after the folder and leaves no file behind.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/drive.h"
#include "platform/kernel/object.h"
#include "platform/player_input.h"
#include "platform/process.h"

namespace platform {
namespace {

struct Claim {
  std::mutex mutex;
  std::string folder;
};

// A socket at the mounted folder's bell, or -1. `attach` is bind to listen and connect to ring.
int OpenBell(int (*attach)(int, const sockaddr*, socklen_t)) {
  struct stat folder;
  if (stat(MountedFolder().c_str(), &folder) != 0) return -1;
  sockaddr_un address = {AF_UNIX};
  std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "kov2000-%jx-%jx",
                uintmax_t{folder.st_dev}, uintmax_t{folder.st_ino});

  const int bell = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (bell < 0 || attach(bell, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return bell;
  close(bell);
  return -1;
}

// Whoever rings, and whatever they send, all that happens is that the window comes forward.
void AnswerBell(int bell) {
  while (TEMP_FAILURE_RETRY(recv(bell, nullptr, 0, 0)) == 0) RaiseMainWindow();
}

}  // namespace

bool ClaimInstallFolder() {
  auto& claim = Immortal<Claim>();
  std::scoped_lock lock(claim.mutex);
  const std::string folder = MountedFolder();
  if (claim.folder == folder) return true;
  // The descriptor stays open: the host drops its lock however the process ends.
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(descriptor);
    return false;
  }
  claim.folder = folder;
  if (const int bell = OpenBell(bind); bell >= 0) std::thread(AnswerBell, bell).detach();
  return true;
}

void RaiseRunningCopy() {
  const int bell = OpenBell(connect);
  if (bell < 0) return;
  send(bell, "", 1, MSG_DONTWAIT);
  close(bell);
}

}  // namespace platform
