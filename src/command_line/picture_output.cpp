#include "command_line/picture_output.h"

#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <utility>

#include "command_line/messages.h"

namespace precipconv {

PictureOutput::PictureOutput(TemporaryFiles& temporaries, std::string target)
    : target_(target), file_(temporaries, std::move(target)) {}

bool PictureOutput::write(const PictureHeading& heading, std::string& error) {
  if (!file_.open(error)) return false;
  std::ostringstream svg;
  picture_.write_svg(svg, heading);
  const int fd = file_.descriptor_for_writer();
  const bool written = fd >= 0 && write_all(fd, svg.view());
  const int error_number = errno;
  if (fd >= 0 && ::close(fd) != 0 && written) {
    error = "cannot write: " + error_text(errno);
    return false;
  }
  if (!written) error = "cannot write: " + error_text(error_number);
  return written;
}

bool PictureOutput::commit(bool no_clobber, std::string& error) { return file_.commit(no_clobber, error); }

}  // namespace precipconv
