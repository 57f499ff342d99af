#pragma once
// A NetCDF-4 file being created in memory, over the netCDF C library: each
// call checks its status and throws with the library's own message. The
// library is not thread-safe, so a file is used only under
// netcdf_library_lock().
//
// The file is made in memory and its bytes handed out at the end because the
// library (through HDF5) resolves the path it creates and cannot create a file
// through the descriptor path of an unnamed file (/proc/self/fd/N); the bytes
// go to any path or descriptor.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace precipconv {

// Held for the whole life of a NetcdfFile: conversions of several files run
// at the same time, and netCDF-C and HDF5 share state between files.
std::mutex& netcdf_library_lock();

// Throws for a netCDF status other than NC_NOERR: std::system_error for an
// operating-system error (netCDF returns errno values as they are),
// std::runtime_error otherwise; both say `what` and nc_strerror's text.
void check_netcdf(int status, std::string_view what);

// The bytes of a finished file, in memory the library allocated.
struct FileBytes {
  std::unique_ptr<void, decltype(&std::free)> memory{nullptr, &std::free};
  std::size_t size = 0;
};

class NetcdfFile {
 public:
  // Starts a NetCDF-4 file in memory, in define mode; `name` names it in
  // messages.
  explicit NetcdfFile(const std::string& name);
  ~NetcdfFile();
  NetcdfFile(const NetcdfFile&) = delete;
  NetcdfFile& operator=(const NetcdfFile&) = delete;

  int define_dimension(const char* name, std::size_t length);
  int define_variable(const char* name, int type, std::span<const int> dimensions);
  // Deflate with the shuffle filter, chunked as `chunk` (one length a dimension).
  void compress(int variable, std::span<const std::size_t> chunk);

  void put_text(int variable, const char* name, std::string_view text);
  void put_doubles(int variable, const char* name, std::span<const double> values);
  void put_ints(int variable, const char* name, std::span<const std::int32_t> values);
  // The values as an attribute of 16-bit integers (they must fit).
  void put_shorts(int variable, const char* name, std::span<const std::int32_t> values);
  void put_bytes(int variable, const char* name, std::span<const signed char> values);

  void end_definitions();
  void write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
             const double* values);
  void write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
             const std::int32_t* values);
  void write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
             const signed char* values);
  void write_string(int variable, const std::string& text);
  // Closes the file and hands out its bytes; a failure throws.
  FileBytes close();

 private:
  std::string path_;
  int id_ = -1;
};

}  // namespace precipconv
