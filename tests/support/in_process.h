#pragma once
// Helpers for tests: a temporary working directory and whole program runs
// inside the test process.
#include <filesystem>
#include <string>
#include <string_view>

#include "dialogue/conversion_dialogue.h"

namespace precipconv::testing {

// A fresh directory that is the current directory for the helper's lifetime.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

struct RunResult {
  std::string stdout_bytes;
  std::string stderr_bytes;
  int exit_status = -1;
};

// Runs the whole program in this process with `answers` as standard input.
RunResult run_in_process(std::string_view answers, bool interactive = false, const ProgramSettings& settings = {});

}  // namespace precipconv::testing
