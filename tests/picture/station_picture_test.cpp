// The SVG text of a station picture: the heading, the cells with their
// classes and dates, the marks, the decade note, escaping and an empty record.
#include "picture/station_picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "output/calendar.h"

namespace precipconv {
namespace {

// Builds pictures day by day, writes each one with a heading into a string through svg_of, and
// searches that text for exact pieces. No XML is parsed, so the expectations also fix the order of
// attributes, the escaping and the place of a title directly after its opening tag. The helpers
// element_of, class_of and row_group cut out one tag, class or row and give an empty string when
// they find none, which lets a test compare absence like any other value. Totals go in as
// hundredths of an inch and are expected back in the units of the heading.
std::string svg_of(const StationPicture& picture, const PictureHeading& heading) {
  std::ostringstream out;
  picture.write_svg(out, heading);
  return out.str();
}

// The element that carries `data-date="date"` with the given tag.
std::string element_of(const std::string& svg, std::string_view tag, std::string_view date) {
  const std::string key = "data-date=\"" + std::string(date) + "\"";
  // One date can stand on several elements: 11 June 1994 has a rect for its cell and a path for
  // its mark. A hit with another tag is therefore passed over and the search goes on behind it.
  for (std::size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1)) {
    const std::size_t start = svg.rfind('<', at);
    if (svg.compare(start + 1, tag.size(), tag) != 0) continue;
    // Only the opening tag is returned, up to the first closing angle bracket after the date, so a
    // title inside the element is not part of the result.
    return svg.substr(start, svg.find('>', at) - start + 1);
  }
  return {};
}

std::string class_of(const std::string& element) {
  const std::size_t at = element.find("class=\"");
  if (at == std::string::npos) return {};
  // Seven is the length of the text searched for, its opening quote included, so the value starts
  // right behind it. An empty element never gets here, which is how a day without a cell yields an
  // empty class.
  const std::size_t start = at + 7;
  return element.substr(start, element.find('"', start) - start);
}

// Days of June 1994 as the Earth Info example delivers them: 19 and 20 June
// missing, 11 June's stated total marked.
StationPicture june_1994() {
  StationPicture picture;
  // The first entry is 10 June, the last 30 June, in hundredths of an inch; -1 stands for a day
  // not delivered. The six totals above 0 add up to 335 and thirteen days are 0. The counts in
  // june_heading and the expected 3.35 in rest on these numbers, so change them together.
  const float totals[] = {0, 68, 25, 46, 5, 0, 0, 0, 0, -1, -1, 0, 0, 190, 1, 0, 0, 0, 0, 0, 0};
  for (std::int16_t day = 10; day <= 30; ++day) {
    const float total = totals[day - 10];
    if (total < 0) continue;
    // The mark is set directly before its own day is added, with no other day between the two.
    if (day == 11) picture.mark_total_mismatch(day_number(1994, 6, day));
    picture.add_day(day_number(1994, 6, day), total);
  }
  return picture;
}

PictureHeading june_heading() {
  PictureHeading heading;
  // The 32 blanks imitate a padded description; the tests expect the heading to end at the year.
  heading.description = "Station 417945 hourly, June 1994" + std::string(32, ' ');
  heading.input_name = "earthinfo_type2.txt";
  heading.format_type = 2;
  // These counts are written by hand, not taken from the picture: 6 wet, 13 dry and 2 missing days
  // make the 21 days from 10 to 30 June.
  heading.counts = {6, 13, day_number(1994, 6, 10), day_number(1994, 6, 30)};
  heading.days_missing = 2;
  return heading;
}

TEST(StationPicture, TheCellsOfEachDayWithTheirClassesAndDates) {
  const std::string svg = svg_of(june_1994(), june_heading());
  struct Row {
    std::string_view date;
    std::string_view expected_class;
  };
  // The classes follow the totals of june_1994: 5 hundredths give wet1, 25 wet3, 68 wet4 and 190
  // wet5. Missing days inside the record still get a cell, unlike days before its first or after
  // its last day.
  const Row rows[] = {
      {"19940610", "dry"},     {"19940611", "wet4"},    {"19940612", "wet3"}, {"19940614", "wet1"},
      {"19940619", "missing"}, {"19940620", "missing"}, {"19940623", "wet5"}, {"19940630", "dry"},
      {"19940609", ""},        {"19940701", ""},  // outside the record: no cell
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.date));
    EXPECT_EQ(class_of(element_of(svg, "rect", row.date)), row.expected_class);
  }
  EXPECT_EQ(class_of(element_of(svg, "path", "19940611")), "marked");
  EXPECT_EQ(element_of(svg, "path", "19940612"), "");
  // The fill refers to a pattern by its id, so the pattern must be defined in the same SVG or the
  // missing days would show no hatching; the next check looks for that definition.
  EXPECT_NE(element_of(svg, "rect", "19940619").find("fill=\"url(#missing)\""), std::string::npos);
  EXPECT_NE(svg.find("<pattern id=\"missing\""), std::string::npos);
}

TEST(StationPicture, HeadingLegendAndTotals) {
  const std::string svg = svg_of(june_1994(), june_heading());
  // Searching backward from position 0 can match only at the very start, so this tests how the
  // text begins.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
  EXPECT_NE(svg.find(">Station 417945 hourly, June 1994</text>"), std::string::npos);  // trailing blanks trimmed
  EXPECT_NE(svg.find(">earthinfo_type2.txt \xC2\xB7 type 2, Earth Info. Format File</text>"), std::string::npos);
  EXPECT_NE(
      svg.find(">1994-06-10 to 1994-06-30 \xC2\xB7 6 days with precipitation, 13 dry days, 2 days missing</text>"),
      std::string::npos);
  EXPECT_NE(svg.find(">Month total (in)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">3.35 \xC2\xB7 63%</text>"), std::string::npos);  // the month's total: 19 of 30 days
  EXPECT_NE(svg.find(">Jun 1994</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">Jul 1994</text>"), std::string::npos);  // only the record's months
  // The labels are split into adjacent literals because a hex escape takes in every hex digit that
  // follows. Written in one piece, the 0 of 0.09 would become part of the dash's last byte.
  for (std::string_view label : {"0 (dry)",
                                 "0.01\xE2\x80\x93"
                                 "0.09",
                                 "0.50\xE2\x80\x93"
                                 "0.99",
                                 "2.00 or more", "missing", "stated total not the sum of the hours"}) {
    EXPECT_NE(svg.find(">" + std::string(label) + "</text>"), std::string::npos) << label;
  }
  EXPECT_EQ(svg.find("below 0"), std::string::npos);  // no negative day
  EXPECT_EQ(svg.find("decade"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("href"), std::string::npos);  // nothing outside the file
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// 31 December 1990 alone, 1991 whole, 1992 without data, 1993 from May on,
// 1994 whole; each day 2 hundredths of an inch.
StationPicture years_with_gaps() {
  StationPicture picture;
  for (std::int32_t day = day_number(1990, 12, 31); day <= day_number(1994, 12, 31); ++day) {
    // The gap runs from 1 January 1992 up to, but not including, 1 May 1993. That leaves 245 days
    // of 1993, or 4.90 in at 2 hundredths a day, and 365 days of 1991, or 7.30 in.
    if (day >= day_number(1992, 1, 1) && day < day_number(1993, 5, 1)) continue;
    picture.add_day(day, 2);
  }
  return picture;
}

// The group of the row whose title begins with `name`, from its title on.
std::string row_group(const std::string& svg, std::string_view name) {
  // The quote and bracket before the title tie the match to a title that directly follows a tag's
  // last attribute. They stay in the returned text, so callers compare with them in front.
  const std::size_t start = svg.find("\"><title>" + std::string(name));
  if (start == std::string::npos) return {};
  return svg.substr(start, svg.find("</g>", start) - start);
}

TEST(StationPicture, EachRowTellsItsTotalAndItsDaysPresent) {
  const std::string svg = svg_of(years_with_gaps(), june_heading());
  struct Row {
    std::string_view title;
    std::string_view bar;  // the class of its bar, empty for none
    std::string_view number;
  };
  const Row rows[] = {
      // a bar shorter than half a pixel is left out
      {"1990: 0.02 in, 1 of 365 days present (&lt;1%)", "", "0.02 \xC2\xB7 &lt;1%"},
      {"1991: 7.30 in, every day present", "bar-full", "7.30"},
      {"1992: no data", "", "no data"},
      {"1993: 4.90 in, 245 of 365 days present (67%)", "bar-partial", "4.90 \xC2\xB7 67%"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.title));
    // Five characters take the year and its colon, as in 1991:, so that a title starting with a
    // full date of that year cannot match.
    const std::string group = row_group(svg, row.title.substr(0, 5));
    EXPECT_EQ(group.rfind("\"><title>" + std::string(row.title) + "</title>", 0), 0U);
    for (std::string_view bar : {"bar-full", "bar-partial"}) {
      // Both sides are compared as truth values: the expected bar must be there and the other must
      // not. With an empty expected class, both bars must be absent.
      EXPECT_EQ(group.find("class=\"" + std::string(bar) + "\"") != std::string::npos, bar == row.bar) << bar;
    }
    EXPECT_NE(group.find(">" + std::string(row.number) + "</text>"), std::string::npos);
  }
  // The bars' scale: 0 to 8 inches in steps of 2, not to the largest total.
  for (std::string_view tick : {">0</text>", ">2</text>", ">4</text>", ">6</text>", ">8</text>"}) {
    EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  }
  EXPECT_EQ(svg.find(">10</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Year total (in)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">no bar: no day present</text>"), std::string::npos);
  // A common year's 28 February covers two columns of 3 pixels; a leap year's one.
  EXPECT_NE(element_of(svg, "rect", "19910228").find(" width=\"6\""), std::string::npos);
  EXPECT_NE(element_of(svg, "rect", "19940228").find(" width=\"6\""), std::string::npos);
  // An ordinary day keeps its single column of 3 pixels, in a common year too.
  EXPECT_NE(element_of(svg, "rect", "19930601").find(" width=\"3\""), std::string::npos);
}

TEST(StationPicture, TotalsInTheUnitsOfTheHeading) {
  struct Row {
    std::optional<Units> units;
    std::string_view title;
    std::string_view axis_heading;
    std::string_view legend_step;
  };
  // Without units the totals read as inches. The 730 hundredths of 1991 are 185.42 mm, shown as
  // 185.4, and the legend step from 1 to 9 hundredths becomes 0.254 to 2.286 mm, shown as 0.3 to
  // 2.3.
  const Row rows[] = {
      {std::nullopt, "1991: 7.30 in,", "Year total (in)", "0.01\xE2\x80\x93" "0.09"},
      {Units::inches, "1991: 7.30 in,", "Year total (in)", "0.01\xE2\x80\x93" "0.09"},
      {Units::hundredths, "1991: 730 hundredths of an inch,", "Year total (0.01 in)", "1\xE2\x80\x93" "9"},
      {Units::millimetres, "1991: 185.4 mm,", "Year total (mm)", "0.3\xE2\x80\x93" "2.3"},
  };
  const StationPicture picture = years_with_gaps();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.title));
    PictureHeading heading = june_heading();
    heading.units = row.units;
    const std::string svg = svg_of(picture, heading);
    EXPECT_NE(svg.find("<title>" + std::string(row.title)), std::string::npos);
    EXPECT_NE(svg.find(">" + std::string(row.axis_heading) + "</text>"), std::string::npos);
    EXPECT_NE(svg.find(">" + std::string(row.legend_step) + "</text>"), std::string::npos);
  }
}

// A short record's cells each tell their date and total.
TEST(StationPicture, MonthRowCellsHaveTitles) {
  const std::string svg = svg_of(june_1994(), june_heading());
  struct Row {
    std::string_view date;
    std::string_view title;
  };
  const Row rows[] = {
      {"19940610", "1994-06-10: 0.00 in"},
      {"19940611", "1994-06-11: 0.68 in, stated total not the sum of the hours"},
      {"19940619", "1994-06-19: missing"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.date));
    // The key joins date and title, so it matches only if data-date is the last attribute and the
    // title comes right after the tag.
    const std::string key = "data-date=\"" + std::string(row.date) + "\"><title>" + std::string(row.title) + "</title>";
    EXPECT_NE(svg.find(key), std::string::npos);
  }
  // The share is taken of the whole month, not of the record's span: 19 of 30 days is 63%,
  // although the record covers just 21 days.
  EXPECT_NE(svg.find("<g data-row=\"1994-06\"><title>Jun 1994: 3.35 in, 19 of 30 days present (63%)</title>"),
            std::string::npos);
}

TEST(StationPicture, CountsOfOneDay) {
  StationPicture picture;
  picture.add_day(day_number(1994, 6, 10), 3);
  picture.add_day(day_number(1994, 6, 11), 0);
  picture.add_day(day_number(1994, 6, 13), 0);
  picture.add_day(day_number(1994, 6, 14), 0);
  PictureHeading heading = june_heading();
  heading.counts = {1, 3, day_number(1994, 6, 10), day_number(1994, 6, 14)};
  heading.days_missing = 1;
  // 12 June is the day left out between the first and last. A count of 1 takes the singular, both
  // for wet and for missing days, while 3 keeps the plural.
  EXPECT_NE(svg_of(picture, heading).find(" 1 day with precipitation, 3 dry days, 1 day missing</text>"),
            std::string::npos);
}

TEST(StationPicture, NamesAndDescriptionsAreEscaped) {
  PictureHeading heading = june_heading();
  heading.description = "Rain & snow <gauge> \"A\"   ";
  heading.input_name = "in\xFF.txt";
  const std::string svg = svg_of(june_1994(), heading);
  EXPECT_NE(svg.find("<title>Rain &amp; snow &lt;gauge&gt; &quot;A&quot;</title>"), std::string::npos);
  // The byte FF can never occur in UTF-8, so it must come out as the replacement character U+FFFD,
  // whose three bytes are expected here.
  EXPECT_NE(svg.find(">in\xEF\xBF\xBD.txt \xC2\xB7 type 2"), std::string::npos);
  EXPECT_EQ(svg.find('\xFF'), std::string::npos);
}

TEST(StationPicture, ALongRecordSaysItIsDrawnByDecade) {
  StationPicture picture;
  for (std::int32_t day = day_number(1900, 1, 1); day <= day_number(2099, 12, 31); ++day) {
    // Every seventh day has 0.30 in, so the mean is about 4.3 hundredths a day. This lies in the
    // lowest wet step, 0.01 to 0.09, hence the wet1 path expected for the 1990s.
    picture.add_day(day, day % 7 == 0 ? 30.0F : 0.0F);
  }
  PictureHeading heading;
  heading.description = "Two hundred years";
  heading.format_type = 3;
  const std::string svg = svg_of(picture, heading);
  EXPECT_NE(svg.find(">200 years, more than 150: one row per decade."), std::string::npos);
  EXPECT_NE(svg.find(" \xC2\xB7 type 3, NOAA Release B/Condensed or Basic Sequential Format</text>"),
            std::string::npos);
  EXPECT_NE(svg.find(">Mean annual total (in)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Mean daily total (in)</text>"), std::string::npos);
  EXPECT_NE(svg.find("<path class=\"wet1\" fill=\"#b2dda0\" data-decade=\"1990\" d=\"M"), std::string::npos);
  EXPECT_EQ(svg.find("data-date"), std::string::npos);  // no cell per day
  // The record has 73049 days, so this bound leaves fewer than six bytes for each; one element per
  // day would break it by far.
  EXPECT_LT(svg.size(), 400000U);
}

TEST(StationPicture, ARecordWithoutDays) {
  PictureHeading heading;
  heading.description = "";
  heading.input_name = "empty.txt";
  heading.format_type = 1;
  const std::string svg = svg_of(StationPicture(), heading);
  EXPECT_NE(svg.find(">empty.txt</text>"), std::string::npos);  // the name stands for the description
  EXPECT_NE(svg.find(">No day was delivered.</text>"), std::string::npos);
  EXPECT_NE(svg.find(">The record holds no day to draw.</text>"), std::string::npos);
  // This rules out rects whose first attribute begins with x; a rect written with another
  // attribute first would not be noticed.
  EXPECT_EQ(svg.find("<rect x"), std::string::npos);
}

}  // namespace
}  // namespace precipconv
