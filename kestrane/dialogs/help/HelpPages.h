#pragma once
// The help dialog's three built-in pages, as paragraphs of the inline span markup the game server
// uses for coloured text (one "p" element's content each), and the portal pages of its links.
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

struct HelpPage {
  std::string title;   // the dialog window's title while it shows
  bool about = false;  // monospaced, highlights off, the dialog sized 600 x 370
  std::vector<std::string> paragraphs;
};

HelpPage exportHelpPage();
HelpPage importHelpPage();
// version: the client's product version.
HelpPage aboutPage(const std::string& version);

// The portal paths of the release notes and of the questions page for a game code.
std::string releaseNotesPath(std::string_view gameCode);
std::string questionsPath(std::string_view gameCode);

}  // namespace kestrane
