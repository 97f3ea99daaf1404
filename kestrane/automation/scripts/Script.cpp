/*
 * Loads, edits, saves and starts scripts whose text may be held in token form or plain, with
 * textFormat_ telling which. Decoding waits until getText is first called; starting, exporting and
 * inserting all go through it. Saving doesn't need it, since text that is still in token form is
 * written back unchanged. Running by name looks up the stored element and starts a temporary
 * Script made from it.
 */
#include "kestrane/automation/scripts/Script.h"

#include <algorithm>

#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/ScriptTokens.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

Script::Script(TeskDomNode& element)
    : name_(element.getAttribute("name")),
      comment_(element.getAttribute("comment")),
      text_(normalizeLineEnds(element.getInnerText())),
      textFormat_(element.getAttribute("fmt") != "tok"),
      node_(&element) {
  // Undoes the line end that toNode puts in front, so "\r\nput x\r\n" is read as "put x\r\n".
  if (text_.compare(0, kLineEnd.size(), kLineEnd) == 0) text_.erase(0, kLineEnd.size());
}

Script::Script(std::string name, std::string comment, std::string text)
    : name_(std::move(name)), comment_(std::move(comment)), text_(std::move(text)) {}

const std::string& Script::getText() {
  if (!textFormat_) {
    ScriptTokenResult decoded = decodeScriptTokens(text_);
    if (!decoded.ok()) showPopupMessage(decoded.error, "Error");
    text_ = std::move(decoded.text);
    // Set even after a decoding error, so the pop-up appears once and the text isn't decoded a
    // second time.
    textFormat_ = true;
  }
  return text_;
}

void Script::set(std::string name, std::string comment, std::string text) {
  name_ = std::move(name);
  comment_ = std::move(comment);
  text_ = std::move(text);
  textFormat_ = true;
  insertionPoint_.reset();
}

void Script::save(TeskDomNode& element) const {
  element.deleteChildren();
  element.setAttribute("name", name_);
  element.setAttribute("comment", comment_);
  element.setAttribute("fmt", "tok");
  // Encoding depends on the flag because text never decoded is already tokens and would otherwise
  // be encoded twice.
  element.appendChild(TeskDomNode::createText(textFormat_ ? encodeScriptTokens(text_) : text_));
}

std::string Script::toNode() {
  auto element = TeskDomNode::createElement("s");
  element->setAttribute("name", name_);
  element->setAttribute("comment", comment_);
  std::string text = std::string(kLineEnd) + getText();
  // The text holds at least the leading line end, so the subtraction can't go below zero. An empty
  // script is exactly "\r\n" and gets no second one.
  if (text.compare(text.size() - kLineEnd.size(), kLineEnd.size(), kLineEnd) != 0) text += kLineEnd;
  element->appendChild(TeskDomNode::createText(text));
  return element->getMarkup();
}

void Script::insertText(std::string_view text) {
  // Called for its effect: the insertion point counts characters of the plain text, so decoding
  // must come first.
  getText();
  // A point past the end is pulled back, as insert would throw for it. Inserting 3 characters at
  // point 4 moves the point to 7.
  const std::size_t at = std::min(insertionPoint_.value_or(text_.size()), text_.size());
  text_.insert(at, text);
  insertionPoint_ = at + text.size();
}

void Script::start(std::string_view arguments) { ScriptInterpreter::start(name_, getText(), std::string(arguments)); }

TeskDomNode* Script::findStored(std::string_view name) {
  TeskDomNode* scripts = Settings::instance()->findSection("scripts");
  if (scripts == nullptr) return nullptr;
  // The exact pass runs over the whole list first. With "Hunt" stored before "hunt", asking for
  // "hunt" finds the second and "HUNT" the first.
  for (TeskDomNode* c = scripts->firstChild(); c != nullptr; c = c->nextSibling()) {
    if (c->isElement() && c->getAttribute("name") == name) return c;
  }
  const std::string upper = toUpperCase(name);
  for (TeskDomNode* c = scripts->firstChild(); c != nullptr; c = c->nextSibling()) {
    if (c->isElement() && toUpperCase(c->getAttribute("name")) == upper) return c;
  }
  return nullptr;
}

void Script::runNamed(std::string_view command) {
  const std::size_t blank = command.find(' ');
  const std::string_view name = command.substr(0, blank);
  // Just one blank is taken off, so "hunt  rat" passes " rat"; without a blank the name is the
  // whole command.
  const std::string_view arguments = blank == std::string_view::npos ? std::string_view() : command.substr(blank + 1);
  TeskDomNode* element = findStored(name);
  if (element == nullptr) {
    showPopupMessage("Script [" + std::string(name) + "] not found", "Error");
    return;
  }
  Script(*element).start(arguments);
}

}  // namespace kestrane
