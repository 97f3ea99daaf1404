#pragma once
// The story window on a real window under Xvfb: the windows' fixture with the real text areas,
// the real measurer on the real fonts, the clipboard of the display and the lines to the server
// captured; the story window made as the program makes it.
#include <gtest/gtest.h>
#include <wx/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/link/streams/wx/WxTextAreaWindows.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/text/wx/WxTextMeasurer.h"
#include "kestrane/platform/wx/WxClipboard.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "support/kestrane/link/streams/ServerLineStandIn.h"
#include "tests/kestrane/link/windows/wx/WxWindowsFixture.h"

namespace kestrane::test {

class WxStreamsFixture : public WxWindowsFixture {
 protected:
  void SetUp() override {
    WxWindowsFixture::SetUp();
    if (HasFatalFailure()) return;
    scope_.emplace();
    platform::Services::instance().install(
        std::shared_ptr<platform::ClipboardService>(std::make_shared<platform::WxClipboard>()));
    areas_.emplace(std::make_shared<WxTextAreaWindows>());
    measurer_.emplace(std::make_shared<WxTextMeasurer>());
    ServerInterface::instance().setLineWriter(&lines);
    streams_.emplace();
    ContentWindow::markSetupDone();
    story = createStoryWindow();
    settle();
  }
  void TearDown() override {
    streams_.reset();
    settle();
    measurer_.reset();
    areas_.reset();
    ServerInterface::instance().setLineWriter(nullptr);
    scope_.reset();
    WxWindowsFixture::TearDown();
  }

  wxWindow* textArea() const { return reinterpret_cast<wxWindow*>(story->textArea()); }
  // The screen point of a character of a visible line of the story.
  wxPoint screenOf(std::size_t line, int character) {
    const TextView& view = story->view();
    // On a busy desktop the text is laid out once the window has its size, which may come late.
    if (!settleUntil([&] { return view.lineCount() > line; })) {
      ADD_FAILURE() << "line " << line << " was never laid out";
      return {};
    }
    const LayoutLine& l = view.line(line);
    std::string scratch;
    const std::string_view text = view.lineText(l, scratch);
    int x = l.left;
    for (int i = 0; i < character; ++i) x += story->view().regularFont().advance(static_cast<unsigned char>(text[i]));
    const int y = static_cast<int>(view.yOf(l) - view.viewPosition()) + l.height / 2;
    return textArea()->ClientToScreen(wxPoint(x + 2, y));
  }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const std::string& l : lines.take()) out.push_back(l.substr(0, l.size() - 1));
    return out;
  }

  ScrollTextWindow* story = nullptr;
  RecordingServerLines lines;

 private:
  std::optional<platform::ServicesScope> scope_;
  std::optional<TextAreaWindowsInstallation> areas_;
  std::optional<TextMeasurerInstallation> measurer_;
  std::optional<StreamWindowsInstallation> streams_;
};

}  // namespace kestrane::test
