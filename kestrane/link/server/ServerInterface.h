#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/linkseam/ServerLineWriter.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/LineBytes.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/server/RawCopy.h"
#include "kestrane/link/server/ReceivedDataReader.h"
#include "kestrane/link/server/WirelaceApi.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ServerCommandHandler;
class TagLinePieces;

// The one link to the game server: the connection and its pump, the received data, the tag
// handlers (kept by ServerCommandRegistry) and the line walk, and the sending of lines. Made on
// first use (again, should anything still write after the client-wide state was torn down).
// Everything runs on the UI thread.
class ServerInterface : public Singleton<ServerInterface>, private ReceivedDataEvents, private RawCopyEvents {
 public:
  // The pump timer's period, and how many bytes the library reads at most per pump.
  static constexpr std::int64_t kPumpMillis = 20;
  static constexpr std::size_t kLibraryReadBytes = 8192;
  // Commands drained from the queue per tick.
  static constexpr std::size_t kQueuedPerTick = 4;
  // While this many commands wait, a reply the server's lines make the client owe is dropped:
  // they drain in ten ticks, so the player's next command waits a fifth of a second at most.
  static constexpr std::size_t kQueuedBeforeRepliesDrop = 40;

  static ServerInterface& instance() { return obtain(); }
  // The library's connection is forgotten, not closed (the library owns it).
  ~ServerInterface() override = default;

  // Registry, keyed by the tag exactly as registered. A second handler for a tag replaces the first
  // after a pop-up; unregistering removes the tag only while handler is the registered one.
  void registerHandler(const std::string& tag, ServerCommandHandler* handler);
  static void unregisterHandler(const std::string& tag, ServerCommandHandler* handler);
  ServerCommandHandler* findHandler(const std::string& tag) const;

  // --- The connection ---
  // Opens the connection named by spec ("tcp:" + host + ":" + port) through the library and
  // enables pumping; sets the per-server settings folder from it.
  void connect(const std::string& spec);
  // Starts the 20 ms pump timer on the platform's timers; the program calls it once its event
  // loop is about to run (never at static initialisation). A second call does nothing.
  void startPumpTimer();
  void stopPumpTimer();
  // One pump step: the library's pump while connected and enabled, then the send queue.
  void pump();
  // The timer's tick, never re-entered: the library's pump (again while the last pump brought
  // bytes, for up to half a tick), the send queue, then the deferred window text. Nothing thrown
  // inside leaves it: it is shown and the tick ends. When the last pump still brought bytes, the
  // reading goes on once the event loop is idle (readOn); when it found the connection drained a
  // moment after bytes came, the connection is looked at again within a millisecond.
  void pumpTick();
  // Reads on as a tick does, without the send queue (commands keep the ticks' pace), and asks to
  // be called again while the last pump still brings bytes.
  void readOn();
  void setPumpEnabled(bool enabled);
  bool isPumpEnabled() const;
  // Sends "quit" once, while connected (the queue is aborted first).
  void quit(bool echo);
  bool quitSent() const;
  // A connection of the library, or a test's line writer.
  bool isConnected() const { return connection_ != nullptr || lineWriter_ != nullptr; }
  // What the library's event callback reports (type: the library's ConnectionEventType).
  void connectionEvent(int type, WirelaceConnection* connection);

  // --- Received data ---
  // Bytes as the connection delivered them (also what tests and fuzzers feed).
  void dataReceived(const char* bytes, std::size_t length);
  // Whether every complete line is markup now (after the game mode switch).
  bool isMarkupMode() const;
  void setMarkupMode(bool on);
  // Received bytes held while the rest of a line or of an escape marker is awaited.
  std::size_t pendingBytes() const { return reader_.heldBytes(); }
  // The stream window that also gets a copy of the raw bytes ("sxmlInput" while it exists);
  // empty for none.
  void setRawWindow(const std::string& name) { rawWindow_ = name; }
  // Game mode, as the server's "mode" tag last set it; the client starts in it.
  bool gameMode() const { return gameMode_; }
  void setGameMode(bool on) { gameMode_ = on; }
  // A prompt marker is on screen for the current input line: set by prompts, cleared by the
  // windows when new text is rendered (they reach it through PromptState.h).
  bool promptShown() const { return promptShown_; }
  void setPromptShown(bool shown) { promptShown_ = shown; }

  // --- Tag dispatch ---
  void processLine(const std::string& line, bool lineComplete);
  // Walks the children of root: text runs and what the handlers give back go into the line's
  // paragraph, which then goes to the current output window. Handlers may move or delete the
  // element they are given, not its siblings.
  void processNode(TeskDomNode* root, bool lineComplete);
  // The bytes text holds, as far as they are known without passing over it: read from the
  // received line being walked where text lies in it, else found now.
  LineBytes bytesOf(std::string_view text) const {
    // Addresses compared as numbers: text may lie anywhere.
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const auto line = reinterpret_cast<std::uintptr_t>(walkedLine_.data());
    if (!walkedLine_.empty() && at >= line && at - line + text.size() <= walkedLine_.size()) return walkedLineBytes_;
    return LineBytes::of(text);
  }
  // Delivers what the current line gathered so far to the current output window.
  void flushParagraph();
  // A prompt is on this line: the main window's line stays open at its end.
  void notePromptInLine();
  // "_error " + message as a command, line ends written as "&#xd;"; after four reports without an
  // ordinary command in between, the message only goes to the debug line.
  void reportError(const std::string& message);

  // --- Sending ---
  // Writes text plus a line feed (line ends inside written as character references). While not
  // connected nothing is written.
  void write(const std::string& text);
  // An ordinary command, written as "<c>" + its first 1000 bytes; paced (one per tick directly,
  // the rest queued and drained four per tick).
  void sendCommand(const std::string& text, bool echo, bool activity);
  // A reply the server asked for (a keep-alive, the skin's version), sent as sendCommand does
  // unless kQueuedBeforeRepliesDrop commands wait: then it is dropped with a debug line, so that a
  // server asking without end cannot hold the player's commands back behind its replies.
  void sendOwedReply(const std::string& text, bool activity);
  // A line the user typed or user automation produced: recorded, a stored script run by the
  // script prefix when allowScript, "_cheater " before a front-end command, else sendCommand.
  void sendUserCommand(const std::string& text, bool echo, bool allowScript);
  // The local echo of a command onto the main window's prompt line.
  void echoCommand(const std::string& text);
  // Shows the children of node on the main window's prompt line as a command, and ends that line
  // (while local echo is on).
  void renderCommandEcho(const TeskDomNode& node);
  // Writes every queued command now, in order (the client is about to end).
  void sendQueuedCommands();
  // Empties the send queue ("*** Send aborted ***" in the main window when it held anything).
  void abortSend();
  std::size_t queuedCommands() const { return queue_.size(); }

  // Where lines go instead of a connection: tests attach a capturing writer (which counts as
  // connected).
  void setLineWriter(ServerLineWriter* writer) { lineWriter_ = writer; }

  // The per-server settings folder, set when connecting: the settings folder followed by the
  // server address without its colons.
  const std::string& perServerPrefix() const { return perServerPrefix_; }
  void setPerServerPrefix(const std::string& prefix) { perServerPrefix_ = prefix; }

  // The character name the server gave in its "app" tag.
  const std::string& characterName() const { return characterName_; }
  void setCharacterName(const std::string& name) { characterName_ = name; }

  // The library's exports in use (the real ones unless a test replaced them).
  void setWirelaceApi(const WirelaceApi& api) { api_ = api; }

  // Back to the state at start, the connection forgotten (not closed) and the pump timer
  // stopped: for tests.
  void reset();

 private:
  struct QueuedCommand {
    std::string text;
    bool echo;
  };
  // The state of the line being walked; lines walked from inside a handler get their own. A line
  // walked as a tree gathers its paragraph as an element, a line cut into pieces as markup.
  struct LineState {
    // fed: the list the line notes its windows in, after those of the lines it lies in.
    explicit LineState(std::vector<std::string>& fed) : fedWindows(fed), fedFrom(fed.size()) {}
    ~LineState() { fedWindows.resize(fedFrom); }
    LineState(const LineState&) = delete;
    LineState& operator=(const LineState&) = delete;
    // Whether the window got text on this line.
    bool fed(const std::string& window) const;
    std::unique_ptr<TeskDomNode> paragraph;
    std::string_view markup;
    std::string joinedMarkup;  // markup gathered from pieces that do not follow each other
    bool joined = false;       // markup lies in joinedMarkup
    std::vector<std::string>& fedWindows;
    std::size_t fedFrom;  // this line's windows are those from here on
    bool promptSeen = false;
    void gather(std::string_view piece);
    // The markup gathered so far, no longer gathered (it stays readable until the next gather).
    std::string_view takeMarkup();
  };

  friend class Singleton<ServerInterface>;
  ServerInterface() = default;
  // Stops the pump timer while the timers are still there.
  void tearDown() { stopPumpTimer(); }
  void writeCommand(const std::string& text, bool echo);
  void processMarkup(std::string_view line, bool lineComplete);
  // A line cut into markup and elements handled on their own: the same as its tree's walk.
  void processPieces(const TagLinePieces& pieces, bool lineComplete);
  // What ends every walked line: its paragraph for the current output window, if any.
  void endLine(LineState& state, bool emptyLine, bool lineComplete);
  // The library's pump, once; notes whether it brought bytes.
  void pumpLibrary();
  // The library's pump, again while the last pump brought bytes, for up to that long.
  void readFor(std::int64_t millis);
  void readOnWhenIdle();
  // A drained connection within a burst is looked at again in a moment (kRecheckMillis), and read
  // on when it brings bytes.
  void recheckSoon();
  void recheck();
  void stopRecheck();
  // A tick reads for up to half a tick and sends the commands that wait; reading on when idle
  // takes a slice of a few milliseconds. Either then asks to read on.
  void pumpOnce(bool tick);
  void drainSendQueue();
  std::string scriptPrefix() const;

  // ReceivedDataEvents
  void plainText(std::string_view text, bool complete) override;
  void markupLine(std::string_view line) override;
  void escape(char letter) override;
  void lineTooLong(std::size_t bytes) override;
  // RawCopyEvents
  void rawText(std::string_view text, bool complete) override;
  void consecutiveCarriageReturns(std::size_t position, std::size_t length) override;

  WirelaceApi api_;
  WirelaceConnection* connection_ = nullptr;
  ServerLineWriter* lineWriter_ = nullptr;
  bool pumpEnabled_ = false;
  bool pumpBusy_ = false;
  std::uint64_t pumpTimer_ = 0;
  std::size_t receivedThisPump_ = 0;
  bool lastPumpReceived_ = false;
  bool readOnAsked_ = false;
  // The read-on asked for was asked by a tick's reading, and the loop has not been idle since.
  bool readOnAfterTick_ = false;
  // The tick time of the last pump that brought bytes; the timer of the next look at a drained
  // connection within a burst.
  std::int64_t lastBytesMillis_ = 0;
  std::uint64_t recheckTimer_ = 0;

  ReceivedDataReader reader_;
  std::string rawWindow_;
  bool gameMode_ = true;
  bool promptShown_ = false;

  LineState* line_ = nullptr;
  // The windows the lines being walked gave text to, each line's after those of the line it lies
  // in: one list that keeps its room, where a list of each line's own cost an allocation.
  std::vector<std::string> fedWindows_;
  // The received line being walked, and its bytes.
  std::string_view walkedLine_;
  LineBytes walkedLineBytes_;
  int errorReportCount_ = 0;

  std::deque<QueuedCommand> queue_;
  bool sentThisTick_ = false;
  bool quitSent_ = false;

  std::string perServerPrefix_;
  std::string characterName_;
};

}  // namespace kestrane
