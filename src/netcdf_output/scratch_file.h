#pragma once
// Where a station file is built and how its bytes leave. The netCDF library
// (through HDF5) resolves the path it creates and cannot create a file
// through the descriptor path of an unnamed file (/proc/self/fd/N), so the
// file is built in a named temporary file of its own and its bytes are
// copied, in large blocks, to the output once it is complete.
#include <string>

#include "precipconv/byte_io.h"

namespace precipconv {

// A new empty file in $TMPDIR (/tmp when unset), open for reading. Its name
// is removed as soon as the library has created the file over it
// (remove_name) and at the latest by the destructor, so nothing is left
// behind; the descriptor keeps the file until then.
class ScratchFile {
 public:
  // Throws std::system_error when the file cannot be made.
  ScratchFile();
  ~ScratchFile();
  ScratchFile(ScratchFile&& other) noexcept;
  ScratchFile& operator=(ScratchFile&&) = delete;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& name() const { return name_; }
  void remove_name();
  // Writes the file's bytes, from its start, into `out`.
  void copy_to(ByteSink& out) const;

 private:
  std::string name_;
  int fd_ = -1;
};

// A file created (or truncated) at `path`, its mode from the umask; the path
// of an open descriptor (/proc/self/fd/N) works too. Failures throw
// std::system_error naming the path.
class PathSink final : public ByteSink {
 public:
  explicit PathSink(std::string path);
  ~PathSink() override;
  PathSink(const PathSink&) = delete;
  PathSink& operator=(const PathSink&) = delete;

  void write(std::span<const char> bytes) override;
  // Closes the file, reporting a failure of the last writes.
  void close();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace precipconv
