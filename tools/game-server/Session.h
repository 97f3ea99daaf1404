#pragma once
// Plays a scenario against one client, without any I/O: the caller hands in the client's bytes,
// its disconnection and the passing of time, and takes out the writes to make and whether to
// close. Every call carries the time, in milliseconds of one steady clock.
//
// The script runs step by step: writes, shows and gotos at once, waits until their time is up,
// expectations until a line meets them (or fails them, or the time-out passes). Each complete
// line from the client goes to the expectation the script is waiting at; failing that, to the
// first rule that takes it (in file order, for the current state); failing that, it fails the
// expectation, or, when the script is not waiting at one, is kept for the next one (if any).
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tools/game-server/LineAssembler.h"
#include "tools/game-server/Scenario.h"

namespace gameserver {

class Session {
 public:
  // Longer lines from the client end the session with a failure.
  static constexpr std::size_t kLongestClientLine = 1 << 20;

  // serverSecondsAtStart is the clock that "${time}" reads, at nowMillis.
  Session(const Scenario& scenario, std::int64_t nowMillis, std::int64_t serverSecondsAtStart);

  // Runs the script up to its first wait or expectation.
  void start(std::int64_t now);
  void receive(std::string_view bytes, std::int64_t now);
  void clientDisconnected(std::int64_t now);
  // Ends waits and times expectations out.
  void advance(std::int64_t now);

  // What to write, each entry one write, oldest first; taking empties the list.
  std::vector<std::string> takeWrites();

  // Over: the scenario closed, the client left, or an expectation failed.
  bool isOver() const { return state_ != State::Running; }
  // The scenario asks to close the connection (after the writes), which holds after a failure too.
  bool wantsClose() const { return state_ == State::Closed || state_ == State::Failed; }
  // The first unmet expectation, as "name:line: ..."; empty when none (yet).
  const std::string& failure() const { return failure_; }
  bool scriptFinished() const { return step_ >= scenario_.script.size(); }
  const std::string& currentState() const { return currentState_; }

 private:
  enum class State { Running, Closed, Disconnected, Failed };

  void handleLine(std::string line, std::int64_t now);
  void runScript(std::int64_t now);
  // Advances the step when the expectation at it is met by the kept lines; fails on one that is not.
  void checkKeptLines();
  void nextStep(std::int64_t now);
  bool applyRules(const std::string& line, std::int64_t now);
  void perform(const Action& action, const std::vector<std::string>& captures, std::int64_t now);
  void fail(int line, const std::string& message);
  // The session ends without failure: the expectation still ahead, if any, is unmet.
  void end(State state, const std::string& why);
  const Step* currentStep() const { return scriptFinished() ? nullptr : &scenario_.script[step_]; }
  std::int64_t serverSeconds(std::int64_t now) const;

  const Scenario& scenario_;
  std::int64_t startMillis_;
  std::int64_t serverSecondsAtStart_;
  State state_ = State::Running;
  std::size_t step_ = 0;
  std::size_t expectationsUntil_ = 0;  // one past the script's last expectation
  std::int64_t stepStart_ = 0;
  std::string currentState_;
  std::deque<std::string> kept_;
  LineAssembler lines_{kLongestClientLine};
  std::vector<std::string> writes_;
  std::string failure_;
};

}  // namespace gameserver
