#include "kestrane/automation/scripts/ScriptMessages.h"

#include <string>

#include "kestrane/automation/scripts/ScriptLink.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/StreamOutput.h"

namespace kestrane {

void showScriptMessage(std::string_view markup) {
  StreamOutput& output = streamOutput();
  if (scriptLink().promptShown()) output.appendTextToWindow("", "smain", true);
  auto paragraph = TeskDomNode::createElement("p");
  const std::string problem = paragraph->parse(markup);
  if (!problem.empty()) {
    debugMessage("ScriptInterpreter::ScriptWarn " + problem, true);
    output.appendTextToWindow(markup, "smain", true);
    return;
  }
  // Paragraphs go to the window the server is writing to; while that is another window the
  // message goes to the main window as its text.
  if (output.currentWindowKey() == "smain")
    output.appendParagraph(std::move(paragraph), true);
  else
    output.appendTextToWindow(paragraph->getInnerText(), "smain", true);
}

}  // namespace kestrane
