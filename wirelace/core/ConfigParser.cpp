/*
 * Turns configuration text into a tree of nodes by recursive descent, one character at a time. The
 * steps of an element share the stream and the variable current, which holds the last character
 * taken, so the stream stands just behind it; each step relies on where the one before stopped. A
 * step returns false when the input ends too early or a tag is not supported, and parse turns that
 * into an exception. Other errors are thrown where they are found.
 */
#include "wirelace/core/ConfigParser.h"

#include <algorithm>

#include "wirelace/core/InternalException.h"

namespace wirelace {

namespace {

// '/' is absent, so an unquoted value such as a/b is read whole.
constexpr std::initializer_list<char16_t> valueTerminators = { u'>', u' ', u'\t', u'\r', u'\n' };
// A name also stops at '/', so that "<a/>" is seen as the empty-element tag it is.
constexpr std::initializer_list<char16_t> nameTerminators = { u'>', u'/', u' ', u'\t', u'\r', u'\n' };

} // namespace

// At the end of the text it leaves c and the position unchanged, so a failed call needs no
// putBack.
bool ConfigTextStream::get(char16_t& c)
{
    if (mPosition >= mText.size()) {
        return false;
    }
    c = mText[mPosition++];
    return true;
}

void ConfigTextStream::putBack()
{
    if (mPosition > 0) {
        --mPosition;
    }
}

std::unique_ptr<ConfigNode> ConfigParser::parse(std::u16string_view text, bool allowDuplicateChildren)
{
    // The root node is the outermost element itself, not a container around it. Its null parent is
    // what lets readOpening accept a declaration. Reading stops at the root's closing tag.
    auto root = std::make_unique<ConfigNode>(nullptr, allowDuplicateChildren);
    ConfigTextStream stream(text);
    if (!parseElement(*root, stream, 1)) {
        throw ConfigParseException(u"Unspecified Parse Error");
    }
    return root;
}

// Appends to out and leaves the terminator in the stream. Running out of text looks the same to
// the caller, who finds out when the next get fails.
void ConfigParser::readUntil(ConfigTextStream& stream, std::u16string& out, std::initializer_list<char16_t> terminators)
{
    char16_t c;
    while (stream.get(c)) {
        if (std::find(terminators.begin(), terminators.end(), c) != terminators.end()) {
            stream.putBack();
            return;
        }
        out += c;
    }
}

// Takes the three characters after '<' only if they open a comment; otherwise the stream ends up
// where it was. For "<!-x" the x goes back first, then the two matched characters.
bool ConfigParser::isCommentStart(ConfigTextStream& stream, char16_t current)
{
    if (current != u'<') {
        return false;
    }
    static constexpr char16_t opening[] = { u'!', u'-', u'-' };
    int matched = 0;
    char16_t c;
    while (matched < 3 && stream.get(c)) {
        if (c != opening[matched]) {
            stream.putBack();
            break;
        }
        ++matched;
    }
    if (matched == 3) {
        return true;
    }
    for (int i = 0; i < matched; ++i) {
        stream.putBack();
    }
    return false;
}

char16_t ConfigParser::skipComment(ConfigNode& node, ConfigTextStream& stream)
{
    // 0: waiting for '-'; 1: one '-' seen; 2: two or more '-' seen.
    int state = 0;
    char16_t c;
    for (;;) {
        if (!stream.get(c)) {
            node.clearContents();
            throw ConfigParseException(u"Closing Comment Tag not found: -->");
        }
        if (c == u'-') {
            // Capped at 2, so extra dashes still close the comment, as in "--->". The dashes of
            // the opening are already consumed, so "<!-->" does not close itself.
            state = std::min(state + 1, 2);
        } else if (c == u'>' && state == 2) {
            break;
        } else {
            state = 0;
        }
    }
    char16_t after;
    // The character after the comment becomes the caller's current. At the end of the text '>' is
    // returned instead, which cannot start another comment.
    return stream.get(after) ? after : c;
}

void ConfigParser::skipComments(ConfigNode& node, ConfigTextStream& stream, char16_t& current)
{
    // Loops because comments may follow each other directly: "<!--a--><!--b-->x" leaves x as
    // current.
    while (isCommentStart(stream, current)) {
        current = skipComment(node, stream);
    }
}

bool ConfigParser::parseElement(ConfigNode& node, ConfigTextStream& stream, int depth)
{
    // The root has depth 1 and readChild adds one per level, so an element at exactly
    // maxNestingDepth is still accepted. The limit bounds the recursion and so the stack.
    if (depth > maxNestingDepth) {
        throw ConfigParseException(u"Elements nested too deeply");
    }
    char16_t current;
    return readOpening(node, stream, current) && readNameAndAttributes(node, stream, current) &&
        readText(node, stream, current) && readChildrenAndClose(node, stream, current, depth);
}

bool ConfigParser::readOpening(ConfigNode& node, ConfigTextStream& stream, char16_t& current)
{
    do {
        if (!stream.get(current)) {
            return false;
        }
    } while (current != u'<');
    if (node.getParent() == nullptr && !skipDeclaration(stream, current)) {
        return false;
    }
    skipComments(node, stream, current);
    return true;
}

// Skips a leading "<?...?>" and makes the character after it current; without one, current stays
// '<' and the stream is unchanged. previous starts at 0, so the '?' of the opening cannot also
// serve the end: "<?>" is not a complete declaration.
bool ConfigParser::skipDeclaration(ConfigTextStream& stream, char16_t& current)
{
    char16_t next;
    if (!stream.get(next)) {
        return true;
    }
    if (next != u'?') {
        stream.putBack();
        return true;
    }
    char16_t previous = 0;
    for (;;) {
        if (!stream.get(next)) {
            return false;
        }
        if (previous == u'?' && next == u'>') {
            break;
        }
        previous = next;
    }
    return stream.get(current);
}

bool ConfigParser::readNameAndAttributes(ConfigNode& node, ConfigTextStream& stream, char16_t& current)
{
    readUntil(stream, node.mName, nameTerminators);
    if (!stream.get(current)) {
        return false;
    }
    // In "<a x=1 y=2>" current is the space after a, then the space after 1, then '>', which ends
    // the loop. readAttribute leaves that separator for the get here.
    while (current != u'>' && current != u'/') {
        if (!readAttribute(node, stream) || !stream.get(current)) {
            return false;
        }
    }
    // Empty-element tags are not part of the grammar.
    return current != u'/';
}

bool ConfigParser::readAttribute(ConfigNode& node, ConfigTextStream& stream)
{
    std::u16string key;
    readUntil(stream, key, { u'=' });
    char16_t equals;
    if (!stream.get(equals)) {
        return false;
    }
    std::u16string value;
    char16_t first;
    if (!stream.get(first)) {
        return false;
    }
    // A quoted value may hold spaces and '>', and both quotes are consumed but not stored. Without
    // a quote, the first character goes back, as it belongs to the value or already ends it: "x= "
    // gives an empty value.
    if (first == u'"') {
        readUntil(stream, value, { u'"' });
        char16_t quote;
        if (!stream.get(quote)) {
            return false;
        }
    } else {
        stream.putBack();
        readUntil(stream, value, valueTerminators);
    }
    node.mAttributes.push_back(ConfigNode::Attribute { std::move(key), std::move(value) });
    return true;
}

bool ConfigParser::readText(ConfigNode& node, ConfigTextStream& stream, char16_t& current)
{
    if (!stream.get(current)) {
        return false;
    }
    skipComments(node, stream, current);
    if (current != u'<') {
        stream.putBack();
        // Text is stored as written, white space included. Only the run before the first '<' is
        // taken: "<a>one<!--c-->two</a>" has the text "one", since what follows the comment is
        // skipped later.
        readUntil(stream, node.mText, { u'<' });
        if (!stream.get(current)) {
            return false;
        }
        skipComments(node, stream, current);
    }
    if (current != u'<') {
        return true;
    }
    char16_t next;
    if (!stream.get(next)) {
        return false;
    }
    if (next != u'!') {
        // Puts the character back so that current is '<' with the stream right behind it, as
        // readChildrenAndClose expects for a child or a closing tag.
        stream.putBack();
        return true;
    }
    char16_t third;
    if (!stream.get(third)) {
        return false;
    }
    if (third != u'[') {
        stream.putBack();
        stream.putBack();
        return true;
    }
    return readCdata(node, stream, current);
}

bool ConfigParser::readCdata(ConfigNode& node, ConfigTextStream& stream, char16_t& current)
{
    std::u16string word;
    readUntil(stream, word, { u'[' });
    if (word != u"CDATA") {
        throw ConfigParseException(u"Expected CDATA, got something else");
    }
    char16_t bracket;
    if (!stream.get(bracket)) {
        return false;
    }
    // Appends to any text already read, so "x<![CDATA[y]]>" gives "xy".
    readUntil(stream, node.mText, { u']' });
    // "]]>" closes the section; the character after it becomes current.
    for (int i = 0; i < 4; ++i) {
        if (!stream.get(current)) {
            return false;
        }
    }
    return true;
}

// Reads children until a closing tag appears, passing over any text between them. The first
// closing tag ends the loop whether or not it matches; a mismatch, or the end of the text after a
// child, clears the node and throws.
bool ConfigParser::readChildrenAndClose(ConfigNode& node, ConfigTextStream& stream, char16_t& current, int depth)
{
    bool closed = false;
    for (;;) {
        skipComments(node, stream, current);
        if (!skipTo(u'<', stream, current)) {
            break;
        }
        char16_t next;
        if (stream.get(next)) {
            if (next == u'/') {
                std::u16string word;
                readUntil(stream, word, { u'>' });
                char16_t gt;
                if (!stream.get(gt)) {
                    return false;
                }
                // The comparison is exact, so "</a >" does not close a.
                closed = word == node.getName();
                break;
            }
            stream.putBack();
        }
        // Returns the '<' too, because the child's readOpening searches for it from the start.
        stream.putBack();
        if (!readChild(node, stream, depth)) {
            return false;
        }
        if (!stream.get(current)) {
            break;
        }
    }
    if (!closed) {
        node.clearContents();
        throw ConfigParseException(u"Closing Tag not found: " + node.getName());
    }
    return true;
}

bool ConfigParser::skipTo(char16_t wanted, ConfigTextStream& stream, char16_t& current)
{
    // Tests current before reading, so nothing is consumed when it already is the wanted
    // character.
    while (current != wanted) {
        if (!stream.get(current)) {
            return false;
        }
    }
    return true;
}

bool ConfigParser::readChild(ConfigNode& node, ConfigTextStream& stream, int depth)
{
    auto child = std::make_unique<ConfigNode>(&node, node.allowsDuplicateChildren());
    if (!parseElement(*child, stream, depth + 1)) {
        return false;
    }
    // The name is known only once the child has been parsed, so errors inside a duplicate are
    // reported before the duplicate itself.
    if (!node.allowsDuplicateChildren() && node.hasChild(child->getName())) {
        // A copy, because the reset destroys the child that holds the name.
        const std::u16string name = child->getName();
        child.reset();
        node.clearContents();
        throw ConfigDuplicateValueException(u"Duplicate Key: " + name);
    }
    node.addChild(std::move(child));
    return true;
}

} // namespace wirelace
