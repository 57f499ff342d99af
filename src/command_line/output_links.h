#pragma once
// Where an output name leads: through its links to the file they end at, under
// the rule the kernel applies to links in shared folders; and the names that
// stand for a descriptor of the process (/dev/stdout, /dev/fd/N).
#include <cstdint>
#include <optional>
#include <string>

namespace precipconv {

enum class OutputPath : std::uint8_t {
  file,        // `name` is the file the links end at (it may not exist yet)
  descriptor,  // a link of the process file system (/proc/PID/fd/N): open the name as given
  refused,     // a link that must not be followed: `name` is that link
  refused_folder,  // a folder on the way is such a link: `name` is that folder
};

struct ResolvedOutput {
  OutputPath path = OutputPath::file;
  std::string name;
};

// Follows the links from `name` on, a link to a file that does not exist yet
// included, so that a replace keeps the links. A link in a sticky folder that
// everyone may write to (such as /tmp) is followed only when its owner is the
// user or the folder's owner, as the kernel's protected-symlinks rule has it:
// another user's link there must not turn our output into a write to a file
// that user chose.
ResolvedOutput resolve_output_links(std::string name);

// The file that a name ends at after its links; the name itself when it is no
// link, or a link that is not followed.
std::string without_links(std::string name);

// The descriptor that /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N or
// /proc/self/fd/N stands for; none for any other name.
std::optional<int> descriptor_of_name(const std::string& name);

}  // namespace precipconv
