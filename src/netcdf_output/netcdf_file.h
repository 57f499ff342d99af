#pragma once
// A NetCDF-4 file being created, over the netCDF C library: each call checks
// its status and throws with the library's own message. The library is not
// thread-safe, so every call on a file, its destruction included, is made
// under netcdf_library_lock().
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace precipconv {

// Held around every call on a NetcdfFile: conversions of several files run
// at the same time, and netCDF-C and HDF5 share state between files.
std::mutex& netcdf_library_lock();

// Throws for a netCDF status other than NC_NOERR: std::system_error for an
// operating-system error (netCDF returns errno values as they are),
// std::runtime_error otherwise; both say `what` and nc_strerror's text.
void check_netcdf(int status, std::string_view what);

class NetcdfFile {
 public:
  // Creates a NetCDF-4 file at `path` (replacing the empty file there), in
  // define mode; `name` names it in messages.
  NetcdfFile(const std::string& path, std::string name);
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
  // Back to define mode, for attributes decided after the data.
  void redefine();
  void write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
             const double* values);
  void write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
             const std::int16_t* values);
  void write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
             const std::int32_t* values);
  void write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
             const signed char* values);
  void write_string(int variable, const std::string& text);
  void read(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
            std::int32_t* values);
  void read(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
            signed char* values);
  // Writes what is pending and closes the file; a failure throws.
  void close();

 private:
  std::string name_;
  int id_ = -1;
};

}  // namespace precipconv
