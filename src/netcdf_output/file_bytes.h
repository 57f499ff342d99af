#pragma once
// Bytes written out as a whole file.
#include <cstddef>
#include <string>

namespace precipconv {

// Creates (or truncates) the file at `path`, its mode from the umask, and
// writes `size` bytes into it; the path of an open descriptor
// (/proc/self/fd/N) works too. A failure throws std::system_error.
void write_file_bytes(const std::string& path, const void* bytes, std::size_t size);

}  // namespace precipconv
