#include "record_io/unit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "record_io/console.h"
#include "record_io/file_buffer.h"
#include "record_io/os_status.h"
#include "record_io/program_end.h"
#include "record_io/read_ahead.h"
#include "record_io/record_io_session.h"
#include "record_io/session_parts.h"
#include "record_io/unit_table.h"

namespace precipconv {

namespace {

constexpr std::size_t max_units = 20;
constexpr std::size_t max_name_length = 81;

class FileUnit final : public RecordSource, public RecordSink, public ByteSource, public ByteLender, public ByteSink {
 public:
  static constexpr std::string_view record_end = "\r\n";

  bool is_open() const { return file_.is_open(); }
  std::int16_t number() const { return number_; }
  std::string_view name() const { return std::string_view(name_.data(), name_length_); }
  bool is_file(const struct stat& info) const {
    return file_.fd >= 0 && device_ == info.st_dev && inode_ == info.st_ino;
  }

  void attach(std::int16_t number, std::string_view name, int fd, const struct stat& info, bool existed,
              const FileBufferSizes& sizes) {
    attach_ends(number, name, FileEnds{.fd = fd}, sizes, existed && S_ISREG(info.st_mode));
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }

  // The descriptor that a sink's writes go to straight: a descriptor sink's,
  // or a file unit's own (a unit of another session, as the dialogue hands
  // its output unit to the conversion); -1 for any other sink.
  static int descriptor_written_by(ByteSink* sink) {
    if (const auto* descriptor = dynamic_cast<DescriptorSink*>(sink)) return descriptor->descriptor();
    if (const auto* unit = dynamic_cast<FileUnit*>(sink)) return unit->file_.fd;
    return -1;
  }

  // The caller's streams: no file of the system to compare with another unit's.
  void attach(std::int16_t number, std::string_view name, ByteSource* source, ByteSink* sink,
              const FileBufferSizes& sizes) {
    attach_ends(number, name,
                FileEnds{.source = source,
                         .lender = dynamic_cast<ByteLender*>(source),
                         .sink = sink,
                         .sink_fd = descriptor_written_by(sink)},
                sizes, false);
    device_ = 0;
    inode_ = 0;
  }

 private:
  void attach_ends(std::int16_t number, std::string_view name, const FileEnds& file, const FileBufferSizes& sizes,
                   bool cut_at_first_write) {
    number_ = number;
    name_length_ = name.size();
    std::copy(name.begin(), name.end(), name_.begin());
    file_ = file;
    reads_started_ = false;
    write_status_ = io_status::done;
    write_failed_ = false;
    input_.reset(sizes.read_block, sizes.max_record);
    output_.reset(sizes.write_block, cut_at_first_write);
  }

 public:

  IoStatus next_record(std::string_view& record) override {
    if (!reads_started_) start_reads();
    return input_.next_record(file_, record);
  }
  std::string_view buffered_lines() const override { return input_.buffered_lines(); }
  std::size_t longest_record() const override { return input_.longest_record(); }
  void take_lines(std::size_t last_record, std::size_t length, std::size_t records) override {
    input_.take_lines(last_record, length, records);
  }

  // Once a write has failed the file takes nothing more: the failure ends the
  // program, and the rest of the failing statement must not be written out at
  // the close and reported a second time.
  void append(std::string_view chars) override {
    // A write goes where reading the file itself would have left it.
    if (ahead_) stop_reading_ahead();
    if (!write_failed_) keep(output_.append(file_, chars));
  }
  void append_texts(const char* texts, std::size_t length, std::size_t count) override {
    append(std::string_view(texts, length * count));
  }
  void end_record() override { append(record_end); }
  char* lend_record(std::size_t size) override {
    return write_failed_ ? nullptr : output_.room(size + record_end.size());
  }
  // The room lent holds the record end too: appending it writes nothing out.
  void end_lent_record(std::size_t length) override { output_.commit(length, record_end); }
  IoStatus status() const override { return write_status_; }
  // The failure of a write statement is reported once.
  void clear_status() { write_status_ = io_status::done; }

  // The file as a byte stream, for another session's unit: the bytes as
  // they come, read ahead as the unit's own reads would be.
  std::size_t read(std::span<char> buffer) override {
    if (!reads_started_) start_reads();
    keep_own_records();
    const ssize_t n = read_some(file_, buffer.data(), buffer.size());
    if (n < 0) throw std::system_error(errno, std::generic_category());
    return static_cast<std::size_t>(n);
  }

  // The blocks of the reading ahead, lent on, when the file is read ahead.
  std::size_t lent_block_size() override {
    if (!reads_started_) start_reads();
    return ahead_ ? ahead_->lent_block_size() : 0;
  }
  std::span<const char> lend_bytes() override {
    keep_own_records();
    return ahead_ ? ahead_->lend_bytes() : std::span<const char>();
  }

  // The output starts as the unit's first write would start it.
  IoStatus start_output() {
    if (ahead_) stop_reading_ahead();
    return output_.start(file_);
  }

  // Bytes written straight to the file after start_output(); a failure comes
  // back as the unit's own status.
  void write(std::span<const char> bytes) override {
    IoStatus status = start_output();
    if (status == io_status::done) status = write_every_byte(file_, bytes.data(), bytes.size());
    if (status != io_status::done) throw std::system_error(status, io_status_category());
  }

  void back_up() { input_.back_up(); }
  UnitPosition position() const { return {input_.record_number(), input_.bytes_read()}; }
  std::string_view last_record() const { return input_.last_record(); }
  std::optional<std::uint64_t> last_record_offset() const { return input_.last_record_offset(); }

  // Writes out the buffer and closes the file: 0 or the write failure. A
  // failure of an earlier write statement was reported by that statement.
  IoStatus close() {
    // No place in a block lent by a source that ends with the conversion
    // outlives the unit's file.
    input_.keep_lent_bytes();
    stop_reading_ahead();
    IoStatus status = write_failed_ ? io_status::done : output_.flush(file_);
    output_.stop_writing_behind();
    if (file_.fd >= 0 && ::close(file_.fd) != 0 && status == io_status::done && errno != EINTR)
      status = status_of_write_failure(errno);
    file_ = FileEnds{};
    return status;
  }

  // Forgets the unit without writing anything out.
  void discard() {
    input_.keep_lent_bytes();
    stop_reading_ahead();
    output_.stop_writing_behind();
    if (file_.fd >= 0) ::close(file_.fd);
    file_ = FileEnds{};
  }

 private:
  // At the first read: a large regular file that nothing has been written to
  // yet is read ahead on a thread of its own. Without a thread to be had it
  // is read as it stands.
  void start_reads() {
    reads_started_ = true;
    if (!worth_reading_ahead(file_.fd) || output_.started()) return;
    try {
      descriptor_.emplace(file_.fd);
      ahead_ = std::make_unique<ReadAhead>(*descriptor_, file_.fd);
      file_.source = ahead_.get();
      file_.lender = ahead_.get();
    } catch (const std::system_error&) {
      descriptor_.reset();
    }
  }

  // The bytes lent by the reading ahead and not yet read are kept in the
  // unit's own buffer first: a record read after a write comes from them.
  void stop_reading_ahead() {
    if (!ahead_) return;
    input_.keep_lent_bytes();
    ahead_.reset();
    descriptor_.reset();
    file_.source = nullptr;
    file_.lender = nullptr;
  }

  // The unit's own records, when it has read some, must not stay in a block
  // that the reading ahead gets back for the stream.
  void keep_own_records() { input_.keep_lent_bytes(); }

  // Keeps the first failure of a statement; a later one does not replace it.
  void keep(IoStatus status) {
    if (status == io_status::done) return;
    write_failed_ = true;
    if (write_status_ == io_status::done) write_status_ = status;
  }

  std::int16_t number_ = 0;
  std::array<char, max_name_length> name_{};
  std::size_t name_length_ = 0;
  FileEnds file_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  IoStatus write_status_ = io_status::done;
  bool write_failed_ = false;
  InputFileBuffer input_;
  OutputFileBuffer output_;
  bool reads_started_ = false;
  std::optional<DescriptorSource> descriptor_;
  std::unique_ptr<ReadAhead> ahead_;  // reads file_.fd for input_ while it runs
};

}  // namespace

// Destroying the table closes descriptors without flushing, so close_every_unit must run first if
// buffered output is to reach the files.
class UnitTable {
 public:
  UnitTable(const FileBufferSizes& buffer_sizes, std::string_view reserved)
      : sizes(buffer_sizes), reserved_name(reserved) {}
  ~UnitTable() {
    for (FileUnit& unit : units) unit.discard();
  }

  std::array<FileUnit, max_units> units;
  FileBufferSizes sizes;
  // A view, not a copy: the characters must outlive the table.
  std::string_view reserved_name;  // the console unit's name, or empty
};

UnitTable* make_unit_table(const FileBufferSizes& sizes, std::string_view reserved_name) {
  return new UnitTable(sizes, reserved_name);
}
void destroy_unit_table(UnitTable* table) { delete table; }

namespace {

UnitTable& table() { return current_record_io().units(); }

// At most one open slot has a given number, because opening and attaching both close the old one
// first.
FileUnit* find_unit(std::int16_t number) {
  for (FileUnit& unit : table().units)
    if (unit.is_open() && unit.number() == number) return &unit;
  return nullptr;
}

FileUnit* free_slot() {
  for (FileUnit& unit : table().units)
    if (!unit.is_open()) return &unit;
  return nullptr;
}

std::string_view trimmed_name(std::span<const char> name) {
  std::string_view text(name.data(), name.size());
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // For "  a b " the first non-blank is at 2 and the last at 4, so 3 characters remain: "a b". The
  // inner blank stays.
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // Cut after trimming, so leading blanks do not use up the 81 characters.
  return text.substr(0, max_name_length);
}

bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The unit's own number is skipped, so a unit can be opened again on the file it already holds.
// The reserved name is refused for every unit.
bool connected_elsewhere(std::int16_t number, std::string_view name) {
  if (!table().reserved_name.empty() && same_name(table().reserved_name, name)) return true;
  for (const FileUnit& unit : table().units)
    if (unit.is_open() && unit.number() != number && same_name(unit.name(), name)) return true;
  return false;
}

bool file_open_elsewhere(std::int16_t number, const struct stat& info) {
  for (const FileUnit& unit : table().units)
    if (unit.is_open() && unit.number() != number && unit.is_file(info)) return true;
  return false;
}

// Read and write if the system allows it, else read only, else write only.
int open_existing(const char* path) {
  constexpr int flags = O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path, O_RDWR | flags);
  // Another access mode cannot help when the file is missing or descriptors have run out. Stopping
  // there also leaves errno as the caller needs it: ENOENT decides whether to create the file.
  if (fd < 0 && errno != ENOENT && errno != EMFILE && errno != ENFILE) {
    fd = ::open(path, O_RDONLY | flags);
    if (fd < 0 && errno != ENOENT && errno != EMFILE && errno != ENFILE) fd = ::open(path, O_WRONLY | flags);
  }
  return fd;
}

}  // namespace

// Closes what the unit has open before it takes another file: the status of
// the close (a failure to write out), never a report.
IoStatus close_for_reopen(std::int16_t unit) {
  FileUnit* open_unit = find_unit(unit);
  return open_unit != nullptr ? open_unit->close() : io_status::done;
}

IoStatus open_unit(std::int16_t unit, std::span<const char> name, ExistenceRule rule) {
  const std::string_view file_name = trimmed_name(name);
  if (connected_elsewhere(unit, file_name)) return io_status::file_already_connected;
  // A name with a NUL would open another file than the one named.
  if (file_name.empty() || file_name.find('\0') != std::string_view::npos) return io_status::access_not_allowed;
  if (const IoStatus closed = close_for_reopen(unit); closed != io_status::done) return closed;
  FileUnit* slot = free_slot();
  if (slot == nullptr) return io_status::too_many_open_files;

  std::array<char, max_name_length + 1> path{};
  std::copy(file_name.begin(), file_name.end(), path.begin());
  bool existed = true;
  int fd = open_existing(path.data());
  if (fd < 0 && errno == ENOENT && rule == ExistenceRule::create_or_replace) {
    existed = false;
    fd = ::open(path.data(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  }
  if (fd < 0) return status_of_open_failure(errno);

  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return io_status::access_not_allowed;
  }
  if (file_open_elsewhere(unit, info)) {
    ::close(fd);
    return io_status::file_already_connected;
  }
  slot->attach(unit, file_name, fd, info, existed, table().sizes);
  return io_status::done;
}

IoStatus attach_unit(std::int16_t unit, int fd, std::string_view name) {
  const std::string_view unit_name = name.substr(0, max_name_length);
  struct stat info {};
  IoStatus status = io_status::done;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) status = io_status::access_not_allowed;
  else if (file_open_elsewhere(unit, info)) status = io_status::file_already_connected;
  if (status == io_status::done) status = close_for_reopen(unit);
  FileUnit* slot = status == io_status::done ? free_slot() : nullptr;
  if (status == io_status::done && slot == nullptr) status = io_status::too_many_open_files;
  if (status != io_status::done) {
    ::close(fd);
    return status;
  }
  slot->attach(unit, unit_name, fd, info, false, table().sizes);
  return io_status::done;
}

IoStatus attach_streams(std::int16_t unit, ByteSource* source, ByteSink* sink, std::string_view name) {
  if (const IoStatus closed = close_for_reopen(unit); closed != io_status::done) return closed;
  FileUnit* slot = free_slot();
  if (slot == nullptr) return io_status::too_many_open_files;
  slot->attach(unit, name.substr(0, max_name_length), source, sink, table().sizes);
  return io_status::done;
}

std::optional<std::uint64_t> last_record_offset(std::int16_t unit) {
  const FileUnit* open_unit = find_unit(unit);
  return open_unit != nullptr ? open_unit->last_record_offset() : std::nullopt;
}

std::string last_record_text(std::int16_t unit) {
  const FileUnit* open_unit = find_unit(unit);
  return open_unit != nullptr ? std::string(open_unit->last_record()) : std::string();
}

UnitPosition unit_position(std::int16_t unit) {
  // An open slot wins over closed ones, which may still carry the same number from earlier use.
  if (const FileUnit* open_unit = find_unit(unit)) return open_unit->position();
  for (const FileUnit& closed : table().units)
    if (closed.number() == unit) return closed.position();
  return {};
}

void close_unit(std::int16_t unit) {
  FileUnit* open_unit = find_unit(unit);
  if (open_unit == nullptr) return;
  const IoStatus status = open_unit->close();
  // The slot is already free at this point, so closing the unit again does nothing.
  if (status != io_status::done) raise_runtime_error(status, Operation::close, open_unit->name());
}

void back_up_record(std::int16_t unit) {
  if (FileUnit* open_unit = find_unit(unit)) open_unit->back_up();
}

ByteSource* unit_byte_source(std::int16_t unit) { return find_unit(unit); }

ByteSink* unit_byte_sink(std::int16_t unit) { return find_unit(unit); }

IoStatus start_unit_output(std::int16_t unit) {
  FileUnit* open_unit = find_unit(unit);
  return open_unit != nullptr ? open_unit->start_output() : io_status::file_read_only;
}

RecordSource* unit_source(std::int16_t unit) { return find_unit(unit); }

// Asking for the sink starts a new statement: it clears the previous write status, which must be
// read before the next call.
RecordSink* unit_sink(std::int16_t unit) {
  FileUnit* open_unit = find_unit(unit);
  if (open_unit != nullptr) open_unit->clear_status();
  return open_unit;
}

std::string_view unit_name(std::int16_t unit) {
  const FileUnit* open_unit = find_unit(unit);
  return open_unit != nullptr ? open_unit->name() : std::string_view("unit");
}

// A failure does not stop the loop, so the remaining units are still flushed and closed. If the
// second and fourth fail, the second's status and name are returned.
IoStatus close_every_unit(UnitTable& units, std::string& failed_name) {
  IoStatus first_failure = io_status::done;
  for (FileUnit& unit : units.units) {
    if (!unit.is_open()) continue;
    const IoStatus status = unit.close();
    if (status != io_status::done && first_failure == io_status::done) {
      first_failure = status;
      failed_name = unit.name();
    }
  }
  return first_failure;
}

}  // namespace precipconv
