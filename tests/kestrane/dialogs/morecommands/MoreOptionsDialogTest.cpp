// The "More Commands" window over the command database, opened from a server menu's "more
// options" item, on faked frame, text-area and tab windows.
#include "kestrane/dialogs/morecommands/MoreOptionsDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/ServerMenu.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// Tabs as a strip 30 pixels high over the page; the test chooses tabs as the player does.
class FakeMoreCommandsWindows : public MoreCommandsWindows {
 public:
  WindowId createTabs(WindowId, const EdgeRect&, const std::vector<std::string>& made, TabEvents* tabEvents) override {
    labels = made;
    events = tabEvents;
    return 7000;
  }
  EdgeRect placeTabs(WindowId, int width, int height) override { return {0, 30, width, height}; }

  Lines labels;
  TabEvents* events = nullptr;
};

class MoreOptionsDialogTest : public StreamsFixture {
 protected:
  MoreOptionsDialogTest() : tabsInstallation_(tabs), dialogsInstallation_(dialogs) {
    ServerMenu::instance();
    ServerInterface::instance().setMarkupMode(true);
  }
  ~MoreOptionsDialogTest() override { ServerInterface::instance().setMarkupMode(false); }

  void commandList(const std::string& entries) {
    auto list = TeskDomNode::createElement("cmdlist");
    ASSERT_EQ(list->parse(entries), "");
    CommandDatabase::instance().apply(list.get());
  }
  // The "more options" item of the object's server menu, chosen.
  MoreOptionsDialog* openFromMenu(const std::string& exist, const std::string& noun) {
    ServerMenu& menu = ServerMenu::instance();
    menu.request(exist, noun, {400, 300}, nullptr);
    serverLine(std::string("<menu id='") + menu.sequence() +
               "' cat_list='unknown'><fe cmd='options' text='More...'/></menu>");
    menu.showPending();
    menu.onMenuCommand(1);
    return dynamic_cast<MoreOptionsDialog*>(menu.moreOptions());
  }
  // The window's links as "menu text [exist coord noun]".
  static Lines links(MoreOptionsDialog& window) {
    Lines out;
    ScrollTextWindow* text = window.textWindow();
    for (std::size_t i = 0; i < text->view().paragraphCount(); ++i) {
      const Paragraph* p = text->view().paragraphAt(i);
      if (!p->isOutput()) out.emplace_back(p->text());
    }
    return out;
  }

  std::shared_ptr<FakeMoreCommandsWindows> tabs = std::make_shared<FakeMoreCommandsWindows>();
  std::shared_ptr<MoreOptionsDialogs> dialogs = std::make_shared<MoreOptionsDialogs>();

 private:
  MoreCommandsWindowsInstallation tabsInstallation_;
  MoreOptionsWindowsInstallation dialogsInstallation_;
};

constexpr const char* kCommands =
    "<cli coord='0100,001' menu='look at @' command='look #'/>"
    "<cli coord='0100,002' menu='get @' command='get #' common='true'/>"
    "<cli coord='0200,001' menu='push @' command='push #'/>"
    "<cli coord='0100,003' menu='tap @' command='tap #' common='false'/>"
    "<cli coord='2030,001' menu='hidden @' command='hide #'/>"
    "<cli coord='0200,002' menu='' command='nothing #'/>"
    "<cli coord='12' menu='wave at @' command='wave #'/>";

TEST_F(MoreOptionsDialogTest, EachCategoryIsATabAndItsCommandsAreLinksForTheObject) {
  commandList(kCommands);
  MoreOptionsDialog* window = openFromMenu("42", "lantern");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getTitle(), "More Commands");
  // A coord shorter than four characters is a category of its own.
  EXPECT_EQ(tabs->labels, (Lines{"Cat 0100", "Cat 0200", "Cat 12"}));
  EXPECT_EQ(window->shownCategory(), 0);
  // Common commands stay out, and so does a category from 2025 on. The link is the object's, so
  // its text leaves the noun out.
  EXPECT_EQ(links(*window), (Lines{"look at ", "tap "}));
  // The links carry the object and the command.
  std::unique_ptr<TeskDomNode> first;
  for (std::size_t i = 0; i < window->textWindow()->view().paragraphCount() && !first; ++i) {
    const Paragraph* p = window->textWindow()->view().paragraphAt(i);
    if (!p->isOutput()) first = p->toElement();
  }
  ASSERT_NE(first, nullptr);
  const TeskDomNode* link = first->findChild("a");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->getAttribute("exist"), "42");
  EXPECT_EQ(link->getAttribute("coord"), "0100,001");
  EXPECT_EQ(link->getAttribute("noun"), "lantern");
  // The page lies under the tabs.
  EXPECT_EQ(window->textWindow()->height(), MoreOptionsDialog::kHeight - 30);

  tabs->events->onTabChosen(2);
  EXPECT_EQ(links(*window), Lines{"wave at "});
  tabs->events->onTabChosen(1);
  EXPECT_EQ(links(*window), Lines{"push "});
  // The tab already shown is not listed again.
  const Paragraph* shown = window->textWindow()->view().paragraphAt(window->textWindow()->view().paragraphCount() - 1);
  tabs->events->onTabChosen(1);
  EXPECT_EQ(window->textWindow()->view().paragraphAt(window->textWindow()->view().paragraphCount() - 1), shown);
}

TEST_F(MoreOptionsDialogTest, ALinksTextIsItsMenuTextWithoutTheNounOrTheExtra) {
  const struct {
    const char* menu;
    const char* text;
  } cases[] = {
      {"look at @", "look at "},
      {"@ gets a shine", " gets a shine"},
      {"push % hard at @ now", "push  hard at  now"},
      {"wave", "wave"},
      {"@", ""},
  };
  for (const auto& c : cases) {
    auto entry = TeskDomNode::createElement("cli");
    entry->setAttribute("menu", c.menu);
    EXPECT_EQ(MoreOptionsDialog::linkText(entry.get()), c.text) << c.menu;
  }
}

TEST_F(MoreOptionsDialogTest, TheSkinsTabFormIsBoundToTheTabControl) {
  commandList(kCommands);
  MoreOptionsDialog* window = openFromMenu("42", "lantern");
  ASSERT_NE(window, nullptr);
  SkinElement* skinned = window->tabsSkin();
  ASSERT_NE(skinned, nullptr);
  EXPECT_EQ(skinned->getName(), "Tab");
  EXPECT_EQ(skinned->window(), window->tabs());
  EXPECT_TRUE(skinned->hasObject());
}

TEST_F(MoreOptionsDialogTest, WithoutACommandListThereAreNoTabsAndNothingListed) {
  MoreOptionsDialog* window = openFromMenu("7", "stone");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(tabs->labels, Lines{});
  EXPECT_EQ(links(*window), Lines{});
}

TEST_F(MoreOptionsDialogTest, HidingEndsTheWindowOnceTheCallThatHidItReturns) {
  commandList(kCommands);
  MoreOptionsDialog* window = openFromMenu("42", "lantern");
  ASSERT_NE(window, nullptr);
  const WindowId container = window->container();
  window->setVisible(false);
  // The menu gave it up; the window itself is still whole inside the call.
  EXPECT_EQ(ServerMenu::instance().moreOptions(), nullptr);
  EXPECT_NE(windows->find(container), nullptr);
  services.clock->advance(1);
  EXPECT_EQ(windows->find(container), nullptr);
  EXPECT_EQ(StreamRegistry::instance().find(MoreOptionsDialog::kTextKey), nullptr);

  // A second window replaces the first one the menu holds.
  MoreOptionsDialog* first = openFromMenu("42", "lantern");
  const WindowId firstContainer = first->container();
  MoreOptionsDialog* second = openFromMenu("43", "rope");
  EXPECT_EQ(ServerMenu::instance().moreOptions(), second);
  EXPECT_EQ(windows->find(firstContainer), nullptr);
}

}  // namespace
}  // namespace kestrane::test
