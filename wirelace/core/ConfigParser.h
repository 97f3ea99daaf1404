#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "wirelace/core/ConfigNode.h"

namespace wirelace {

// Configuration text read one character at a time, with characters put back in the
// reverse order they were read.
class ConfigTextStream {
public:
    explicit ConfigTextStream(std::u16string_view text) : mText(text) { }

    // False at the end of the text, which then stays unread.
    bool get(char16_t& c);
    // Returns the last character read to the stream.
    void putBack();

private:
    std::u16string_view mText;
    size_t mPosition = 0;
};

// The library's reader of configuration text: one root element whose children are the
// values. A small XML-like grammar: attributes, text, one CDATA section, comments and a
// leading declaration; no entities, no empty-element tags, no namespaces.
class ConfigParser {
public:
    // Elements nest at most this deep, so hostile text cannot exhaust the stack.
    static constexpr int maxNestingDepth = 256;

    // The root of the tree; throws ConfigParseException (or ConfigDuplicateValueException)
    // when the text cannot be read, and then nothing of the partial tree survives.
    static std::unique_ptr<ConfigNode> parse(std::u16string_view text, bool allowDuplicateChildren);

private:
    // One element and everything inside it. Each step below reads on from the character in
    // current and leaves the next one there; false means the text ended too early.
    static bool parseElement(ConfigNode& node, ConfigTextStream& stream, int depth);
    // Up to the first '<', then the root's "<?...?>" declaration and any comments.
    static bool readOpening(ConfigNode& node, ConfigTextStream& stream, char16_t& current);
    static bool skipDeclaration(ConfigTextStream& stream, char16_t& current);
    static bool readNameAndAttributes(ConfigNode& node, ConfigTextStream& stream, char16_t& current);
    static bool readAttribute(ConfigNode& node, ConfigTextStream& stream);
    // The element's own text and an optional CDATA section.
    static bool readText(ConfigNode& node, ConfigTextStream& stream, char16_t& current);
    static bool readCdata(ConfigNode& node, ConfigTextStream& stream, char16_t& current);
    // Child elements up to the closing tag, which must name this element.
    static bool readChildrenAndClose(ConfigNode& node, ConfigTextStream& stream, char16_t& current, int depth);
    static bool readChild(ConfigNode& node, ConfigTextStream& stream, int depth);
    static bool skipTo(char16_t wanted, ConfigTextStream& stream, char16_t& current);
    static char16_t skipComment(ConfigNode& node, ConfigTextStream& stream);
    static void skipComments(ConfigNode& node, ConfigTextStream& stream, char16_t& current);
    static void readUntil(ConfigTextStream& stream, std::u16string& out, std::initializer_list<char16_t> terminators);
    static bool isCommentStart(ConfigTextStream& stream, char16_t current);
};

} // namespace wirelace
