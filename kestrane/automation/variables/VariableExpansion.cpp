#include "kestrane/automation/variables/VariableExpansion.h"

#include "kestrane/automation/variables/ScriptValues.h"
#include "kestrane/automation/variables/VariableContext.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// Depth of the expansions now running: a value is expanded inside the expansion that met it.
int nesting = 0;
// Set when an expansion went too deep: every level then keeps the rest of its text as written,
// so values with many references to themselves cost one pop-up, not one per reference met.
// Cleared when the outermost level returns.
bool stopped = false;

class NestingLevel {
 public:
  NestingLevel() { ++nesting; }
  ~NestingLevel() {
    if (--nesting == 0) stopped = false;
  }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
};

const TeskDomNode* findVariable(std::string_view name) {
  const TeskDomNode* vars = Settings::instance()->findSection("vars");
  if (vars == nullptr) return nullptr;
  for (const TeskDomNode* c = vars->firstChild(); c != nullptr; c = c->nextSibling()) {
    if (c->isElement() && c->getAttribute("name") == name) return c;
  }
  return nullptr;
}

}  // namespace

std::string expandVariablesChecked(std::string_view text, const VariableContext* script) {
  NestingLevel level;
  std::string result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t p = text.find('%', pos);
    if (p == std::string_view::npos || stopped) {
      result += text.substr(pos);
      break;
    }
    if (nesting > kMaxVariableNesting) {
      stopped = true;
      showPopupMessage("[too many levels of variable recursion]", "Error");
      return std::string(text);
    }
    const std::size_t s = std::min(text.find(' ', p + 1), text.size());
    const std::size_t e = std::min(std::min(text.find('%', p + 1), text.size()), s);
    result += text.substr(pos, p - pos);
    if (e == p + 1) {
      result += '%';
    } else if (auto value = expandVariables(text.substr(p + 1, e - p - 1), script)) {
      result += *value;
    } else {
      result += text.substr(p, e - p);
      pos = e;
      continue;
    }
    pos = e == s ? e : e + 1;
  }
  return result;
}

std::optional<std::string> expandVariables(std::string_view name, const VariableContext* script) {
  if (script != nullptr && name.size() == 1) {
    const char c = name[0];
    if (c == 's') return scriptValues().savedText;
    if (c == 'c') return intToString(scriptValues().counter);
    if (c >= '0' && c <= '9') return script->argument(static_cast<unsigned>(c - '0'));
  }
  const TeskDomNode* variable = findVariable(name);
  if (variable == nullptr) return std::nullopt;
  return expandVariablesChecked(variable->getAttribute("value"), script);
}

}  // namespace kestrane
