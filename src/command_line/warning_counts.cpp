/*
 * Counts warnings per kind and decides which are shown, and supplies the names and the closing
 * note that go with them. Every warning is counted, shown or not, so the summaries stay complete.
 */
#include "command_line/warning_counts.h"

namespace precipconv {

std::string_view warning_kind_name(WarningKind kind) {
  switch (kind) {
    case WarningKind::dates_out_of_sync: return "dates_out_of_sync";
    case WarningKind::incorrect_total: break;
  }
  return "incorrect_total";
}

std::string_view warning_kind_text(WarningKind kind) {
  switch (kind) {
    case WarningKind::dates_out_of_sync: return "dates out of sync";
    case WarningKind::incorrect_total: break;
  }
  return "incorrect total";
}

bool WarningCounts::count(WarningKind kind, bool show_all) {
  const std::size_t i = index(kind);
  ++counts_[i];
  // With the limit of 3, the fourth warning of a kind raises its count to 4 but leaves shown at 3,
  // so hidden gives 1.
  if (!show_all && shown_[i] >= warnings_shown_per_kind) return false;
  ++shown_[i];
  return true;
}

std::uint64_t WarningCounts::total() const {
  std::uint64_t sum = 0;
  for (const std::uint64_t count : counts_) sum += count;
  return sum;
}

std::string hidden_warnings_text(WarningKind kind, std::uint64_t hidden) {
  return std::to_string(hidden) + " more warning" + (hidden == 1 ? "" : "s") + " of kind '" +
         std::string(warning_kind_text(kind)) + "' not shown (--verbose shows all)";
}

}  // namespace precipconv
