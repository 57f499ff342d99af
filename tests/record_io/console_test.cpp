// Console line handling: carriage control, the lazily written line end, the
// prompt that stays open, and console input lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "record_io/console_unit.h"
#include "record_io/program_end.h"
#include "record_io/transfer.h"
#include "support/console_capture.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::ConsoleCapture;
using testing::TempDir;

// The stay item leaves the line open, so no line end is owed after it. The first blank is taken as
// carriage control, which leaves "? " on the screen.
constexpr Layout prompt = make_layout(R"(" ? ", stay)");
constexpr Layout text_layout = make_layout("A");
// The plus sign returns to the start of the line without a line feed. A10 pads an eight-character
// date with two blanks on the left, and with the two blanks of the literal the date stands after
// four.
constexpr Layout progress = make_layout(R"("+  ", A10)");

TEST(ConsoleOutput, LineEndsAreWrittenBeforeWhatFollows) {
  ConsoleCapture screen;
  write_free_form(console);
  write_free_form(console, {"one"});
  write_fields(console, text_layout, {"0two"});
  // A plus record drops the line end owed by "two" and sends a lone carriage return in its place,
  // so "three" is written over it.
  write_fields(console, text_layout, {"+three"});
  write_fields(console, text_layout, {"1four"});
  // An x is no known control, yet it is taken off the record like one, and "five" starts on a new
  // line as after a blank.
  write_fields(console, text_layout, {"xfive"});
  EXPECT_EQ(screen.output(), "\r\none\r\n\r\ntwo\rthree\r\n\f\b \rfour\r\nfive");
  // The line end of the last record is still owed here and nothing follows to bring it out, so it
  // has to be asked for.
  end_console_line();
  EXPECT_EQ(screen.output(), "\r\none\r\n\r\ntwo\rthree\r\n\f\b \rfour\r\nfive\r\n");
}

TEST(ConsoleOutput, ControlsAtTheStartOfTheProgram) {
  // With no line open, a blank writes nothing and a zero gives only its own extra line end. The
  // bytes for "1" begin with a line end even here, and are the same as those after an open line in
  // the test above.
  for (const auto& [record, bytes] : std::initializer_list<std::pair<const char*, const char*>>{
           {" a", "a"}, {"0a", "\r\na"}, {"+a", "\ra"}, {"1a", "\r\n\f\b \ra"}}) {
    SCOPED_TRACE(record);
    ConsoleCapture screen;
    write_fields(console, text_layout, {std::string_view(record)});
    EXPECT_EQ(screen.output(), bytes);
  }
}

TEST(ConsoleOutput, ProgressRecordsOverwriteOneLine) {
  ConsoleCapture screen;
  write_free_form(console, {"Enter Output File Description:"});
  // The line end owed by the free-form text is dropped too, so the first date overwrites the
  // question itself.
  write_fields(console, progress, {std::string_view("19480704")});
  write_fields(console, progress, {std::string_view("19480705")});
  EXPECT_EQ(screen.output(), "Enter Output File Description:\r    19480704\r    19480705");
}

// The progress records a conversion hands to the console's listener are the
// bytes its write statements give: after a line, after a prompt that stays
// open, across a full buffer, and for a date that is not eight digits.
TEST(ConsoleOutput, ProgressRecordsHandedOverAreTheStatementsBytes) {
  using Before = void (*)();
  // The lambdas capture nothing, as they must to convert to the plain function pointer Before.
  const std::initializer_list<std::pair<Before, const char*>> befores = {
      {[] { write_free_form(console, {"Enter Output File Description:"}); }, "after a line"},
      {[] { write_fields(console, prompt); }, "after an open prompt"},
      {[] {}, "at the start"}};
  for (const auto& [before, name] : befores) {
    // A record of an eight-digit date takes 13 bytes, so 200'000 of them make 2.6 million bytes,
    // against 26 for two.
    for (const std::size_t count : {std::size_t{2}, std::size_t{200'000}}) {
      for (const std::string_view date : {std::string_view("19480704"), std::string_view("1948070")}) {
        SCOPED_TRACE(std::string(name) + ", " + std::to_string(count) + " records of " + std::string(date));
        std::string written;
        {
          // The block destroys the first capture before the second is made, so the two never
          // overlap; the bytes to compare outlive it in written.
          ConsoleCapture screen;
          before();
          for (std::size_t i = 0; i < count; ++i) write_record(console, ConsoleListener::progress_head, date);
          written = screen.output();
        }
        ConsoleCapture screen;
        before();
        // The listener belongs to the session of this capture and may be used only while screen
        // lives. It is fetched after before() has run, so its records have to continue the line
        // that before() left.
        ConsoleListener& shown = screen.session().record_io.shown_console_records();
        for (std::size_t i = 0; i < count; ++i) shown.progress_record(date);
        EXPECT_EQ(screen.output(), written);
      }
    }
  }
}

TEST(ConsoleDialogue, ThePromptStaysOpenForTheAnswer) {
  ConsoleCapture screen("in.txt\n");
  write_free_form(console, {"Enter Input File Name or Blank Line to Quit"});
  write_fields(console, prompt);
  std::array<char, 64> name{};
  read_fields(console, make_layout("A64"), {name});
  EXPECT_EQ(std::string(name.data(), 6), "in.txt");
  // The empty record joins the line that the prompt left open. Its line end is owed in turn, and
  // shows only once "next" is written.
  write_free_form(console);
  write_free_form(console, {"next"});
  EXPECT_EQ(screen.output(), "Enter Input File Name or Blank Line to Quit\r\n? \r\nnext");
}

TEST(ConsoleDialogue, AReadWritesThePendingLineEndUnlessThePromptStays) {
  ConsoleCapture screen("7\n");
  write_free_form(console, {"no prompt"});
  std::int16_t value = 0;
  // The line end after "no prompt" is written by this read; no later write is there to bring it
  // out.
  read_free_form(console, {value});
  EXPECT_EQ(value, 7);
  EXPECT_EQ(screen.output(), "no prompt\r\n");
}

TEST(ConsoleDialogue, TheStopEndsAnOpenLineFirst) {
  ConsoleCapture screen;
  write_free_form(console, {"File Conversion Error, Code =", std::int16_t{1}});
  // program_end_of turns the end of the program into a return value, here 0, so the test can go on
  // to look at the output.
  EXPECT_EQ(screen.program_end_of([] { stop_program(); }), 0);
  EXPECT_EQ(screen.output(), "File Conversion Error, Code =          1\r\nStop - Program terminated.\r\n");
}

TEST(ConsoleInput, LinesEmptyLinesAndTheEndOfInput) {
  // The byte 0x1a (Ctrl-Z) marks the end of the input: the line that holds it gives an end of
  // file, and the text "rest" before it is not delivered.
  ConsoleCapture screen("\n\n 3\nrest\x1a\r\n");
  std::int16_t value = 0;
  read_free_form(console, {value});  // empty lines do not answer a free-form read
  EXPECT_EQ(value, 3);
  std::array<char, 64> name{};
  // Without with_status the end of the input is not returned to the caller: it ends the program
  // with status 1 and a report.
  EXPECT_EQ(screen.program_end_of([&] { read_fields(console, make_layout("A64"), {name}); }), 1);
  EXPECT_EQ(screen.errors(), "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
}

TEST(ConsoleInput, TheLastLineNeedsNoLineEnd) {
  ConsoleCapture screen("out.txt");
  std::array<char, 64> name{};
  read_fields(console, make_layout("A64"), {name});
  // The array began as zeros, so the blank after the seven characters shows that the read fills
  // the rest of the field.
  EXPECT_EQ(std::string(name.data(), 8), "out.txt ");
}

TEST(ConsoleInput, LongLinesOverflowOnlyAnInteractiveConsole) {
  const std::string long_line = std::string(131, 'a') + "bc\nnext\n";
  {
    ConsoleCapture screen(long_line);
    std::array<char, 140> text{};
    read_fields(console, make_layout("A140"), {text});
    // The line has 133 characters and 132 are kept: 131 times a, then b. The c is lost, and eight
    // blanks fill the field up to 140.
    EXPECT_EQ(std::string(text.data(), 140), std::string(131, 'a') + "b" + std::string(8, ' '));
    // The lost tail does not come back as a line of its own; this read starts at the following
    // line.
    read_fields(console, make_layout("A140"), {text});
    EXPECT_EQ(std::string(text.data(), 4), "next");
  }
  {
    // The second argument makes the console interactive, where the same 133 characters are an
    // error instead of being cut.
    ConsoleCapture screen(long_line, true);
    std::array<char, 140> text{};
    EXPECT_EQ(screen.program_end_of([&] { read_fields(console, make_layout("A140"), {text}); }), 1);
    EXPECT_EQ(screen.errors(), "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n");
  }
  {
    ConsoleCapture screen(std::string(131, 'a') + "\n", true);
    std::array<char, 140> text{};
    read_fields(console, make_layout("A140"), {text});
    EXPECT_EQ(text[130], 'a');
  }
}

// The program's streams make a write past the file size limit fail with its
// error, as a closed pipe does, instead of a signal ending the program
// before the run-time error is reported.
TEST(ConsoleStreams, AWritePastTheSizeLimitFailsInsteadOfEndingTheProgram) {
  TempDir dir;
  // The size limit and the signal handling belong to the whole process, so they are changed in a
  // child and the test program keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Called only for its effect on the process. By default a write past the limit raises SIGXFSZ,
    // which would kill the child before write could return an error.
    static_cast<void>(standard_console_streams());
    const rlimit limit{10, RLIM_INFINITY};
    const int fd = ::open("limited.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // _exit skips the exit handlers and stream buffers inherited from the test program. Status 2
    // means the setup failed, 3 that the writes behaved otherwise than expected.
    if (fd < 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    const char bytes[20] = {};
    // The first write is cut short at the limit, 10 of 20 bytes. Only the second, with no room
    // left at all, fails with EFBIG.
    const bool fitted = ::write(fd, bytes, sizeof bytes) == 10;
    const bool failed = ::write(fd, bytes, sizeof bytes) < 0 && errno == EFBIG;
    ::_exit(fitted && failed ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RunTimeError, ReportHasItsExactForm) {
  EXPECT_EQ(runtime_error_report(6101, Operation::read, "CON"),
            "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n");
  EXPECT_EQ(runtime_error_report(6422, Operation::write, "out.txt"),
            "\r\nrun-time error F6422: WRITE(out.txt)\r\n- no space left on device\r\n");
}

}  // namespace
}  // namespace precipconv
