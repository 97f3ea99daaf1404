#pragma once
// One running script. It reads the decoded text of a stored script line by line on the UI
// thread, hands each line to the script commands and stops whenever a command waits: for its
// timer, the next prompt, a room change, an incoming text, the end of round time, or the user's
// resume. The server's feeds (incoming text, prompts, "nav", round time) end those waits. At
// most one interpreter is current; starting a script aborts the current one. A pass handles at
// most 102 lines before it yields for a second, so a script without waits cannot freeze the
// client.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/automation/regex/Regex.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/automation/variables/VariableContext.h"

namespace kestrane {

// A pending Match (plain text, upper-cased) or MatchRE (expression) and where its label's next
// line begins.
struct MatchEntry {
  std::string text;
  std::unique_ptr<Regex> regex;
  std::size_t labelPosition = 0;
};

class ScriptInterpreter : public VariableContext {
 public:
  enum State : int {
    kRunning = 0,        // running, or finished when the line loop ends in it
    kWaitRoom = 1,       // for a room change ("nav"), then the prompt
    kEnded = 2,          // aborted, failed or finished
    kWaitTimer = 3,      // for its own timer
    kWaitPrompt = 4,     // for the next prompt
    kWaitMatch = 5,      // for a line that satisfies a pending match
    kWaitText = 6,       // for a text (WaitFor, WaitForRE), then the prompt
    kWaitRoundTime = 7,  // for round time to end
    kPaused = 8,         // paused by the user
  };

  // The longest wait a script can ask for, in seconds.
  static constexpr std::int32_t kMaxWaitSeconds = 2147483;
  // Lines one pass handles before it yields.
  static constexpr int kBurstLines = 100;

  // Starts a script (name "anonymous" when empty): aborts the current one, handing its debug
  // setting on, and runs until the first wait. The runtime owns the interpreter; the pointer
  // stays valid until the first timer event after it ended. Asked for from inside a script's
  // call (Move or Put with the script prefix), it aborts the current one at once but begins only
  // after that call has returned, from a timer; it then gives null.
  static ScriptInterpreter* start(std::string name, std::string text, std::string argumentText);
  ~ScriptInterpreter() override;
  ScriptInterpreter(const ScriptInterpreter&) = delete;
  ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

  // The line loop.
  void run();
  // Runs one line (variables already expanded); false stops the loop.
  bool executeLine(std::string_view line);
  // Where the line after the label line begins (labels ignore case; a missing label falls back
  // to "labelerror"); none when neither is there, or when the label is no valid expression (then
  // the script has already ended with an error).
  std::optional<std::size_t> gotoLabel(std::string_view label);
  // Reports "Script error[message] near line N" and ends the script. message is markup.
  void error(std::string_view message);
  // Shows the message while the debug flag is on ("[script done]" always).
  void echo(std::string_view message);
  // Shows a message (markup) in the main window.
  static void scriptWarn(std::string_view message);
  void abort();
  static void abortCurrent();
  static void setPaused(bool paused);
  static ScriptInterpreter* current();

  std::string argument(unsigned n) const override;
  void shiftArguments();
  static std::vector<std::string> splitArguments(std::string_view text);

  // The server's feeds.
  static void onIncomingText(std::string_view line);
  static void onPrompt();
  static void onNav();
  static void onRoundTime(int seconds);
  static void announceScripting(bool on);

  // --- what the commands use
  State state() const { return state_; }
  void setState(State state) { state_ = state; }
  bool aborted() const { return aborted_; }
  bool debug() const { return debug_; }
  void setDebug(bool on) { debug_ = on; }
  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  std::size_t position() const { return position_; }
  void setPosition(std::size_t position) { position_ = position; }
  const std::string& argumentText() const { return argumentText_; }
  const std::vector<std::string>& arguments() const { return arguments_; }
  // Waits in state 3 for millis; when the timer fires the pending command (if any) is sent and
  // the script goes on.
  void waitForTimer(std::int64_t millis);
  void setPendingCommand(std::string command) { pendingCommand_ = std::move(command); }
  void waitForText(std::string upperText);
  void waitForExpression(std::unique_ptr<Regex> expression);
  void addMatch(MatchEntry entry) { matches_.push_back(std::move(entry)); }
  const std::vector<MatchEntry>& matches() const { return matches_; }

 private:
  ScriptInterpreter(ScriptRuntime& runtime, std::string name, std::string text, std::string argumentText);

  struct StartRequest {
    std::string name;
    std::string text;
    std::string argumentText;
    std::optional<bool> debug;  // handed on from the script it replaces
  };
  static ScriptInterpreter* begin(StartRequest request);

  // Holds the interpreter while one of its calls runs: it is not deleted meanwhile, and scripts
  // that the call starts wait until it returns.
  class Hold {
   public:
    explicit Hold(ScriptInterpreter& script) : script_(script) {
      ++script_.holds_;
      ++script_.runtime_.callsRunning;
    }
    ~Hold() {
      --script_.runtime_.callsRunning;
      --script_.holds_;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    ScriptInterpreter& script_;
  };

  void onWaitTimer();
  void scheduleDeletion();
  // The line just past a hit of a pending match, after running from its label; none without.
  std::optional<std::size_t> checkMatches(std::string_view line, std::string_view upper);
  void checkWait(const std::string& line, const std::string& upper);

  ScriptRuntime& runtime_;
  bool aborted_ = false;
  std::string name_;
  std::string text_;
  std::size_t position_ = 0;
  bool debug_ = true;
  State state_ = kRunning;
  std::string waitText_;
  std::unique_ptr<Regex> waitRegex_;
  std::vector<MatchEntry> matches_;
  std::string pendingCommand_;
  ScriptRuntime::TimerId timerId_ = 0;
  ScriptRuntime::TimerId deletionTimer_ = 0;
  std::string argumentText_;
  std::vector<std::string> arguments_;
  int holds_ = 0;
};

}  // namespace kestrane
