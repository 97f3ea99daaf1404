#pragma once
// What the stream windows show, as lines of text to compare: for each window (by key) its
// paragraphs as stored (element, text, markup, style, time, open or not), its laid-out lines and
// what a paint of all of it draws, then the components, the state rendering carries from line to
// line, the current output window with the pushed ones, and whether a prompt shows. The quick
// road's tests and fuzzer compare it between a run as the program takes lines and one under
// TreeRoadOnly.
#include <map>
#include <string>
#include <vector>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/streams/Component.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "support/kestrane/link/text/RecordingCanvas.h"

namespace kestrane::test {

inline std::vector<std::string> streamWindowsShown() {
  std::vector<std::string> seen;
  StreamRegistry& registry = StreamRegistry::instance();
  for (const auto& [key, window] : registry.windows()) {
    const TextView& view = window->view();
    std::map<const Paragraph*, std::size_t> index;
    for (std::size_t i = 0; i < view.paragraphCount(); ++i) {
      const Paragraph* p = view.paragraphAt(i);
      index[p] = i;
      seen.push_back(key + " " + std::to_string(i) + " " + p->toElement()->getMarkup() + "|" + std::string(p->text()) +
                     "|" + p->style() + "|" + std::to_string(p->time()) + (p == view.openParagraph() ? "|open" : "") +
                     (p->isBareText() ? "|bare" : "") + (p->onlyComponents() ? "|components" : "") +
                     (p->mono() ? "|mono" : "") + "|" + std::to_string(p->lineCount));
    }
    std::string scratch;
    for (const LayoutLine& l : view.lines()) {
      seen.push_back(key + " line " + std::to_string(index[l.paragraph]) + "@" + std::to_string(view.topOf(l)) + "+" +
                     std::to_string(l.left) + "x" + std::to_string(l.height) + (l.columnFont ? " column " : " ") +
                     std::string(view.lineText(l, scratch)));
    }
    for (const EmbeddedWindow& e : view.embeddedWindows()) {
      seen.push_back(key + " picture below " + std::to_string(index[e.paragraph]) + " " + std::to_string(e.width) +
                     "x" + std::to_string(e.height));
    }
    seen.push_back(key + " view " + std::to_string(view.viewPosition()) + " of " +
                   std::to_string(view.documentHeight()));
    RecordingCanvas canvas;
    window->onPaint(canvas, {0, 0, view.layoutWidth(), view.viewHeight()});
    for (const RecordingCanvas::Text& t : canvas.texts) {
      seen.push_back(key + " draws " + t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.y) + " in " +
                     std::to_string(t.color));
    }
    for (const RecordingCanvas::Line& l : canvas.lines) {
      seen.push_back(key + " underlines " + std::to_string(l.x1) + "-" + std::to_string(l.x2) + "," +
                     std::to_string(l.y) + " in " + std::to_string(l.color));
    }
    for (const RecordingCanvas::Fill& f : canvas.fills) {
      seen.push_back(key + " fills " + std::to_string(f.rect.left) + "," + std::to_string(f.rect.top) + "," +
                     std::to_string(f.rect.right) + "," + std::to_string(f.rect.bottom) + " in " +
                     std::to_string(f.color));
    }
  }
  std::map<std::string, bool> components;
  for (const auto& [id, component] : registry.components) components[id] = true;
  for (const auto& [id, present] : components) seen.push_back("component " + id);
  const RenderState& rs = renderState();
  std::string pushed;
  for (const ScrollTextWindow* w : registry.outputStack()) pushed += " " + w->key();
  const ScrollTextWindow* output = registry.currentOutput();
  seen.push_back("bold " + std::to_string(rs.boldDepth) + " style " + rs.currentStyle + " output " +
                 (output != nullptr ? output->key() : "none") + " pushed" + pushed + " refused " +
                 std::to_string(registry.refusedPushes) + " prompt " + (promptShown() ? "shown" : "not shown"));
  return seen;
}

}  // namespace kestrane::test
