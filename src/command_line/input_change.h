#pragma once
// An input file as it was when it was opened, to tell after its conversion
// whether it changed while it was read (cut short, grown, written over or
// replaced under its name): then what was read is no whole file.
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace precipconv {

class InputSnapshot {
 public:
  // Keeps a descriptor of its own of `fd`, which the conversion closes. Only
  // a regular file is watched; a pipe or a device is what it delivers.
  InputSnapshot(int fd, std::string name);
  ~InputSnapshot();
  InputSnapshot(const InputSnapshot&) = delete;
  InputSnapshot& operator=(const InputSnapshot&) = delete;

  // Empty when the file is as it was at its opening and `bytes_read` is no
  // more than it held; otherwise how it changed, for a message.
  std::string change(std::uint64_t bytes_read) const;
  // The errno of a read where the conversion stopped reading; 0 when it works.
  int failed_read() const;

 private:
  int fd_ = -1;
  std::string name_;  // empty for standard input, which has no name to look at
  struct stat opened_ {};
};

}  // namespace precipconv
