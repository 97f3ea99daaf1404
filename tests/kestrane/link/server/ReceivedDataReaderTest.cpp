/*
 * Feeds chunks of bytes to the reader and to the raw copy splitter and compares the events they
 * report with expected logs. Plain text is reported as it arrives, markup lines only once they are
 * complete, and escapes (the marker and one letter) are cut out in both phases. The mode text
 * switches the reader to markup by itself; other switches come from the listener, which calls back
 * into the reader while feed() is still running, and the bytes after that event are read in the
 * new phase.
 */
#include "kestrane/link/server/ReceivedDataReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrane/link/server/RawCopy.h"

namespace kestrane {
namespace {

using Log = std::vector<std::string>;

// Logs what the reader reports: "L:text" a plain line, "P:text" plain text left on the open
// line (pieces in a row joined), "M:line" a markup line, "E:x" an escape, "long:N". Like the
// client, it switches to markup on a 'B' escape and back to plain on a markup line holding a
// mode tag of another id.
class LoggingEvents : public ReceivedDataEvents {
 public:
  // Keeps a reference, so the reader has to be declared before its events and outlive them.
  explicit LoggingEvents(ReceivedDataReader& reader) : reader_(reader) {}

  // Pieces are joined until one is complete, so the log does not show how the reader split a line:
  // "Hel" and then a complete "lo" give one "L:Hello". A complete call with nothing open and no
  // text logs "L:", an empty line.
  void plainText(std::string_view text, bool complete) override {
    open_ += text;
    if (complete) {
      log.push_back("L:" + open_);
      open_.clear();
    }
  }
  void markupLine(std::string_view line) override {
    // Open plain text is logged first, which keeps the log in the order the bytes were reported.
    flushOpen();
    log.push_back("M:" + std::string(line));
    if (line.find("<mode id=\"PLAIN\"/>") != std::string_view::npos) reader_.setMarkupMode(false);
    // Called after the line is logged, so a line whose hook throws is still in the log.
    if (onLine) onLine(line);
  }
  void escape(char letter) override {
    flushOpen();
    log.push_back(std::string("E:") + (letter == '\n' ? std::string("LF") : std::string(1, letter)));
    // Takes effect inside the reader's own feed(), so what follows the escape in the same chunk is
    // already markup.
    if (letter == 'B') reader_.setMarkupMode(true);
  }
  void lineTooLong(std::size_t bytes) override {
    flushOpen();
    log.push_back("long:" + std::to_string(bytes));
  }

  // The log with the open plain text at its end.
  Log finished() {
    flushOpen();
    return log;
  }

  Log log;
  std::function<void(std::string_view)> onLine;

 private:
  void flushOpen() {
    if (!open_.empty()) log.push_back("P:" + open_);
    open_.clear();
  }
  ReceivedDataReader& reader_;
  std::string open_;
};

// Each chunk is one feed() on a fresh reader, so the borders between chunks stand for the borders
// between reads.
Log read(const std::vector<std::string>& chunks, bool markup = false) {
  ReceivedDataReader reader;
  reader.setMarkupMode(markup);
  LoggingEvents events(reader);
  for (const std::string& chunk : chunks) reader.feed(chunk, events);
  return events.finished();
}

// The literal is in two parts because a hex escape takes every hex digit that follows: "\x1CBV"
// would read the B as part of the number.
const std::string kReaderEsc =
    "\x1C"
    "BV";

struct Case {
  const char* name;
  std::vector<std::string> chunks;
  bool markup;
  Log expected;
};

TEST(ReceivedDataReader, FramesTextEscapesAndBothPhases) {
  // In the escape cases the text before the marker is kept, while the rest of the escape's line
  // goes with its line end. For "ab", marker, "q tail", LF, "cd", LF the reader reports 'q' first,
  // drops " tail", and joins "ab" to "cd" as "M:abcd".
  const std::vector<Case> cases = {
      {"plain lines lose the CR before their LF", {"Welcome\r\nto the game\n"}, false, {"L:Welcome", "L:to the game"}},
      {"a partial plain line shows at once", {"Name: "}, false, {"P:Name: "}},
      {"text before the mode text stays on the open line, the rest is markup",
       {"Hi <mode id=\"GAME\"/><b>x</b>\r\nnext\n"},
       false,
       {"P:Hi ", "M:<mode id=\"GAME\"/><b>x</b>", "M:next"}},
      {"a markup line in two chunks is read once", {"<a>one", " two</a>\n"}, true, {"M:<a>one two</a>"}},
      {"empty markup lines are lines", {"\n\r\n"}, true, {"M:", "M:"}},
      {"an escape mid-line: the text before it joins the next line",
       {"ab" + kReaderEsc + "q tail\ncd\n"},
       true,
       {"E:q", "M:abcd"}},
      {"an escape with no line end yet cuts what has arrived",
       {"ab" + kReaderEsc + "q tail", "cd\n"},
       true,
       {"E:q", "M:abcd"}},
      {"a marker waits for its letter", {"ab" + kReaderEsc, "q\ncd\n"}, true, {"E:q", "M:abcd"}},
      {"a marker that ends its line takes the LF as its letter",
       {"ab" + kReaderEsc + "\ncd\n"},
       true,
       {"E:LF", "M:abcd"}},
      {"'B' switches to markup", {"banner\n" + kReaderEsc + "B\n<b>x</b>\n"}, false, {"L:banner", "E:B", "M:<b>x</b>"}},
      {"a mode tag of another id turns plain again",
       {"<mode id=\"PLAIN\"/>\nplain <now>\n"},
       true,
       {"M:<mode id=\"PLAIN\"/>", "L:plain <now>"}},
      {"an escape cut out of two text pieces may complete the mode text",
       {"<mode id=\"" + kReaderEsc + "w\n" + "GAME\"/>\n"},
       false,
       {"E:w", "M:<mode id=\"GAME\"/>"}},
      {"0x1C without BV is text",
       {"a\x1C"
        "Bx\n"},
       true,
       {"M:a\x1C"
        "Bx"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.chunks, c.markup), c.expected) << c.name;
}

// A session's bytes, escapes on lines of their own as servers send them.
const std::string kSession =
    "Welcome to the harbour.\r\n"
    "a <b> c\r\n" +
    kReaderEsc + "w\n" +
    "Some text <mode id=\"GAME\"/><prompt time=\"1\">&gt;</prompt>\r\n"
    "<pushStream id=\"x\"/>text<popStream/>\n" +
    kReaderEsc + "q\n" +
    "\r\n"
    "<mode id=\"PLAIN\"/>\n"
    "back to plain\r\n" +
    kReaderEsc + "B\n" + "<b>x</b>\n";

TEST(ReceivedDataReader, TheResultDoesNotDependOnWhereTheBytesAreCut) {
  const Log whole = read({kSession});
  EXPECT_EQ(whole,
            (Log{"L:Welcome to the harbour.", "L:a <b> c", "E:w", "P:Some text ",
                 "M:<mode id=\"GAME\"/><prompt time=\"1\">&gt;</prompt>", "M:<pushStream id=\"x\"/>text<popStream/>",
                 "E:q", "M:", "M:<mode id=\"PLAIN\"/>", "L:back to plain", "E:B", "M:<b>x</b>"}));
  // Right after an escape's letter the escape is acted on at once (a prompt must not wait for
  // the next bytes), so its line end, when it comes later, ends an empty line.
  auto afterLetter = [](std::size_t cut) { return cut >= 4 && kSession.compare(cut - 4, 3, kReaderEsc) == 0; };
  // Both parts always hold at least one byte. A cut is skipped when the four bytes before it are a
  // marker and its letter: with the marker at 10 to 12 and the letter at 13, that is cut 14.
  for (std::size_t cut = 1; cut < kSession.size(); ++cut) {
    if (afterLetter(cut)) continue;
    EXPECT_EQ(read({kSession.substr(0, cut), kSession.substr(cut)}), whole) << "cut at " << cut;
  }
  // Byte by byte, each escape's line end comes after its letter.
  std::vector<std::string> bytes;
  for (char c : kSession) bytes.emplace_back(1, c);
  // The same log as the whole read plus three empty lines, one after each escape. The one after
  // 'w' is "L:" because the reader is still in the plain phase there; the other two are "M:".
  EXPECT_EQ(read(bytes),
            (Log{"L:Welcome to the harbour.", "L:a <b> c", "E:w", "L:", "P:Some text ",
                 "M:<mode id=\"GAME\"/><prompt time=\"1\">&gt;</prompt>", "M:<pushStream id=\"x\"/>text<popStream/>",
                 "E:q", "M:", "M:", "M:<mode id=\"PLAIN\"/>", "L:back to plain", "E:B", "M:", "M:<b>x</b>"}));
}

TEST(ReceivedDataReader, TheModeTextAndTheMarkerAreNeverShownWhenAReadEndsInsideThem) {
  // Held back while they may still become the switch or an escape; shown once they cannot.
  EXPECT_EQ(read({"Hello <mode id=\"GA"}), (Log{"P:Hello "}));
  EXPECT_EQ(read({"Hello <mode id=\"GA", "ME\"/>\n"}), (Log{"P:Hello ", "M:<mode id=\"GAME\"/>"}));
  // The Z rules out the mode text, so the held piece comes out as ordinary text, with nothing
  // lost.
  EXPECT_EQ(read({"Hello <mode id=\"GA", "Z\n"}), (Log{"L:Hello <mode id=\"GAZ"}));
  EXPECT_EQ(read({"Hello \x1C"}), (Log{"P:Hello "}));
  EXPECT_EQ(read({"Hello \x1C", "BVB\n<b/>\n"}), (Log{"P:Hello ", "E:B", "M:<b/>"}));
  // A CR at the end of a read is held too, since an LF may follow; reported at once, it would show
  // up as "Hello\r".
  EXPECT_EQ(read({"Hello\r", "\nthere\n"}), (Log{"L:Hello", "L:there"}));
}

TEST(ReceivedDataReader, ALineThatNeverEndsIsDroppedAtTheLimitAndReadingGoesOn) {
  ReceivedDataReader reader;
  reader.setMarkupMode(true);
  LoggingEvents events(reader);
  const std::string chunk(64 * 1024, 'x');
  std::size_t fed = 0;
  // Runs more than a chunk past the limit, so the line has been dropped by the end. The check
  // inside allows one chunk over the limit, as a chunk is handed over whole.
  while (fed <= ReceivedDataReader::kMaxLineBytes + chunk.size()) {
    reader.feed(chunk, events);
    fed += chunk.size();
    ASSERT_LE(reader.heldBytes(), ReceivedDataReader::kMaxLineBytes + chunk.size());
  }
  EXPECT_EQ(reader.heldBytes(), 0u);
  // The dropped line has not ended yet: everything up to its LF still belongs to it and must not
  // come out as a markup line.
  reader.feed("still the long line\n<b>next</b>\n", events);
  const Log log = events.finished();
  // Two entries mean that the long line was reported just once, however many chunks it went on
  // for.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("long:", 0), 0u);
  EXPECT_EQ(log[1], "M:<b>next</b>");

  // Text kept before escapes counts too.
  ReceivedDataReader escapes;
  escapes.setMarkupMode(true);
  LoggingEvents escapeEvents(escapes);
  // The text before each marker is kept for the next line, and the LF goes with the escape. Five
  // pieces therefore pile up 5 MiB without ever completing a line.
  const std::string piece = std::string(1024 * 1024, 'y') + kReaderEsc + "q\n";
  for (int i = 0; i < 5; ++i) escapes.feed(piece, escapeEvents);
  escapes.feed("rest\nnext\n", escapeEvents);
  const Log escapeLog = escapeEvents.finished();
  EXPECT_EQ(escapeLog.back(), "M:next");
  EXPECT_NE(std::find_if(escapeLog.begin(), escapeLog.end(), [](auto& e) { return e.rfind("long:", 0) == 0; }),
            escapeLog.end());
}

// Byte by byte, a long line costs each byte a bounded amount of work: scanning it again from
// its start at every read would take hours here.
TEST(ReceivedDataReader, ALongLineReadAByteAtATimeIsScannedOnce) {
  // The body is full of false starts: 0x1C without the whole marker, a CR with no LF, the mode
  // text broken off after "GA". Each makes the reader hold bytes back and then let them go as
  // text, and none completes.
  std::string body;
  while (body.size() < 1024 * 1024)
    body +=
        "<a>\x1C"
        "B\x1C\r word <mode id=\"GA";
  struct Case {
    const char* name;
    bool markup;
    std::string head;
    std::size_t length;
  } cases[] = {
      {"a markup line", true, "", body.size()},
      {"a markup line after an escape", true, "cut" + kReaderEsc + "q", body.size() + 3},
      {"a plain line", false, "", body.size()},
  };
  // After the escape the expected length is three more than the body: "cut" is kept and joins the
  // line, while the marker and its letter are not counted.
  for (const Case& c : cases) {
    ReceivedDataReader reader;
    reader.setMarkupMode(c.markup);
    // Plain text arrives in pieces and is added up; a markup line arrives whole, so its size is
    // simply set.
    struct Sizes : ReceivedDataEvents {
      void plainText(std::string_view text, bool) override { plain += text.size(); }
      void markupLine(std::string_view line) override { markup = line.size(); }
      void escape(char) override {}
      void lineTooLong(std::size_t) override {}
      std::size_t plain = 0;
      std::size_t markup = 0;
    } events;
    reader.feed(c.head, events);
    // The view points at the loop's own variable, which is gone on the next turn, so whatever the
    // reader holds back has to be its own copy.
    for (char byte : body) reader.feed(std::string_view(&byte, 1), events);
    reader.feed("\n", events);
    EXPECT_EQ(c.markup ? events.markup : events.plain, c.length) << c.name;
    EXPECT_EQ(reader.heldBytes(), 0u) << c.name;
  }
}

TEST(ReceivedDataReader, BytesFedFromAnEventFollowAndAFailingEventLosesOnlyItsLine) {
  ReceivedDataReader reader;
  reader.setMarkupMode(true);
  LoggingEvents events(reader);
  events.onLine = [&](std::string_view line) {
    // Feeding from inside an event does not cut in: "<three/>" comes after "<two/>", which was
    // already waiting in the outer chunk.
    if (line == "<one/>") reader.feed("<three/>\n", events);
    if (line == "<bad/>") throw std::runtime_error("handler failed");
  };
  reader.feed("<one/>\n<two/>\n", events);
  // The exception reaches the caller of feed(), but "<after/>" stays in line and is logged before
  // "<last/>".
  EXPECT_THROW(reader.feed("<bad/>\n<after/>\n", events), std::runtime_error);
  reader.feed("<last/>\n", events);
  EXPECT_EQ(events.finished(), (Log{"M:<one/>", "M:<two/>", "M:<three/>", "M:<bad/>", "M:<after/>", "M:<last/>"}));
}

class RawLog : public RawCopyEvents {
 public:
  // A bar marks a piece whose line end was seen; a piece without one is still open.
  void rawText(std::string_view text, bool complete) override {
    log.push_back(std::string(text) + (complete ? "|" : ""));
  }
  void consecutiveCarriageReturns(std::size_t position, std::size_t length) override {
    log.push_back("CRCR " + std::to_string(position) + "/" + std::to_string(length));
  }
  Log log;
};

TEST(RawCopy, SplitsAtCarriageReturnsAndReportsTwoInARow) {
  RawLog raw;
  // The first CR ends "a". The second, at index 2 of 5 bytes, is reported as "CRCR 2/5" and gives
  // no empty piece; the LF vanishes and "b" stays open.
  splitRawCopy("a\r\r\nb", raw);
  EXPECT_EQ(raw.log, (Log{"a|", "CRCR 2/5", "b"}));
  raw.log.clear();
  // Text that ends with a line end leaves no empty open piece behind it.
  splitRawCopy("one\r\ntwo\r\n", raw);
  EXPECT_EQ(raw.log, (Log{"one|", "two|"}));
}

}  // namespace
}  // namespace kestrane
