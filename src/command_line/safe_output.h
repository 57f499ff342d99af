#pragma once
// Outputs that appear whole or not at all. Where the file system allows it, an
// output is written as an unnamed file in its target's folder (O_TMPFILE) and
// linked into place once its conversion succeeded, so that no ending of the
// process, SIGKILL included, leaves a file behind, but for the instant between
// the link to a temporary name and the rename of a replace; elsewhere it is
// written to a named temporary file beside the target. Every temporary file
// that has a name is known to one list, so that an interrupt can remove them,
// and holds a lock (flock) while it is in use, so that a later run can tell a
// temporary file that a killed run left from one in use and remove it.
#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace precipconv {

// One temporary file's name in its folder, and the lock held while the file
// is made, renamed or removed: the list removes a file only between those
// steps.
struct TemporaryFile {
  std::mutex mutex;
  int folder_fd = -1;  // the folder it is in, open, however it is renamed
  std::string name;    // empty while there is no named file
};

class TemporaryFiles {
 public:
  // `unnamed_files` off: every output is written to a named temporary file,
  // as where the file system has no unnamed files (a developer switch).
  explicit TemporaryFiles(bool unnamed_files = true) : unnamed_files_(unnamed_files) {}
  bool unnamed_files() const { return unnamed_files_; }
  void add(TemporaryFile& file);
  void forget(TemporaryFile& file);
  // On an interrupt: from now on no temporary file is created and none is
  // committed; every one that exists is removed.
  void close_and_remove_all();
  bool closed() const { return closed_.load(); }

 private:
  std::mutex mutex_;  // guards the list only, never a file operation
  std::set<TemporaryFile*> files_;
  std::atomic<bool> closed_{false};
  const bool unnamed_files_;
};

// The descriptors that /dev/stdout, /dev/fd/N and their kind stand for: the
// run's own streams, which in a test are not 0 to 2.
struct StandardDescriptors {
  int input = 0;
  int output = 1;
  int error = 2;
};

// One output file on its way, until it is committed or (also by the
// destructor) discarded. A target that is a link to a file replaces the file
// it points to and keeps the link. A target that is no regular file (a device
// such as /dev/null, a pipe, /dev/stdout) is written directly: it cannot be
// replaced, and must not be.
class SafeOutput {
 public:
  SafeOutput(TemporaryFiles& files, std::string target, StandardDescriptors standard = {});
  ~SafeOutput();
  SafeOutput(const SafeOutput&) = delete;
  SafeOutput& operator=(const SafeOutput&) = delete;

  // Creates the new file, with the mode (and where the user may set them the
  // owner and group) of the file it replaces, or opens a device; false with
  // the reason in `error`. A file the user may not write is not replaced.
  bool open(std::string& error);
  // A descriptor of the new file for the conversion, which closes it; -1 with
  // errno set on failure.
  int descriptor_for_writer() const;
  // Puts the new file in place of the target (with `no_clobber` only when
  // there is none), once it is on the disk when it replaces an old output;
  // false with the reason in `error`, the new file gone.
  bool commit(bool no_clobber, std::string& error);
  void discard();

  // commit in two steps, for two outputs that go in place together: the
  // first does all that can fail for want of room or rights (the new file on
  // the disk, and linked to a temporary name where it replaces one), the
  // second only the link or rename into place. Each false with the reason in
  // `error`, the new file gone.
  bool prepare_commit(bool no_clobber, std::string& error);
  bool finish_commit(bool no_clobber, std::string& error);
  // Between the two steps: the file that the output replaces kept under a
  // temporary name as well, so that undo_commit can put it back.
  bool keep_replaced(std::string& error);
  // After finish_commit: the old state back (the kept file in place again,
  // or the new file removed where there was none); or the kept file dropped.
  void undo_commit();
  void drop_replaced();
  // The errno of a write to the new file or device where the writing
  // stopped; 0 when none shows.
  int failed_write() const;

 private:
  bool open_descriptor(int fd, std::string& error);
  bool open_direct(const std::string& name, std::string& error);
  bool open_folder(std::string& error);
  bool create_file(std::string& error);
  bool create_unnamed();
  bool create_named();
  void take_over_attributes();
  bool lock_named(const std::string& name);
  bool link_new_file(bool no_clobber, std::string& error);
  bool rename_into_place(bool no_clobber, std::string& error);
  void drop_new_file();
  void close_folder();

  TemporaryFiles& files_;
  TemporaryFile temporary_;
  std::string target_;     // the file the links end at
  std::string base_name_;  // its name in its folder
  StandardDescriptors standard_;
  int fd_ = -1;
  int lock_fd_ = -1;  // holds the file's lock while a named file is in use
  bool direct_ = false;
  bool unnamed_ = false;   // an O_TMPFILE file, not linked yet
  bool replaces_ = false;  // the target existed when the output was opened
  bool in_place_ = false;  // finish_commit put the new file in place
  std::string kept_name_;  // the replaced file's temporary name while it is kept
  struct stat replaced_ {};
};

// The start of every temporary name of an output named `base_name`, to which
// six letters or digits are added: NAME.tmp-, NAME cut so that the whole fits
// the file system's limit of NAME_MAX bytes.
std::string temporary_name_prefix(const std::string& base_name);
// Whether `name` is a temporary name of one of the outputs with that prefix.
bool is_temporary_name(std::string_view name, std::string_view prefix);

// The text of an errno value, safe on any thread.
std::string error_text(int error_number);

}  // namespace precipconv
