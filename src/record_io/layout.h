#pragma once
// Record layouts: a parsed, immutable list of elements.
//
// Notation: elements separated by commas, optionally enclosed in parentheses;
//   Iw  Iw.m  Fw.d  Ew.d  Aw  A  nX  "literal"  /  stay
// each data element and X may carry a repeat count in front (4I2, 550A1).
// Letters may be in either case; "(E12.06)" means E12.6.
// Constant layouts are parsed at compile time with make_layout; a layout given
// as text at run time is parsed per statement with parse_layout.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "kernels/character_classes.h"

namespace precipconv {

enum class ElementKind : std::uint8_t {
  integer,     // Iw, Iw.m
  fixed,       // Fw.d
  exponent,    // Ew.d
  text,        // Aw, A
  skip,        // nX
  literal,     // "..."
  record_end,  // /
  stay,        // keep the console line open
};

struct Element {
  ElementKind kind = ElementKind::literal;
  std::uint16_t repeat = 1;  // data elements: how many items it serves
  std::uint16_t width = 0;   // w (0 for A alone: the item's length); n for nX
  std::int16_t digits = -1;  // m of Iw.m, d of Fw.d and Ew.d; -1 when absent
  std::string_view literal{};

  constexpr bool is_data() const {
    return kind == ElementKind::integer || kind == ElementKind::fixed ||
           kind == ElementKind::exponent || kind == ElementKind::text;
  }
};

// The widest field a layout may give (the system's widest is A256).
inline constexpr int max_field_width = 1024;

struct Layout {
  static constexpr std::size_t capacity = 24;
  std::array<Element, capacity> elements{};
  std::uint8_t count = 0;

  constexpr const Element* begin() const { return elements.data(); }
  constexpr const Element* end() const { return elements.data() + count; }
  constexpr bool has_data_element() const {
    for (const Element& e : *this)
      if (e.is_data()) return true;
    return false;
  }
};

namespace layout_detail {

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

struct Parser {
  std::string_view text;
  std::size_t pos = 0;

  constexpr void skip_spaces() {
    while (pos < text.size() && is_blank_or_tab(text[pos])) ++pos;
  }
  constexpr bool at_end() const { return pos >= text.size(); }
  constexpr char peek() const { return at_end() ? '\0' : text[pos]; }
  // Reads an unsigned decimal number of at most 5 digits; -1 when there is
  // none, -2 when it has more digits.
  constexpr int number() {
    if (!is_decimal_digit(peek())) return -1;
    int value = 0;
    int digits = 0;
    while (is_decimal_digit(peek())) {
      value = value * 10 + (text[pos++] - '0');
      if (++digits > 5) return -2;
    }
    return value;
  }
};

constexpr bool parse_element(Parser& p, Element& e) {
  p.skip_spaces();
  if (p.peek() == '"') {
    const std::size_t start = ++p.pos;
    while (!p.at_end() && p.peek() != '"') ++p.pos;
    if (p.at_end()) return false;
    e.kind = ElementKind::literal;
    e.literal = p.text.substr(start, p.pos - start);
    ++p.pos;
    return true;
  }
  if (p.peek() == '/') {
    ++p.pos;
    e.kind = ElementKind::record_end;
    return true;
  }
  if (p.text.substr(p.pos, 4) == "stay") {
    p.pos += 4;
    e.kind = ElementKind::stay;
    return true;
  }
  const int repeat = p.number();
  if (repeat == 0 || repeat < -1) return false;
  const char letter = upper(p.peek());
  ++p.pos;
  switch (letter) {
    case 'X':
      if (repeat < 1 || repeat > max_field_width) return false;
      e.kind = ElementKind::skip;
      e.width = static_cast<std::uint16_t>(repeat);
      return true;
    case 'I': e.kind = ElementKind::integer; break;
    case 'F': e.kind = ElementKind::fixed; break;
    case 'E': e.kind = ElementKind::exponent; break;
    case 'A': e.kind = ElementKind::text; break;
    default: return false;
  }
  e.repeat = static_cast<std::uint16_t>(repeat < 0 ? 1 : repeat);
  const int width = p.number();
  if (width < -1 || width > max_field_width || (width <= 0 && e.kind != ElementKind::text)) return false;
  e.width = static_cast<std::uint16_t>(width < 0 ? 0 : width);
  if (p.peek() == '.') {
    if (e.kind == ElementKind::text) return false;
    ++p.pos;
    const int digits = p.number();
    if (digits < 0) return false;
    e.digits = static_cast<std::int16_t>(digits);
  } else if (e.kind == ElementKind::fixed || e.kind == ElementKind::exponent) {
    return false;
  }
  return true;
}

}  // namespace layout_detail

// Parses a layout; false when the text is not a layout of this notation or
// has more than Layout::capacity elements.
constexpr bool parse_layout(std::string_view text, Layout& out) {
  layout_detail::Parser p{text};
  out = Layout{};
  p.skip_spaces();
  bool parenthesized = false;
  if (p.peek() == '(') {
    parenthesized = true;
    ++p.pos;
  }
  p.skip_spaces();
  if (parenthesized ? p.peek() == ')' : p.at_end()) {
    if (parenthesized) ++p.pos;
  } else {
    for (;;) {
      if (out.count == Layout::capacity) return false;
      if (!layout_detail::parse_element(p, out.elements[out.count])) return false;
      ++out.count;
      p.skip_spaces();
      if (p.peek() != ',') break;
      ++p.pos;
    }
    if (parenthesized) {
      if (p.peek() != ')') return false;
      ++p.pos;
    }
  }
  p.skip_spaces();
  return p.at_end();
}

// A constant layout, checked when the program is compiled.
consteval Layout make_layout(std::string_view text) {
  Layout layout;
  if (!parse_layout(text, layout)) throw std::invalid_argument("not a record layout");
  return layout;
}

}  // namespace precipconv
