#include "record_io/layout_transfer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "record_io/field_input.h"
#include "record_io/field_output.h"
#include "record_io/layout_cursor.h"

namespace precipconv {

namespace {

constexpr auto blanks = [] {
  std::array<char, 256> text{};
  text.fill(' ');
  return text;
}();

// The statements are templates on their sink or source, so that an internal
// text, whose type is known, is written and read without virtual calls.

template <class Sink>
void append_blanks(Sink& sink, std::size_t count) {
  while (count > 0) {
    const std::size_t n = std::min(count, blanks.size());
    sink.append(std::string_view(blanks.data(), n));
    count -= n;
  }
}

// ---- output ----

template <class Sink>
struct OutputActions {
  Sink& sink;
  void literal(std::string_view text) { sink.append(text); }
  bool record_end() {
    sink.end_record();
    return true;
  }
  void skip(int columns) { append_blanks(sink, static_cast<std::size_t>(columns)); }
  void stay() { sink.stay(); }
};

std::string_view text_element(const OutItem& item, std::uint32_t i) {
  return std::string_view(item.text + static_cast<std::size_t>(i) * item.text_length, item.text_length);
}

std::int64_t as_integer(const OutItem& item) {
  if (item.kind != ItemKind::real32) return item.integer;
  // Truncation toward zero, held within the 64-bit range.
  const double value = std::trunc(static_cast<double>(item.real));
  if (!(value > -9.2e18)) return std::numeric_limits<std::int64_t>::min();
  if (!(value < 9.2e18)) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(value);
}

float as_real(const OutItem& item) {
  return item.kind == ItemKind::real32 ? item.real : static_cast<float>(item.integer);
}

template <class Sink>
void write_text_field(Sink& sink, std::string_view text, std::size_t width) {
  if (width >= text.size()) {
    append_blanks(sink, width - text.size());
    sink.append(text);
  } else {
    sink.append(text.substr(0, width));
  }
}

// An A element of the text's own length (or of no width) writes the text as it
// stands, so a run of such texts under one repeated element is one append.
bool writes_text_unchanged(const Element& e, const OutItem& item) {
  return e.kind == ElementKind::text && item.kind == ItemKind::text && (e.width == 0 || e.width == item.text_length);
}

// Exactly e.width characters of a number item under an I, F or E element.
void edit_number(const Element& e, const OutItem& item, char* out) {
  switch (e.kind) {
    case ElementKind::integer: field_output::write_integer(as_integer(item), e.width, e.digits, out); break;
    case ElementKind::fixed: field_output::write_fixed(as_real(item), e.width, e.digits, out); break;
    default: field_output::write_exponent(as_real(item), e.width, e.digits, out); break;
  }
}

template <class Sink>
void write_element(Sink& sink, const Element& e, const OutItem& item, std::uint32_t i) {
  const bool is_text = item.kind == ItemKind::text;
  if (e.kind == ElementKind::text) {
    if (is_text) {
      const std::string_view text = text_element(item, i);
      write_text_field(sink, text, e.width == 0 ? text.size() : e.width);
      return;
    }
  } else if (!is_text) {
    // An internal text takes the field in place when it fits.
    if constexpr (requires { sink.field_space(std::size_t{}); }) {
      if (char* space = sink.field_space(e.width)) {
        edit_number(e, item, space);
        return;
      }
    }
    char field[max_field_width];
    edit_number(e, item, field);
    sink.append(std::string_view(field, e.width));
    return;
  }
  // An item the element cannot show: the field is filled with asterisks.
  char field[max_field_width];
  std::memset(field, '*', e.width);
  sink.append(std::string_view(field, e.width));
}

// ---- input ----

template <class Source>
struct InputActions {
  Source& source;
  std::string_view record{};
  std::size_t position = 0;
  IoStatus status = io_status::done;

  void literal(std::string_view) {}
  bool record_end() {
    status = source.next_record(record);
    position = 0;
    return status == io_status::done;
  }
  void skip(int columns) { position = std::min(record.size(), position + static_cast<std::size_t>(columns)); }
  void stay() {}

  // A numeric field: up to `width` characters, ending early at the record's
  // end or at a comma, which is consumed.
  std::string_view numeric_field(std::size_t width) {
    std::string_view field = record.substr(position, width);
    // Fields are short: a plain search beats a memchr call.
    const auto comma = std::find(field.begin(), field.end(), ',');
    if (comma != field.end()) {
      const auto length = static_cast<std::size_t>(comma - field.begin());
      field = field.substr(0, length);
      position += length + 1;
    } else {
      position += field.size();
    }
    return field;
  }

  // An A field into a text of `length`: w <= length takes w characters and
  // blanks the rest; w > length skips w - length and takes length.
  void text_field(std::size_t width, char* text, std::size_t length) {
    if (width > length) {
      skip(static_cast<int>(std::min<std::size_t>(width - length, record.size())));
      width = length;
    }
    const std::string_view taken = record.substr(position, width);
    std::memcpy(text, taken.data(), taken.size());
    std::memset(text + taken.size(), ' ', length - taken.size());
    position += taken.size();
  }
};

struct IntegerRange {
  std::int64_t min;
  std::int64_t max;
};

IntegerRange range_of(ItemKind kind) {
  if (kind == ItemKind::int16) return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
  return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
}

void store_integer(const InItem& item, std::uint32_t i, std::int64_t value) {
  switch (item.kind) {
    case ItemKind::int16: static_cast<std::int16_t*>(item.data)[i] = static_cast<std::int16_t>(value); break;
    case ItemKind::int32: static_cast<std::int32_t*>(item.data)[i] = static_cast<std::int32_t>(value); break;
    case ItemKind::real32: static_cast<float*>(item.data)[i] = static_cast<float>(value); break;
    default: break;
  }
}

IoStatus read_integer_element(std::string_view field, const InItem& item, std::uint32_t i) {
  const IntegerRange range = range_of(item.kind);
  std::int64_t value = 0;
  const IoStatus status = field_input::read_integer(field, range.min, range.max, value);
  if (status == io_status::done) store_integer(item, i, value);
  return status;
}

IoStatus read_real_element(std::string_view field, int decimals, const InItem& item, std::uint32_t i) {
  float value = 0.0f;
  const IoStatus status = field_input::read_real(field, decimals, value);
  if (status != io_status::done) return status;
  if (item.kind == ItemKind::real32) {
    static_cast<float*>(item.data)[i] = value;
    return status;
  }
  const IntegerRange range = range_of(item.kind);
  const double whole = std::trunc(static_cast<double>(value));
  if (whole < static_cast<double>(range.min) || whole > static_cast<double>(range.max))
    return io_status::integer_overflow_on_input;
  store_integer(item, i, static_cast<std::int64_t>(whole));
  return status;
}

template <class Source>
IoStatus read_element(InputActions<Source>& in, const Element& e, const InItem& item, std::uint32_t i) {
  const bool is_text = item.kind == ItemKind::text;
  if (e.kind == ElementKind::text) {
    if (is_text) {
      char* text = static_cast<char*>(item.data) + static_cast<std::size_t>(i) * item.text_length;
      in.text_field(e.width == 0 ? item.text_length : e.width, text, item.text_length);
    } else {
      in.skip(e.width);  // a number cannot take a text field: it keeps its value
    }
    return io_status::done;
  }
  const std::string_view field = in.numeric_field(e.width);
  if (is_text) return io_status::done;
  if (e.kind == ElementKind::integer) return read_integer_element(field, item, i);
  return read_real_element(field, e.digits < 0 ? 0 : e.digits, item, i);
}

// A layout that is one data element, for one value: the cursor would meet
// nothing before or after the field (a repeat count only serves further items).
template <class Item>
bool is_single_field(const Layout& layout, std::span<const Item> items) {
  return layout.count == 1 && layout.elements[0].is_data() && items.size() == 1 && items[0].count == 1;
}

template <class Sink>
void write_items(Sink& sink, const Layout& layout, std::span<const OutItem> items) {
  if (is_single_field(layout, items)) {
    write_element(sink, layout.elements[0], items[0], 0);
    sink.end_record();
    return;
  }
  LayoutCursor cursor(layout);
  OutputActions<Sink> actions{sink};
  const auto write_items = [&] {
    for (const OutItem& item : items) {
      for (std::uint32_t i = 0; i < item.count; ++i) {
        const Element* e = cursor.next_data(actions);
        if (e == nullptr) return;
        if (writes_text_unchanged(*e, item)) {
          const std::uint32_t more = cursor.take_repeats(item.count - i - 1);
          sink.append_texts(item.text + static_cast<std::size_t>(i) * item.text_length, item.text_length,
                            std::size_t{more} + 1);
          i += more;
          continue;
        }
        write_element(sink, *e, item, i);
      }
    }
  };
  write_items();
  cursor.finish(actions);
  sink.end_record();
}

template <class Source>
IoStatus read_items(Source& source, const Layout& layout, std::span<const InItem> items) {
  InputActions<Source> actions{source};
  actions.status = source.next_record(actions.record);
  if (actions.status != io_status::done) return actions.status;
  if (is_single_field(layout, items)) return read_element(actions, layout.elements[0], items[0], 0);
  LayoutCursor cursor(layout);
  for (const InItem& item : items) {
    for (std::uint32_t i = 0; i < item.count; ++i) {
      const Element* e = cursor.next_data(actions);
      if (e == nullptr) return actions.status;
      const IoStatus status = read_element(actions, *e, item, i);
      if (status != io_status::done) return status;
    }
  }
  cursor.finish(actions);
  return actions.status;
}

}  // namespace

void write_with_layout(RecordSink& sink, const Layout& layout, std::span<const OutItem> items) {
  write_items(sink, layout, items);
}

void write_with_layout(InternalTextSink& sink, const Layout& layout, std::span<const OutItem> items) {
  write_items(sink, layout, items);
}

IoStatus read_with_layout(RecordSource& source, const Layout& layout, std::span<const InItem> items) {
  return read_items(source, layout, items);
}

IoStatus read_with_layout(InternalTextSource& source, const Layout& layout, std::span<const InItem> items) {
  return read_items(source, layout, items);
}

}  // namespace precipconv
