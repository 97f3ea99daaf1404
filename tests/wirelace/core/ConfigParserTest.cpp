/*
 * Parses short configuration texts and checks either the tree of ConfigNode objects or the error
 * text. The accepted language is a limited form of XML: elements with text, CDATA, attributes and
 * comments, but no self-closing elements and no decoding of entities. parse returns the root,
 * which the tests hold while they use the plain pointers to the nodes below it. Whether siblings
 * may share a name is decided by the second argument of parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ThrownMessage.h"
#include "wirelace/core/ConfigParser.h"
#include "wirelace/core/InternalException.h"

using namespace wirelace;

namespace {

std::u16string parseError(std::u16string_view text, bool allowDuplicates = false)
{
    return testsupport::thrownMessage<InternalException>([&] { ConfigParser::parse(text, allowDuplicates); });
}

} // namespace

TEST(ConfigParser, ReadsValuesTextCdataAndAttributes)
{
    auto root = ConfigParser::parse(u"<?xml version=\"1.0\"?><config>\n"
                                    u"<!-- limits -->\n"
                                    u"<a>1</a>\n"
                                    u"<b><![CDATA[x<y]]></b>\n"
                                    u"<c x=\"1 2\" y=2>text &amp; more\r\n  </c>\n"
                                    u"</config>",
                                    false);
    EXPECT_EQ(root->getName(), u"config");
    // The comment and the line breaks between elements do not count as children.
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->childAt(0)->getName(), u"a");
    EXPECT_EQ(root->childAt(0)->getText(), u"1");
    EXPECT_EQ(root->getChild(u"b")->getText(), u"x<y");
    // This element gathers the lenient cases: the value of y has no quotes, &amp; stays as
    // written, and the line break and spaces before the closing tag belong to the text.
    const ConfigNode* c = root->getChild(u"c");
    EXPECT_EQ(c->getParent(), root.get());
    EXPECT_EQ(c->getText(), u"text &amp; more\r\n  ");
    EXPECT_EQ(c->attributeCount(), 2);
    EXPECT_EQ(c->getAttribute(u"x"), u"1 2");
    EXPECT_EQ(c->getAttribute(u"y"), u"2");
    // An index past the last attribute gives an empty value and one past the last child gives
    // null; neither throws.
    EXPECT_EQ(c->attributeValueAt(2), u"");
    EXPECT_EQ(root->childAt(3), nullptr);
}

TEST(ConfigParser, LookupsStepOnFromTheFirstMatchWhateverTheNames)
{
    auto root = ConfigParser::parse(u"<r><a>1</a><b>2</b><a>3</a></r>", true);
    ASSERT_EQ(root->childCount(), 3);
    // The number counts siblings from the first match, not matches. The first a is child 0, so 1
    // leads to b and 2 to the second a; 3 is past the end and gives null.
    EXPECT_EQ(root->getChild(u"a", 1)->getText(), u"2");
    EXPECT_EQ(root->getChild(u"a", 2)->getText(), u"3");
    EXPECT_EQ(root->getChild(u"a", 3), nullptr);
    EXPECT_EQ(root->getChild(u"z"), nullptr);
}

TEST(ConfigParser, TextAfterACommentIsDropped)
{
    // The -- inside the comment does not end it; the parser goes on to the closing -->.
    auto root = ConfigParser::parse(u"<r><a>hello<!-- note -- still -->world</a></r>", false);
    EXPECT_EQ(root->getChild(u"a")->getText(), u"hello");
}

TEST(ConfigParser, ErrorsCarryTheirTexts)
{
    struct Case {
        const char16_t* text;
        const char16_t* message;
    };
    // For <a>1</b> the message names a, the element still open, and not the b that was found. A
    // text cut off inside the root names r in the same way.
    const Case cases[] = {
        { u"", u"Unspecified Parse Error" },
        { u"<r><a/></r>", u"Unspecified Parse Error" },
        { u"<r><a x=\"1\"/></r>", u"Unspecified Parse Error" },
        { u"<r><a>1</a>", u"Closing Tag not found: r" },
        { u"<r><a>1</b></r>", u"Closing Tag not found: a" },
        { u"<r><a>1</a><!-- open", u"Closing Comment Tag not found: -->" },
        { u"<r><![CDATX[1]]></r>", u"Expected CDATA, got something else" },
        { u"<r><a>1</a><a>2</a></r>", u"Duplicate Key: a" },
    };
    for (const Case& c : cases) {
        // The texts are plain ASCII, so narrowing each unit to a char for the failure output loses
        // nothing.
        EXPECT_EQ(parseError(c.text), c.message) << std::string(c.text, c.text + std::u16string_view(c.text).size());
    }
}

TEST(ConfigParser, DuplicatesAreKeptWhenAllowed)
{
    auto root = ConfigParser::parse(u"<r><a>1</a><a>2</a></r>", true);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->childAt(1)->getText(), u"2");
}

// Configuration text can come from a directory service: deep nesting must end in the
// parse error, not in a stack overflow.
TEST(ConfigParser, NestingDepthIsCapped)
{
    // nested(2) gives <e><e></e></e>. The depth counts the root as well, so exactly
    // maxNestingDepth elements must pass and one more must fail.
    auto nested = [](int depth) {
        std::u16string text;
        for (int i = 0; i < depth; ++i) {
            text += u"<e>";
        }
        for (int i = 0; i < depth; ++i) {
            text += u"</e>";
        }
        return text;
    };
    EXPECT_NO_THROW(ConfigParser::parse(nested(ConfigParser::maxNestingDepth), true));
    EXPECT_EQ(parseError(nested(ConfigParser::maxNestingDepth + 1), true), u"Elements nested too deeply");
    EXPECT_EQ(parseError(nested(100000), true), u"Elements nested too deeply");
}
