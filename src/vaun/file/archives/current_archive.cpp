#include <mutex>
#include <string>
#include <utility>

#include "vaun/file/archives/big_archive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/names.h"
#include "vaun/file/devices/path.h"

namespace {

// Recursive, as a timed task may run while the game thread waits for the device.
std::recursive_mutex current_lock;
int current_id = 0;
char current_name[kFileNameSize];

}  // namespace

const char* BIG_setcurrent(const char* name) {
  std::scoped_lock lock(current_lock);
  if (const int id = std::exchange(current_id, 0)) FILE_closearchive(id, kFileDefaultPriority);
  if (!name) return nullptr;

  std::string file_name = name;
  if (file_name.find('.') == std::string::npos) file_name += ".viv";
  file::CopyName(file_name, current_name);
  return FILE_openarchive(current_name, 0, kFileDefaultPriority, &current_id) ? current_name
                                                                              : nullptr;
}
