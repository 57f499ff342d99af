#include "record_io/free_form_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "kernels/character_classes.h"
#include "record_io/field_input.h"

namespace precipconv {
namespace {

// A value ends at a blank, a tab, a comma, a slash or the record's end.
bool ends_value(char c) { return is_blank_or_tab(c) || c == ',' || c == '/'; }

// One value of the input: a null, a text as it stands, or the inside of an
// apostrophe text whose doubled apostrophes are still doubled.
struct Value {
  enum class Form : std::uint8_t { null, undelimited, apostrophes };
  Form form = Form::null;
  std::string_view text;
};

// Copies the value into a text element, blank-padded or cut to its length.
void store_text(const Value& value, char* element, std::size_t length) {
  std::size_t stored = 0;
  for (std::size_t i = 0; i < value.text.size() && stored < length; ++i) {
    element[stored++] = value.text[i];
    // An apostrophe text holds every apostrophe doubled: skip the second one.
    if (value.form == Value::Form::apostrophes && value.text[i] == '\'') ++i;
  }
  std::fill(element + stored, element + length, ' ');
}

// Reads an integer value into an element of type T, range-checked for T.
template <typename T>
IoStatus store_integer(std::string_view text, T& element) {
  std::int64_t number = 0;
  const IoStatus status =
      field_input::read_integer(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), number);
  if (status == io_status::done) element = static_cast<T>(number);
  return status;
}

// Stores a value that is not null into element `index` of `item`.
IoStatus store_value(const InItem& item, std::uint32_t index, const Value& value) {
  if (item.kind == ItemKind::text) {
    store_text(value, static_cast<char*>(item.data) + std::size_t{index} * item.text_length, item.text_length);
    return io_status::done;
  }
  if (value.form == Value::Form::apostrophes) return io_status::invalid_number_in_input;
  switch (item.kind) {
    case ItemKind::int16:
      return store_integer(value.text, static_cast<std::int16_t*>(item.data)[index]);
    case ItemKind::int32:
      return store_integer(value.text, static_cast<std::int32_t*>(item.data)[index]);
    case ItemKind::real32:
      return field_input::read_real(value.text, 0, static_cast<float*>(item.data)[index]);
    case ItemKind::int64:  // output only: no InItem has it
    case ItemKind::text:
      break;
  }
  return io_status::done;
}

// The elements of the item list in turn (an item of count n is n elements).
class ElementCursor {
 public:
  explicit ElementCursor(std::span<const InItem> items) : items_(items) { skip_finished_items(); }

  bool done() const { return item_ == items_.size(); }

  // Gives the value to the current element (a null leaves it unchanged) and
  // moves to the next one.
  IoStatus assign(const Value& value) {
    if (value.form != Value::Form::null) {
      const IoStatus status = store_value(items_[item_], element_, value);
      if (status != io_status::done) return status;
    }
    ++element_;
    skip_finished_items();
    return io_status::done;
  }

 private:
  void skip_finished_items() {
    while (item_ < items_.size() && element_ >= items_[item_].count) {
      ++item_;
      element_ = 0;
    }
  }

  std::span<const InItem> items_;
  std::size_t item_ = 0;
  std::uint32_t element_ = 0;
};

// r of r*: digits forming a positive integer. A count beyond every item list
// saturates instead of overflowing.
bool parse_repeat_count(std::string_view text, std::uint64_t& count) {
  if (text.empty()) return false;
  constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    n = n > (saturated - digit) / 10 ? saturated : n * 10 + digit;
  }
  if (n == 0) return false;
  count = n;
  return true;
}

// One free-form read statement. Its state (the current record, the place in
// it, whether a comma now stands for a null) lives only as long as the call.
class FreeFormRead {
 public:
  FreeFormRead(RecordSource& source, std::span<const InItem> items) : source_(source), elements_(items) {}

  IoStatus run() {
    IoStatus status = next_record();
    while (status == io_status::done && !elements_.done()) {
      Found found = Found::null;
      status = find_value(found);
      if (status != io_status::done || found == Found::slash) break;
      Value value;
      std::uint64_t repeat = 1;
      if (found == Found::value) status = read_value(value, repeat);
      for (std::uint64_t k = 0; status == io_status::done && k < repeat && !elements_.done(); ++k) {
        status = elements_.assign(value);
      }
    }
    return status;
  }

 private:
  enum class Found : std::uint8_t { value, null, slash };

  IoStatus next_record() {
    pos_ = 0;
    return source_.next_record(record_);
  }

  bool at_record_end() const { return pos_ == record_.size(); }
  bool at_value_end() const { return at_record_end() || ends_value(record_[pos_]); }

  // Steps over blanks, record ends and the comma that separates the last
  // value from the next one. Finds a "/", a null (a comma that follows another
  // comma or starts the statement) or the first character of a value.
  IoStatus find_value(Found& found) {
    for (;;) {
      while (!at_record_end() && is_blank_or_tab(record_[pos_])) ++pos_;
      if (at_record_end()) {
        const IoStatus status = next_record();
        if (status != io_status::done) return status;
        continue;
      }
      const char c = record_[pos_];
      if (c == '/') {
        found = Found::slash;
        return io_status::done;
      }
      if (c != ',') {
        found = Found::value;
        return io_status::done;
      }
      ++pos_;
      if (comma_is_null_) {
        found = Found::null;
        return io_status::done;
      }
      comma_is_null_ = true;
    }
  }

  // Reads the value that starts here: v, r*v or r*.
  IoStatus read_value(Value& value, std::uint64_t& repeat) {
    comma_is_null_ = false;
    if (record_[pos_] == '\'') {
      value = take_apostrophe_text();
      return io_status::done;
    }
    const std::string_view first = take_undelimited();
    if (at_record_end() || record_[pos_] != '*') {
      value = {Value::Form::undelimited, first};
      return io_status::done;
    }
    ++pos_;
    if (!parse_repeat_count(first, repeat)) return io_status::positive_integer_expected_in_repeat;
    if (at_value_end()) {
      value = {Value::Form::null, {}};
    } else if (record_[pos_] == '\'') {
      value = take_apostrophe_text();
    } else {
      value = {Value::Form::undelimited, take_undelimited()};
      if (!at_record_end() && record_[pos_] == '*') return io_status::multiple_repeat_field;
    }
    return io_status::done;
  }

  // Characters up to the end of the value or a "*".
  std::string_view take_undelimited() {
    const std::size_t start = pos_;
    while (!at_value_end() && record_[pos_] != '*') ++pos_;
    return record_.substr(start, pos_ - start);
  }

  // From the opening apostrophe to the closing one (a doubled apostrophe
  // stands for one); a text left open ends with its record.
  Value take_apostrophe_text() {
    const std::size_t start = ++pos_;
    while (!at_record_end()) {
      if (record_[pos_] == '\'') {
        if (pos_ + 1 < record_.size() && record_[pos_ + 1] == '\'') {
          pos_ += 2;
          continue;
        }
        const std::string_view text = record_.substr(start, pos_ - start);
        ++pos_;
        return {Value::Form::apostrophes, text};
      }
      ++pos_;
    }
    return {Value::Form::apostrophes, record_.substr(start)};
  }

  RecordSource& source_;
  ElementCursor elements_;
  std::string_view record_;
  std::size_t pos_ = 0;
  bool comma_is_null_ = true;  // at the statement's start or right after a comma
};

}  // namespace

IoStatus read_free_form_items(RecordSource& source, std::span<const InItem> items) {
  return FreeFormRead(source, items).run();
}

}  // namespace precipconv
