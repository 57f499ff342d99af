// The pure parts of the NetCDF output: the calendar of the time axis, the
// amounts in each unit and the texts of the attributes.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "netcdf_output/amount_unit.h"
#include "netcdf_output/attribute_texts.h"
#include "netcdf_output/time_axis.h"
#include "output/calendar.h"

namespace precipconv {
namespace {

// The program counts every fourth year as a leap year, century years included, while the standard
// calendar has no 29 February in 1900 or 2100. The two agree from 1 March 1900, day 61, to 28
// February 2100, day 73109, and one day beyond either end must switch the axis to the Julian
// calendar.
TEST(TimeAxis, StandardCalendarExactlyWhereItAgreesWithTheProgramsCalendar) {
  const std::int32_t first_shared = day_number(1900, 3, 1);
  const std::int32_t last_shared = day_number(2100, 2, 28);
  struct Case {
    std::int32_t first, last;
    std::string_view calendar;
  };
  // The last case has its first day above its last, which stands for a span holding no day; it
  // takes the standard calendar.
  const Case cases[] = {
      {first_shared, last_shared, "standard"},
      {day_number(1901, 1, 1), day_number(2099, 12, 31), "standard"},
      {first_shared - 1, last_shared, "julian"},  // 29 February 1900
      {first_shared, last_shared + 1, "julian"},  // 29 February 2100
      {day_number(2300, 1, 1), day_number(2300, 1, 1), "julian"},
      {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), "standard"},  // no day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " to " << c.last);
    EXPECT_EQ(time_axis_for(c.first, c.last).calendar, c.calendar);
  }
}

TEST(TimeAxis, TimeValuesCountDaysFromTheEpochOfTheUnits) {
  // 1900-03-01 to 1901-01-01 is 306 days; 1900-01-01 to 1900-03-01 is 60 in
  // the Julian calendar (1900 is a leap year there, as here).
  const TimeAxis standard = time_axis_for(day_number(1901, 1, 1), day_number(1901, 1, 1));
  EXPECT_EQ(standard.units, "days since 1900-03-01 00:00:00");
  // 1 January 1901 is day 367 and the epoch is day 61, which leaves 306.
  EXPECT_EQ(standard.time_value(day_number(1901, 1, 1)), 306);
  // Day 1 lies before the shared span, so the axis is Julian and its epoch is day 1 itself: day 61
  // becomes 60.
  const TimeAxis julian = time_axis_for(1, 1);
  EXPECT_EQ(julian.units, "days since 1900-01-01 00:00:00");
  EXPECT_EQ(julian.time_value(day_number(1900, 3, 1)), 60);
}

TEST(Units, ValuesAreTheCorrectlyRoundedDecimals) {
  struct Case {
    std::int64_t hundredths;
    Units unit;
    double expected;
  };
  // A day of 24 hours at the largest int32 sums to 51539607528, which needs the 64-bit product.
  const std::int64_t largest_sum = std::int64_t{24} * std::numeric_limits<std::int32_t>::max();
  const Case cases[] = {
      {29, Units::hundredths, 29.0},
      {29, Units::inches, 0.29},
      {1, Units::millimetres, 0.254},
      {29, Units::millimetres, 7.366},
      {-7, Units::inches, -0.07},
      {largest_sum, Units::hundredths, 51539607528.0},
      {largest_sum, Units::millimetres, 13091060312.112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hundredths << " in unit " << static_cast<int>(c.unit));
    // The comparison is exact, so a result one rounding step away from the literal's double fails.
    EXPECT_EQ(amount_in_unit(c.hundredths, c.unit), c.expected);
  }
  EXPECT_EQ(unit_symbol(Units::hundredths), "0.01 in");
  EXPECT_EQ(unit_symbol(Units::inches), "in");
  EXPECT_EQ(unit_symbol(Units::millimetres), "mm");
}

TEST(AttributeTexts, InvalidUtf8BytesAreReplaced) {
  struct Case {
    std::string_view given, expected;
  };
  // Each byte that belongs to no valid sequence gets its own U+FFFD (EF BF BD), so the three bytes
  // of a surrogate give three. The bar marks the end of a text. The literal is split before "b"
  // because a hex escape would take that letter as another digit.
  const Case cases[] = {
      {"Station 7|", "Station 7|"},
      {"Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x8C\xA7|", "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x8C\xA7|"},
      {"a\xFC" "b|", "a\xEF\xBF\xBD" "b|"},                       // a Latin-1 byte
      {"\x80|", "\xEF\xBF\xBD|"},                                  // a lone continuation byte
      {"\xC0\x80|", "\xEF\xBF\xBD\xEF\xBF\xBD|"},                  // an overlong NUL
      {"\xED\xA0\x80|", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|"},  // a surrogate
      {"\xF4\x90\x80\x80|", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|"},  // above U+10FFFF
      {"end \xE2\x82", "end \xEF\xBF\xBD\xEF\xBF\xBD"},            // cut short at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(valid_utf8(c.given), c.expected);
  }
}

TEST(AttributeTexts, DescriptionLosesOnlyTrailingBlanks) {
  // The two leading blanks stay.
  EXPECT_EQ(trimmed_description("  Station 7, September 1991      "), "  Station 7, September 1991");
  EXPECT_EQ(trimmed_description(std::string(64, ' ')), "");
}

TEST(AttributeTexts, StationIdIsTheBaseNameWithoutItsExtension) {
  struct Case {
    std::string_view file, id;
  };
  // The last dot of the base name starts the extension, so "a.b/st.2.txt" gives "st.2"; a leading
  // dot starts none.
  const Case cases[] = {
      {"data/st042.txt", "st042"}, {"st042", "st042"},     {"a.b/st.2.txt", "st.2"},
      {".hidden", ".hidden"},      {"dir/.hidden", ".hidden"}, {"-", "-"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(station_id_of_file(c.file), c.id);
  }
}

}  // namespace
}  // namespace precipconv
