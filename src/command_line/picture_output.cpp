#include "command_line/picture_output.h"

#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <utility>

#include "command_line/messages.h"

namespace precipconv {

namespace {

// The picture's text straight into its file: each block that the SVG writer
// hands over is one write, with no copy of the whole text gathered first.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) {}
  // The errno of the first failed write, or 0.
  int error_number() const { return error_number_; }

 protected:
  std::streamsize xsputn(const char* chars, std::streamsize count) override {
    if (error_number_ != 0) return 0;
    if (!wrote_every_byte(fd_, std::string_view(chars, static_cast<std::size_t>(count)))) {
      error_number_ = errno != 0 ? errno : EIO;
      return 0;
    }
    return count;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
  }

 private:
  int fd_;
  int error_number_ = 0;
};

}  // namespace

PictureOutput::PictureOutput(TemporaryFiles& temporaries, std::string target, StandardDescriptors standard)
    : target_(target), file_(temporaries, std::move(target), standard) {}

bool PictureOutput::write(const PictureHeading& heading, std::string& error) {
  if (!file_.open(error)) return false;
  const int fd = file_.descriptor_for_writer();
  int error_number = errno;
  if (fd >= 0) {
    DescriptorBuffer buffer(fd);
    std::ostream svg(&buffer);
    picture_.write_svg(svg, heading);
    error_number = buffer.error_number();
  }
  const bool written = error_number == 0;
  if (fd >= 0 && ::close(fd) != 0 && written) {
    error = "cannot write: " + error_text(errno);
    return false;
  }
  if (!written) error = "cannot write: " + error_text(error_number);
  return written;
}

bool PictureOutput::commit(bool no_clobber, std::string& error) { return file_.commit(no_clobber, error); }

}  // namespace precipconv
