/*
 * Turns the text report into a flat list of entries in the order of its lines, and answers
 * questions about them by walking that list. parse takes each line apart with fieldsOf, reads
 * boxes with boxOf, and gives up with an error at the first line it cannot use. The window tree is
 * not built: entries hold parent ids, which within and topLevelOf climb through windowById. Entry
 * pointers handed out point into the report's own list, so they last no longer than the report.
 */
#include "e2e/support/ReportedWindows.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace kestrane::e2e {
namespace {

// The words of a line: key=value, a value quoted when it holds blanks (backslash escapes).
bool fieldsOf(const std::string& line, std::string& head, std::map<std::string, std::string>& fields) {
  std::size_t at = line.find_first_not_of(' ');
  if (at == std::string::npos) return false;
  // A line of one word has no blank here, so head takes it whole and the loop below is skipped.
  const std::size_t headEnd = line.find(' ', at);
  head = line.substr(at, headEnd == std::string::npos ? std::string::npos : headEnd - at);
  at = headEnd;
  while (at != std::string::npos && at < line.size()) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) break;
    const std::size_t equals = line.find('=', at);
    if (equals == std::string::npos) return false;
    const std::string key = line.substr(at, equals - at);
    std::string value;
    at = equals + 1;
    if (at < line.size() && line[at] == '"') {
      for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\' && at + 1 < line.size()) {
          ++at;
          // \n and \r become control characters; any other escaped character stands for itself, so
          // \" gives a quote that does not end the value.
          value += line[at] == 'n' ? '\n' : line[at] == 'r' ? '\r' : line[at];
        } else {
          value += line[at];
        }
      }
      // The line ran out before the closing quote.
      if (at >= line.size()) return false;
      ++at;
    } else {
      const std::size_t end = line.find(' ', at);
      value = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end;
    }
    // A key given twice keeps its last value.
    fields[key] = value;
  }
  return true;
}

std::optional<ScreenBox> boxOf(const std::string& text) {
  ScreenBox box;
  char tail = 0;
  // The extra %c catches anything after the fourth number: "10,20,300,40" converts 4 items,
  // "10,20,300,40x" converts 5 and "10,20,300" only 3, so just the first passes.
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &box.x, &box.y, &box.width, &box.height, &tail) != 4)
    return std::nullopt;
  return box;
}

}  // namespace

std::optional<ReportedWindows> ReportedWindows::parse(const std::string& text, std::string* error) {
  ReportedWindows report;
  report.text_ = text;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why + ": " + line;
    return std::nullopt;
  };
  bool headed = false, ended = false;
  while (std::getline(lines, line)) {
    ++number;
    if (!headed) {
      if (line != "kestrane window report") return fail("not a window report");
      headed = true;
      continue;
    }
    std::string head;
    std::map<std::string, std::string> fields;
    if (!fieldsOf(line, head, fields)) return fail("not understood");
    // Looking up a missing key adds it with an empty value, which reads as no. That is why the
    // count() tests below come before yes() on the same key.
    auto yes = [&](const char* key) { return fields[key] == "yes"; };
    if (head == "pictures") {
      report.picturePixels_ = std::atoll(fields["pixels"].c_str());
      continue;
    }
    if (head == "focus") {
      report.focusId_ = fields["window"] == "none" ? 0 : std::atoi(fields["window"].c_str());
      report.appActive_ = yes("app-active");
      report.scale_ = std::atof(fields["scale"].c_str());
      // The focus line marks a complete report; without it the text counts as cut short, even if
      // every line was understood.
      ended = true;
      continue;
    }
    if (head != "window" && head != "object") return fail("neither a window nor an object");
    ReportedWindow entry;
    entry.object = head == "object";
    entry.id = entry.object ? 0 : std::atoi(fields["id"].c_str());
    // An object names its window under another key than a window names its parent. A missing
    // number reads as 0, that is, no parent.
    entry.parent = std::atoi(fields[entry.object ? "window" : "parent"].c_str());
    entry.className = fields["class"];
    entry.type = fields["type"];
    entry.kind = fields["kind"];
    entry.name = fields["name"];
    entry.label = fields["label"];
    entry.text = fields["text"];
    const auto rect = boxOf(fields["rect"]);
    if (!rect) return fail("no rectangle");
    entry.rect = *rect;
    if (fields.count("client") != 0) entry.client = boxOf(fields["client"]);
    entry.shown = yes("shown");
    // Only an explicit value other than yes makes an entry unplaced; a line that leaves the key
    // out keeps it placed.
    entry.placed = fields.count("placed") == 0 || yes("placed");
    entry.active = yes("active");
    entry.focus = yes("focus");
    // Stays empty when the key is absent, so that unchecked and not checkable can be told apart.
    if (fields.count("checked") != 0) entry.checked = yes("checked");
    report.entries_.push_back(std::move(entry));
  }
  if (!ended) return fail("the report ends early");
  return report;
}

const ReportedWindow* ReportedWindows::window(std::string_view name, std::optional<std::string_view> label) const {
  for (const ReportedWindow& entry : entries_)
    if (!entry.object && entry.name == name && (!label || entry.label == *label)) return &entry;
  return nullptr;
}

const ReportedWindow* ReportedWindows::windowById(int id) const {
  for (const ReportedWindow& entry : entries_)
    if (!entry.object && entry.id == id) return &entry;
  return nullptr;
}

const ReportedWindow* ReportedWindows::object(std::string_view name, const ReportedWindow* in) const {
  for (const ReportedWindow& entry : entries_)
    if (entry.object && entry.name == name && (in == nullptr || entry.parent == in->id)) return &entry;
  return nullptr;
}

const ReportedWindow* ReportedWindows::objectWithText(std::string_view name, std::string_view text) const {
  for (const ReportedWindow& entry : entries_)
    if (entry.object && entry.name == name && entry.text == text) return &entry;
  return nullptr;
}

const ReportedWindow* ReportedWindows::focus() const { return focusId_ != 0 ? windowById(focusId_) : nullptr; }

// An object never matches by itself: the climb goes on to its window. It ends when a parent id
// belongs to no window in the report.
bool ReportedWindows::within(const ReportedWindow& window, const ReportedWindow& ancestor) const {
  for (const ReportedWindow* at = &window; at != nullptr; at = windowById(at->parent))
    if (!at->object && at->id == ancestor.id) return true;
  return false;
}

const ReportedWindow* ReportedWindows::topLevelOf(const ReportedWindow& window) const {
  // The climb stops at a window with a client box even if it has a parent, so a dialog owned by
  // another window is its own top level. Null when the report lacks a window on the way.
  const ReportedWindow* at = window.object ? windowById(window.parent) : &window;
  while (at != nullptr && at->parent != 0 && !at->client) at = windowById(at->parent);
  return at;
}

}  // namespace kestrane::e2e
