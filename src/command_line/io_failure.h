#pragma once
// The system's own reason for a failed read or write of a conversion, which
// the conversion reports in its own terms (a data error, a run-time error
// number). Each test repeats the failed operation where it can be repeated
// without harm, and says only what the system says now.
namespace precipconv {

// The errno of a read of a regular file at the position where its reading
// stopped (the descriptor shares that position); 0 when that read works or the
// file is no regular file.
int read_failure(int fd);

// The errno of a write to the descriptor, 0 when none shows: a pipe or a
// socket whose other end is gone, a device that takes no byte (a write of
// none), and a regular file of our own (`own_file`, which is thrown away) at
// the position where the writing stopped.
int write_failure(int fd, bool own_file);

}  // namespace precipconv
