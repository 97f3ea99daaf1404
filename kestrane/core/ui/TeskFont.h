#pragma once
// The client's font value: a logical font description read from and written to settings
// attributes, with the real font made through the platform's font service when first used.
#include <memory>
#include <string>

#include "kestrane/platform/FontService.h"

namespace kestrane {

class TeskDomNode;

class TeskFont {
 public:
  // Height -12, face "Verdana", then the node's attributes.
  explicit TeskFont(const TeskDomNode& node);
  // The defaults' description, then the node's attributes.
  TeskFont(const TeskDomNode& node, const TeskFont& defaults);
  // The description only: the copy makes its own font when used.
  TeskFont(const TeskFont& other);
  TeskFont& operator=(const TeskFont& other);
  virtual ~TeskFont();

  // Attributes "charSet", "face", "size", "weight", "italic", "strike", "underline".
  void readAttributes(const TeskDomNode& node);
  // Throws AttributeSyntaxError when the node's start tag cannot take them.
  void writeAttributes(TeskDomNode& node) const;

  // Makes the real font anew (a height beyond 100 pixels is cut to 100); a failure is
  // reported, and the handle stays null.
  void createFont();
  // The real font, made when needed; null when it could not be made.
  platform::FontHandle* handle();
  // Line height in pixels, measured once.
  int textHeight();
  // Points on the screen: the character height times 72 over the screen's pixels per inch.
  int pointSize() const;
  const std::string& faceName() const { return font_.faceName; }
  const platform::LogicalFont& logicalFont() const { return font_; }
  void setLogicalFont(const platform::LogicalFont& font);
  // The font dialog (sizes 2 to 72 points); on OK the font takes the choice. True on OK.
  bool choose();

 private:
  platform::LogicalFont font_;
  std::unique_ptr<platform::FontHandle> handle_;
  int textHeight_ = 0;
  bool created_ = false;
};

}  // namespace kestrane
