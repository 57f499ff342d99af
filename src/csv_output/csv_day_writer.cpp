#include "csv_output/csv_day_writer.h"

#include <cstring>
#include <string_view>

#include "precipconv/dates.h"

namespace precipconv {

namespace {

constexpr std::size_t buffer_size = 256 * 1024;
// A row at most: the date, 25 amounts and the stated total with their
// commas, the status and the line end.
constexpr std::size_t longest_row = 11 + 26 * (amount_text_room + 1) + 9;

constexpr std::string_view header =
    "date,h01,h02,h03,h04,h05,h06,h07,h08,h09,h10,h11,h12,h13,h14,h15,h16,h17,h18,h19,h20,h21,h22,h23,h24,"
    "total,status";
constexpr std::string_view stated_header = ",stated_total";

char* put_text(std::string_view text, char* p) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

constexpr std::int32_t small_amounts = 1000;

bool all_zero(HourValues hours) {
  std::int32_t bits = 0;
  for (const std::int32_t h : hours) bits |= h;
  return bits == 0;
}

}  // namespace

CsvDayWriter::CsvDayWriter(ByteSink& out, Units units, bool stated_totals)
    : out_(out),
      units_(units),
      stated_totals_(stated_totals),
      buffer_(new char[buffer_size]),
      small_texts_(new std::array<char, 8>[small_amounts]),
      small_lengths_(new std::uint8_t[small_amounts]) {
  for (std::int32_t v = 0; v < small_amounts; ++v) {
    std::array<char, amount_text_room + 1> text{};
    text[0] = ',';
    const std::size_t length = 1 + amount_text(v, units_, text.data() + 1);
    std::memcpy(small_texts_[static_cast<std::size_t>(v)].data(), text.data(), 8);
    small_lengths_[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(length);
  }
  std::string dry_row;
  const std::string_view zero(small_texts_[0].data(), small_lengths_[0]);
  for (std::size_t hour = 0; hour <= hours_per_day; ++hour) dry_row += zero;  // the hours and the total
  dry_row += ",dry";
  std::memcpy(dry_row_.data(), dry_row.data(), dry_row.size());
  dry_row_length_ = dry_row.size();
  write_header();
}

// The header row goes first into the buffer; nothing is written out before
// the first row or the end.
void CsvDayWriter::write_header() {
  char* p = put_text(header, buffer_.get());
  if (stated_totals_) p = put_text(stated_header, p);
  *p++ = '\n';
  length_ = static_cast<std::size_t>(p - buffer_.get());
}

CsvDayWriter::~CsvDayWriter() = default;

void CsvDayWriter::begin_row() {
  if (buffer_size - length_ < longest_row) flush();
}

char* CsvDayWriter::put_amount(std::int64_t hundredths, char* p) const { return p + amount_text(hundredths, units_, p); }

void CsvDayWriter::end_row(char* p) {
  *p++ = '\n';
  length_ = static_cast<std::size_t>(p - buffer_.get());
}

// Each hour after its comma: an amount below 1000 from the table.
char* CsvDayWriter::put_hours(const Day& day, char* p) const {
  for (const std::int32_t h : day.hours) {
    if (static_cast<std::uint32_t>(h) < small_amounts) {
      std::memcpy(p, small_texts_[static_cast<std::size_t>(h)].data(), 8);
      p += small_lengths_[static_cast<std::size_t>(h)];
    } else {
      *p++ = ',';
      p = put_amount(h, p);
    }
  }
  return p;
}

void CsvDayWriter::take_day(const Day& day) {
  begin_row();
  char* p = dates_.put(day.number, buffer_.get() + length_);
  if (all_zero(day.hours)) {
    // The whole room is copied, a length the compiler knows; the row ends
    // at its own length.
    std::memcpy(p, dry_row_.data(), dry_row_.size());
    p += dry_row_length_;
  } else {
    p = put_hours(day, p);
    *p++ = ',';
    p = put_amount(day.hours_sum(), p);
    p = put_text(day.wet() ? ",wet" : ",dry", p);
  }
  if (stated_totals_) {
    *p++ = ',';
    if (day.stated_total != nullptr) p = put_amount(day.stated_total->stated, p);
  }
  end_row(p);
}

void CsvDayWriter::take_missing(std::int32_t first, std::int32_t count) {
  // 24 hours and the total left empty.
  constexpr std::string_view empty_values = ",,,,,,,,,,,,,,,,,,,,,,,,,";
  for (std::int32_t day = first; day < first + count; ++day) {
    begin_row();
    char* p = dates_.put(day, buffer_.get() + length_);
    p = put_text(empty_values, p);
    p = put_text(",missing", p);
    if (stated_totals_) *p++ = ',';
    end_row(p);
  }
}

void CsvDayWriter::finish() { flush(); }

void CsvDayWriter::flush() {
  if (length_ == 0) return;
  out_.write(std::span<const char>(buffer_.get(), length_));
  length_ = 0;
}

}  // namespace precipconv
