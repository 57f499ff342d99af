// Micro benchmarks of the daily records' texts: value_text of whole and
// fractional values, and write_value_line of a whole day record.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "output/value_text.h"
#include "record_io/unit.h"

namespace precipconv {
namespace {

constexpr std::int16_t output_unit = 2;

void value_text_whole(benchmark::State& state) {
  ValueText text{};
  float value = 0.0f;
  for (auto _ : state) {
    value_text(value, value_width, text);
    value = value < 999.0f ? value + 1.0f : 0.0f;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(value_text_whole);

void value_text_fractional(benchmark::State& state) {
  ValueText text{};
  float value = 0.25f;
  for (auto _ : state) {
    value_text(value, value_width, text);
    value = value < 99.0f ? value + 0.37f : 0.25f;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(value_text_fractional);

// A day record of 27 values written to the null device.
void write_value_line_day_record(benchmark::State& state) {
  constexpr std::string_view name = "/dev/null";
  if (open_unit(output_unit, std::span<const char>(name.data(), name.size()), ExistenceRule::create_or_replace) != 0)
    std::abort();
  std::array<float, 27> values = {1948, 7, 4, 0, 0, 0, 0, 12, 3, 7, 0, 0, 0, 0,
                                  0,    0, 0, 0, 0, 0, 21, 45, 2, 0, 0, 0, 1};
  for (auto _ : state) {
    write_value_line(output_unit, values, static_cast<std::int16_t>(values.size()));
    values[2] = values[2] < 28.0f ? values[2] + 1.0f : 1.0f;
  }
  close_unit(output_unit);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(write_value_line_day_record);

}  // namespace
}  // namespace precipconv

BENCHMARK_MAIN();
