// The drive that one headless match plays on.
#pragma once

#include <filesystem>

// A match rewrites the working league: its tables as the teams are reckoned again and its indexes
// as each table opens. Several programs may play from one install at once, and the game may be
// running there too, so each plays on a drive of its own: the install's folders made again, each
// file linked to the install's own, but the tables and indexes copied. It is removed with the
// object. `Ready` is false when it could not be made.
class PrivateDrive {
 public:
  explicit PrivateDrive(const std::filesystem::path& install);
  ~PrivateDrive();
  PrivateDrive(const PrivateDrive&) = delete;
  PrivateDrive& operator=(const PrivateDrive&) = delete;

  bool Ready() const { return ready_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  bool ready_ = false;
};
