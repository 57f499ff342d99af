/*
 * Wraps the id of one netCDF file and turns failing statuses into exceptions whose messages begin
 * with the file's name. Dimensions, variables and attributes are defined first, end_definitions()
 * leads on to the data, redefine() leads back, and close() completes the file. The functions are
 * reached through netcdf_library(), which loads the shared library on first use, so creating a
 * file can also fail with a loading error. Nothing here takes the lock: the caller must hold it.
 */
#include "netcdf_output/netcdf_file.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "netcdf_output/netcdf_library.h"

namespace precipconv {

// A function-local static is initialised once, even when several threads arrive together, so they
// all get the same mutex.
std::mutex& netcdf_library_lock() {
  static std::mutex lock;
  return lock;
}

// `what` may view a temporary: callers build the message in the argument, and it lives until this
// call returns.
void check_netcdf(int status, std::string_view what) {
  if (status == NC_NOERR) return;
  std::string message{what};
  // The library's own error codes are negative, so the sign tells the two kinds apart. The text
  // for an errno value comes from the generic category when the exception is built.
  if (status > 0) throw std::system_error(status, std::generic_category(), message);
  message += ": ";
  message += netcdf_library().strerror(status);
  throw std::runtime_error(message);
}

NetcdfFile::NetcdfFile(const std::string& path, std::string name) : name_(std::move(name)) {
  // Messages use name_ rather than `path`, which may be a temporary file's name. If this throws,
  // the destructor does not run, and there is no open id to close.
  check_netcdf(netcdf_library().create(path.c_str(), NC_NETCDF4 | NC_CLOBBER, &id_), name_ + ": cannot create");
}

NetcdfFile::~NetcdfFile() {
  // A file left open by a failure is closed without a check: the failure is
  // already on its way, and the caller discards the file.
  if (id_ >= 0) netcdf_library().close(id_);
}

int NetcdfFile::define_dimension(const char* name, std::size_t length) {
  int dimension = -1;
  check_netcdf(netcdf_library().def_dim(id_, name, length, &dimension), name_ + ": cannot define dimension " + name);
  return dimension;
}

// `dimensions` holds ids from define_dimension(), the slowest-varying first. An empty span defines
// a scalar variable.
int NetcdfFile::define_variable(const char* name, int type, std::span<const int> dimensions) {
  int variable = -1;
  check_netcdf(netcdf_library().def_var(id_, name, type, static_cast<int>(dimensions.size()), dimensions.data(), &variable),
               name_ + ": cannot define variable " + name);
  return variable;
}

// Must be called in define mode, before the variable has data. The library reads one chunk length
// for each dimension of the variable, and the size of `chunk` is not checked here.
void NetcdfFile::compress(int variable, std::span<const std::size_t> chunk) {
  // Deflate takes most of the time of writing a station file; level 1 takes
  // about half the time of level 4 for files an eighth larger.
  constexpr int deflate_level = 1;
  check_netcdf(netcdf_library().def_var_chunking(id_, variable, NC_CHUNKED, chunk.data()), name_ + ": cannot chunk a variable");
  // The first 1 turns on the shuffle filter, which groups bytes of equal significance so that they
  // compress better; the second turns on deflate.
  check_netcdf(netcdf_library().def_var_deflate(id_, variable, 1, 1, deflate_level), name_ + ": cannot compress a variable");
  // No chunk cache: a station file is written in whole chunks, each once, so
  // the default cache (16 MB a variable) would only keep written chunks in
  // memory. A size of 0 would mean the default; a chunk larger than the
  // cache is compressed and written as soon as its write is done.
  constexpr std::size_t cache_bytes = 1;
  check_netcdf(netcdf_library().set_var_chunk_cache(id_, variable, cache_bytes, 1, 0.0f),
               name_ + ": cannot set a chunk cache");
}

// The length is passed along, so `text` needs no terminating null. NC_GLOBAL as the variable makes
// it an attribute of the file.
void NetcdfFile::put_text(int variable, const char* name, std::string_view text) {
  check_netcdf(netcdf_library().put_att_text(id_, variable, name, text.size(), text.data()),
               name_ + ": cannot write attribute " + name);
}

void NetcdfFile::put_doubles(int variable, const char* name, std::span<const double> values) {
  check_netcdf(netcdf_library().put_att_double(id_, variable, name, NC_DOUBLE, values.size(), values.data()),
               name_ + ": cannot write attribute " + name);
}

void NetcdfFile::put_ints(int variable, const char* name, std::span<const std::int32_t> values) {
  check_netcdf(netcdf_library().put_att_int(id_, variable, name, NC_INT, values.size(), values.data()),
               name_ + ": cannot write attribute " + name);
}

// The values are int32 in memory and NC_SHORT in the file, and the library converts them. A value
// such as 40000 is out of range and makes the call fail.
void NetcdfFile::put_shorts(int variable, const char* name, std::span<const std::int32_t> values) {
  check_netcdf(netcdf_library().put_att_int(id_, variable, name, NC_SHORT, values.size(), values.data()),
               name_ + ": cannot write attribute " + name);
}

void NetcdfFile::put_bytes(int variable, const char* name, std::span<const signed char> values) {
  check_netcdf(netcdf_library().put_att_schar(id_, variable, name, NC_BYTE, values.size(), values.data()),
               name_ + ": cannot write attribute " + name);
}

void NetcdfFile::end_definitions() { check_netcdf(netcdf_library().enddef(id_), name_ + ": cannot end the definitions"); }

void NetcdfFile::redefine() { check_netcdf(netcdf_library().redef(id_), name_ + ": cannot define"); }

// `start` and `count` need one entry for each dimension, and `values` must hold the product of the
// counts. With start {5, 0} and count {2, 24}, 48 values go to rows 5 and 6.
void NetcdfFile::write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
                       const double* values) {
  check_netcdf(netcdf_library().put_vara_double(id_, variable, start.data(), count.data(), values), name_ + ": cannot write");
}

void NetcdfFile::write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
                       const std::int16_t* values) {
  check_netcdf(netcdf_library().put_vara_short(id_, variable, start.data(), count.data(), values), name_ + ": cannot write");
}

void NetcdfFile::write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
                       const std::int32_t* values) {
  check_netcdf(netcdf_library().put_vara_int(id_, variable, start.data(), count.data(), values), name_ + ": cannot write");
}

void NetcdfFile::write(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
                       const signed char* values) {
  check_netcdf(netcdf_library().put_vara_schar(id_, variable, start.data(), count.data(), values), name_ + ": cannot write");
}

// The library expects an array of char pointers, one for each element, so the variable must have
// exactly one element. The text ends at its first null byte.
void NetcdfFile::write_string(int variable, const std::string& text) {
  const char* value = text.c_str();
  check_netcdf(netcdf_library().put_var_string(id_, variable, &value), name_ + ": cannot write");
}

// The caller's buffer must have room for the product of the counts.
void NetcdfFile::read(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
                      std::int32_t* values) {
  check_netcdf(netcdf_library().get_vara_int(id_, variable, start.data(), count.data(), values), name_ + ": cannot read");
}

void NetcdfFile::read(int variable, std::span<const std::size_t> start, std::span<const std::size_t> count,
                      signed char* values) {
  check_netcdf(netcdf_library().get_vara_schar(id_, variable, start.data(), count.data(), values), name_ + ": cannot read");
}

void NetcdfFile::close() {
  // The id is given up before the call, so that the destructor does not close it again when the
  // check throws.
  const int id = std::exchange(id_, -1);
  check_netcdf(netcdf_library().close(id), name_ + ": cannot close");
}

}  // namespace precipconv
