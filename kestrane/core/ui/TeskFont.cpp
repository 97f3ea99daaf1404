/*
 * Holds a font description and the real font made from it, and keeps the two in step. Reading
 * attributes, or a choice in the dialog, changes the description and makes the font at once;
 * assigning or setting a description drops the font, and handle() makes it on the next request.
 * textHeight_ caches the measured height until the font changes. A pointer got from handle() is
 * dead after any of these changes.
 */
#include "kestrane/core/ui/TeskFont.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

constexpr std::size_t kFaceCapacity = 32;  // with the terminator of the stored form
constexpr int kMaxPixelHeight = 100;

// Multiplies and divides, rounding half away from zero; -1 when dividing by zero.
int mulDiv(long long number, long long numerator, long long denominator) {
  if (denominator == 0) return -1;
  long long product = number * numerator;
  bool negative = (product < 0) != (denominator < 0);
  // Adding half the divisor before dividing rounds the magnitude: 13 pixels at 96 per inch give
  // 936 / 96 = 9.75, so 10 points.
  long long q = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
  return static_cast<int>(negative ? -q : q);
}

}  // namespace

TeskFont::TeskFont(const TeskDomNode& node) {
  font_.height = -12;
  font_.faceName = "Verdana";
  readAttributes(node);
}

TeskFont::TeskFont(const TeskDomNode& node, const TeskFont& defaults) : font_(defaults.font_) { readAttributes(node); }

TeskFont::TeskFont(const TeskFont& other) : font_(other.font_) {}

TeskFont& TeskFont::operator=(const TeskFont& other) {
  // Assigning a font to itself must not drop the real font already made.
  if (this != &other) setLogicalFont(other.font_);
  return *this;
}

TeskFont::~TeskFont() = default;

void TeskFont::setLogicalFont(const platform::LogicalFont& font) {
  font_ = font;
  handle_.reset();
  textHeight_ = 0;
  created_ = false;
}

void TeskFont::readAttributes(const TeskDomNode& node) {
  auto charSet = node.queryAttribute("charSet");
  // Unlike the other attributes, a missing charSet does not keep the earlier value but sets 1,
  // even over given defaults.
  font_.charSet = static_cast<std::uint8_t>(charSet ? stringToInt(*charSet) : 1);
  if (auto face = node.queryAttribute("face")) {
    if (face->size() < kFaceCapacity)
      font_.faceName = *face;
    else
      reports().popup("face [" + *face + "] too long", "Error");
  }
  // Minus the smallest int does not fit; the height is cut to 100 pixels anyway.
  if (auto size = node.queryAttribute("size")) font_.height = -std::max(stringToInt(*size), -INT32_MAX);
  if (auto weight = node.queryAttribute("weight")) {
    if (*weight == "bold")
      font_.weight = 700;
    else if (*weight == "normal")
      font_.weight = 400;
    else
      reports().popup("weight [" + *weight + "] not found", "Error");
  }
  if (auto v = node.queryAttribute("italic")) font_.italic = *v == "t";
  if (auto v = node.queryAttribute("strike")) font_.strikeOut = *v == "t";
  if (auto v = node.queryAttribute("underline")) font_.underline = *v == "t";
  createFont();
}

void TeskFont::writeAttributes(TeskDomNode& node) const {
  node.setAttribute("charSet", std::to_string(font_.charSet));
  node.setAttribute("face", font_.faceName);
  node.setAttribute("size", std::to_string(-static_cast<long long>(font_.height)));
  // Weights between the two names are not kept: 500 is written as bold and read back as 700.
  node.setAttribute("weight", font_.weight > 400 ? "bold" : "normal");
  node.setAttribute("italic", font_.italic ? "t" : "f");
  node.setAttribute("strike", font_.strikeOut ? "t" : "f");
  node.setAttribute("underline", font_.underline ? "t" : "f");
}

void TeskFont::createFont() {
  handle_.reset();
  if (font_.height > kMaxPixelHeight) font_.height = kMaxPixelHeight;
  if (font_.height < -kMaxPixelHeight) font_.height = -kMaxPixelHeight;
  handle_ = platform::Services::instance().fonts().createFont(font_);
  if (!handle_) reportWindowsError("CreateFontIndirect failed");
  textHeight_ = 0;
  // Set on failure too, so handle() returns null from then on without trying and reporting again.
  created_ = true;
}

platform::FontHandle* TeskFont::handle() {
  if (!created_) createFont();
  return handle_.get();
}

int TeskFont::textHeight() {
  // 0 means not measured yet; when the font could not be made the height stays 0, and later calls
  // ask handle() again without a new attempt.
  if (textHeight_ == 0) {
    platform::FontHandle* h = handle();
    textHeight_ = h ? h->textHeight() : 0;
  }
  return textHeight_;
}

int TeskFont::pointSize() const {
  return mulDiv(-static_cast<long long>(font_.height), 72,
                platform::Services::instance().fonts().screenPixelsPerInchY());
}

bool TeskFont::choose() {
  auto chosen = platform::Services::instance().fonts().chooseFont(font_, 2, 72);
  if (!chosen) return false;
  font_ = *chosen;
  createFont();
  return true;
}

}  // namespace kestrane
