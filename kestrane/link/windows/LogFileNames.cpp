#include "kestrane/link/windows/LogFileNames.h"

#include <algorithm>

namespace kestrane {
namespace {

constexpr std::size_t kLongestName = 100;

// Bytes that would leave the folder, end the name early or confuse a shell or a desktop.
bool unsafe(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
         c == '>' || c == '|';
}

}  // namespace

std::string safeLogFileName(std::string_view name) {
  std::string out;
  for (const char c : name.substr(0, kLongestName)) out += unsafe(static_cast<unsigned char>(c)) ? '_' : c;
  // Leading dots would hide the file or name a parent folder; trailing blanks and dots are lost
  // on some file systems the log may be copied to.
  const std::size_t first = out.find_first_not_of(". ");
  if (first == std::string::npos) return "Log";
  out.erase(0, first);
  out.erase(out.find_last_not_of(". ") + 1);
  return out;
}

std::string numberedLogFileName(std::string_view path, int counter) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view folder = path.substr(0, nameStart);
  const std::string_view name = path.substr(nameStart);
  const std::size_t dot = name.find_last_of('.');
  std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  if (stem.size() >= 3 && stem.back() == ')') {
    const std::size_t open = stem.find_last_of('(');
    const std::string_view digits =
        open == std::string_view::npos ? std::string_view() : stem.substr(open + 1, stem.size() - open - 2);
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      stem = stem.substr(0, open);
  }
  std::string out(folder);
  out += stem;
  out += "(" + std::to_string(counter) + ")";
  out += extension;
  return out;
}

std::string freeLogFileName(const std::string& path, int tried, const std::function<bool(const std::string&)>& taken) {
  if (!taken(path)) return path;
  for (int counter = 1; counter < tried; ++counter) {
    std::string numbered = numberedLogFileName(path, counter);
    if (!taken(numbered)) return numbered;
  }
  return path;
}

}  // namespace kestrane
