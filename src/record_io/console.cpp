#include "record_io/console.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "record_io/console_unit.h"
#include "record_io/os_status.h"
#include "record_io/program_end.h"
#include "record_io/record_io_session.h"
#include "record_io/session_parts.h"
#include "record_io/terminal_writer.h"

namespace precipconv {

namespace {

constexpr std::size_t record_capacity = 132;  // characters of one console input line
constexpr std::string_view new_line = "\r\n";
constexpr std::string_view empty_then_new_line = "\r\n\r\n";
constexpr std::string_view new_page = "\r\n\f\b \r";
constexpr std::string_view overwrite = "\r";
// The digits of a progress record's date (YYYYMMDD).
constexpr std::size_t date_text_length = 8;
constexpr char end_of_file_mark = 26;  // Ctrl+Z

// Two copies of `size` bytes, from the first and to the last of the n bytes
// (size <= n <= 2 * size): all n of them, without a call of memcpy.
template <std::size_t size>
[[gnu::always_inline]] inline void copy_ends(char* to, const char* from, std::size_t n) {
  std::array<char, size> first;
  std::array<char, size> last;
  std::memcpy(first.data(), from, size);
  std::memcpy(last.data(), from + n - size, size);
  std::memcpy(to, first.data(), size);
  std::memcpy(to + n - size, last.data(), size);
}

// Copies the bytes to `to`; the few of a console record (a line control, a
// progress record) without a call of memcpy, which costs more than they do.
[[gnu::always_inline]] inline void copy_bytes(char* to, std::string_view bytes) {
  const std::size_t n = bytes.size();
  if (n >= 8 && n <= 16) {
    copy_ends<8>(to, bytes.data(), n);
  } else if (n >= 4 && n < 8) {
    copy_ends<4>(to, bytes.data(), n);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) to[i] = bytes[i];
  } else {
    std::memcpy(to, bytes.data(), n);
  }
}

class ConsoleOutput final : public RecordSink {
 public:
  void reset(int fd, bool terminal, ConsoleListener* handler) {
    fd_ = fd;
    terminal_ = terminal;
    capacity_ = terminal ? terminal_block : sizeof buffer_;
    handler_ = handler;
    record_.clear();
    length_ = 0;
    status_ = io_status::done;
    line_open_ = false;
    stay_ = false;
    record_started_ = false;
    stay_met_ = false;
    records_since_flush_ = 0;
    last_flush_ = now();
  }

  void append(std::string_view chars) override {
    if (chars.empty()) return;
    if (handler_ != nullptr) {
      record_.append(chars);
      return;
    }
    if (!record_started_) {
      record_started_ = true;
      if (stay_) {
        // The line was left open for typing: the record goes on in it, its
        // first character shown.
        stay_ = false;
      } else {
        start_line(chars.front());
        chars.remove_prefix(1);
      }
    }
    put(chars);
  }

  // Only the record's first character is special: the texts may go as one.
  void append_texts(const char* texts, std::size_t length, std::size_t count) override {
    append(std::string_view(texts, length * count));
  }

  void end_record() override {
    if (handler_ != nullptr) {
      // A handler that throws ends the conversion, and with it this console.
      handler_->console_record(record_, {});
      record_.clear();
      return;
    }
    if (!record_started_) {
      if (stay_)
        stay_ = false;
      else
        start_line(' ');
    }
    record_started_ = false;
    line_open_ = true;
    flush_after_record();
  }

  // One whole record as an output statement of its own: what append,
  // end_record and end_statement do. The progress record ("+" and 8 to 16
  // characters, on a line of its own) is copied straight in.
  IoStatus write_whole_record(std::string_view chars) { return write_whole_record(chars, {}); }

  // The same for the record of `head` followed by `tail`, each copied from
  // where it stands: a record put together on the stack first would be read
  // back across the stores that made it, which stalls the load.
  [[gnu::always_inline]] IoStatus write_whole_record(std::string_view head, std::string_view tail) {
    if (handler_ != nullptr) {
      handler_->console_record(head, tail);
      return io_status::done;
    }
    const std::size_t n = head.size() + tail.size();
    if (n >= 9 && n <= 17 && !head.empty() && head.front() == '+' && !stay_ && !stay_met_ &&
        !record_started_ && capacity_ - length_ >= n) {
      buffer_[length_] = overwrite.front();
      copy_bytes(buffer_ + length_ + 1, std::string_view(head.data() + 1, head.size() - 1));
      copy_bytes(buffer_ + length_ + head.size(), tail);
      length_ += n;
      line_open_ = true;
      flush_after_record();
    } else {
      append(head);
      append(tail);
      end_record();
    }
    const IoStatus status = status_;
    end_statement();
    return status;
  }

  // The progress record of a wet day ("+    " and its eight-digit date)
  // as write_whole_record(ConsoleListener::progress_head, date) writes it:
  // on a file or a pipe, between records, its bytes go straight in.
  IoStatus write_progress_record(std::string_view date) {
    static constexpr std::string_view returned_head = "\r    ";
    static_assert(returned_head.substr(0, 1) == overwrite &&
                  returned_head.substr(1) == ConsoleListener::progress_head.substr(1));
    constexpr std::size_t size = returned_head.size() + date_text_length;
    const bool plain = handler_ == nullptr && !terminal_ && !stay_ && !stay_met_ && !record_started_;
    if (!plain || date.size() != date_text_length || capacity_ - length_ < size)
      return write_whole_record(ConsoleListener::progress_head, date);
    char* const out = buffer_ + length_;
    std::memcpy(out, returned_head.data(), returned_head.size());
    std::memcpy(out + returned_head.size(), date.data(), date_text_length);
    length_ += size;
    line_open_ = true;
    const IoStatus status = status_;
    status_ = io_status::done;
    return status;
  }

  void stay() override { stay_met_ = true; }
  IoStatus status() const override { return status_; }

  void end_statement() {
    stay_ = stay_met_;
    stay_met_ = false;
    status_ = io_status::done;
  }

  // A console read takes over the line: the typed line end ends it.
  void before_read() {
    if (line_open_ && !stay_) put(new_line);
    flush();
  }
  void after_read() {
    line_open_ = false;
    stay_ = false;
  }

  void end_line() {
    if (line_open_) put(new_line);
    line_open_ = false;
    stay_ = false;
  }

  void put(std::string_view bytes) {
    if (bytes.size() <= capacity_ - length_) {
      copy_bytes(buffer_ + length_, bytes);
      length_ += bytes.size();
      return;
    }
    while (!bytes.empty()) {
      if (length_ == capacity_) flush_while_writing();
      const std::size_t n = std::min(bytes.size(), capacity_ - length_);
      std::memcpy(buffer_ + length_, bytes.data(), n);
      length_ += n;
      bytes.remove_prefix(n);
    }
  }

  // Writes out everything the console holds, a terminal's writer's block
  // too: 0, or the failure of a write.
  IoStatus flush() { return flushed(deliver()); }

 private:
  // A terminal sees the records gathered, written at most every
  // terminal_flush_interval while records keep coming (one write per record
  // costs more than the conversion itself); reads, the program's end and
  // error reports flush at once. The clock is looked at every few records only.
  static constexpr auto terminal_flush_interval = std::chrono::milliseconds(30);
  static constexpr std::uint32_t records_per_clock_look = 16;

  // A terminal sees the records gathered.
  void flush_after_record() {
    if (terminal_ && flush_due()) flush_while_writing();
  }

  // While records keep coming: a terminal's gathered block goes to its
  // writer (started at its first block; when no thread can be started, the
  // block is written here), anything else is written out.
  void flush_while_writing() {
    if (!terminal_ || writer_unavailable_) {
      flush();
      return;
    }
    if (writer_ == nullptr) {
      try {
        writer_ = std::make_unique<TerminalWriter>(fd_, capacity_);
      } catch (const std::system_error&) {
        writer_unavailable_ = true;
        flush();
        return;
      }
    }
    flushed(writer_->hand_over(std::string_view(buffer_, length_)));
  }

  IoStatus flushed(IoStatus result) {
    length_ = 0;
    records_since_flush_ = 0;
    last_flush_ = now();
    if (result != io_status::done && status_ == io_status::done) status_ = result;
    return result;
  }

  bool flush_due() {
    if (++records_since_flush_ % records_per_clock_look != 0) return false;
    return now() - last_flush_ >= terminal_flush_interval;
  }

  static std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }

  // The control sequence of a record's carriage-control character.
  void start_line(char control) {
    switch (control) {
      case '0': put(line_open_ ? empty_then_new_line : new_line); break;
      case '1': put(new_page); break;
      case '+': put(overwrite); break;
      default:
        if (line_open_) put(new_line);
        break;
    }
  }

  IoStatus deliver() {
    if (handler_ != nullptr) return io_status::done;
    const IoStatus earlier = writer_ != nullptr ? writer_->wait() : io_status::done;
    const IoStatus status = write_all(fd_, buffer_, length_);
    return earlier != io_status::done ? earlier : status;
  }

  int fd_ = 1;
  bool terminal_ = false;
  ConsoleListener* handler_ = nullptr;
  // The record being written, handed to the handler as it ends, so that it
  // keeps its place among the conversion's other news.
  std::string record_;
  std::size_t length_ = 0;
  IoStatus status_ = io_status::done;
  bool line_open_ = false;  // a record was written whose line end is not yet written
  bool stay_ = false;       // the last output statement ended with stay
  bool record_started_ = false;
  bool stay_met_ = false;
  std::uint32_t records_since_flush_ = 0;
  std::chrono::steady_clock::time_point last_flush_{};
  std::unique_ptr<TerminalWriter> writer_;
  bool writer_unavailable_ = false;
  // Large enough that the progress records of a long conversion cost few
  // writes. A terminal's writer is handed a block at most every 64 KB, so that
  // it writes while the conversion goes on. Last, so that the fields that
  // every record looks at share a cache line.
  static constexpr std::size_t terminal_block = 64 * 1024;
  std::size_t capacity_ = terminal_block;  // the bytes gathered before a write
  char buffer_[1024 * 1024];
};

class ConsoleInput final : public RecordSource {
 public:
  void reset(int fd, bool interactive) {
    fd_ = fd;
    interactive_ = interactive;
    position_ = 0;
    length_ = 0;
    ended_ = false;
  }

  IoStatus next_record(std::string_view& record) override {
    std::size_t line_length = 0;
    char last = 0;
    char before_last = 0;
    bool line_end = false;
    for (;;) {
      if (position_ == length_ && !fill()) break;
      const char c = buffer_[position_++];
      if (c == '\n') {
        line_end = true;
        break;
      }
      if (line_length < record_capacity) record_[line_length] = c;
      ++line_length;
      before_last = last;
      last = c;
    }
    if (!line_end && line_length == 0) return io_status::end_of_file;
    if (interactive_ && line_length >= record_capacity) return io_status::terminal_buffer_overflow;
    if (last == end_of_file_mark || (last == '\r' && before_last == end_of_file_mark))
      return io_status::end_of_file;
    const std::size_t kept = std::min(line_length, record_capacity);
    const void* cr = std::memchr(record_, '\r', kept);
    record = std::string_view(record_, cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - record_) : kept);
    return io_status::done;
  }

 private:
  bool fill() {
    if (ended_) return false;
    for (;;) {
      const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ended_ = true;
        return false;
      }
      position_ = 0;
      length_ = static_cast<std::size_t>(n);
      return true;
    }
  }

  int fd_ = 0;
  bool interactive_ = false;
  char buffer_[4096];
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
  char record_[record_capacity];
};

// Shows records handed over by a listener's caller (a conversion of its
// own) as this console's own statements would: a record that cannot be
// written is the run-time error, there and then.
class ShownRecords final : public ConsoleListener {
 public:
  explicit ShownRecords(ConsoleOutput& output) : output_(output) {}

  void console_record(std::string_view head, std::string_view tail) override {
    written(output_.write_whole_record(head, tail));
  }
  void progress_record(std::string_view date) override { written(output_.write_progress_record(date)); }

 private:
  static void written(IoStatus status) {
    if (status != io_status::done) raise_runtime_error(status, Operation::write, console_unit_name);
  }

  ConsoleOutput& output_;
};

}  // namespace

class ConsoleState {
 public:
  explicit ConsoleState(const ConsoleStreams& console_streams) : streams(console_streams) {
    output.reset(streams.output_fd, streams.output_terminal, streams.output_handler);
    input.reset(streams.input_fd, streams.input_interactive);
  }

  ConsoleStreams streams;
  ConsoleOutput output;
  ConsoleInput input;
  ShownRecords shown{output};
};

ConsoleState* make_console_state(const ConsoleStreams& streams) { return new ConsoleState(streams); }
ConsoleListener& shown_records(ConsoleState& state) { return state.shown; }
void destroy_console_state(ConsoleState* state) { delete state; }

namespace {

ConsoleState& state() { return current_record_io().console(); }

}  // namespace

ConsoleStreams standard_console_streams() {
  // A closed pipe on standard output, and a write past the file size limit,
  // must come back as write failures (the run-time error), not as signals
  // that end the program without its report.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  ConsoleStreams streams;
  streams.input_interactive = ::isatty(streams.input_fd) == 1;
  streams.output_terminal = ::isatty(streams.output_fd) == 1;
  // A terminal that does not say what it is may not know the clear sequence,
  // and a dumb one would show it as text.
  const char* term = std::getenv("TERM");
  streams.dumb_terminal = term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
  return streams;
}

void clear_console_screen() {
  const ConsoleStreams& streams = state().streams;
  if (!streams.output_terminal || streams.dumb_terminal) return;
  state().output.put("\x1b[2J\x1b[H");
  state().output.flush();
}

RecordSink& console_sink() { return state().output; }

IoStatus end_console_write() {
  ConsoleOutput& output = state().output;
  const IoStatus status = output.status();
  output.end_statement();
  return status;
}

IoStatus write_console_record(std::string_view chars) { return state().output.write_whole_record(chars); }

IoStatus write_console_record(std::string_view head, std::string_view tail) {
  return state().output.write_whole_record(head, tail);
}

RecordSource& console_source() { return state().input; }

IoStatus begin_console_read() {
  ConsoleOutput& output = state().output;
  output.before_read();
  const IoStatus status = output.status();
  output.end_statement();
  return status;
}

void end_console_read() { state().output.after_read(); }

void end_console_line() { state().output.end_line(); }

void write_console_raw(std::string_view bytes) { state().output.put(bytes); }

void write_console_error(std::string_view bytes) {
  flush_console();
  if (state().streams.error_fd >= 0) write_all(state().streams.error_fd, bytes.data(), bytes.size());
}

IoStatus flush_console() { return state().output.flush(); }

}  // namespace precipconv
