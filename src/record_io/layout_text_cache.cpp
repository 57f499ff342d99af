#include "record_io/layout_text_cache.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace precipconv {

namespace {

// Texts up to this length are kept; a longer one is parsed for its statement.
constexpr std::size_t max_cached_length = 32;
constexpr std::size_t cache_entries = 8;

// A text with its parse. The layout's literals point into the entry's own copy
// of the text, so the caller's text may change afterwards.
struct Entry {
  std::array<char, max_cached_length> text{};
  std::size_t length = 0;
  bool used = false;
  bool is_layout = false;
  Layout layout;

  bool holds(std::string_view other) const { return used && other.size() == length && same_bytes(other.data()); }

  // Compared word by word: the texts are short, a memcmp call costs more.
  bool same_bytes(const char* other) const {
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      std::memcpy(&a, text.data() + i, 8);
      std::memcpy(&b, other + i, 8);
      if (a != b) return false;
    }
    for (; i < length; ++i)
      if (text[i] != other[i]) return false;
    return true;
  }
};

struct Cache {
  std::array<Entry, cache_entries> entries;
  std::size_t next_victim = 0;
  Layout long_text_layout;  // the parse of the last text too long to keep
};

Cache& cache() {
  static Cache layout_cache;
  return layout_cache;
}

Entry& parse_into_entry(std::string_view text) {
  Cache& c = cache();
  Entry& entry = c.entries[c.next_victim];
  c.next_victim = (c.next_victim + 1) % cache_entries;
  std::copy(text.begin(), text.end(), entry.text.begin());
  entry.length = text.size();
  entry.used = true;
  entry.is_layout = parse_layout(std::string_view(entry.text.data(), entry.length), entry.layout);
  return entry;
}

}  // namespace

const Layout* layout_of_text(std::string_view text) {
  if (text.size() > max_cached_length)
    return parse_layout(text, cache().long_text_layout) ? &cache().long_text_layout : nullptr;
  for (const Entry& entry : cache().entries)
    if (entry.holds(text)) return entry.is_layout ? &entry.layout : nullptr;
  const Entry& entry = parse_into_entry(text);
  return entry.is_layout ? &entry.layout : nullptr;
}

}  // namespace precipconv
