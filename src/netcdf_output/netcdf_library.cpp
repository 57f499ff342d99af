#include "netcdf_output/netcdf_library.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace precipconv {

namespace {

// PRECIPCONV_NETCDF_SONAME comes from the build: the library's name with its
// ABI version (libnetcdf.so.19), found when the program was configured.
std::string load_failure(const char* what) {
  const char* detail = dlerror();
  return std::string("cannot load the netCDF library ") + PRECIPCONV_NETCDF_SONAME + " (" + what +
         (detail != nullptr ? std::string(": ") + detail : std::string()) +
         "); install the netCDF C library package (Debian: libnetcdf19)";
}

template <typename Function>
void bind(void* handle, const char* name, Function& function) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) throw std::runtime_error(load_failure(name));
  static_assert(sizeof(function) == sizeof(symbol));
  std::memcpy(&function, &symbol, sizeof(function));
}

NetcdfLibrary load_library() {
  // Never closed: the library keeps state for the whole process. Bound
  // lazily: of the thousands of functions that it and its libraries bring, a
  // station file calls few.
  void* handle = dlopen(PRECIPCONV_NETCDF_SONAME, RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(load_failure("dlopen"));
  NetcdfLibrary library{};
  bind(handle, "nc_create", library.create);
  bind(handle, "nc_close", library.close);
  bind(handle, "nc_strerror", library.strerror);
  bind(handle, "nc_def_dim", library.def_dim);
  bind(handle, "nc_def_var", library.def_var);
  bind(handle, "nc_def_var_chunking", library.def_var_chunking);
  bind(handle, "nc_def_var_deflate", library.def_var_deflate);
  bind(handle, "nc_set_var_chunk_cache", library.set_var_chunk_cache);
  bind(handle, "nc_put_att_text", library.put_att_text);
  bind(handle, "nc_put_att_double", library.put_att_double);
  bind(handle, "nc_put_att_int", library.put_att_int);
  bind(handle, "nc_put_att_schar", library.put_att_schar);
  bind(handle, "nc_enddef", library.enddef);
  bind(handle, "nc_redef", library.redef);
  bind(handle, "nc_put_vara_double", library.put_vara_double);
  bind(handle, "nc_put_vara_short", library.put_vara_short);
  bind(handle, "nc_put_vara_int", library.put_vara_int);
  bind(handle, "nc_put_vara_schar", library.put_vara_schar);
  bind(handle, "nc_put_var_string", library.put_var_string);
  bind(handle, "nc_get_vara_int", library.get_vara_int);
  bind(handle, "nc_get_vara_schar", library.get_vara_schar);
  return library;
}

}  // namespace

const NetcdfLibrary& netcdf_library() {
  // A failed load throws out of the initialisation, so the next call tries again.
  static const NetcdfLibrary library = load_library();
  return library;
}

}  // namespace precipconv
