#pragma once
// Text of a scenario line with its escapes decoded: bytes to send, with places that are filled
// in when the text goes out (the captures of the rule that answers, the server's clock).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gameserver {

class TextTemplate {
 public:
  // How the text may be written.
  struct Syntax {
    bool fills = true;         // "$1", "${1:xml}", "${time+3}", "$$"; off: '$' is a plain character
    bool splitMarker = false;  // "\|" marks where a split send is cut
  };

  // Decodes the escapes ("\\", "\n", "\r", "\t", "\xHH", "\|") and fills; the message says what
  // is wrong otherwise.
  static std::variant<TextTemplate, std::string> parse(std::string_view source, Syntax syntax);
  static TextTemplate literal(std::string text);

  // The bytes, with capture n taken from captures[n] (empty when there is no such capture) and
  // the time fills counted from serverSeconds.
  std::string render(const std::vector<std::string>& captures, std::int64_t serverSeconds) const;
  // The highest capture number used, -1 when none.
  int highestCapture() const;
  // Number of split markers.
  int splitCount() const;
  // The parts before and after the first split marker.
  std::pair<TextTemplate, TextTemplate> splitAtMarker() const;
  // The text when it has no fills (what an exact expectation compares).
  std::string plainText() const;

  TextTemplate& append(const TextTemplate& other);

 private:
  struct Piece {
    enum class Kind { Literal, Capture, CaptureXml, Time, Split };
    Kind kind = Kind::Literal;
    std::string text;         // Literal
    std::int64_t number = 0;  // Capture: its number; Time: seconds added
  };
  void addLiteral(std::string_view text);

  std::vector<Piece> pieces_;
};

// A line as readable text for messages: control and non-ASCII bytes as "\xHH".
std::string quoted(std::string_view bytes);
// Text with the XML special characters written as entities.
std::string xmlEscaped(std::string_view text);

}  // namespace gameserver
