#include "command_line/output_links.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace precipconv {

namespace {

std::string folder_of(const std::string& name) {
  const std::string folder = std::filesystem::path(name).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The kernel's rule for following a link in a sticky folder that everyone may
// write to: only the link's owner or the folder's owner may have put it there
// for us.
bool may_follow(const std::string& link, const struct stat& link_status) {
  struct stat folder {};
  if (::stat(folder_of(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link_status.st_uid == ::geteuid() || link_status.st_uid == folder.st_uid;
}

// A link of the process file system, such as /proc/self/fd/1: its text
// ("pipe:[123]", or a file's name that may be gone) is no name to write to.
bool is_process_link(const std::string& link) {
  struct statfs file_system {};
  return ::statfs(folder_of(link).c_str(), &file_system) == 0 && file_system.f_type == PROC_SUPER_MAGIC;
}

// The first folder on the way to `name` that is a link not to be followed,
// or nothing: the kernel follows such a folder link as it follows the last one.
std::optional<std::string> refused_folder_on_the_way(const std::string& name) {
  std::filesystem::path way;
  for (const std::filesystem::path& part : std::filesystem::path(name).parent_path()) {
    way /= part;
    struct stat status {};
    if (::lstat(way.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && !may_follow(way.string(), status))
      return way.string();
  }
  return std::nullopt;
}

}  // namespace

ResolvedOutput resolve_output_links(std::string name) {
  constexpr int most_links = 40;
  for (int i = 0; i < most_links; ++i) {
    if (std::optional<std::string> folder = refused_folder_on_the_way(name))
      return {OutputPath::refused_folder, std::move(*folder)};
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    if (is_process_link(name)) return {OutputPath::descriptor, name};
    if (!may_follow(name, status)) return {OutputPath::refused, name};
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) break;
    target.resize(static_cast<std::size_t>(length));
    const std::filesystem::path link_target(target);
    name = (link_target.is_absolute() ? link_target : std::filesystem::path(name).parent_path() / link_target).string();
  }
  return {OutputPath::file, name};
}

std::string without_links(std::string name) {
  ResolvedOutput resolved = resolve_output_links(name);
  return resolved.path == OutputPath::refused_folder ? name : std::move(resolved.name);
}

std::optional<int> descriptor_of_name(const std::string& name) {
  if (name == "/dev/stdin") return 0;
  if (name == "/dev/stdout") return 1;
  if (name == "/dev/stderr") return 2;
  std::string_view number = name;
  for (const std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    if (!number.starts_with(folder)) continue;
    number.remove_prefix(folder.size());
    int fd = -1;
    const auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), fd);
    if (failure == std::errc{} && end == number.data() + number.size() && fd >= 0) return fd;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace precipconv
