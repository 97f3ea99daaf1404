// The default skin through the host's own lookups: every name the client looks up is found and
// nothing is reported.
#include <fstream>
#include <sstream>

#include "tests/kestrane/core/skinhost/SkinHostFixture.h"

namespace kestrane::test {
namespace {

TEST_F(SkinHostTest, TheDefaultSkinAnswersEveryLookupWithoutAReport) {
  ASSERT_TRUE(form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn")) << form().lastLoadError();
  reports();
  std::ifstream names(std::string(KESTRANE_SOURCE_DIR) + "/tests/kestrane/skin/data/tide-names.txt");
  skin::WindowId window = 100;
  int looked = 0;
  for (std::string line; std::getline(names, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream path(line.substr(0, line.find('\t')));
    std::vector<std::string> steps;
    for (std::string step; std::getline(path, step, '/');) steps.push_back(step);
    // A path of one name is a form bound to a window of its own, or an object found from the root.
    SkinElement* element = steps.size() == 1 && line.find("form") == std::string::npos
                               ? form().findObject(steps[0], true)
                               : form().getElement(++window, steps[0]);
    for (std::size_t i = 1; i < steps.size(); ++i) element = element->findChild(steps[i], true);
    EXPECT_TRUE(element->hasObject()) << line;
    ++looked;
  }
  EXPECT_GT(looked, 1000);
  EXPECT_TRUE(reports().empty());
  // The main window's parts as the client takes them.
  form().findClientArea(1);
  EXPECT_GT(form().clientRect().width(), 0);
  EXPECT_NE(form().findElement("CommandInputMode", true), nullptr);
  EXPECT_TRUE(reports().empty());
}

}  // namespace
}  // namespace kestrane::test
