#pragma once
// A file that lives in memory only, for tests and fuzz targets that hand file
// descriptors to the console or the whole program and look at the bytes
// written to them.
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
  // The file holds `bytes` alone afterwards, positioned at its start, so one
  // file serves many runs.
  void replace(std::string_view bytes);

 private:
  int fd_;
};

// Writes every byte at the file position; false when the file takes no more.
bool wrote_every_byte(int fd, std::string_view bytes);
// Everything an open file holds, read from its start; the file position is
// left where it was.
std::string read_all(int fd);

}  // namespace precipconv::testing
