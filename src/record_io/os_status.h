#pragma once
// Operating-system failures as I/O statuses.
#include "record_io/io_status.h"

namespace precipconv {

IoStatus status_of_open_failure(int error_number);
IoStatus status_of_write_failure(int error_number);

// write(2) until everything is written: 0, or the status of the failure.
IoStatus write_all(int fd, const char* data, std::size_t size);

}  // namespace precipconv
