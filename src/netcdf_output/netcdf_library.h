#pragma once
// The netCDF C library, loaded when the first station file is written rather
// than linked: it brings some forty shared libraries (HDF5, curl, ...) whose
// loading would add milliseconds to every start of the program, which
// scripts start thousands of times for the daily file alone.
#include <netcdf.h>

namespace precipconv {

// The library's functions that the station files use.
struct NetcdfLibrary {
  decltype(&nc_create) create;
  decltype(&nc_close) close;
  decltype(&nc_strerror) strerror;
  decltype(&nc_def_dim) def_dim;
  decltype(&nc_def_var) def_var;
  decltype(&nc_def_var_chunking) def_var_chunking;
  decltype(&nc_def_var_deflate) def_var_deflate;
  decltype(&nc_set_var_chunk_cache) set_var_chunk_cache;
  decltype(&nc_put_att_text) put_att_text;
  decltype(&nc_put_att_double) put_att_double;
  decltype(&nc_put_att_int) put_att_int;
  decltype(&nc_put_att_schar) put_att_schar;
  decltype(&nc_enddef) enddef;
  decltype(&nc_redef) redef;
  decltype(&nc_put_vara_double) put_vara_double;
  decltype(&nc_put_vara_short) put_vara_short;
  decltype(&nc_put_vara_int) put_vara_int;
  decltype(&nc_put_vara_schar) put_vara_schar;
  decltype(&nc_put_var_string) put_var_string;
  decltype(&nc_get_vara_int) get_vara_int;
  decltype(&nc_get_vara_schar) get_vara_schar;
};

// The library, loaded on the first call; throws std::runtime_error, naming
// the library and the package that has it, when it cannot be loaded.
const NetcdfLibrary& netcdf_library();

}  // namespace precipconv
