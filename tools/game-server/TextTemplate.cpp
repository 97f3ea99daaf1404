/*
 * Compiles the escaped text of a scenario into an ordered list of pieces, so that the text is
 * decoded once and can be rendered repeatedly with different captures and clock values. parse
 * collects plain characters in a buffer and moves them to the list whenever a fill or a split
 * marker interrupts them; render walks the list in order and joins the results. Plain text from
 * parse, literal and append goes through addLiteral, which keeps neighbouring literals merged. The
 * two free functions at the end write bytes out for messages and for XML, and render uses the
 * second for its XML captures.
 */
#include "tools/game-server/TextTemplate.h"

#include <charconv>
#include <cstdlib>

namespace gameserver {

namespace {

// Gives -1 for anything but a hexadecimal digit; parse uses the same value for a digit that lies
// past the end of the text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Whole numbers in fills stay small enough that adding them to the clock cannot overflow.
bool parseSmallNumber(std::string_view text, std::int64_t& out) {
  // Nine digits allow at most 999999999, and the digit check rules out signs and blanks, so the
  // conversion below cannot fail. On a refusal out keeps its value.
  if (!allDigits(text) || text.size() > 9) return false;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return true;
}

}  // namespace

std::variant<TextTemplate, std::string> TextTemplate::parse(std::string_view source, Syntax syntax) {
  TextTemplate result;
  std::string literal;
  // Has to run before a fill or marker is pushed, or the text in front of it would land behind it:
  // in "a$1b" the "a" becomes a piece before the capture does.
  auto flush = [&] {
    result.addLiteral(literal);
    literal.clear();
  };
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\\') {
      if (i + 1 >= source.size()) return std::string("the text ends in a lone '\\' (write \\\\ for a backslash)");
      const char e = source[++i];
      switch (e) {
        case '\\':
          literal += '\\';
          break;
        case 'n':
          literal += '\n';
          break;
        case 'r':
          literal += '\r';
          break;
        case 't':
          literal += '\t';
          break;
        case 'x': {
          // A digit beyond the end counts as invalid, so "\x1" at the end of the text is refused.
          // Exactly two digits are taken: "\x1C" gives 1 * 16 + 12 = 28, and "\x414" is the byte
          // 0x41 followed by a plain "4".
          const int high = i + 1 < source.size() ? hexValue(source[i + 1]) : -1;
          const int low = i + 2 < source.size() ? hexValue(source[i + 2]) : -1;
          if (high < 0 || low < 0) return std::string("\\x needs two hexadecimal digits, as in \\x1C");
          literal += static_cast<char>(high * 16 + low);
          i += 2;
          break;
        }
        case '|':
          if (!syntax.splitMarker) return std::string("\\| (the split point) only belongs in send-split");
          flush();
          result.pieces_.push_back(Piece{Piece::Kind::Split, {}, 0});
          break;
        default:
          return "unknown escape \\" + std::string(1, e) + " (known: \\\\ \\n \\r \\t \\xHH)";
      }
      continue;
    }
    if (c != '$' || !syntax.fills) {
      literal += c;
      continue;
    }
    if (i + 1 >= source.size()) return std::string("the text ends in a lone '$' (write $$ for a dollar sign)");
    const char next = source[i + 1];
    if (next == '$') {
      literal += '$';
      ++i;
    } else if (next >= '0' && next <= '9') {
      flush();
      // Without braces a single digit is the whole number: "$12" is capture 1 followed by the
      // character "2", while "${12}" is capture 12.
      result.pieces_.push_back(Piece{Piece::Kind::Capture, {}, next - '0'});
      ++i;
    } else if (next == '{') {
      // The first '}' ends the fill, so the fallback of an env fill cannot contain one.
      const std::size_t close = source.find('}', i + 2);
      if (close == std::string_view::npos) return std::string("a '${' fill has no closing '}'");
      const std::string_view name = source.substr(i + 2, close - (i + 2));
      Piece piece;
      std::int64_t number = 0;
      if (parseSmallNumber(name, number)) {
        piece = Piece{Piece::Kind::Capture, {}, number};
      } else if (name.size() > 4 && name.substr(name.size() - 4) == ":xml" &&
                 parseSmallNumber(name.substr(0, name.size() - 4), number)) {
        piece = Piece{Piece::Kind::CaptureXml, {}, number};
      } else if (name.substr(0, 4) == "env:") {
        // The environment of the server, read once: "${env:NAME}" or "${env:NAME:-fallback}".
        const std::string_view rest = name.substr(4);
        const std::size_t dash = rest.find(":-");
        const std::string variable(rest.substr(0, dash));
        const char* value = std::getenv(variable.c_str());
        // A variable that is set but empty counts as missing and takes the fallback. The value
        // joins the buffer as plain text, so backslashes and dollar signs in it are not decoded,
        // and no flush is needed because no piece is pushed.
        literal += value != nullptr && *value != '\0'
                       ? std::string(value)
                       : (dash == std::string_view::npos ? std::string() : std::string(rest.substr(dash + 2)));
        i = close;
        continue;
      } else if (name == "time") {
        piece = Piece{Piece::Kind::Time, {}, 0};
      } else if (name.size() > 5 && name.substr(0, 4) == "time" && (name[4] == '+' || name[4] == '-') &&
                 parseSmallNumber(name.substr(5), number)) {
        // The sign is taken from name[4] and only the digits after it are parsed: "${time-30}"
        // stores -30, which render adds to the clock.
        piece = Piece{Piece::Kind::Time, {}, name[4] == '-' ? -number : number};
      } else {
        return "unknown fill ${" + std::string(name) +
               "} (known: $1, ${1}, ${1:xml}, ${time}, ${time+N}, ${time-N}, ${env:NAME})";
      }
      flush();
      result.pieces_.push_back(piece);
      i = close;
    } else {
      return std::string("a '$' must be followed by a digit, '{' or another '$' (write $$ for a dollar sign)");
    }
  }
  // Text after the last fill is still in the buffer here.
  flush();
  return result;
}

TextTemplate TextTemplate::literal(std::string text) {
  TextTemplate result;
  result.addLiteral(text);
  return result;
}

// Extends the last piece if that is a literal too, and ignores empty text, so that it adds no
// empty piece and puts no two literals side by side.
void TextTemplate::addLiteral(std::string_view text) {
  if (text.empty()) return;
  if (!pieces_.empty() && pieces_.back().kind == Piece::Kind::Literal)
    pieces_.back().text += text;
  else
    pieces_.push_back(Piece{Piece::Kind::Literal, std::string(text), 0});
}

TextTemplate& TextTemplate::append(const TextTemplate& other) {
  for (const Piece& piece : other.pieces_) {
    if (piece.kind == Piece::Kind::Literal)
      addLiteral(piece.text);
    else
      pieces_.push_back(piece);
  }
  return *this;
}

std::string TextTemplate::render(const std::vector<std::string>& captures, std::int64_t serverSeconds) const {
  std::string out;
  for (const Piece& piece : pieces_) {
    switch (piece.kind) {
      case Piece::Kind::Literal:
        out += piece.text;
        break;
      case Piece::Kind::Capture:
      case Piece::Kind::CaptureXml:
        if (piece.number < static_cast<std::int64_t>(captures.size())) {
          const std::string& value = captures[static_cast<std::size_t>(piece.number)];
          out += piece.kind == Piece::Kind::CaptureXml ? xmlEscaped(value) : value;
        }
        break;
      case Piece::Kind::Time:
        out += std::to_string(serverSeconds + piece.number);
        break;
      // A marker contributes no bytes; it only matters to splitCount and splitAtMarker.
      case Piece::Kind::Split:
        break;
    }
  }
  return out;
}

int TextTemplate::highestCapture() const {
  std::int64_t highest = -1;
  for (const Piece& piece : pieces_)
    if (piece.kind == Piece::Kind::Capture || piece.kind == Piece::Kind::CaptureXml)
      highest = std::max(highest, piece.number);
  // The -1 for "no captures" passes through, and the upper bound keeps the narrowing to int in
  // range.
  return static_cast<int>(std::min<std::int64_t>(highest, 1000000));
}

int TextTemplate::splitCount() const {
  int count = 0;
  for (const Piece& piece : pieces_)
    if (piece.kind == Piece::Kind::Split) ++count;
  return count;
}

std::pair<TextTemplate, TextTemplate> TextTemplate::splitAtMarker() const {
  std::pair<TextTemplate, TextTemplate> parts;
  bool second = false;
  for (const Piece& piece : pieces_) {
    // Only the first marker is dropped as the cut; later ones stay in the second part, so
    // "a\|b\|c" gives "a" and "b\|c". Without a marker everything ends up in the first part.
    if (piece.kind == Piece::Kind::Split && !second) {
      second = true;
      continue;
    }
    (second ? parts.second : parts.first).pieces_.push_back(piece);
  }
  return parts;
}

// With no captures and a clock of 0, a capture fill would vanish and a time fill would show its
// bare offset.
std::string TextTemplate::plainText() const { return render({}, 0); }

std::string quoted(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : bytes) {
    // Where char is signed, bytes from 0x80 up are negative; the cast makes the range test and the
    // shift below work on 0 to 255.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string xmlEscaped(std::string_view text) {
  std::string out;
  // Each input character is looked at once, so the '&' of an entity just written is not escaped
  // again.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace gameserver
