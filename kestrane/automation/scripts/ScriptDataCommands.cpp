// The verbs that change what a script knows and shows: debug, setVariable, DeleteVariable,
// Echo, Shift and Save.
#include <memory>

#include "kestrane/automation/regex/Regex.h"
#include "kestrane/automation/scripts/ScriptCommand.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/variables/ScriptValues.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// The first child of "vars" with that name, or null.
TeskDomNode* findVariable(const std::string& name) {
  // Names are compared with case, so "Gold" and "gold" are two variables. A missing section counts
  // as holding none.
  TeskDomNode* vars = Settings::instance()->findSection("vars");
  if (vars == nullptr) return nullptr;
  for (TeskDomNode* c = vars->firstChild(); c != nullptr; c = c->nextSibling()) {
    if (c->isElement() && c->getAttribute("name") == name) return c;
  }
  return nullptr;
}

// The anchors make the whole argument count: " ON " is accepted, while "on now" ends the script
// with the usage error.
class DebugCmd : public ScriptCommand {
 public:
  DebugCmd() : ScriptCommand("debug") {}
  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    static const Regex on("^\\s*on\\s*$", "i");
    static const Regex off("^\\s*off\\s*$", "i");
    if (on.matches(rest)) {
      script.setDebug(true);
    } else if (off.matches(rest)) {
      script.setDebug(false);
    } else {
      script.error("Usage: debug on/off");
      return false;
    }
    return true;
  }
};

class SetVarCmd : public ScriptCommand {
 public:
  SetVarCmd() : ScriptCommand("setVariable") {}
  // "name value" or "\"name with blanks\" value": one blank after the name is taken, the
  // value keeps any further ones.
  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    static const Regex quotedName("\"([^\"]+)\"\\s?");
    static const Regex plainName("(\\S+)\\s?");
    // The first character that isn't blank chooses the pattern. A name with an opening quote but
    // no closing one therefore fails instead of being read as a plain word.
    const std::size_t first = rest.find_first_not_of(" \t\n\v\f\r");
    const bool quoted = first != std::string_view::npos && rest[first] == '"';
    const RegexMatch hit = (quoted ? quotedName : plainName).search(rest);
    if (!hit.matched()) {
      fail(script, "too few arguements");
      return false;
    }
    const std::string& name = hit.group(1);
    // For "gold  5" the hit ends at 5, after one blank, and the value is " 5". For "gold" alone it
    // ends at the text's size, which substr allows, and the value is empty.
    const std::string value(rest.substr(static_cast<std::size_t>(hit.end)));
    try {
      if (TeskDomNode* variable = findVariable(name)) {
        // Constructed before the attribute is changed and kept until the end of this block, so the
        // change falls within its lifetime.
        SettingsChange change(variable);
        variable->setAttribute("value", value);
      } else {
        auto element = TeskDomNode::createElement("v");
        element->setAttribute("name", name);
        element->setAttribute("value", value);
        // Handed over only after both attributes are set, so a name or value refused with
        // AttributeSyntaxError leaves no new entry in "vars".
        Settings::instance()->addToSection("vars", std::move(element));
      }
    } catch (const AttributeSyntaxError&) {
      fail(script, "cannot store the variable " + TeskDomNode::escape(name));
      return false;
    }
    // Name and value are escaped because messages are markup, and a "<" in a value would otherwise
    // be read as a tag.
    report(script, TeskDomNode::escape(name) + "=" + TeskDomNode::escape(value));
    return true;
  }
};

// Deletes the variable named by the first argument and ignores any further ones. A missing
// argument ends the script, but an unknown name is only echoed and the script goes on.
class DeleteVariableCmd : public ScriptCommand {
 public:
  DeleteVariableCmd() : ScriptCommand("DeleteVariable") {}
  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    const std::vector<std::string> names = ScriptInterpreter::splitArguments(rest);
    if (names.empty()) {
      fail(script, "Missing variable name to delete.");
      return false;
    }
    const std::string escaped = TeskDomNode::escape(names[0]);
    if (TeskDomNode* variable = findVariable(names[0])) {
      Settings::instance()->removeNode(variable);
      script.echo("DeleteVariable: " + escaped + " sucessfully deleted.");
    } else {
      script.echo("DeleteVariable: " + escaped + " not found.");
    }
    return true;
  }
};

class EchoCmd : public ScriptCommand {
 public:
  EchoCmd() : ScriptCommand("Echo") {}
  bool execute(ScriptInterpreter&, std::string_view rest) override {
    // The text is passed on unescaped and without the verb's name, which warn would put in front.
    ScriptInterpreter::scriptWarn(rest);
    return true;
  }
};

class ShiftCmd : public ScriptCommand {
 public:
  ShiftCmd() : ScriptCommand("Shift") {}
  bool execute(ScriptInterpreter& script, std::string_view) override {
    script.shiftArguments();
    return true;
  }
};

class SaveCmd : public ScriptCommand {
 public:
  SaveCmd() : ScriptCommand("Save") {}
  // The first argument, split as script arguments are (quotes keep blanks).
  bool execute(ScriptInterpreter&, std::string_view rest) override {
    const std::vector<std::string> words = ScriptInterpreter::splitArguments(rest);
    // There is one saved text: each Save replaces the last, and Save without words empties it.
    scriptValues().savedText = words.empty() ? std::string() : words[0];
    return true;
  }
};

// The registry keeps plain pointers to these objects, so they are globals that live as long as the
// program and register themselves when constructed.
DebugCmd debugCmd;
SetVarCmd setVarCmd;
DeleteVariableCmd deleteVariableCmd;
EchoCmd echoCmd;
ShiftCmd shiftCmd;
SaveCmd saveCmd;

}  // namespace
}  // namespace kestrane
