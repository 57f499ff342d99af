#include "record_read_target.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "record_io/console.h"
#include "record_io/items.h"
#include "record_io/layout.h"
#include "record_io/program_end.h"
#include "record_io/record_io_session.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"

namespace precipconv::fuzzing {

namespace {

constexpr std::int16_t unit_number = 1;
constexpr const char* records_name = "records.txt";
constexpr const char* longer_records_name = "longer.txt";
constexpr std::size_t max_items = 6;
constexpr std::size_t statement_count = 3;
constexpr std::uint8_t first_sentinel = 0xa5;
constexpr std::uint8_t second_sentinel = 0x5a;

struct ItemPlan {
  ItemKind kind = ItemKind::int16;
  std::uint32_t count = 1;
  std::uint32_t text_length = 0;

  std::size_t element_size() const {
    switch (kind) {
      case ItemKind::int16: return 2;
      case ItemKind::text: return text_length;
      default: return 4;
    }
  }
};

struct Plan {
  ReadForm form = ReadForm::fields;
  std::uint8_t options = 0;
  std::vector<ItemPlan> items;
  std::string layout_text;  // the layout's literals point into it
  Layout layout;
  std::string_view records;
  FileBufferSizes normal_sizes;
  FileBufferSizes tiny_sizes;
};

// Takes bytes from the front of the input; 0 once it is used up.
class InputCursor {
 public:
  explicit InputCursor(Bytes bytes) : rest_(bytes) {}
  std::uint8_t byte() {
    if (rest_.empty()) return 0;
    const std::uint8_t b = rest_[0];
    rest_ = rest_.subspan(1);
    return b;
  }
  // The bytes up to the next LF, which is dropped.
  std::string_view line() {
    const std::string_view text = as_text(rest_);
    const std::size_t end = text.find('\n');
    const std::string_view taken = text.substr(0, end);
    rest_ = rest_.subspan(end == std::string_view::npos ? rest_.size() : end + 1);
    return taken;
  }
  std::string_view rest() const { return as_text(rest_); }

 private:
  Bytes rest_;
};

// The first is longer than any record libFuzzer makes by default (4096 bytes).
constexpr std::array<std::size_t, 4> kept_record_lengths = {8192, 8, 33, 140};

bool make_plan(ReadForm form, Bytes input, Plan& plan) {
  InputCursor cursor(input);
  plan.form = form;
  plan.options = cursor.byte();
  const std::size_t item_count = cursor.byte() % (max_items + 1);
  for (std::size_t i = 0; i < item_count; ++i) {
    const std::uint8_t b = cursor.byte();
    ItemPlan item;
    constexpr std::array<ItemKind, 4> kinds = {ItemKind::int16, ItemKind::int32, ItemKind::real32, ItemKind::text};
    item.kind = kinds[b & 3];
    item.count = ((b >> 2) & 3u) + 1;
    item.text_length = item.kind == ItemKind::text ? 1 + 3u * (b >> 4) : 0;
    plan.items.push_back(item);
  }
  if (form == ReadForm::fields) {
    plan.layout_text = cursor.line();
    if (!parse_layout(plan.layout_text, plan.layout)) return false;
  }
  plan.records = cursor.rest();
  const std::size_t kept = kept_record_lengths[(plan.options >> 4) & 3];
  plan.normal_sizes.max_record = kept;
  plan.tiny_sizes.max_record = kept;
  plan.tiny_sizes.read_block = (plan.options & 15u) + 1;
  plan.tiny_sizes.write_block = 1;
  return true;
}

// The items of one run: an aligned block per item, preset to a sentinel byte.
class ItemStorage {
 public:
  explicit ItemStorage(const std::vector<ItemPlan>& plans) : plans_(plans) {
    for (const ItemPlan& plan : plans) {
      blocks_.emplace_back((plan.element_size() * plan.count + 7) / 8);
      void* data = blocks_.back().data();
      InItem item = make_item(plan, data);
      item.count = plan.count;
      items_.push_back(item);
    }
  }

  void preset(std::uint8_t sentinel) {
    for (auto& block : blocks_) std::memset(block.data(), sentinel, block.size() * 8);
  }

  // Every element's bytes, items in turn.
  std::vector<std::string> elements() const {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < plans_.size(); ++i) {
      const char* data = reinterpret_cast<const char*>(blocks_[i].data());
      const std::size_t size = plans_[i].element_size();
      for (std::uint32_t e = 0; e < plans_[i].count; ++e) all.emplace_back(data + e * size, size);
    }
    return all;
  }

  const std::vector<InItem>& items() const { return items_; }

 private:
  static InItem make_item(const ItemPlan& plan, void* data) {
    switch (plan.kind) {
      case ItemKind::int16: return InItem(*static_cast<std::int16_t*>(data));
      case ItemKind::int32: return InItem(*static_cast<std::int32_t*>(data));
      case ItemKind::real32: return InItem(*static_cast<float*>(data));
      default: return InItem(std::span<char>(static_cast<char*>(data), plan.text_length));
    }
  }

  std::vector<ItemPlan> plans_;
  std::vector<std::vector<std::uint64_t>> blocks_;
  std::vector<InItem> items_;
};

// Calls read with the items as one statement's item list.
template <class Read>
IoStatus with_items(const std::vector<InItem>& v, Read read) {
  switch (v.size()) {
    case 0: return read(InItems{});
    case 1: return read(InItems{v[0]});
    case 2: return read(InItems{v[0], v[1]});
    case 3: return read(InItems{v[0], v[1], v[2]});
    case 4: return read(InItems{v[0], v[1], v[2], v[3]});
    case 5: return read(InItems{v[0], v[1], v[2], v[3], v[4]});
    default: return read(InItems{v[0], v[1], v[2], v[3], v[4], v[5]});
  }
}

struct Outcome {
  IoStatus status = 0;
  std::vector<std::string> elements;
};

using RunOutcomes = std::array<Outcome, statement_count>;

IoStatus read_statement(const Plan& plan, const ItemStorage& storage) {
  return with_items(storage.items(), [&](InItems items) {
    return plan.form == ReadForm::fields ? read_fields(unit_number, plan.layout, items, with_status)
                                         : read_free_form(unit_number, items, with_status);
  });
}

RunOutcomes run_statements(const Plan& plan, const std::vector<ItemPlan>& items, const FileBufferSizes& sizes,
                           std::uint8_t sentinel, const char* file_name = records_name) {
  RecordIoSettings settings;
  settings.buffers = sizes;
  const RecordIoSession session(settings);
  const std::string_view name = file_name;
  require(open_unit(unit_number, name, ExistenceRule::must_exist) == io_status::done, "the records file opens");
  ItemStorage storage(items);
  RunOutcomes outcomes;
  for (std::size_t s = 0; s < statement_count; ++s) {
    if ((s == 1 && (plan.options & 0x40) != 0) || (s == 2 && (plan.options & 0x80) != 0))
      back_up_record(unit_number);
    storage.preset(sentinel);
    outcomes[s].status = read_statement(plan, storage);
    outcomes[s].elements = storage.elements();
  }
  close_unit(unit_number);
  return outcomes;
}

// What the file holds beyond `at`, which moves to its end.
std::string unread_bytes(const testing::MemoryFile& file, std::size_t& at) {
  const std::string bytes = file.contents();
  const std::string unread = bytes.substr(std::min(at, bytes.size()));
  at = bytes.size();
  return unread;
}

// The status a console read without a status gave: 0, or the number of its
// run-time error report (-1 for the end of file), whose form is checked.
IoStatus status_of_report(std::string_view report) {
  constexpr std::string_view start = "\r\nrun-time error F";
  constexpr std::string_view operation = ": READ(CON)\r\n- ";
  require(report.substr(0, start.size()) == start && report.size() > start.size() + 4,
          "a console read's report begins with CR LF and \"run-time error F\"", report);
  IoStatus number = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = report[start.size() + i];
    require(c >= '0' && c <= '9', "the error number has four digits", report);
    number = static_cast<IoStatus>(number * 10 + (c - '0'));
  }
  const std::string expected = std::string(start) + std::string(report.substr(start.size(), 4)) +
                               std::string(operation) + std::string(io_status_message(number)) + "\r\n";
  require(!io_status_message(number).empty() && report == expected,
          "a console read's report names READ(CON) and the table's message", report);
  return number == io_status::end_of_file_encountered ? io_status::end_of_file : number;
}

// The statements as reads of the console without a status, on the records as
// standard input.
RunOutcomes run_console_statements(const Plan& plan, std::uint8_t sentinel) {
  ConsoleFiles& files = console_files();
  RecordIoSettings settings;
  settings.console = files.refill(plan.records);
  RecordIoSession session(settings);

  ItemStorage storage(plan.items);
  RunOutcomes outcomes;
  std::size_t reported = 0;
  for (Outcome& outcome : outcomes) {
    storage.preset(sentinel);
    try {
      with_items(storage.items(), [&](InItems items) {
        if (plan.form == ReadForm::fields)
          read_fields(console, plan.layout, items);
        else
          read_free_form(console, items);
        return io_status::done;
      });
      outcome.status = io_status::done;
      require(unread_bytes(files.errors, reported).empty(), "a console read that succeeds reports nothing");
    } catch (const ProgramEnd& end) {
      require(session.finish(end) == 1, "a failed console read ends with exit status 1");
      outcome.status = status_of_report(unread_bytes(files.errors, reported));
    }
    outcome.elements = storage.elements();
  }
  return outcomes;
}

// Standard input read as the console gives what the file gives, for records
// that the console holds whole (132 characters) and without the end-of-file
// mark 26; the file keeps at least as much of each record. Stepping back is
// for files only.
bool console_reads_as_file(const Plan& plan) {
  constexpr std::size_t console_record = 132;
  if ((plan.options & 0xc0) != 0 || plan.normal_sizes.max_record < console_record) return false;
  if (plan.records.find('\x1a') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= plan.records.size()) {
    const std::size_t end = std::min(plan.records.find('\n', start), plan.records.size());
    if (end - start > console_record) return false;
    start = end + 1;
  }
  return true;
}

void check_console_reads(const Plan& plan, const RunOutcomes& from_file) {
  if (!console_reads_as_file(plan)) return;
  const RunOutcomes from_console = run_console_statements(plan, first_sentinel);
  for (std::size_t s = 0; s < statement_count; ++s) {
    require(from_console[s].status == from_file[s].status, "the console reads as a file of the same records",
            std::to_string(from_console[s].status) + " against " + std::to_string(from_file[s].status));
    require(from_console[s].elements == from_file[s].elements,
            "the console gives the items what the file gives");
  }
}

bool is_defined_status(ReadForm form, IoStatus status) {
  switch (status) {
    case io_status::done:
    case io_status::end_of_file:
    case io_status::integer_overflow_on_input:
    case io_status::invalid_integer:
    case io_status::invalid_real:
    case io_status::real_math_overflow:
    case io_status::multiple_radix_specifiers:
    case io_status::illegal_radix_specifier: return true;
    case io_status::positive_integer_expected_in_repeat:
    case io_status::multiple_repeat_field:
    case io_status::invalid_number_in_input: return form == ReadForm::free_form;
    default: return false;
  }
}

bool holds_sentinel(const std::string& element, std::uint8_t sentinel) {
  return std::all_of(element.begin(), element.end(),
                     [&](char c) { return static_cast<std::uint8_t>(c) == sentinel; });
}

// Per element of one statement: true when the statement gave it a value.
// The two runs must agree: the same value, or each its own sentinel.
std::vector<bool> assigned_elements(const Outcome& first, const Outcome& second) {
  require(first.status == second.status, "the read block does not change a statement's status",
          std::to_string(first.status) + " against " + std::to_string(second.status));
  std::vector<bool> assigned;
  for (std::size_t e = 0; e < first.elements.size(); ++e) {
    const bool same = first.elements[e] == second.elements[e];
    const bool kept = holds_sentinel(first.elements[e], first_sentinel) &&
                      holds_sentinel(second.elements[e], second_sentinel);
    require(same || kept, "the read block does not change what an item receives",
            first.elements[e] + " against " + second.elements[e]);
    assigned.push_back(same);
  }
  return assigned;
}

std::size_t record_count(std::string_view records) {
  if (records.empty()) return 0;
  const auto ends = static_cast<std::size_t>(std::count(records.begin(), records.end(), '\n'));
  return records.back() == '\n' ? ends : ends + 1;
}

// Whether the items, or the layout's data elements, are all texts, all
// numbers, or some of each.
enum class Kinds : std::uint8_t { texts, numbers, mixed };

Kinds kinds_of(bool any_text, bool any_number) {
  if (any_text && any_number) return Kinds::mixed;
  return any_text ? Kinds::texts : Kinds::numbers;
}

Kinds item_kinds(const std::vector<ItemPlan>& items) {
  const auto is_text = [](const ItemPlan& item) { return item.kind == ItemKind::text; };
  return kinds_of(std::any_of(items.begin(), items.end(), is_text), !std::all_of(items.begin(), items.end(), is_text));
}

Kinds data_element_kinds(const Layout& layout) {
  bool any_text = false;
  bool any_number = false;
  for (const Element& e : layout) {
    if (!e.is_data()) continue;
    (e.kind == ElementKind::text ? any_text : any_number) = true;
  }
  return kinds_of(any_text, any_number);
}

// The first statement of a field read, from the start of the file, by what
// its layout and items are. A text item takes an A field, a number a numeric
// field; other pairs pass over the field and keep the item's value.
void check_field_statement(const Plan& plan, IoStatus status, const std::vector<bool>& assigned) {
  if (plan.items.empty()) return;
  const bool any = std::any_of(assigned.begin(), assigned.end(), [](bool a) { return a; });
  const bool all = std::all_of(assigned.begin(), assigned.end(), [](bool a) { return a; });
  if (!plan.layout.has_data_element()) {
    require(status == (record_count(plan.records) > 0 ? io_status::done : io_status::end_of_file),
            "a layout without data elements reads one record");
    require(!any, "a layout without data elements gives no item a value");
    return;
  }
  if (status > 0) require(!all, "a failed field read leaves the failing item its value", plan.layout_text);
  const Kinds items = item_kinds(plan.items);
  const Kinds fields = data_element_kinds(plan.layout);
  if (items == Kinds::mixed || fields == Kinds::mixed) return;
  if (items != fields)
    require(!any, "a text takes no numeric field and a number no A field", plan.layout_text);
  else if (status == io_status::done)
    require(all, "a statement that completes gives every item a value", plan.layout_text);
}

// The layout with each data element's repeat count spelled out as that many
// elements; false when it has no repeat count above 1 or would not fit.
bool spelled_out(const Layout& layout, Layout& out) {
  out = Layout{};
  bool repeated = false;
  for (const Element& e : layout) {
    const unsigned copies = e.is_data() ? e.repeat : 1u;
    repeated = repeated || copies > 1;
    for (unsigned c = 0; c < copies; ++c) {
      if (out.count == Layout::capacity) return false;
      Element& copy = out.elements[out.count++];
      copy = e;
      if (e.is_data()) copy.repeat = 1;
    }
  }
  return repeated;
}

// A repeat count is a shorthand: "3I2, 2X" reads as "I2, I2, I2, 2X".
void check_repeat_counts(const Plan& plan, const Outcome& first) {
  Plan spelled = plan;
  if (!spelled_out(plan.layout, spelled.layout)) return;
  const Outcome outcome = run_statements(spelled, plan.items, plan.normal_sizes, first_sentinel)[0];
  require(outcome.status == first.status, "a repeat count reads as that many elements: the status",
          plan.layout_text + " " + std::to_string(outcome.status) + " against " + std::to_string(first.status));
  require(outcome.elements == first.elements, "a repeat count reads as that many elements: the items",
          plan.layout_text);
}

// A statement reads no record beyond what it needs: one more record after the
// file's last changes nothing for a first statement that completes or fails,
// and one that met the end of the file keeps every value it gave.
void check_later_records(const Plan& plan, const Outcome& first, const std::vector<bool>& assigned) {
  std::string longer(plan.records);
  if (!longer.empty() && longer.back() != '\n') longer += '\n';
  longer += "1234567890 12,3.5E1 'text' ABC\n";
  write_file(longer_records_name, longer);
  const Outcome outcome =
      run_statements(plan, plan.items, plan.normal_sizes, first_sentinel, longer_records_name)[0];
  if (first.status != io_status::end_of_file) {
    require(outcome.status == first.status, "a record after those a statement needs leaves its status",
            std::to_string(outcome.status) + " against " + std::to_string(first.status));
    require(outcome.elements == first.elements, "a record after those a statement needs leaves its items");
    return;
  }
  for (std::size_t e = 0; e < assigned.size(); ++e)
    require(!assigned[e] || outcome.elements[e] == first.elements[e],
            "a value given before the end of the file stays when the file goes on", "element " + std::to_string(e));
}

// One record without CR or LF: the file unit and the internal text agree.
void check_internal_text(const Plan& plan, const Outcome& from_file) {
  const std::string_view record = plan.records;
  if (record.empty() || record.find_first_of("\r\n") != std::string_view::npos ||
      record.size() > plan.normal_sizes.max_record)
    return;
  ItemStorage storage(plan.items);
  storage.preset(first_sentinel);
  const IoStatus status = with_items(storage.items(), [&](InItems items) {
    return read_fields(std::span<const char>(record.data(), record.size()), plan.layout, items, with_status);
  });
  require(status == from_file.status, "an internal text reads as a file of its one record",
          std::to_string(status) + " against " + std::to_string(from_file.status));
  require(storage.elements() == from_file.elements, "an internal text gives the items what the file gives");
}

// Items are filled in turn: the first statement with its last item left out
// gives the other items what the whole statement gives them, and where it
// fails or meets the end of the file, the whole statement does the same.
// (A layout without data elements takes no item at all; the system has none.)
void check_item_prefix(const Plan& plan, const Outcome& whole) {
  if (plan.items.empty() || (plan.form == ReadForm::fields && !plan.layout.has_data_element())) return;
  std::vector<ItemPlan> prefix_items = plan.items;
  prefix_items.pop_back();
  const Outcome prefix = run_statements(plan, prefix_items, plan.normal_sizes, first_sentinel)[0];
  for (std::size_t e = 0; e < prefix.elements.size(); ++e)
    require(prefix.elements[e] == whole.elements[e], "an item's value does not depend on the items after it",
            "element " + std::to_string(e));
  if (prefix.status != io_status::done)
    require(whole.status == prefix.status, "a statement fails where its item list's prefix fails",
            std::to_string(whole.status) + " against " + std::to_string(prefix.status));
}

}  // namespace

void fuzz_record_read(ReadForm form, Bytes input) {
  enter_private_directory();
  Plan plan;
  if (!make_plan(form, input, plan)) return;
  remove_all_files();
  write_file(records_name, plan.records);

  const RunOutcomes normal = run_statements(plan, plan.items, plan.normal_sizes, first_sentinel);
  const RunOutcomes tiny = run_statements(plan, plan.items, plan.tiny_sizes, second_sentinel);
  for (std::size_t s = 0; s < statement_count; ++s) {
    require(is_defined_status(form, normal[s].status), "a read's status is one of the defined numbers",
            std::to_string(normal[s].status));
    const std::vector<bool> assigned = assigned_elements(normal[s], tiny[s]);
    if (s > 0) continue;
    if (form == ReadForm::fields) check_field_statement(plan, normal[0].status, assigned);
    check_later_records(plan, normal[0], assigned);
  }
  if (form == ReadForm::fields) {
    check_internal_text(plan, normal[0]);
    check_repeat_counts(plan, normal[0]);
  }
  check_console_reads(plan, normal);
  check_item_prefix(plan, normal[0]);
}

}  // namespace precipconv::fuzzing
