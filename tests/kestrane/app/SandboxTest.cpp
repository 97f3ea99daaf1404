// The client-wide state of every layer, changed inside one test's sandbox, is fresh in the next
// sandbox: the one reset of the sandbox reaches all of it, wherever it lives.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kestrane/automation/variables/ScriptValues.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/skinhost/Palette.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/Component.h"
#include "kestrane/link/streams/HandDisplaySwitch.h"
#include "kestrane/link/streams/LinkDrag.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollBack.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/WindowsState.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/Singleton.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane {
namespace {

// A colour dialog that tells the first custom colour it was given, and may leave another one.
class CustomColorDialogs : public platform::ColorDialogService {
 public:
  explicit CustomColorDialogs(std::optional<std::uint32_t> leave) : leave_(leave) {}
  std::optional<std::uint32_t> chooseColor(std::uint32_t, CustomColors& custom) override {
    // Read before the line below may overwrite it, so given is what the picker passed in and not
    // what this dialog leaves behind.
    given = custom[0];
    if (leave_) custom[0] = *leave_;
    // No colour is chosen, yet a custom colour left in the array must still be kept: the change
    // step of the palette piece relies on that.
    return std::nullopt;
  }
  std::uint32_t given = 0;

 private:
  std::optional<std::uint32_t> leave_;
};

// The overrides are empty because only the base's chooseColor matters here. Each call below uses a
// temporary Picker, so a custom colour that carries over from one call to the next must live
// outside the picker object.
class Picker : public Palette {
  void onPaletteChanged(int, const std::string&) override {}
  void applyForeground(int, const std::string&) override {}
  void applyBackground(int, const std::string&) override {}
};

// The first custom colour a palette picker hands the colour dialog.
std::uint32_t pickerCustomColor(std::optional<std::uint32_t> leave = std::nullopt) {
  // Held here as well as in the services, so that given can still be read after the picker is
  // gone.
  auto dialogs = std::make_shared<CustomColorDialogs>(leave);
  platform::Services::instance().install(std::shared_ptr<platform::ColorDialogService>(dialogs));
  Picker().chooseColor(0);
  return dialogs->given;
}

// One piece of state with its two steps. After change, fresh must return false, and fresh itself
// must not alter the piece, since it runs before the change, after it and again in the second
// sandbox.
struct Piece {
  const char* name;
  std::function<void()> change;
  std::function<bool()> fresh;
};

TEST(Sandbox, LeavesEveryPieceOfClientWideStateFreshForTheNextTest) {
  auto root = TeskDomNode::createElement("root");
  // The parse must succeed before firstChild() is dereferenced below.
  ASSERT_EQ(root->parse("<a exist='1' noun='rock'>rock</a>"), "");
  const std::shared_ptr<LinkData> link = LinkData::create(*root->firstChild());  // outlives both sandboxes
  const std::vector<Piece> pieces = {
      {"client flags", [] { clientFlags().popupsEnabled = false; }, [] { return clientFlags().popupsEnabled; }},
      {"palette pickers' custom colours", [] { pickerCustomColor(0x123456); },
       [] { return pickerCustomColor() == 0xFFFFFF; }},
      {"prompt flag", [] { setPromptShown(true); }, [] { return !promptShown(); }},
      {"text selection", [] { TextSelection::instance().setDrag(nullptr, 7); },
       [] { return TextSelection::instance().dragY() == 0; }},
      {"hovered link", [&link] { setHoverLine(link); }, [] { return hoverLink() == nullptr; }},
      {"windows: setup done", [] { ContentWindow::markSetupDone(); }, [] { return !ContentWindow::setupDone(); }},
      {"windows: float area", [] { FloatFrame::setAreaSize(640, 480); },
       [] { return FloatFrame::areaGeometry().totalWidth == 0; }},
      {"windows: hand displays", [] { showHandDisplays(false); }, [] { return handDisplaysShown(); }},
      {"streams: render state", [] { renderState().currentStyle = "speech"; },
       [] { return renderState().currentStyle.empty(); }},
      {"streams: scroll-back limit", [] { setGlobalScrollBackSize(5); }, [] { return globalScrollBackSize() == 1000; }},
      {"streams: deferred text",
       [] {
         StreamRegistry::instance().deferred().push_back({"held", "sother", true});
       },
       [] { return StreamRegistry::instance().deferred().empty(); }},
      {"script values",
       [] {
         // Either value alone would make the piece count as changed, but the second sandbox must
         // have both back: the counter at 0 and the text empty.
         scriptValues().counter = 3;
         scriptValues().savedText = "kept";
       },
       [] { return scriptValues().counter == 0 && scriptValues().savedText.empty(); }},
      {"dialogs: bars' custom colours", [] { DynamicDialogManager::instance().barCustomColors[0] = 0x123456; },
       [] { return DynamicDialogManager::instance().barCustomColors[0] == 0xFFFFFF; }},
  };
  {
    test::ClientTestServices sandbox;
    // Each piece is checked just before its own change, so a change that spills over into a later
    // piece shows up there as not fresh at first.
    for (const Piece& piece : pieces) {
      ASSERT_TRUE(piece.fresh()) << piece.name << " is not fresh at first";
      piece.change();
      // Proves that the check can see the change. A fresh that returned true regardless would let
      // the second half of the test pass for nothing.
      EXPECT_FALSE(piece.fresh()) << piece.name << " did not change";
    }
    // No piece above names the drag owner, so it is brought to life here. Otherwise its exists()
    // check below could hold without saying anything about the reset.
    LinkDrag::instance();
  }
  // Each owner went with the sandbox: nothing of the state is left anywhere.
  EXPECT_EQ(SingletonList::size(), 0u);
  // A count above 0 would not tell which owner stayed behind; these lines name it.
  EXPECT_FALSE(ClientFlags::exists());
  EXPECT_FALSE(ServerInterface::exists());
  EXPECT_FALSE(TextSelection::exists());
  EXPECT_FALSE(WindowsState::exists());
  EXPECT_FALSE(StreamRegistry::exists());
  EXPECT_FALSE(LinkDrag::exists());
  EXPECT_FALSE(ScriptValues::exists());
  EXPECT_FALSE(DynamicDialogManager::exists());

  // Opened only after the first sandbox has gone, this one plays the part of the next test in the
  // same process.
  test::ClientTestServices sandbox;
  for (const Piece& piece : pieces) EXPECT_TRUE(piece.fresh()) << piece.name;
  EXPECT_EQ(Component::count(), 0u);
}

}  // namespace
}  // namespace kestrane
