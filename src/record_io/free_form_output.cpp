#include "record_io/free_form_output.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "record_io/field_output.h"

namespace precipconv {

namespace {

// The record being filled: its leading blank is the carriage control, then
// free_form_line_columns columns take the items.
class FreeFormRecord {
 public:
  explicit FreeFormRecord(RecordSink& sink) : sink_(sink) { begin(); }

  // A text goes on right behind what is there; what does not fit goes on in
  // the next record (and the next, for a long text).
  void put_text(std::string_view text) {
    after_number_ = false;
    while (text.size() > columns_left_) {
      const std::string_view fitting = text.substr(0, columns_left_);
      text.remove_prefix(fitting.size());
      append(fitting);
      next();
    }
    append(text);
  }

  // A number field is never split: when it does not fit, with its separating
  // blank behind another number, it starts the next record.
  void put_number(std::string_view field) {
    if (field.size() + (after_number_ ? 1 : 0) > columns_left_) next();
    if (after_number_) append(" ");
    append(field);
    after_number_ = true;
  }

  void finish() { sink_.end_record(); }

 private:
  void begin() {
    sink_.append(" ");
    columns_left_ = free_form_line_columns;
    after_number_ = false;
  }

  void next() {
    sink_.end_record();
    begin();
  }

  void append(std::string_view chars) {
    if (chars.empty()) return;
    sink_.append(chars);
    columns_left_ -= chars.size();
  }

  RecordSink& sink_;
  std::size_t columns_left_ = 0;
  bool after_number_ = false;  // the last item of this record was a number
};

// An int64 takes the 11 columns of any integer when its text fits them, else
// just the columns its text needs, so no value is lost to asterisks.
constexpr int max_int64_width = 20;  // -9223372036854775808

int int64_field_width(std::int64_t value) {
  int length = value < 0 ? 2 : 1;  // sign and last digit
  for (std::int64_t rest = value / 10; rest != 0; rest /= 10) ++length;
  return std::max(length, field_output::free_form_integer_width);
}

void put_item(FreeFormRecord& record, const OutItem& item) {
  switch (item.kind) {
    case ItemKind::text: {
      // Consecutive text elements follow each other with nothing between,
      // so the run is one text.
      const std::size_t length = std::size_t{item.count} * item.text_length;
      record.put_text(std::string_view(item.text, length));
      return;
    }
    case ItemKind::int16:
    case ItemKind::int32: {
      char field[field_output::free_form_integer_width];
      field_output::write_free_form_integer(static_cast<std::int32_t>(item.integer), field);
      for (std::uint32_t i = 0; i < item.count; ++i) record.put_number({field, sizeof field});
      return;
    }
    case ItemKind::int64: {
      char field[max_int64_width];
      const int width = int64_field_width(item.integer);
      field_output::write_integer(item.integer, width, -1, field);
      for (std::uint32_t i = 0; i < item.count; ++i) record.put_number({field, static_cast<std::size_t>(width)});
      return;
    }
    case ItemKind::real32: {
      char field[field_output::free_form_real_width];
      field_output::write_free_form_real(item.real, field);
      for (std::uint32_t i = 0; i < item.count; ++i) record.put_number({field, sizeof field});
      return;
    }
  }
}

}  // namespace

void write_free_form_items(RecordSink& sink, std::span<const OutItem> items) {
  FreeFormRecord record(sink);
  for (const OutItem& item : items) put_item(record, item);
  record.finish();
}

}  // namespace precipconv
