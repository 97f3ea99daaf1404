// Lines with prompts, stream switches, bold pushes and pops and style tags reach their windows
// without a tree of the line, and paragraphs without their element; whatever the lines, every
// window shows what the tree's road (TreeRoadOnly: every line walked as its tree, every paragraph
// rendered by its element) shows: the same paragraphs (text, markup, style, open or not), in the
// same order, laid out and painted alike, with the same lines sent back, logged, heard, debugged
// and fed to the scripts, and the same state after.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kestrane/link/server/QuickRoadSwitch.h"
#include "kestrane/link/server/ServerInterface.h"
#include "support/kestrane/link/streams/StreamWindowsShown.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

struct ServerLine {
  std::string markup;
  bool complete = true;
};

class TagLineDispatchTest : public StreamsFixture {
 protected:
  // Everything the lines leave behind, from a fresh start, on the quick road or the tree's.
  std::vector<std::string> outcome(const std::vector<ServerLine>& lines, bool quickRoad) {
    StreamRegistry::destroyInstance();
    ServerInterface& link = ServerInterface::instance();
    link.reset();
    link.setLineWriter(&this->lines);
    this->lines.take();
    automation->incoming.clear();
    streamHooksRecord->log.clear();
    streamHooksRecord->bells = 0;
    streamHooksRecord->sounds.clear();
    services.debug->clear();
    story()->setLogging(true);
    serverLine("<streamWindow id='thoughts' title='Thoughts'/>");
    {
      std::optional<TreeRoadOnly> treeRoad;
      if (!quickRoad) treeRoad.emplace();
      for (const ServerLine& l : lines) link.processLine(l.markup, l.complete);
    }
    std::vector<std::string> seen = streamWindowsShown();
    seen.push_back("log " + streamHooksRecord->log);
    seen.push_back("bells " + std::to_string(streamHooksRecord->bells));
    for (const std::string& s : streamHooksRecord->sounds) seen.push_back("sound " + s);
    for (const std::string& s : automation->incoming) seen.push_back("script " + s);
    for (const std::string& s : sentLines()) seen.push_back("sent " + s);
    seen.push_back("debug " + debugText());
    return seen;
  }
};

TEST_F(TagLineDispatchTest, EveryWindowGetsWhatTheWalkOfTheLinesTreeGivesIt) {
  automation->rules = {{"lantern", 0, "#FF0000", "lamp.wav"}, {"ignored", 16, "", ""}};
  const std::string longText(1500, 'x');
  const std::vector<std::vector<ServerLine>> scenarios = {
      // As a game sends them.
      {{"<prompt time=\"1700012345\">&gt;</prompt>", false},
       {"<pushStream id=\"thoughts\"/>the grey tide<popStream/>"},
       {"<preset id=\"speech\">You say</preset>, \"the lantern.\""},
       {"<pushBold/>the weathered crate<popBold/> and the rope."},
       {"<style id=\"roomName\"/>[The Quay]"},
       {"You also see <a exist=\"7\" noun=\"crate\">a crate</a>."},
       {"<prompt time=\"1700012346\">&gt;</prompt>", false},
       {"<prompt time=\"1700012347\">&gt;</prompt>", false},
       {"<style id=\"\"/>plain again"}},
      // Bold carried across lines, empty bold, stray pops, bold at a prompt.
      {{"<pushBold/>open bold"},
       {"still bold"},
       {"<a exist=\"1\">a link in bold</a> and <b>bold</b>"},
       {"more<popBold/> after"},
       {"<popBold/>a stray pop"},
       {"<pushBold/><popBold/>"},
       {"<pushBold/><pushBold/>twice<popBold/> once<popBold/> none<popBold/>"},
       {"<pushBold/>"},
       {"<popBold/>x"},
       {"<pushBold/>left open at the prompt"},
       {"<prompt>&gt;</prompt>", false}},
      // Streams: stray and mismatched pops, missing windows, a push left open across lines and at
      // a prompt, text before and after, a line of pieces that never ends.
      {{"<popStream/>"},
       {"<pushStream id=\"thoughts\"/>one<popStream id=\"other\"/>"},
       {"<popStream/>"},
       {"<pushStream id=\"nowhere\"/>lost<popStream/>"},
       {"<pushStream/>no id<popStream/>"},
       {"before<pushStream id=\"thoughts\"/>in<popStream/>after"},
       {"<pushStream id=\"thoughts\"/>open across lines"},
       {"continued <pushBold/>bold"},
       {"<popBold/><popStream/>back"},
       {"<pushStream id=\"thoughts\"/>" + longText + "<popStream/>"},
       {"<pushStream id=\"thoughts\"/>" + longText + "<popStream/>"},
       {"<pushStream id=\"thoughts\"/>" + longText + "<popStream/>"},
       {"<pushStream id=\"thoughts\"/>continued, bare<popStream/>"},
       {"<pushStream id=\"thoughts\"/>at the prompt"},
       {"<prompt time=\"2\">&gt;</prompt>", false},
       {"after the prompt"}},
      // Style tags: entities, quotes, empty, several in a line, forms read another way.
      {{"<style id='a&amp;b'/>styled &quot;x&quot; &amp; <b>y</b>"},
       {"<style/>none"},
       {"<style id=\"first\"/>one <style id=\"second\"/>two"},
       {"text <style id=\"late\"/>"},
       {"<style id=\"x\" />with a blank"},
       {"<style id=\"y\">content</style>"},
       {"&lt;not a tag&gt; &amp; <b>x</b>"},
       {"<style id=\"roomName\"/>"}},
      // Open lines, highlights, sounds, ignores, bells, addresses, long lines.
      {{"the lantern ", false},
       {"<pushBold/>glows<popBold/>", false},
       {"<style id=\"s\"/>brightly"},
       {"<pushBold/>an ignored voice<popBold/>"},
       {"<pushBold/>ring\a<popBold/>"},
       {"<pushBold/>www.example.com<popBold/> and http://example.com/x"},
       {"<pushBold/>" + longText + "<popBold/>" + longText},
       {"<prompt>&gt;</prompt>", false},
       {"", true},
       {"<prompt><b>HP</b> &gt;</prompt>", false},
       {"text<prompt>&gt;</prompt>more", true}},
      // A styled line continued stays a line of text alone, whichever road continues it.
      {{"<style id=\"s\"/>styled and open", false},
       {"more of it", false},
       {"<style id=\"\"/> and its end"},
       {"<style =/><popStream/>b"}},
      // A prompt's content is rendered as markup: a picture in it is still taken out and shown.
      {{"<prompt><resource picture=\"lamp\"/>&gt;</prompt>", false}, {"look"}},
      // What the parse faults, and tags that take the tree, among the rest.
      {{"<pushBold>", true},
       {"<b>unclosed"},
       {"<prompt>&gt;"},
       {"<a><pushBold/>inside</a>"},
       {"<zzUnknown/>known <pushBold/>bold<popBold/>"},
       {"<pushBold/>x<prompt>&gt;</prompt>y<popBold/>"},
       {"<pushStream id=\"thoughts\"/><pushBold/>t<popStream/>"},
       {"<popBold/>"}},
  };
  for (std::size_t i = 0; i < scenarios.size(); ++i)
    EXPECT_EQ(outcome(scenarios[i], true), outcome(scenarios[i], false)) << "scenario " << i;
}

}  // namespace
}  // namespace kestrane::test
