#include "command_line/output_naming.h"

#include "command_line/name_quoting.h"
#include "command_line/output_links.h"

#include <sys/stat.h>

#include <cstddef>
#include <compare>
#include <filesystem>
#include <map>
#include <system_error>

namespace precipconv {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t description_length = 64;

// What makes two names one file: the device and inode of an existing file;
// for a file that does not exist yet, those of its folder and its name in it;
// when the folder does not exist either, the path with links and "." and ".."
// resolved as far as the path exists. A link to a file that does not exist
// yet stands for that file.
struct FileKey {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;
  auto operator<=>(const FileKey&) const = default;
};

class FileKeys {
 public:
  FileKey key_of(const std::string& name) {
    FileKey key;
    struct stat status {};
    if (::stat(name.c_str(), &status) == 0) {
      key.exists = true;
      key.device = status.st_dev;
      key.inode = status.st_ino;
      return key;
    }
    const fs::path path(without_links(name));
    if (const FileKey* folder = folder_key(path.parent_path().string())) {
      key = *folder;
      key.path = path.filename().string();
      return key;
    }
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    key.path = (error ? path.lexically_normal() : resolved).string();
    return key;
  }

 private:
  // The key of an existing folder, or null; each folder is looked at once.
  const FileKey* folder_key(const std::string& folder) {
    auto [entry, added] = folders_.try_emplace(folder);
    if (added) {
      struct stat status {};
      if (::stat(folder.empty() ? "." : folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        entry->second = FileKey{true, status.st_dev, status.st_ino, {}};
    }
    return entry->second.exists ? &entry->second : nullptr;
  }

  std::map<std::string, FileKey> folders_;
};

bool is_standard_stream(const std::string& name) { return name == standard_stream_name; }

}  // namespace

std::string output_name_for(const std::string& input, const CommandLineOptions& options) {
  if (options.output) return *options.output;
  fs::path name = fs::path(input).filename();
  // A compressed input's name loses its compression's extension first:
  // station.txt.gz gives station.day.
  for (const char* compressed : {".gz", ".zst", ".zstd"})
    if (name.extension() == compressed) name.replace_extension();
  name.replace_extension(output_extension(options.output_format));
  if (options.output_dir) return (fs::path(*options.output_dir) / name).string();
  return (fs::path(input).parent_path() / name).string();
}

std::string_view output_extension(OutputFormat format) {
  switch (format) {
    case OutputFormat::csv: return ".csv";
    case OutputFormat::netcdf: return ".nc";
    default: return ".day";
  }
}

std::string default_description(const std::string& input) {
  if (is_standard_stream(input)) return {};
  return fs::path(input).filename().string();
}

std::string description_line(const std::string& description) {
  std::string line = description.substr(0, description.find_first_of("\r\n"));
  line.resize(description_length, ' ');
  return line;
}

std::string picture_name_for(const std::string& output, const CommandLineOptions& options) {
  if (options.plot_file) return *options.plot_file;
  return fs::path(output).replace_extension(".svg").string();
}

std::string check_outputs(const std::vector<std::string>& inputs, const std::vector<PlannedOutput>& outputs) {
  FileKeys keys;
  std::map<FileKey, std::size_t> input_of_key;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (!is_standard_stream(inputs[i])) input_of_key.emplace(keys.key_of(inputs[i]), i);
  std::map<FileKey, std::size_t> output_of_key;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string& name = outputs[i].name;
    if (is_standard_stream(name)) continue;
    FileKey key = keys.key_of(name);
    if (const auto input = input_of_key.find(key); input != input_of_key.end())
      return "the output " + quoted_name(name) + " would be the input " + quoted_name(inputs[input->second]);
    const auto [earlier, added] = output_of_key.emplace(std::move(key), i);
    if (!added) {
      const std::size_t first = outputs[earlier->second].input;
      if (first == outputs[i].input)
        return "the output and the picture of " + quoted_name(inputs[first]) + " would be one file " + quoted_name(name);
      return "the inputs " + quoted_name(inputs[first]) + " and " + quoted_name(inputs[outputs[i].input]) +
             " would have one output " + quoted_name(name);
    }
  }
  return {};
}

}  // namespace precipconv
