#pragma once
// A file that lives in memory only, for tests that hand file descriptors to
// the console or the whole program and look at the bytes written to them.
#include <string>
#include <string_view>

namespace precipconv::testing {

class MemoryFile {
 public:
  // Creates the file holding `bytes`, positioned at its start.
  explicit MemoryFile(const char* name, std::string_view bytes = {});
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int fd() const { return fd_; }
  // Everything the file holds; its file position is left where it was.
  std::string contents() const;

 private:
  int fd_;
};

}  // namespace precipconv::testing
