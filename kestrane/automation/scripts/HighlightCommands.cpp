// The verbs that add to and delete from the highlight strings, names and ignores. Each change
// is applied once when the script's pass ends, however many lines changed the lists.
#include "kestrane/automation/regex/Regex.h"
#include "kestrane/automation/scripts/ScriptCommand.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// " string=word" or " string=\"several words\"" (after a blank put in front of the line).
const Regex& stringKeyword() {
  // Group 3 holds the words between quotes and group 4 the unquoted word, which may not begin with
  // a quote. For "string=\"\"" neither form fits, so it counts as no parameter.
  static const Regex pattern("\\sstring=\\s*((\"([^\"]+)\")|([^\"]\\S*))", "i");
  return pattern;
}

// The text after "string=": the quoted form's words, else the one word; none without.
std::optional<std::string> highlightText(const std::string& line) {
  const RegexMatch hit = stringKeyword().search(line);
  if (!hit.matched()) return std::nullopt;
  // Group 3 needs at least one character to match, so an empty one means that the unquoted form
  // was hit.
  return !hit.group(3).empty() ? hit.group(3) : hit.group(4);
}

// Whether the palette entry named by a decimal digit has a colour; black ("#000000") is one.
bool paletteHasColor(std::string_view digit) {
  const TeskDomNode* entry = paletteEntry(std::string(digit));
  return entry != nullptr && parseColor(entry->getAttribute("color"), "", true) != kNoColor;
}

bool isDigit(std::string_view text) { return text.size() == 1 && text[0] >= '0' && text[0] <= '9'; }

// Builds one entry from the parameters on the line and adds it to the settings section named by
// listName_, so the same class serves strings, names and ignores. Bad parameters give a message
// and no entry, but execute still returns true and the script goes on.
class HighlightCmd : public ScriptCommand {
 public:
  HighlightCmd(std::string name, std::string listName)
      : ScriptCommand(std::move(name)), listName_(std::move(listName)) {}

  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    static const Regex foreground("\\sforecolor=\\s*(\\S+)", "i");
    static const Regex background("\\sbackcolor=\\s*(\\S+)", "i");
    static const Regex entireLine("\\shighlightentireline=\\s*true", "i");
    static const Regex wholeWords("\\s(notonwordboundary|matchpartialword)=\\s*false", "i");
    static const Regex caseSensitive("\\s(caseinsensitive|ignorecase)=\\s*false", "i");

    // The parameter patterns start with a blank so that they don't hit the tail of a longer word.
    // The added blank lets the first parameter on the line match as well.
    const std::string line = " " + std::string(rest);
    const std::optional<std::string> text = highlightText(line);
    if (!text) {
      warn("called with no STRING= parameter present!");
      return true;
    }
    // The default is used as it stands; only a colour given on the line goes through the palette
    // check.
    std::string fg = "@0";
    if (const RegexMatch hit = foreground.search(line); hit.matched()) {
      fg = hit.group(1);
      // This is the class's own parseColor, not the free function used by paletteHasColor. It may
      // rewrite its argument, so fg can come back as "@3" after "3".
      if (!parseColor(fg)) return true;
    }
    std::string bg;
    if (const RegexMatch hit = background.search(line); hit.matched()) {
      bg = hit.group(1);
      if (!parseColor(bg)) return true;
    }

    auto entry = TeskDomNode::createElement("h");
    entry->setAttribute("text", *text);
    entry->setAttribute("color", fg);
    // Without a valid backcolor the attribute is left out altogether instead of being stored
    // empty.
    if (!bg.empty()) entry->setAttribute("bgcolor", bg);
    if (entireLine.matches(line)) entry->setAttribute("line", "y");
    // The flags for whole words and ignored case are on by default: a missing parameter, or a
    // value other than false, still sets "y". The entire-line flag works the other way and needs
    // an explicit true.
    if (!wholeWords.matches(line)) entry->setAttribute("word", "y");
    if (!caseSensitive.matches(line)) entry->setAttribute("case", "y");

    report(script, TeskDomNode::escape(*text) + " successfully added.");
    // The entry is moved into the settings here, so it must be complete by now and must not be
    // used afterwards.
    Settings::instance()->addToSection(listName_, std::move(entry));
    ScriptRuntime::instance().requestSettingsApply();
    return true;
  }

  // A palette digit ("3" becomes "@3"), "@" + a palette digit, or "#" + six hexadecimal digits;
  // anything else is refused with a message, and the entry is not added.
  static bool parseColor(std::string& color) {
    static const Regex hex("^#[0-9a-f]{6}$", "i");
    if (!color.empty() && color[0] == '#') {
      if (hex.matches(color)) return true;
      ScriptInterpreter::scriptWarn("invalid hexadecimal color in [" + TeskDomNode::escape(color) + "].");
      return false;
    }
    const bool referenced = !color.empty() && color[0] == '@';
    // "3" and "@3" both give the digit "3", and only the first gets the "@" added. "@" alone
    // leaves an empty text and "12" has two characters, so isDigit refuses both.
    const std::string_view digit = referenced ? std::string_view(color).substr(1) : std::string_view(color);
    if (isDigit(digit) && paletteHasColor(digit)) {
      if (!referenced) color = "@" + color;
      return true;
    }
    ScriptInterpreter::scriptWarn("invalid color palette number in [" + TeskDomNode::escape(color) + "].");
    return false;
  }

 private:
  std::string listName_;
};

// Removes the first entry whose text equals the given one, case included; further entries with the
// same text stay. A text that isn't in the list is reported and doesn't stop the script.
class DeleteHighlightCmd : public ScriptCommand {
 public:
  DeleteHighlightCmd(std::string name, std::string listName)
      : ScriptCommand(std::move(name)), listName_(std::move(listName)) {}

  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    const std::optional<std::string> text = highlightText(" " + std::string(rest));
    if (!text) {
      warn("called with no STRING= parameter present!");
      return true;
    }
    Settings& settings = *Settings::instance();
    TeskDomNode* list = settings.findSection(listName_);
    TeskDomNode* found = nullptr;
    // A missing section starts the loop at null and so ends in the same "not found" report as a
    // missing entry.
    for (TeskDomNode* c = list != nullptr ? list->firstChild() : nullptr; c != nullptr && found == nullptr;
         c = c->nextSibling()) {
      if (c->isElement() && c->getAttribute("text") == *text) found = c;
    }
    if (found == nullptr) {
      report(script, TeskDomNode::escape(*text) + " not found.");
      return true;
    }
    // The node must not be touched after this; the report below uses the text taken from the
    // command line.
    settings.removeNode(found);
    ScriptRuntime::instance().requestSettingsApply();
    report(script, TeskDomNode::escape(*text) + " successfully deleted.");
    return true;
  }

 private:
  std::string listName_;
};

// Constructing these globals registers the verbs. Each section name appears once here and once
// among the deleting verbs, and the two must agree for a pair to work on the same list.
HighlightCmd addToStrings("AddtoHighlightStrings", "strings");
HighlightCmd addToNames("AddtoHighlightNames", "names");
HighlightCmd addToIgnores("AddtoIgnores", "ignores");
DeleteHighlightCmd deleteFromStrings("DeleteFromHighlightStrings", "strings");
DeleteHighlightCmd deleteFromNames("DeleteFromHighlightNames", "names");
DeleteHighlightCmd deleteFromIgnores("DeleteFromIgnores", "ignores");

}  // namespace
}  // namespace kestrane
