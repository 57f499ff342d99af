#include "record_io/layout_text_cache.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "record_io/record_io_session.h"
#include "record_io/session_parts.h"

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
  bool is_layout = false;
  Layout layout;

  bool holds(std::string_view other) const { return other.size() == length && same_bytes(other.data()); }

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

  const Layout* result() const { return is_layout ? &layout : nullptr; }
};

}  // namespace

class LayoutTextCache {
 public:
  const Entry* find(std::string_view text) const {
    for (std::size_t i = 0; i < used_; ++i)
      if (entries_[i].holds(text)) return &entries_[i];
    return nullptr;
  }

  // The new entry of the text, or nullptr when the text cannot be kept.
  const Entry* keep(std::string_view text) {
    if (text.size() > max_cached_length || used_ == cache_entries) return nullptr;
    Entry& entry = entries_[used_++];
    std::copy(text.begin(), text.end(), entry.text.begin());
    entry.length = text.size();
    entry.is_layout = parse_layout(std::string_view(entry.text.data(), entry.length), entry.layout);
    return &entry;
  }

 private:
  std::array<Entry, cache_entries> entries_;
  std::size_t used_ = 0;
};

LayoutTextCache* make_layout_text_cache() { return new LayoutTextCache; }
void destroy_layout_text_cache(LayoutTextCache* cache) { delete cache; }

const Layout* layout_of_text(std::string_view text, std::optional<Layout>& scratch) {
  LayoutTextCache& cache = current_record_io().layout_texts();
  if (const Entry* entry = cache.find(text)) return entry->result();
  if (const Entry* entry = cache.keep(text)) return entry->result();
  scratch.emplace();
  return parse_layout(text, *scratch) ? &*scratch : nullptr;
}

}  // namespace precipconv
