// Micro benchmarks of the record layer's hot statements: free-form integer
// reads from a file unit, F10.0 reads from an internal text, and an I12 write
// through a layout given as text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "record_io/transfer.h"
#include "record_io/unit.h"

namespace precipconv {
namespace {

constexpr std::int16_t input_unit = 1;

// A file of `copies` copies of the given records, removed at the end.
class InputFile {
 public:
  InputFile(std::string_view records, int copies)
      : path_(std::filesystem::temp_directory_path() /
              ("precipconv_bench_" + std::to_string(::getpid()) + ".txt")) {
    std::ofstream out(path_, std::ios::binary);
    for (int i = 0; i < copies; ++i) out << records;
  }
  ~InputFile() { std::filesystem::remove(path_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  void open() const {
    const std::string name = path_.string();
    if (open_unit(input_unit, std::span<const char>(name.data(), name.size()), ExistenceRule::must_exist) != 0)
      std::abort();
  }

 private:
  std::filesystem::path path_;
};

// Reads one record per iteration, reopening the file at its end.
template <class Read>
void read_records(benchmark::State& state, std::string_view records, int records_per_copy, Read read) {
  const InputFile file(records, 10000);
  file.open();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    if (read() != io_status::done) {
      state.PauseTiming();
      close_unit(input_unit);
      file.open();
      state.ResumeTiming();
      if (read() != io_status::done) std::abort();
    }
    bytes += static_cast<std::int64_t>(records.size()) / records_per_copy;
  }
  close_unit(input_unit);
  state.SetBytesProcessed(bytes);
}

// A storm file's value records: one int32 per line.
void free_form_one_integer(benchmark::State& state) {
  std::int32_t value = 0;
  read_records(state, "12\r\n7\r\n145\r\n3\r\n", 4,
               [&] { return read_free_form(input_unit, {value}, with_status); });
  benchmark::DoNotOptimize(value);
}
BENCHMARK(free_form_one_integer);

// A NOAA hour record: three int16 values.
void free_form_three_integers(benchmark::State& state) {
  std::int16_t code = 0;
  std::int16_t hour = 0;
  std::int16_t amount = 0;
  read_records(state, "9 5 12\r\n9 6 3\r\n9 17 140\r\n", 3,
               [&] { return read_free_form(input_unit, {code, hour, amount}, with_status); });
  benchmark::DoNotOptimize(amount);
}
BENCHMARK(free_form_three_integers);

// A storm header with 4I2, 2I4.
void storm_header_fields(benchmark::State& state) {
  constexpr Layout layout = make_layout("4I2, 2I4");
  std::array<std::int16_t, 6> h{};
  read_records(state, "00 711 3   4  27\r\n", 1, [&] {
    return read_fields(input_unit, layout, {h[0], h[1], h[2], h[3], h[4], h[5]}, with_status);
  });
  benchmark::DoNotOptimize(h);
}
BENCHMARK(storm_header_fields);

// An Earth Info value field copied into its 10-character text.
void fixed_field_F10_0(benchmark::State& state) {
  constexpr Layout layout = make_layout("F10.0");
  static constexpr std::array<std::string_view, 4> fields = {"0.00      ", "0.12      ", "1.45      ",
                                                             "          "};
  float value = 0.0f;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string_view text = fields[i++ % fields.size()];
    if (read_fields(std::span<const char>(text.data(), text.size()), layout, {value}, with_status) != 0)
      std::abort();
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(fixed_field_F10_0);

// An integer written through the layout text "(i12)".
void integer_field_from_layout_text(benchmark::State& state) {
  std::array<char, 12> text{};
  std::int64_t value = 0;
  for (auto _ : state) {
    write_fields(std::span<char>(text), std::string_view("(i12)"), {value});
    value = (value + 7) % 1000;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(integer_field_from_layout_text);

}  // namespace
}  // namespace precipconv

BENCHMARK_MAIN();
