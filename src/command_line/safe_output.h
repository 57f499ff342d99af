#pragma once
// Outputs that appear whole or not at all: each is written to a temporary file
// in its target's folder and renamed over the target only once its conversion
// succeeded. The temporary files that exist are kept in one list, so that an
// interrupt can remove them.
#include <mutex>
#include <set>
#include <string>

namespace precipconv {

class TemporaryFiles {
 public:
  // Creates a new empty file named after `target` in the same folder (mode
  // from the umask, as for any new file); -1 with errno set on failure.
  int create(const std::string& target, std::string& name);
  // Renames the temporary file over the target; with `no_clobber` only when
  // the target does not exist. False with errno set on failure.
  bool rename_over(const std::string& name, const std::string& target, bool no_clobber);
  // Removes the temporary file.
  void remove(const std::string& name);
  // Removes every temporary file that exists (on an interrupt).
  void remove_all();

 private:
  std::mutex mutex_;
  std::set<std::string> names_;
};

// One output file on its way: the temporary file, until it is committed or
// (also by the destructor) discarded. A target that is a link to a file
// replaces the file it points to and keeps the link. A target that exists and
// is no regular file (a device such as /dev/null, a pipe) is written directly:
// it cannot be replaced, and must not be.
class SafeOutput {
 public:
  SafeOutput(TemporaryFiles& files, std::string target);
  ~SafeOutput();
  SafeOutput(const SafeOutput&) = delete;
  SafeOutput& operator=(const SafeOutput&) = delete;

  // Creates the temporary file (or opens a device); false with the reason in
  // `error`.
  bool open(std::string& error);
  // A descriptor of the temporary file for the conversion, which closes it;
  // -1 with errno set on failure.
  int descriptor_for_writer() const;
  // Renames the file over the target, once it is on the disk when it
  // replaces an old output; false with the reason in `error`, the temporary
  // file removed.
  bool commit(bool no_clobber, std::string& error);
  void discard();

 private:
  bool open_direct(std::string& error);

  TemporaryFiles& files_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool direct_ = false;
};

// The text of an errno value, safe on any thread.
std::string error_text(int error_number);

}  // namespace precipconv
