#pragma once
// Outputs that appear whole or not at all: each is written to a temporary file
// in its target's folder and renamed over the target only once its conversion
// succeeded. Every temporary file that exists is known to one list, so that an
// interrupt can remove them.
#include <mutex>
#include <set>
#include <string>

namespace precipconv {

// One temporary file's name, and the lock held while the file is made,
// renamed or removed: the list removes a file only between those steps.
struct TemporaryFile {
  std::mutex mutex;
  std::string name;  // empty while there is no file
};

class TemporaryFiles {
 public:
  void add(TemporaryFile& file);
  void forget(TemporaryFile& file);
  // Removes every temporary file that exists (on an interrupt).
  void remove_all();

 private:
  std::mutex mutex_;  // guards the list only, never a file operation
  std::set<TemporaryFile*> files_;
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

  // Creates the temporary file (mode from the umask, as for any new file), or
  // opens a device; false with the reason in `error`.
  bool open(std::string& error);
  // A descriptor of the temporary file for the conversion, which closes it;
  // -1 with errno set on failure.
  int descriptor_for_writer() const;
  // Renames the file over the target (with `no_clobber` only when there is
  // none), once it is on the disk when it replaces an old output; false with
  // the reason in `error`, the temporary file removed.
  bool commit(bool no_clobber, std::string& error);
  void discard();

 private:
  bool open_direct(std::string& error);
  bool create_temporary();

  TemporaryFiles& files_;
  TemporaryFile temporary_;
  std::string target_;
  int fd_ = -1;
  bool direct_ = false;
  bool replaces_ = false;  // the target existed when the output was opened
};

// The file that a name ends at after its links, a link to a file that does
// not exist yet included; the name itself when it is no link.
std::string without_links(std::string name);

// The text of an errno value, safe on any thread.
std::string error_text(int error_number);

}  // namespace precipconv
