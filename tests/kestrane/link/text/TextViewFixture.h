#pragma once
// A text view on its own: every character 8 pixels wide, lines 16 pixels high (15 + 1), a layout
// width of 80 pixels (ten characters) and a view of five lines; what the view asks of its window
// is recorded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/text/Paragraph.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/text/TextView.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane::test {

class RecordingViewHost : public TextViewHost {
 public:
  void invalidate(const EdgeRect& area) override { invalidated.push_back(area); }
  void scrollStateChanged() override { ++scrollChanges; }
  void paragraphGoing(Paragraph& paragraph) override {
    going.emplace_back(paragraph.text());
    if (onGoing) onGoing(paragraph);
  }
  void measuringFailed() override { ++failures; }

  std::vector<EdgeRect> invalidated;
  std::vector<std::string> going;
  // Called as each paragraph is about to go, to look at the view at that moment.
  std::function<void(Paragraph&)> onGoing;
  int scrollChanges = 0;
  int failures = 0;
};

class TextViewFixture : public ::testing::Test {
 protected:
  static constexpr int kLine = 16;

  TextViewFixture() {
    view.setLayoutWidth(80);
    view.setViewHeight(5 * kLine);
  }
  ~TextViewFixture() override { TextSelection::instance().forget(view); }

  // A paragraph from the markup of a whole element ("<p>...</p>").
  Paragraph& add(const std::string& element) {
    auto root = TeskDomNode::createElement("root");
    EXPECT_EQ(root->parse(element), "") << element;
    const TeskDomNode* p = root->firstChild();
    std::string content;
    p->serializeContent(content);
    return view.append(*p, content);
  }
  Paragraph& addText(const std::string& text) { return add("<p>" + TeskDomNode::escape(text) + "</p>"); }

  // The text of every stored line.
  std::vector<std::string> lineTexts() {
    std::vector<std::string> out;
    std::string scratch;
    for (const LayoutLine& l : view.lines()) out.emplace_back(view.lineText(l, scratch));
    return out;
  }

  ClientTestServices services;
  RecordingViewHost host;
  TextView view{host};
};

}  // namespace kestrane::test
