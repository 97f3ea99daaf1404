// Running a command-database entry for an object, and the menu text of an entry.
#include <optional>
#include <string>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/CommandLinks.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {
namespace {

// Position of the first c in text, or npos.
std::size_t first(std::string_view text, char c) { return text.find(c); }

// The menu template with its first "@" and first "%" filled in one pass.
std::string fillMenuText(std::string_view menu, std::string_view noun, std::string_view extra) {
  const std::size_t at = first(menu, '@');
  const std::size_t percent = first(menu, '%');
  std::string out;
  out.reserve(menu.size() + noun.size() + extra.size());
  for (std::size_t i = 0; i < menu.size(); ++i) {
    if (i == at) {
      // Without a noun the "@" goes, with the blank (or whatever) after it.
      if (noun.empty())
        ++i;
      else
        out += noun;
    } else if (i == percent) {
      out += extra;
    } else {
      out += menu[i];
    }
  }
  return out;
}

}  // namespace

std::string fillCommand(std::string_view command, std::string_view idText, std::string_view noun,
                        std::string_view extra) {
  const std::size_t hash = first(command, '#');
  const std::size_t at = first(command, '@');
  const std::size_t percent = first(command, '%');
  std::string out;
  out.reserve(command.size() + idText.size() + noun.size() + extra.size());
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (i == at) {
      out += noun;
    } else if (i == percent) {
      out += extra;
    } else {
      out += command[i];
      if (i == hash) out += idText;
    }
  }
  return out;
}

std::string findMenuCommand(const TeskDomNode* entry, std::string_view noun, std::string_view extra) {
  if (entry == nullptr) return "<< not found >>";
  return fillMenuText(entry->getAttribute("menu"), noun, extra);
}

void CommandDatabase::runCommand(const TeskDomNode* entry, const std::string& idText, const std::string& noun,
                                 const std::string& menuExtra, const std::string& commandExtra,
                                 const TeskDomNode* link) {
  if (entry == nullptr) {
    showPopupMessage("requested command not found", "Error");
    return;
  }
  const std::optional<std::string> command = entry->queryAttribute("command");
  if (!command) {
    showPopupMessage("command definition invalid", "Error");
    return;
  }
  ServerInterface::instance().sendCommand(fillCommand(*command, idText, noun, commandExtra), false, true);

  CommandLinks& links = commandLinks();
  if (!links.promptShown()) {
    links.appendTextToWindow(">", "smain", false);
    links.setPromptShown(true);
  }

  if (link != nullptr) {
    // The echo as markup, so that the object's name in it is the same link: the menu text is
    // escaped too, as a "&" or "<" of its own would otherwise break the markup.
    const std::string linkedNoun = link->startTag() + TeskDomNode::escape(noun) + link->endTag();
    const std::string markup =
        fillMenuText(TeskDomNode::escape(entry->getAttribute("menu")), linkedNoun, TeskDomNode::escape(menuExtra));
    auto echo = TeskDomNode::createElement("p");
    if (echo->parse(markup).empty()) {
      links.renderCommandEcho(*echo);
      return;
    }
  }
  ServerInterface::instance().echoCommand(findMenuCommand(entry, noun, menuExtra));
}

void runLinkCommand(const std::string& coord, const std::string& exist, const std::string& noun,
                    const TeskDomNode* link) {
  static const std::string kNotSet = "itemNounNotSet";
  CommandDatabase::runCommand(CommandDatabase::instance().find(coord), exist, noun, kNotSet, kNotSet, link);
}

}  // namespace kestrane
