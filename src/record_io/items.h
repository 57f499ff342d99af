#pragma once
// Items of a transfer: typed references for input, typed values for output.
// A run of consecutive array elements is that many items (`count`).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace precipconv {

// int64 is for output only (sums that need more than 32 bits).
enum class ItemKind : std::uint8_t { int16, int32, int64, real32, text };

// Where a read stores one or more values.
struct InItem {
  ItemKind kind;
  void* data;
  std::uint32_t count = 1;        // consecutive elements
  std::uint32_t text_length = 0;  // length of each text element

  InItem(std::int16_t& v) : kind(ItemKind::int16), data(&v) {}
  InItem(std::int32_t& v) : kind(ItemKind::int32), data(&v) {}
  InItem(float& v) : kind(ItemKind::real32), data(&v) {}
  // One fixed-length text.
  InItem(std::span<char> text)
      : kind(ItemKind::text), data(text.data()), text_length(static_cast<std::uint32_t>(text.size())) {}
  template <std::size_t N>
  InItem(std::array<char, N>& text) : InItem(std::span<char>(text)) {}
  // Consecutive elements of an int16 array.
  static InItem elements(std::span<std::int16_t> values) {
    InItem item(values[0]);
    item.count = static_cast<std::uint32_t>(values.size());
    return item;
  }
  // Each character of `chars` is one text item of length 1.
  static InItem characters(std::span<char> chars) {
    InItem item(chars);
    item.text_length = 1;
    item.count = static_cast<std::uint32_t>(chars.size());
    return item;
  }
};

// What a write puts out: integers (int16, int32 or int64), real32 values, texts.
struct OutItem {
  ItemKind kind;
  std::int64_t integer = 0;
  float real = 0.0f;
  const char* text = nullptr;
  std::uint32_t count = 1;        // consecutive elements
  std::uint32_t text_length = 0;  // length of each text element

  OutItem(std::int16_t v) : kind(ItemKind::int16), integer(v) {}
  OutItem(std::int32_t v) : kind(ItemKind::int32), integer(v) {}
  OutItem(std::int64_t v) : kind(ItemKind::int64), integer(v) {}
  OutItem(float v) : kind(ItemKind::real32), real(v) {}
  OutItem(std::string_view t)
      : kind(ItemKind::text), text(t.data()), text_length(static_cast<std::uint32_t>(t.size())) {}
  OutItem(std::span<const char> t)
      : kind(ItemKind::text), text(t.data()), text_length(static_cast<std::uint32_t>(t.size())) {}
  template <std::size_t N>
  OutItem(const char (&literal)[N]) : OutItem(std::string_view(literal, N - 1)) {}
  template <std::size_t N>
  OutItem(const std::array<char, N>& t) : OutItem(std::string_view(t.data(), N)) {}
  // Each character of `chars` is one text item of length 1.
  static OutItem characters(std::string_view chars) {
    OutItem item(chars);
    item.text_length = 1;
    item.count = static_cast<std::uint32_t>(chars.size());
    return item;
  }
};

}  // namespace precipconv
