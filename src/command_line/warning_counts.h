#pragma once
// The readers' warnings of one file, counted per kind: the first few of each
// kind are shown, the rest only counted, and the counts go into the summaries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "precipconv/warning.h"

namespace precipconv {

inline constexpr std::array<WarningKind, 2> warning_kinds = {WarningKind::dates_out_of_sync,
                                                             WarningKind::incorrect_total};

// How many warnings of each kind a file shows on standard error without --verbose.
inline constexpr std::uint64_t warnings_shown_per_kind = 3;

// "incorrect_total": the kind's name in the JSON summary.
std::string_view warning_kind_name(WarningKind kind);
// "incorrect total": the kind for a person.
std::string_view warning_kind_text(WarningKind kind);

class WarningCounts {
 public:
  // Counts one warning; true when it is to be shown.
  bool count(WarningKind kind, bool show_all);
  std::uint64_t of(WarningKind kind) const { return counts_[index(kind)]; }
  std::uint64_t total() const;
  // Counted and not shown.
  std::uint64_t hidden(WarningKind kind) const { return of(kind) - shown_[index(kind)]; }

 private:
  static std::size_t index(WarningKind kind) { return static_cast<std::size_t>(kind); }

  std::array<std::uint64_t, warning_kinds.size()> counts_{};
  std::array<std::uint64_t, warning_kinds.size()> shown_{};
};

// "19 more warnings of kind 'incorrect total' not shown (--verbose shows all)".
std::string hidden_warnings_text(WarningKind kind, std::uint64_t hidden);

}  // namespace precipconv
