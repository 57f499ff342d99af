/*
 * Appends text to a string so that it can stand in XML content or in a quoted attribute value. The
 * text is taken one UTF-8 sequence at a time: allowed_sequence_length() checks it, entity_of()
 * replaces the five characters that have a meaning in markup, and a byte that starts no allowed
 * sequence becomes U+FFFD.
 */
#include "picture/xml_text.h"

#include <cstdint>

namespace precipconv {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of `text` whose
// character XML allows; 0 when there is none.
std::size_t allowed_sequence_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
  std::size_t length = 0;
  std::uint32_t code = 0;
  // C0 and C1 could only start overlong forms, so the leads begin at C2 and the overlong test
  // below needs no case for length 2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // E0 80 AF, for example, decodes to 0x2F, which is below 0x800, and is refused.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool not_a_character = code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF;
  return overlong || surrogate || not_a_character ? 0 : length;
}

// The entity that stands for a character in XML text; empty for the others.
std::string_view entity_of(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&apos;";
    default:
      return {};
  }
}

}  // namespace

void append_xml_text(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = allowed_sequence_length(text);
    if (length == 0) {
      out += replacement_character;
      // Only one byte is dropped, so that a valid character right after a broken sequence is kept.
      text.remove_prefix(1);
      continue;
    }
    const std::string_view entity = entity_of(text[0]);
    out.append(entity.empty() ? text.substr(0, length) : entity);
    text.remove_prefix(length);
  }
}

}  // namespace precipconv
