#include "command_line/name_quoting.h"

#include "output/utf8_text.h"

namespace precipconv {

namespace {

// The bytes at the start of `bytes` that a terminal shows as text: 0 for a
// control byte (C0, DEL, a C1 control in UTF-8) or a byte that is not UTF-8.
std::size_t printable_length(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  if (lead < 0x20 || lead == 0x7f) return 0;
  if (lead < 0x80) return 1;
  const std::size_t length = utf8_sequence_length(bytes);
  if (length == 2 && lead == 0xc2 && static_cast<unsigned char>(bytes[1]) < 0xa0) return 0;
  return length;
}

bool needs_quotes(std::string_view name) {
  while (!name.empty()) {
    const std::size_t length = printable_length(name);
    if (length == 0) return true;
    name.remove_prefix(length);
  }
  return false;
}

void append_escape(std::string& text, unsigned char byte) {
  switch (byte) {
    case '\a': text += "\\a"; return;
    case '\b': text += "\\b"; return;
    case '\t': text += "\\t"; return;
    case '\n': text += "\\n"; return;
    case '\v': text += "\\v"; return;
    case '\f': text += "\\f"; return;
    case '\r': text += "\\r"; return;
    default: break;
  }
  text += '\\';
  text += static_cast<char>('0' + (byte >> 6));
  text += static_cast<char>('0' + ((byte >> 3) & 7));
  text += static_cast<char>('0' + (byte & 7));
}

}  // namespace

// Text runs in single quotes (a quote in them as '\''), control runs in $'...'.
std::string quoted_name(std::string_view name) {
  if (!needs_quotes(name)) return std::string(name);
  std::string text;
  bool in_text = false;
  bool in_escapes = false;
  while (!name.empty()) {
    const std::size_t length = printable_length(name);
    if (length == 0) {
      if (in_text) text += '\'';
      if (!in_escapes) text += "$'";
      in_text = false;
      in_escapes = true;
      append_escape(text, static_cast<unsigned char>(name.front()));
      name.remove_prefix(1);
      continue;
    }
    if (in_escapes) text += '\'';
    in_escapes = false;
    if (name.front() == '\'') {
      if (in_text) text += '\'';
      text += "\\'";
      in_text = false;
    } else {
      if (!in_text) text += '\'';
      in_text = true;
      text += name.substr(0, length);
    }
    name.remove_prefix(length);
  }
  if (in_text || in_escapes) text += '\'';
  return text;
}

}  // namespace precipconv
