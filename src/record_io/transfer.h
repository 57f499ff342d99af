#pragma once
// The statements of the record layer. Each call is one statement: it begins at
// a new record and ends the last record it touched.
//
// Reads without a status turn an end of file or a failure into the run-time
// error (the program ends); reads with `with_status` return it instead:
// 0 done, -1 end of file, or the error number. Items read before a failure
// keep their new values, the later ones their old values. Writes have no
// status: their failures are run-time errors.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "record_io/io_status.h"
#include "record_io/items.h"
#include "record_io/layout.h"

namespace precipconv {

struct Console {};
inline constexpr Console console{};

struct WithStatus {};
inline constexpr WithStatus with_status{};

using OutItems = std::initializer_list<OutItem>;
using InItems = std::initializer_list<InItem>;

// Record layouts.
void write_fields(Console, const Layout& layout, OutItems items = {});
void write_fields(std::int16_t unit, const Layout& layout, OutItems items);
void write_fields(std::span<char> internal_text, const Layout& layout, OutItems items);

void read_fields(Console, const Layout& layout, InItems items);
void read_fields(std::int16_t unit, const Layout& layout, InItems items);
[[nodiscard]] IoStatus read_fields(std::int16_t unit, const Layout& layout, InItems items, WithStatus);
void read_fields(std::span<const char> internal_text, const Layout& layout, InItems items);
[[nodiscard]] IoStatus read_fields(std::span<const char> internal_text, const Layout& layout, InItems items,
                                   WithStatus);

// A layout given as text at run time, such as "(E12.06)": parsed for this
// statement only. The program builds these texts itself; one that is not a
// layout writes nothing.
void write_fields(std::span<char> internal_text, std::string_view layout_text, OutItems items);

// Free-form transfers.
void write_free_form(Console, OutItems items = {});
void read_free_form(Console, InItems items);
void read_free_form(std::int16_t unit, InItems items);
[[nodiscard]] IoStatus read_free_form(std::int16_t unit, InItems items, WithStatus);

// One record of the characters as they stand, exactly as a layout of as many
// A1 elements writes them: the fast lane of records built beforehand.
void write_record(std::int16_t unit, std::string_view chars);
void write_record(Console, std::string_view chars);
// The console record of `head` followed by `tail`, each copied from where it
// stands.
void write_record(Console, std::string_view head, std::string_view tail);

// The length of a text without its trailing blanks (code 32 only).
std::int16_t trimmed_length(std::span<const char> text);

}  // namespace precipconv
