/*
 * Expands %name% tokens in a working copy of the text, from left to right. Each name is looked up
 * first as a control id and only then as a radio group, so an id hides a group of the same name. A
 * failure is logged and gives kTokenError in place of the whole text, never a partly expanded one.
 */
#include "kestrane/dialogs/dynamic/ControlTokens.h"

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/dialogs/dynamic/DynamicControl.h"

namespace kestrane {
namespace {

const DynamicControl* checkedRadioOf(const ControlList& controls, std::string_view group) {
  for (const auto& control : controls) {
    if (control->group == group && control->state == 1) return control.get();
  }
  return nullptr;
}

std::string failed(const std::string& working) {
  debugMessage("Problem string for replaceTokens: " + working, true);
  return std::string(kTokenError);
}

}  // namespace

DynamicControl* findControlIn(const ControlList& controls, std::string_view id) {
  for (const auto& control : controls) {
    if (control->id == id) return control.get();
  }
  return nullptr;
}

std::string replaceControlTokens(std::string_view text, const ControlList& controls) {
  std::string working(text);
  std::size_t position = 0;
  int replacements = 0;
  for (;;) {
    const std::size_t open = working.find('%', position);
    if (open == std::string::npos) return working;
    const std::size_t close = working.find('%', open + 1);
    if (close == std::string::npos) {
      debugMessage("DynamicDialog::replaceTokens, no ending % found in string.", true);
      return std::string(kTokenError);
    }
    const std::string name = working.substr(open + 1, close - open - 1);
    std::string replacement;
    bool skipInserted = false;
    if (const DynamicControl* control = findControlIn(controls, name)) {
      replacement = control->value;
      // What the user typed is never scanned for tokens.
      skipInserted = control->type == "editBox";
    } else if (const DynamicControl* radio = checkedRadioOf(controls, name)) {
      replacement = radio->cmd;
    } else {
      debugMessage("DynamicDialog::replaceTokens, token not found: " + name, true);
      return failed(working);
    }
    // Both bounds are checked before the text changes: the 257th replacement fails, and so does
    // one that would take the text past 16384. A value that is just its own token never lengthens
    // the text, so only the count stops it.
    if (++replacements > kMaxTokenReplacements ||
        working.size() - (close + 1 - open) + replacement.size() > kMaxExpandedLength) {
      debugMessage("DynamicDialog::replaceTokens, tokens expand without end.", true);
      return failed(working);
    }
    working.replace(open, close + 1 - open, replacement);
    // Scanning resumes at the start of an inserted value, so that its own tokens expand next, but
    // past the end of an edit box's value.
    position = skipInserted ? open + replacement.size() : open;
  }
}

}  // namespace kestrane
