// The demo world, played headless: a visit from landing to leaving.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "tools/game-server/ScenarioParser.h"
#include "tools/game-server/Session.h"

namespace gameserver {
namespace {

// Whether a markup line is well formed: elements close in order, attributes are quoted, and
// '&' starts one of the entities the client knows. Empty when so, else what is wrong.
std::string markupProblem(const std::string& line) {
  // The names of the elements still open, innermost last. A closing tag must match the back: in
  // "<a><b></a>" the back is "b" when "</a>" comes, so the line is refused.
  std::vector<std::string> open;
  std::size_t i = 0;
  // Moves the caller's index past the name it returns. Where no letter, digit or underscore
  // stands, it returns an empty string and leaves the index alone; the callers use that to spot a
  // missing name.
  auto nameAt = [&](std::size_t& at) {
    const std::size_t start = at;
    while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_')) ++at;
    return line.substr(start, at - start);
  };
  while (i < line.size()) {
    const char c = line[i];
    if (c == '&') {
      const std::size_t end = line.find(';', i);
      // Without a ';' the entity stays empty and matches none of the five, so the return below
      // comes before "end + 1" could wrap round.
      const std::string entity = end == std::string::npos ? "" : line.substr(i, end - i + 1);
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" && entity != "&apos;")
        return "bad entity at " + std::to_string(i);
      i = end + 1;
    } else if (c == '>') {
      // The tag branches consume their own '>', so one met here stands in text, where it has to be
      // written "&gt;".
      return "stray '>' at " + std::to_string(i);
    } else if (c != '<') {
      ++i;
    } else if (i + 1 < line.size() && line[i + 1] == '/') {
      i += 2;
      const std::string name = nameAt(i);
      // The check for an empty stack comes first because back() on an empty vector is undefined.
      if (open.empty() || open.back() != name) return "unexpected </" + name + ">";
      open.pop_back();
      if (i >= line.size() || line[i] != '>') return "unclosed </" + name;
      ++i;
    } else {
      ++i;
      const std::string name = nameAt(i);
      if (name.empty()) return "stray '<' at " + std::to_string(i);
      // Each turn skips blanks, then either ends the tag or takes one attribute. For <dir
      // value="n"/> the first turn reads value="n" and stops behind the closing quote, and the
      // second meets "/>". A self-closing tag never enters the stack.
      while (true) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (line.compare(i, 2, "/>") == 0) {
          i += 2;
          break;
        }
        if (i < line.size() && line[i] == '>') {
          open.push_back(name);
          ++i;
          break;
        }
        const std::string attribute = nameAt(i);
        // This also ends the loop when the line stops inside a tag: nameAt() then finds nothing
        // and the name is empty.
        if (attribute.empty() || line.compare(i, 2, "=\"") != 0) return "bad attribute in <" + name + ">";
        const std::size_t end = line.find('"', i + 2);
        if (end == std::string::npos || line.substr(i + 2, end - i - 2).find('<') != std::string::npos)
          return "bad value in <" + name + ">";
        i = end + 1;
      }
    }
  }
  // The stack starts empty on every call, so an element has to close on the line that opened it.
  return open.empty() ? std::string() : "<" + open.back() + "> is not closed";
}

// Plays the demo scenario through a Session in the test's own process, with no socket and no real
// clock. Each test gets a freshly loaded world and a session already started.
class DemoWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    auto result = loadScenario(KESTRANE_SOURCE_DIR "/tools/game-server/demo/saltmere.scn");
    // A fatal failure in SetUp() makes gtest skip the test body, so no test runs with a null
    // session. The message is read only when the assertion fails, which is when the variant holds
    // the ParseError.
    ASSERT_TRUE(std::holds_alternative<Scenario>(result)) << std::get<ParseError>(result).message;
    world = std::move(std::get<Scenario>(result));
    // The last argument is the wall-clock second the session starts at. With the time at 0 it
    // shows up unchanged in the prompts as 1700000000, which lets the tests compare exact times.
    session = std::make_unique<Session>(world, now, 1700000000);
    session->start(now);
  }
  // What the world answers to a line, with every markup line checked.
  std::string answer(const std::string& line) {
    // The LF completes the line. The time is passed as it stands, so no time goes by between a
    // command and its answer.
    session->receive(line + "\n", now);
    return collect();
  }
  // Joins the writes before cutting them into lines, since one line may be spread over several
  // writes. Returns the whole text, and reports a bad line without stopping the test.
  std::string collect() {
    std::string all;
    for (const std::string& write : session->takeWrites()) all += write;
    for (std::size_t start = 0; start < all.size();) {
      const std::size_t end = all.find('\n', start);
      // For a last line without LF, end is npos and the huge length is clamped to the rest of the
      // text; start then jumps to the end and the loop stops.
      const std::string line = all.substr(start, end - start);
      // Set from the mode line on, that line included, and kept for later calls. The plain banner
      // before it is not held to the markup rules.
      if (line.find("<mode id=\"GAME\"/>") != std::string::npos) markup = true;
      if (markup) {
        EXPECT_EQ(markupProblem(line), "") << line;
      }
      start = end == std::string::npos ? all.size() : end + 1;
    }
    return all;
  }

  // The session's time, which moves only when a test adds to it.
  std::int64_t now = 0;
  bool markup = false;
  Scenario world;
  // Declared after the world so that it is destroyed before it.
  std::unique_ptr<Session> session;
};

// Finds the part at any position, so several checks on one text say nothing about their order.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(DemoWorld, LandsThePlayerAfterAPlainBannerAndTheIdentificationLine) {
  const std::string banner = collect();
  EXPECT_TRUE(has(banner, "S  A  L  T  M  E  R  E"));
  EXPECT_FALSE(has(banner, "<")) << "the banner is plain text";
  EXPECT_TRUE(has(answer("<c>any-key-at-all"), "Your key is accepted"));
  const std::string landing = answer("<c>/FE:KESTRANE /VERSION:1.0.0.0 /P:WIN_Linux /XML");
  // rfind() with position 0 can match only at the very start, so the mode line has to come before
  // everything else in the landing.
  EXPECT_EQ(landing.rfind("<mode id=\"GAME\"/>\n", 0), 0u);
  EXPECT_TRUE(has(landing, "<streamWindow id=\"chatter\""));
  EXPECT_TRUE(has(landing, "<getSkinVersion/>"));
  EXPECT_TRUE(has(landing, "[Saltmere, the Old Quay]"));
  EXPECT_TRUE(has(landing, "<compass><dir value=\"n\"/>"));
  EXPECT_TRUE(has(landing, "<prompt time=\"1700000000\">&gt;</prompt>"));
  // What the player holds, the harbour's tune, and the eye drawn to the quick bar's help.
  EXPECT_TRUE(has(landing, "<right exist=\"41\" noun=\"lantern\">brass lantern</right>"));
  EXPECT_TRUE(has(landing, "<resource music=\"harbour\"/>"));
  EXPECT_TRUE(has(landing, "<annotate dialog=\"harbourLinks\" control=\"help\" seconds=\"12\"/>"));
  // A tip of the day from the portal, on the host the server is told of (none here).
  EXPECT_TRUE(has(landing, "<tipInfo max=\"3\" width=\"480\" height=\"340\">/tips/tip<num/>.html</tipInfo>"));
}

// The rows form one route: each command starts from the place the row before it reached, so a row
// added or moved must leave the player where the next one expects. "fish" works out at the pier,
// and its round time is the start second plus three.
TEST_F(DemoWorld, EveryPlaceIsReachedAndLeftTheWayItIsShown) {
  answer("<c>key");
  answer("<c>/FE:KESTRANE /VERSION:1.0.0.0 /P:WIN_Linux /XML");
  // Typed directions, compass clicks (capitalised) and "go" all walk.
  const std::pair<const char*, const char*> walk[] = {
      {"look", "[Saltmere, the Old Quay]"},
      {"n", "[Saltmere, Fish Market]"},
      {"NE", "<resource picture=\"lighthouse\"/>\n<style id=\"\"/>The steps end"},
      {"Up", "[Saltmere Lighthouse, the Lamp Room]"},
      {"down", "[Saltmere, Lighthouse Steps]"},
      {"go southwest", "[Saltmere, Fish Market]"},
      {"S", "[Saltmere, the Old Quay]"},
      {"east", "[Saltmere, End of the Long Pier]"},
      {"fish", "<roundTime value=\"1700000003\"/>"},
      {"w", "[Saltmere, the Old Quay]"},
      {"west", "[Saltmere, the Gull and Anchor]"},
      {"up", "[The Gull and Anchor, Loft Room]"},
      {"d", "[Saltmere, the Gull and Anchor]"},
      {"Out", "[Saltmere, the Old Quay]"},
  };
  for (const auto& [command, expected] : walk) {
    const std::string reply = answer(std::string("<c>") + command);
    EXPECT_TRUE(has(reply, expected)) << command << " gave: " << reply;
    EXPECT_TRUE(has(reply, "<prompt ")) << command;
  }
}

// Each click starts where the last one led. From the lighthouse steps to the pier the typed route
// takes three moves (southwest, south, east), while the click gets there with one line.
TEST_F(DemoWorld, TheMapShowsWhereThePlayerIsAndAClickOnAPlaceWalksThere) {
  answer("<c>key");
  const std::string landing = answer("<c>/FE:KESTRANE /VERSION:1.0.0.0 /P:WIN_Linux /XML");
  EXPECT_TRUE(has(landing, "<map id=\"townMap\" mapId=\"saltmere\" mapImage=\"saltmere.png\""));
  EXPECT_TRUE(has(landing, "<mapInfo id=\"townMap\" icon=\"here.bmp\" pos=\"quay\"/>"));
  // The map sends its clicks as raw lines, without "<c>".
  const std::pair<const char*, const char*> clicks[] = {
      {"market", "[Saltmere, Fish Market]"},        {"lighthouse", "[Saltmere, Lighthouse Steps]"},
      {"pier", "[Saltmere, End of the Long Pier]"}, {"tavern", "[Saltmere, the Gull and Anchor]"},
      {"quay", "[Saltmere, the Old Quay]"},
  };
  for (const auto& [place, expected] : clicks) {
    const std::string reply = answer(std::string("_map ") + place);
    EXPECT_TRUE(has(reply, expected)) << place << " gave: " << reply;
    EXPECT_TRUE(has(reply, std::string("<mapInfo id=\"townMap\" pos=\"") + place + "\"/>")) << place;
  }
  // Inside a building the marker stays on it.
  answer("<c>west");
  EXPECT_TRUE(has(answer("<c>up"), "<mapInfo id=\"townMap\" pos=\"tavern\"/>"));
  // An unknown place draws no reply at all, not even a prompt.
  EXPECT_EQ(answer("_map nowhere"), "");
}

TEST_F(DemoWorld, AnswersTheUsualCommandsAndNeverDropsThePlayer) {
  answer("<c>key");
  answer("<c>/FE:KESTRANE /VERSION:1.0.0.0 /P:WIN_Linux /XML");
  // All rows share one session, so order counts: the lantern starts in the right hand, the first
  // drag moves it left and the second brings it back. The last number of a "_menu" line returns as
  // the menu's id. Player text must come back escaped, "<there>" as "&lt;there&gt;". "help" is
  // listed twice because a row checks one part of a reply.
  const std::pair<const char*, const char*> replies[] = {
      {"look at crate", "SALTMERE SALT CO."},
      {"l cat", "battle-scarred tom"},
      {"say Hello <there> & all", "You say</preset>, \"Hello &lt;there&gt; &amp; all\""},
      {"chat Anyone about?", "<pushStream id=\"chatter\"/>[Harbour]"},
      {"inventory", "<a exist=\"41\" noun=\"lantern\">brass lantern</a>"},
      {"help", "Things to try in Saltmere"},
      {"news", "<popup message=\"Harbour board: "},
      {"sit", "<indicator id=\"IconSITTING\" visible=\"y\"/>"},
      {"stand", "<indicator id=\"IconSTANDING\" visible=\"y\"/>"},
      {"_menu #103 4", "<menu id=\"4\""},
      {"_menu #999 5", "<menu id=\"5\""},
      {"_drag #41 left", "<left exist=\"41\" noun=\"lantern\">brass lantern</left><right>Empty</right>"},
      {"_drag #41 right", "<right exist=\"41\" noun=\"lantern\">brass lantern</right><left>Empty</left>"},
      {"_drag #101 left", "not something you can carry"},
      {"help", "<a href=\"https://saltmere.example/guide\">"},
      {"south", "You can't go there."},
      {"xyzzy", "I could not find what you were referring to."},
      {"look at the moon", "I could not find what you were referring to."},
  };
  for (const auto& [command, expected] : replies) {
    const std::string reply = answer(std::string("<c>") + command);
    EXPECT_TRUE(has(reply, expected)) << command << " gave: " << reply;
  }
  EXPECT_EQ(answer("<c>_STATE CHATMODE OFF"), "") << "reports of the client get no answer";
  EXPECT_EQ(answer("<db>settings upload</db>"), "");
  EXPECT_FALSE(session->isOver());

  // Nothing is received here: moving the time forward and calling advance() is enough to make the
  // harbour speak. The text still has to be fetched with collect().
  now += 20000;
  session->advance(now);
  EXPECT_TRUE(has(collect(), "<pushStream id=\"chatter\"/>[Harbour] <pushBold/>Old Maren"))
      << "the harbour has a life of its own";

  EXPECT_TRUE(has(answer("<c>quit"), "Fair winds!"));
  EXPECT_TRUE(session->wantsClose());
  EXPECT_EQ(session->failure(), "");
}

}  // namespace
}  // namespace gameserver
