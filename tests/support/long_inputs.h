#pragma once
// Long inputs, made on the fly, for runs that must last a while.
#include <cstdio>
#include <string>

namespace precipconv::testing {

inline bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Earth Info days from 1 January of `first_year` on, each with some wet hours.
inline std::string earthinfo_years(int first_year, int years) {
  constexpr int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string text;
  char line[512];
  for (int year = first_year; year < first_year + years; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const int days = month_days[month - 1] + (month == 2 && is_leap(year) ? 1 : 0);
      for (int day = 1; day <= days; ++day) {
        int at = std::snprintf(line, sizeof line, "417945|COOP|HOURLY|HPCP|%02d/%02d/%04d|", month, day, year);
        int total = 0;
        for (int hour = 0; hour < 24; ++hour) {
          const int amount = (day * 7 + hour * 3 + month) % 11 == 0 ? (day + hour) % 9 + 1 : 0;
          total += amount;
          at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), "0.%02d||", amount);
        }
        std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), "%d.%02d||\r\n", total / 100, total % 100);
        text += line;
      }
    }
  }
  return text;
}

}  // namespace precipconv::testing
