// Every example and every end-to-end case that converts a file, converted both
// ways: by the dialogue with the case's answers and by the command line with
// the same input, type, description and output. Where the dialogue converts
// the whole input, both output files are the same bytes; where it does not
// (bad input data, a failed read), the command line fails and leaves the
// output as it was before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/command_line_run.h"
#include "support/in_process.h"

namespace precipconv::testing {
namespace {

namespace fs = std::filesystem;

struct Pass {
  std::string input;
  int type = 0;  // negative: with the trace lines
  std::string output;
  std::string description;  // the typed line
};

struct Case {
  std::string name;
  fs::path files;        // copied into the working folder; may not exist
  std::string answers;
  std::vector<std::string> extra_files;  // single files to copy (the examples' inputs)
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string trimmed(std::string text) {
  const std::size_t end = text.find_first_of("\r");
  text = text.substr(0, end);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The passes of plain answers: four lines each (a format answer that is a
// number), up to a blank name or the end. Answers of any other shape end the
// list there.
std::vector<Pass> passes_of(const std::string& answers) {
  std::vector<Pass> passes;
  const std::vector<std::string> lines = lines_of(answers);
  for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
    Pass pass;
    pass.input = trimmed(lines[i]);
    const std::string type = trimmed(lines[i + 1]);
    pass.output = trimmed(lines[i + 2]);
    pass.description = lines[i + 3];
    if (pass.input.empty() || pass.output.empty() || pass.input.size() > 64 || pass.output.size() > 64) break;
    if (type != "1" && type != "2" && type != "3" && type != "-1" && type != "-2" && type != "-3") break;
    if (pass.input.front() == '/' || pass.output.front() == '/') break;  // devices and such: not ours to compare
    pass.type = std::atoi(type.c_str());
    passes.push_back(pass);
  }
  return passes;
}

constexpr std::string_view banner = "Utility for Converting K7 Precip Files";

// The dialogue's console text of each pass.
std::vector<std::string> pass_sections(const std::string& console) {
  std::vector<std::string> sections;
  std::size_t at = console.find(banner);
  while (at != std::string::npos) {
    const std::size_t next = console.find(banner, at + banner.size());
    sections.push_back(console.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return sections;
}

bool dialogue_converted(const std::string& section) {
  return section.find("File Conversion Complete") != std::string::npos &&
         section.find("File Conversion Error") == std::string::npos;
}

void copy_files(const Case& fixture, const fs::path& to) {
  if (fs::is_directory(fixture.files)) fs::copy(fixture.files, to, fs::copy_options::recursive);
  for (const std::string& file : fixture.extra_files) fs::copy(file, to);
}

std::optional<std::string> file_bytes(const fs::path& path) {
  if (!fs::is_regular_file(path)) return std::nullopt;
  return read_file(path);
}

std::vector<Case> all_cases() {
  const fs::path source = PRECIPCONV_SOURCE_DIR;
  std::vector<Case> cases;
  for (const char* example : {"storm_type1", "earthinfo_type2", "noaa_type3"}) {
    const fs::path examples = source / "examples";
    cases.push_back({std::string("example ") + example, fs::path(), read_file(examples / (std::string(example) + ".answers")),
                     {(examples / (std::string(example) + ".txt")).string()}});
  }
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(source / "tests" / "e2e"))
    if (entry.is_directory() && fs::exists(entry.path() / "answers")) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders)
    cases.push_back({folder.filename().string(), folder / "files", read_file(folder / "answers"), {}});
  return cases;
}

TEST(BothWays, DialogueAndCommandLineWriteTheSameOutputs) {
  std::size_t compared = 0;
  std::size_t refused = 0;
  for (const Case& fixture : all_cases()) {
    const std::vector<Pass> passes = passes_of(fixture.answers);
    if (passes.empty()) continue;
    SCOPED_TRACE(fixture.name);

    const TempDir dialogue_folder;
    copy_files(fixture, dialogue_folder.path());
    const std::string console = run_in_process(fixture.answers).stdout_bytes;
    const std::vector<std::string> sections = pass_sections(console);

    const TempDir command_line_folder;
    copy_files(fixture, command_line_folder.path());
    for (std::size_t p = 0; p < passes.size() && p < sections.size(); ++p) {
      const Pass& pass = passes[p];
      const std::string& section = sections[p];
      if (section.find("Enter Output File Description:") == std::string::npos) continue;  // a failed open
      SCOPED_TRACE("pass " + std::to_string(p + 1) + ": " + pass.input + " -> " + pass.output);
      bool written_later = false;
      for (std::size_t later = p + 1; later < passes.size(); ++later) written_later |= passes[later].output == pass.output;

      const std::optional<std::string> before = file_bytes(command_line_folder.path() / pass.output);
      std::vector<std::string> arguments = {"-q", "-t", std::to_string(std::abs(pass.type)), "-d", pass.description,
                                            "-o", pass.output, pass.input};
      if (pass.type < 0) arguments.push_back("--trace");
      const CommandLineRun run = run_command_line_in_process(arguments);
      if (dialogue_converted(section)) {
        EXPECT_EQ(run.exit_status, 0) << run.stderr_bytes;
        if (!written_later) {
          EXPECT_EQ(file_bytes(command_line_folder.path() / pass.output),
                    file_bytes(dialogue_folder.path() / pass.output));
          ++compared;
        }
      } else {
        EXPECT_EQ(run.exit_status, 1) << run.stderr_bytes;
        EXPECT_EQ(file_bytes(command_line_folder.path() / pass.output), before);
        ++refused;
      }
    }
    for (const std::string& name : files_in(command_line_folder.path()))
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  }
  // Every example and most cases take part.
  EXPECT_GE(compared, 40U);
  EXPECT_GE(refused, 20U);
  std::cout << compared << " outputs compared, " << refused << " failed conversions\n";
}

}  // namespace
}  // namespace precipconv::testing
