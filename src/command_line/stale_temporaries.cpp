/*
 * Clears away temporary files left beside the given outputs. Each output is first followed to the
 * file its links end at, because the temporary file lies beside that one, and the expected name
 * prefixes are gathered by folder, so that one scan serves all outputs in it. A matching entry is
 * removed only once its lock is obtained. A folder or file that cannot be opened is passed over
 * silently.
 */
#include "command_line/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "command_line/output_links.h"
#include "command_line/safe_output.h"

namespace precipconv {

namespace {

// The file is removed only when it is still the one locked, so that a file
// made anew under that name in the meantime stays.
void remove_if_unlocked(int folder, const char* name) {
  // O_NONBLOCK keeps a pipe of that name from blocking the open, and O_NOFOLLOW makes a symbolic
  // link fail here.
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
    ::unlinkat(folder, name, 0);
  ::close(fd);
}

void remove_in_folder(const std::string& folder, const std::set<std::string>& prefixes) {
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  const int folder_fd = ::dirfd(entries);
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    // The last mark counts, as an output's own name may contain one: for "a.txt.tmp-Ab12Cd" mark
    // is 5, and the first 10 characters, "a.txt.tmp-", are looked up.
    const std::size_t mark = name.rfind(".tmp-");
    if (mark == std::string_view::npos) continue;
    const auto prefix = prefixes.find(std::string(name.substr(0, mark + 5)));
    if (prefix != prefixes.end() && is_temporary_name(name, *prefix)) remove_if_unlocked(folder_fd, entry->d_name);
  }
  ::closedir(entries);
}

}  // namespace

void remove_stale_temporaries(const std::vector<std::string>& outputs) {
  std::map<std::string, std::set<std::string>> prefixes_by_folder;
  for (const std::string& output : outputs) {
    if (descriptor_of_name(output)) continue;
    const ResolvedOutput resolved = resolve_output_links(output);
    if (resolved.path != OutputPath::file) continue;
    const std::filesystem::path path(resolved.name);
    const std::string folder = path.parent_path().string();
    // A bare file name has an empty parent path, which opendir would reject, so it becomes ".".
    prefixes_by_folder[folder.empty() ? "." : folder].insert(temporary_name_prefix(path.filename().string()));
  }
  for (const auto& [folder, prefixes] : prefixes_by_folder) remove_in_folder(folder, prefixes);
}

}  // namespace precipconv
