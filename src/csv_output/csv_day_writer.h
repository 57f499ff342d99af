#pragma once
// Every day of a record as one CSV row (RFC 4180, LF line ends): the date,
// the 24 hours, the day's total and its status (wet, dry or missing), and for
// an input that states its days' totals, the stated total where it differs
// from the sum of the hours. A missing day has empty values.
#include <cstdint>
#include <array>
#include <memory>
#include <string>

#include "csv_output/iso_dates.h"
#include "precipconv/byte_io.h"
#include "precipconv/day.h"
#include "precipconv/units.h"

namespace precipconv {

class CsvDayWriter final : public DaySink {
 public:
  // The header row is written with the first row. `stated_totals` adds the
  // column of stated totals (Earth Info input).
  CsvDayWriter(ByteSink& out, Units units, bool stated_totals);
  ~CsvDayWriter() override;
  CsvDayWriter(const CsvDayWriter&) = delete;
  CsvDayWriter& operator=(const CsvDayWriter&) = delete;

  void take_day(const Day& day) override;
  void take_missing(std::int32_t first, std::int32_t count) override;
  // Writes out what is buffered (the header alone for a record without days).
  void finish() override;

 private:
  void write_header();
  void begin_row();
  char* put_amount(std::int64_t hundredths, char* p) const;
  char* put_hours(const Day& day, char* p) const;
  void end_row(char* p);
  void flush();

  ByteSink& out_;
  Units units_;
  bool stated_totals_;
  std::unique_ptr<char[]> buffer_;
  std::size_t length_ = 0;
  IsoDates dates_;
  // The texts of the amounts 0 to 999 in the units, each after its comma
  // and padded to eight bytes, copied whole; and their lengths.
  std::unique_ptr<std::array<char, 8>[]> small_texts_;
  std::unique_ptr<std::uint8_t[]> small_lengths_;
  // What follows the date of a day whose hours are all 0: the hours, the
  // total and the status (at most 25 amounts of 8 bytes and ",dry").
  std::array<char, 25 * 8 + 4> dry_row_{};
  std::size_t dry_row_length_ = 0;
};

}  // namespace precipconv
