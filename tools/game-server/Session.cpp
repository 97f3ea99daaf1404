/*
 * Plays the script as a state machine driven by the caller's events. Each event first lets the
 * script catch up with the given time; received lines then go through handleLine(), and output
 * gathers in writes_ until taken. Once state_ leaves Running it does not return, and further
 * events are ignored. The scenario is held by reference, so it must outlive the session.
 */
#include "tools/game-server/Session.h"

#include <algorithm>

namespace gameserver {

Session::Session(const Scenario& scenario, std::int64_t nowMillis, std::int64_t serverSecondsAtStart)
    : scenario_(scenario), startMillis_(nowMillis), serverSecondsAtStart_(serverSecondsAtStart) {
  // For send, expect, send this gives 2: a line arriving from step 2 on has no expectation left to
  // wait for.
  for (std::size_t i = 0; i < scenario_.script.size(); ++i)
    if (scenario_.script[i].kind == Step::Kind::Expect) expectationsUntil_ = i + 1;
}

void Session::start(std::int64_t now) {
  stepStart_ = now;
  runScript(now);
}

void Session::receive(std::string_view bytes, std::int64_t now) {
  if (isOver()) return;
  runScript(now);  // time-outs that fell due before these bytes come first
  std::vector<std::string> lines;
  const bool fits = lines_.append(bytes, lines);
  // Lines completed before an over-long one are still played, and any of them may end the session,
  // which leaves the rest unread.
  for (std::string& line : lines) {
    if (isOver()) return;
    handleLine(std::move(line), now);
  }
  if (!fits && !isOver()) {
    const Step* step = currentStep();
    fail(step != nullptr && step->kind == Step::Kind::Expect ? step->line : 0,
         "the client sent a line longer than " + std::to_string(kLongestClientLine) + " bytes");
  }
}

void Session::clientDisconnected(std::int64_t now) {
  if (isOver()) return;
  // Waits and time-outs already due are settled first, so an expectation that had run out is
  // reported as such.
  runScript(now);
  if (!isOver()) end(State::Disconnected, "the client disconnected");
}

void Session::advance(std::int64_t now) {
  if (!isOver()) runScript(now);
}

std::vector<std::string> Session::takeWrites() {
  std::vector<std::string> writes;
  writes.swap(writes_);
  return writes;
}

void Session::handleLine(std::string line, std::int64_t now) {
  const Step* step = currentStep();
  if (step != nullptr && step->kind == Step::Kind::Expect) {
    // No kept lines remain here, because runScript() rests at an expectation only after using them
    // up. Comparing the new line directly therefore keeps the client's order.
    if (step->expected.matches(line)) {
      nextStep(now);
      runScript(now);
      return;
    }
    if (applyRules(line, now)) return;
    fail(step->line, "expected " + step->expected.describe() + ", but the client sent " + quoted(line));
    return;
  }
  if (applyRules(line, now)) return;
  // Kept for the next expectation; past the last one, none will look.
  if (step_ < expectationsUntil_) kept_.push_back(std::move(line));
}

void Session::runScript(std::int64_t now) {
  while (state_ == State::Running) {
    const Step* step = currentStep();
    if (step == nullptr) return;
    switch (step->kind) {
      case Step::Kind::Act:
        perform(step->action, {}, now);
        if (state_ != State::Running) return;
        // Actions take no time on the script's clock. If a wait of 100 began at 1000 and is seen
        // at 1130, the action behind it starts at 1100, and so does the step after that.
        nextStep(stepStart_);
        break;
      case Step::Kind::Wait:
        if (now - stepStart_ < step->waitMillis) return;
        // The next step starts when the wait was due, so that a late check adds no drift.
        nextStep(stepStart_ + step->waitMillis);
        break;
      case Step::Kind::Expect:
        // Rules were tried when the line arrived, so a kept line that does not match fails at
        // once.
        if (!kept_.empty()) {
          std::string line = std::move(kept_.front());
          kept_.pop_front();
          if (!step->expected.matches(line)) {
            fail(step->line, "expected " + step->expected.describe() + ", but the client sent " + quoted(line));
            return;
          }
          nextStep(now);
          break;
        }
        if (now - stepStart_ >= step->expected.timeoutMillis)
          fail(step->line, "expected " + step->expected.describe() + ", but nothing came within " +
                               std::to_string(step->expected.timeoutMillis) + " ms");
        return;
    }
  }
}

void Session::nextStep(std::int64_t startsAt) {
  ++step_;
  stepStart_ = startsAt;
}

bool Session::applyRules(const std::string& line, std::int64_t now) {
  std::vector<std::string> captures;
  // The first match wins, so file order decides. currentState_ starts empty, which keeps rules
  // bound to states silent until a goto.
  for (const Rule& rule : scenario_.rules) {
    if (!rule.states.empty() && std::find(rule.states.begin(), rule.states.end(), currentState_) == rule.states.end())
      continue;
    if (!rule.pattern.matches(line, &captures)) continue;
    for (const Action& action : rule.actions) {
      perform(action, captures, now);
      if (state_ != State::Running) break;
    }
    return true;
  }
  return false;
}

void Session::perform(const Action& action, const std::vector<std::string>& captures, std::int64_t now) {
  switch (action.kind) {
    case Action::Kind::Write:
      writes_.push_back(action.text.render(captures, serverSeconds(now)));
      break;
    case Action::Kind::Show:
      // Blocks shown by a rule render with that rule's captures; those shown by the script get
      // none.
      for (const Action& shown : scenario_.blocks.at(action.name).actions) {
        perform(shown, captures, now);
        if (state_ != State::Running) return;
      }
      break;
    case Action::Kind::Goto:
      currentState_ = action.name;
      break;
    case Action::Kind::Close:
      end(State::Closed, "the scenario closed the connection at line " + std::to_string(action.line));
      break;
    case Action::Kind::Fail:
      fail(action.line, action.name);
      break;
  }
}

void Session::fail(int line, const std::string& message) {
  state_ = State::Failed;
  failure_ = scenario_.name + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message;
}

void Session::end(State state, const std::string& why) {
  state_ = state;
  // The search includes the current step, as an expectation being waited for is unmet too. With
  // none left, failure_ stays empty.
  for (std::size_t i = step_; i < scenario_.script.size(); ++i) {
    const Step& step = scenario_.script[i];
    if (step.kind != Step::Kind::Expect) continue;
    failure_ =
        scenario_.name + ":" + std::to_string(step.line) + ": expected " + step.expected.describe() + ", but " + why;
    return;
  }
}

std::int64_t Session::serverSeconds(std::int64_t now) const {
  // Division drops the part second: 2999 ms after the start adds 2.
  return serverSecondsAtStart_ + (now - startMillis_) / 1000;
}

}  // namespace gameserver
