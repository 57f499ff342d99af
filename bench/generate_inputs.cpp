// Writes large, realistic input files of the three formats for the benchmark.
//
//   generate_inputs TYPE FILE [--years N] [--mb N] [--seed S]
//
// TYPE 1: a storm file: a title line, then one long chain of storms from
//         1 January 1900 on; every header after the first carries the year
//         field 00. Default: 100 MB.
// TYPE 2: an Earth Info file: one line per day, every day of N years from 1900
//         on (1900 to 2899 for 1000 years). Default: 1000 years.
// TYPE 3: a NOAA Release B file: one period record per year, each with its wet
//         days, from 1901 on (a period may not start in January 1900: the day
//         before it is no date). Default: 100 MB.
//
// --years N stops after N years, --mb N once the file holds N megabytes (10^6
// bytes), whichever comes first when both are given. The same seed gives the
// same file on every machine: the random numbers come from our own generator.
//
// The weather: dry spells, then storms of a few hours; the amounts of the wet
// hours are mostly 1 to 50 hundredths of an inch with a long tail, and a storm
// may hold a dry hour. Types 1 and 3 hold one line per wet hour: their station
// is a wet one (a storm about every 16 hours), so that 100 MB fit in the
// calendar's years; the Earth Info station sees a storm about every 44 hours.
// Lines end in CR LF.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // Exponentially distributed with the given mean.
  double exponential(double mean) { return -mean * std::log(1.0 - uniform()); }

 private:
  std::uint64_t state_;
};

struct Climate {
  double mean_dry_hours;    // between storms
  double mean_storm_hours;  // wet part of a storm, at least one hour
  int longest_storm_hours;
};

// A storm: its wet part (amounts, a few zeros possible) and the dry hours after it.
struct Storm {
  std::vector<int> amounts;
  int dry_hours_after = 0;
};

class Weather {
 public:
  Weather(std::uint64_t seed, Climate climate) : random_(seed), climate_(climate) {}

  // Hundredths of an inch: mostly 1 to 50, one hour in a hundred far more.
  int wet_amount() {
    if (random_.uniform() < 0.01) {
      // Pareto tail from 50 hundredths up, capped at 9.99 inches.
      const double tail = 50.0 / std::pow(1.0 - random_.uniform(), 1.0 / 1.5);
      return static_cast<int>(std::min(tail, 999.0));
    }
    return 1 + static_cast<int>(std::min(random_.exponential(8.0), 49.0));
  }

  Storm next_storm(int longest_dry_spell) {
    Storm storm;
    const int hours = std::min(climate_.longest_storm_hours,
                               1 + static_cast<int>(random_.exponential(climate_.mean_storm_hours - 1.0)));
    for (int h = 0; h < hours; ++h) {
      // The first and the last hour of a storm are wet; between them one hour
      // in ten is a pause.
      const bool pause = h > 0 && h + 1 < hours && random_.uniform() < 0.1;
      storm.amounts.push_back(pause ? 0 : wet_amount());
    }
    storm.dry_hours_after =
        std::min(longest_dry_spell, 1 + static_cast<int>(random_.exponential(climate_.mean_dry_hours - 1.0)));
    return storm;
  }

 private:
  Random random_;
  Climate climate_;
};

// ---- calendar: every year divisible by 4 is a leap year, as the program has it ----

int days_in_month(int year, int month) {
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : lengths[month - 1];
}

struct Date {
  int year = 1900;
  int month = 1;
  int day = 1;

  void next_day() {
    if (++day > days_in_month(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
};

// ---- output with a size limit ----

class Output {
 public:
  Output(const char* path, double megabytes) : file_(std::fopen(path, "wb")) {
    if (file_ == nullptr) {
      std::perror(path);
      std::exit(1);
    }
    limit_ = megabytes > 0 ? static_cast<std::uint64_t>(megabytes * 1e6) : UINT64_MAX;
  }
  ~Output() {
    if (std::fclose(file_) != 0) {
      std::perror("close");
      std::exit(1);
    }
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void put(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
      std::perror("write");
      std::exit(1);
    }
    written_ += text.size();
  }
  void line(const char* format, auto... values) {
    char text[512];
    const int n = std::snprintf(text, sizeof text, format, values...);
    put(std::string_view(text, static_cast<std::size_t>(n)));
    put("\r\n");
  }
  bool full() const { return written_ >= limit_; }

 private:
  std::FILE* file_;
  std::uint64_t limit_ = UINT64_MAX;
  std::uint64_t written_ = 0;
};

struct Options {
  int type = 0;
  const char* path = nullptr;
  int years = 0;          // 0: no year limit
  double megabytes = 0;   // 0: no size limit
  std::uint64_t seed = 1;
};

// ---- type 1: one storm chain ----

// The storm header in the columns of 4I2, 2I4; the hour is 1 to 24.
void storm_header(Output& out, int year_field, const Date& date, int hour, int values_count, int duration) {
  out.line("%02d%2d%2d%2d%4d%4d", year_field, date.month, date.day, hour, values_count, duration);
}

constexpr Climate wet_climate{12.0, 4.0, 24};
constexpr Climate moderate_climate{40.0, 4.0, 24};

void write_storm_file(const Options& o) {
  Output out(o.path, o.megabytes);
  out.put("K7 storm file, benchmark station 1\r\n");
  Weather weather(o.seed, wet_climate);
  // The chain may not run past 9999; it stops well before.
  const int last_year = std::min(9000, o.years > 0 ? 1900 + o.years - 1 : 9000);
  constexpr int longest_duration = 5000;
  Date date;
  int hour = 1;  // of the storm's first value
  bool first = true;
  while (!out.full() && date.year <= last_year) {
    const Storm storm = weather.next_storm(longest_duration - 24);
    const int values_count = static_cast<int>(storm.amounts.size());
    const int duration = values_count + storm.dry_hours_after;
    storm_header(out, first ? date.year - 1900 : 0, date, hour, values_count, duration);
    first = false;
    for (const int amount : storm.amounts) out.line("%d", amount);
    for (int h = 0; h < duration; ++h) {
      if (++hour > 24) {
        hour = 1;
        date.next_day();
      }
    }
  }
}

// ---- type 2: one line per day ----

void write_earthinfo_file(const Options& o) {
  Output out(o.path, o.megabytes);
  Weather weather(o.seed, moderate_climate);
  const int years = o.years > 0 ? o.years : 1000;
  Storm storm;
  std::size_t in_storm = 0;  // next hour of the storm's wet part
  int dry_left = 0;
  const auto next_hour = [&]() {
    if (in_storm < storm.amounts.size()) return storm.amounts[in_storm++];
    if (dry_left > 0) {
      --dry_left;
      return 0;
    }
    storm = weather.next_storm(2000);
    in_storm = 0;
    dry_left = storm.dry_hours_after;
    return storm.amounts[in_storm++];
  };
  for (Date date; date.year < 1900 + years && !out.full(); date.next_day()) {
    char text[512];
    int n = std::snprintf(text, sizeof text, "050843|COOP|HOURLY|HPCP|%02d/%02d/%04d|", date.month, date.day,
                          date.year);
    int total = 0;
    for (int h = 0; h < 24; ++h) {
      const int amount = next_hour();
      total += amount;
      n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%d.%02d||", amount / 100,
                         amount % 100);
    }
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%d.%02d||", total / 100, total % 100);
    out.put(std::string_view(text, static_cast<std::size_t>(n)));
    out.put("\r\n");
  }
}

// ---- type 3: yearly period records ----

void write_noaa_file(const Options& o) {
  Output out(o.path, o.megabytes);
  Weather weather(o.seed, wet_climate);
  int amounts[24];
  int years_written = 0;
  // The years follow each other up to 9999, then start again.
  constexpr int first_year = 1901;
  constexpr int years_in_calendar = 9999 - first_year + 1;
  while (!out.full() && (o.years == 0 || years_written < o.years)) {
    const int year = first_year + years_written % years_in_calendar;
    out.line("4 %d 1 %d 12", year, year);
    // The storms of this year, hour by hour.
    Storm storm = weather.next_storm(2000);
    std::size_t in_storm = 0;
    int dry_left = storm.dry_hours_after;
    for (Date date{year, 1, 1}; date.year == year; date.next_day()) {
      int total = 0;
      for (int& amount : amounts) {
        if (in_storm < storm.amounts.size()) {
          amount = storm.amounts[in_storm++];
        } else if (dry_left > 0) {
          --dry_left;
          amount = 0;
        } else {
          storm = weather.next_storm(2000);
          dry_left = storm.dry_hours_after;
          in_storm = 1;
          amount = storm.amounts[0];
        }
        total += amount;
      }
      if (total == 0) continue;
      out.line("8 %d %d %d", date.year - 1000, date.month, date.day);
      for (int h = 0; h < 24; ++h)
        if (amounts[h] > 0) out.line("9 %d %d", h + 1, amounts[h]);
      out.line("9 25 %d", total);
    }
    ++years_written;
  }
  out.line("10");
}

[[noreturn]] void usage() {
  std::fputs("usage: generate_inputs TYPE FILE [--years N] [--mb N] [--seed S]\n"
             "  TYPE 1 storm chain (default 100 MB), 2 Earth Info (default 1000 years),\n"
             "  3 NOAA periods (default 100 MB)\n",
             stderr);
  std::exit(2);
}

Options parse_options(int argc, char** argv) {
  if (argc < 3) usage();
  Options o;
  o.type = std::atoi(argv[1]);
  o.path = argv[2];
  for (int i = 3; i < argc; i += 2) {
    if (i + 1 >= argc) usage();
    const std::string_view name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--years")
      o.years = std::atoi(value);
    else if (name == "--mb")
      o.megabytes = std::atof(value);
    else if (name == "--seed")
      o.seed = std::strtoull(value, nullptr, 10);
    else
      usage();
  }
  if (o.years == 0 && o.megabytes == 0 && o.type != 2) o.megabytes = 100;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse_options(argc, argv);
  switch (o.type) {
    case 1: write_storm_file(o); break;
    case 2: write_earthinfo_file(o); break;
    case 3: write_noaa_file(o); break;
    default: usage();
  }
  return 0;
}
