/*
 * Tests the skin file reader: what a well-formed skin turns into, and how a bad one is refused.
 * SkinFile::parse and SkinFile::load return a variant, either a shared pointer to a const skin or
 * a LoadError with a line and a message. Two helpers unpack it, one for each outcome expected.
 * parse takes its text from memory, so only the last test writes files, where load also checks
 * that images are present.
 */
#include "kestrane/skin/SkinFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace kestrane::skin {
namespace {

// Turns a parse error into a non-fatal test failure and returns null, so a caller has to ASSERT
// the pointer before using it.
std::shared_ptr<const SkinFile> parseOk(std::string_view text) {
  auto result = SkinFile::parse(text, "test.skn", ".");
  if (auto* error = std::get_if<LoadError>(&result)) {
    ADD_FAILURE() << error->message;
    return nullptr;
  }
  return std::get<std::shared_ptr<const SkinFile>>(result);
}

// The reverse of parseOk: text that parses is the failure, and the empty LoadError returned then
// lets a loop go on to its next case.
LoadError parseError(std::string_view text) {
  auto result = SkinFile::parse(text, "test.skn", ".");
  auto* error = std::get_if<LoadError>(&result);
  if (!error) {
    ADD_FAILURE() << "parsed although malformed:\n" << text;
    return {};
  }
  return *error;
}

TEST(SkinFile, ReadsFormsObjectsStylesAndInheritance) {
  auto skin = parseOk(R"SKN(<?xml version="1.0"?>
<skin name="Test" default="Second" font="Serif" font-size="15" color="#abc">
  <!-- a comment -->
  <style name="base" fill="#102030" radius="3">
    <look when="hover" fill="#203040"/>
  </style>
  <style name="button" style="base" border="#ffffff80" align="center" valign="middle">
    <look when="pressed" fill="#000"/>
  </style>
  <form name="First" size="200,100" min="100,50">
    <button name="Ok" rect="10,20,30,40" anchor="right bottom" style="button" text="Ok"
            tooltip="Press" color="#ff0000">
      <look when="hover" border="#00ff00"/>
      <static name="Label" rect="1,2,3,4" font-weight="bold"/>
    </button>
    <radio name="R" rect="0,0,10,10" group="g" checked="yes"/>
    <scrollbar name="Bar" rect="180,0,20,100" arrow-size="18">
      <part name="thumb" fill="vertical(#111, #222222)"/>
    </scrollbar>
  </form>
  <form name="Second" size="10,10"/>
</skin>)SKN");
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->name(), "Test");
  const ObjectDef& root = skin->root();
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(skin->defaultForm(), skin->form("Second"));
  const ObjectDef& first = *skin->form("First");
  EXPECT_EQ(first.line, 10);
  EXPECT_EQ(first.rect, (Rect{0, 0, 200, 100}));
  EXPECT_EQ(first.minimumSize, (Size{100, 50}));

  const ObjectDef& ok = *first.children[0];
  EXPECT_EQ(ok.kind, ObjectKind::Button);
  EXPECT_EQ(ok.rect, (Rect{10, 20, 30, 40}));
  EXPECT_EQ(ok.designParent, (Size{200, 100}));
  EXPECT_EQ(ok.anchors, (Anchors{false, false, true, true}));
  EXPECT_EQ(ok.text, "Ok");
  EXPECT_EQ(ok.tooltip, "Press");
  // From the style chain, the object's own attributes winning.
  EXPECT_EQ(ok.appearance.fill.type, Fill::Type::Solid);
  EXPECT_EQ(ok.appearance.fill.from, (Color{0x10, 0x20, 0x30, 255}));
  EXPECT_EQ(ok.appearance.radius, 3);
  // Eight digits are red, green, blue, alpha; the six-digit fill above gets alpha 255.
  EXPECT_EQ(ok.appearance.border, (Color{255, 255, 255, 0x80}));
  // No width is in the markup: giving a border colour is enough for 1 px.
  EXPECT_EQ(ok.appearance.borderWidth, 1);
  EXPECT_EQ(ok.appearance.justification, justify::kCenter | justify::kMiddle);
  EXPECT_EQ(ok.appearance.textColor, (Color{255, 0, 0, 255}));
  EXPECT_EQ(ok.appearance.font.face, "Serif");
  EXPECT_EQ(ok.appearance.font.size, 15);
  // Looks merge per "when": the object's hover keeps the style's hover fill.
  const auto& hover = ok.looks()[static_cast<int>(LookState::Hover)];
  EXPECT_EQ(hover.border, (Color{0, 255, 0, 255}));
  EXPECT_EQ(hover.fill->from, (Color{0x20, 0x30, 0x40, 255}));
  // Pressed comes from the style "button", hover from "base" beneath it, so looks pass down the
  // style chain too.
  EXPECT_TRUE(ok.looks()[static_cast<int>(LookState::Pressed)].fill.has_value());

  // Text attributes inherit from the parent, others do not.
  const ObjectDef& label = *ok.children[0];
  // Red from the button, not the #abc of the skin element: the nearest ancestor wins.
  EXPECT_EQ(label.appearance.textColor, (Color{255, 0, 0, 255}));
  EXPECT_EQ(label.appearance.font.weight, 700);
  EXPECT_EQ(label.appearance.fill.type, Fill::Type::None);

  const ObjectDef& radio = *first.children[1];
  EXPECT_TRUE(radio.checked);
  EXPECT_EQ(radio.group, "g");
  const ObjectDef& bar = *first.children[2];
  EXPECT_TRUE(bar.scrollBar->vertical);
  EXPECT_EQ(bar.scrollBar->arrowSize, 18);
  EXPECT_EQ(bar.scrollBar->parts[2].fill.type, Fill::Type::Vertical);
  EXPECT_EQ(bar.scrollBar->parts[2].fill.to, (Color{0x22, 0x22, 0x22, 255}));
}

TEST(SkinFile, MalformedFilesNameTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  // Of the number cases, 999999999999 does not fit a 32-bit int and is refused as no whole number,
  // while 200000 can be read but is out of range. In the last text, byte E9 begins a three-byte
  // UTF-8 sequence that the quote cuts short.
  const Case cases[] = {
      {"", 1, "empty"},
      {"<!-- only a comment -->", 1, "no <skin>"},
      {"<skin>\n<form name='a'>\n</skin>", 3, "XML error"},
      {"<skinn/>", 1, "must be <skin>"},
      {"<skin>\n<static name='x'/>\n</skin>", 2, "only <form>"},
      {"<skin>\n<form>\n<buton/>\n</form></skin>", 3, "unknown element <buton>"},
      {"<skin>\n<form colr='#fff'/></skin>", 2, "unknown attribute \"colr\""},
      {"<skin><form>\n<button rect='1,2,3'/></form></skin>", 2, "expected 4 numbers"},
      {"<skin><form>\n<button rect='1,2,-3,4'/></form></skin>", 2, "negative"},
      {"<skin><form>\n<button rect='1,2,x,4'/></form></skin>", 2, "not a whole number"},
      {"<skin><form>\n<button rect='1,2,3,999999999999'/></form></skin>", 2, "not a whole number"},
      {"<skin><form>\n<button rect='1,2,3,200000'/></form></skin>", 2, "out of range"},
      {"<skin><form>\n<static fill='#12345'/></form></skin>", 2, "expected a colour"},
      {"<skin><form>\n<static fill='vertical(#123)'/></form></skin>", 2, "two colours"},
      {"<skin><form>\n<static visible='maybe'/></form></skin>", 2, "yes or no"},
      {"<skin><form>\n<static checked='yes'/></form></skin>", 2, "only to <radio>"},
      {"<skin><form>\n<check group='g'/></form></skin>", 2, "only to <radio>"},
      {"<skin><form>\n<static anchor='up'/></form></skin>", 2, "expected left"},
      {"<skin><form>\n<static style='nope'/></form></skin>", 2, "unknown style"},
      {"<skin>\n<style name='a' style='b'/>\n<style name='b' style='a'/><form style='a'/></skin>", 2,
       "based on itself"},
      {"<skin><style name='a'/>\n<style name='a'/></skin>", 2, "second style"},
      {"<skin><form>\n<button><look when='hovr'/></button></form></skin>", 2, "expected hover"},
      {"<skin><form><button>\n<look when='hover'/><look when='hover'/></button></form></skin>", 2, "second <look"},
      {"<skin><form>\n<static><part name='up'/></static></form></skin>", 2, "inside a <scrollbar>"},
      {"<skin><form><static>\nhello</static></form></skin>", 2, "unexpected text"},
      {"<skin default='Gone'>\n<form name='Here'/></skin>", 1, "does not exist"},
      {"<skin><form><static>\n<state/></static></form></skin>", 2, "needs a name"},
      {"<skin><form><scrollbar orient='diagonal'/>\n</form></skin>", 1, "vertical or horizontal"},
      {"<skin><form>\n<static text='caf\xe9'/></form></skin>", 2, "not UTF-8"},
  };
  for (const Case& c : cases) {
    LoadError error = parseError(c.text);
    EXPECT_EQ(error.line, c.line) << c.text << "\n" << error.message;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    // rfind with position 0 can match only at the start, so the message has to begin with the file
    // name and line.
    EXPECT_EQ(error.message.rfind("test.skn:" + std::to_string(c.line) + ": ", 0), 0u) << error.message;
  }
}

TEST(SkinFile, TakesUtf8TextWithOrWithoutAByteOrderMark) {
  // The first three bytes are the byte order mark and must not count as text before the root
  // element; the attribute keeps its UTF-8 bytes as they are.
  auto skin = parseOk("\xEF\xBB\xBF<skin><form name='F'><static text='\xC2\xA9 YYYY'/></form></skin>");
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->form("F")->children[0]->text, "\xC2\xA9 YYYY");
}

TEST(SkinFile, DeepNestingIsRefusedNotRecursedInto) {
  std::string text = "<skin><form>";
  // Every tag is closed, so depth is the only thing wrong. Without a limit, a reader that calls
  // itself for each level could run out of stack on 5000 of them.
  for (int i = 0; i < 5000; ++i) text += "<container>";
  for (int i = 0; i < 5000; ++i) text += "</container>";
  text += "</form></skin>";
  EXPECT_NE(parseError(text).message.find("nested deeper"), std::string::npos);
}

TEST(SkinFile, LoadChecksTheFileAndItsImages) {
  // The process id keeps test runs at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("skinfile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const char* text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // load reads it.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  // load looks for the image but does not decode it, so any bytes will do; the file must exist
  // before good.skn is loaded.
  write("pic.png", "not really a png, but present");
  auto good = SkinFile::load(write("good.skn", "<skin><form name='F' image='pic.png'/></skin>"));
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const SkinFile>>(good));
  auto& file = *std::get<std::shared_ptr<const SkinFile>>(good);
  // Image names are resolved against the folder of the skin file, not the working directory.
  EXPECT_EQ(file.imagePath("pic.png"), (dir / "pic.png").string());

  auto missing = SkinFile::load(write("bad.skn", "<skin>\n<form name='F'>\n<static image='gone.png'/></form></skin>"));
  ASSERT_TRUE(std::holds_alternative<LoadError>(missing));
  EXPECT_EQ(std::get<LoadError>(missing).line, 3);
  EXPECT_NE(std::get<LoadError>(missing).message.find("gone.png"), std::string::npos);

  auto absent = SkinFile::load((dir / "absent.skn").string());
  ASSERT_TRUE(std::holds_alternative<LoadError>(absent));
  EXPECT_NE(std::get<LoadError>(absent).message.find("cannot read"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrane::skin
