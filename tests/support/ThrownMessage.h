#pragma once

#include <string>

namespace testsupport {

// The message of the Exception that action throws, or a marker text when it throws
// nothing; any other exception passes through and fails the test.
template <class Exception, class Action>
std::u16string thrownMessage(Action action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.getMessage();
  }
  return u"<nothing thrown>";
}

}  // namespace testsupport
