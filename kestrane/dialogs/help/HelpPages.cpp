/*
 * Builds the help texts as lists of markup paragraphs and picks the portal paths for a game code.
 * Small helpers wrap plain text in coloured spans, and one table of settings groups feeds both the
 * export and the import page. The help dialog parses each paragraph into a "p" element of its own,
 * so every string must be well-formed by itself.
 */
#include "kestrane/dialogs/help/HelpPages.h"

namespace kestrane {
namespace {

// The text goes in unescaped: a '<' or '&' in it would be read as markup, and HelpDialog::showPage
// skips a paragraph whose parse reports something. An apostrophe, as in "don't import", does no
// harm there, since it stands outside the quoted attributes.
std::string span(std::string_view color, std::string_view background, std::string_view text) {
  std::string out = "<span color='";
  out += color;
  out += "' bgcolor='";
  out += background;
  out += "'>";
  out += text;
  out += "</span>";
  return out;
}

// Headings stand out by their colour alone: a background behind them would read as selected text.
std::string heading(std::string_view text) {
  std::string out = "<span color='#E3C98F'>";
  out += text;
  out += "</span>";
  return out;
}
std::string body(std::string_view text) { return span("#FFFFFF", "#000000", text); }
// A paragraph with an empty span, used as the gap between blocks. It is built during static
// initialisation, so the page functions are meant to be called after that.
const std::string kBlank = body("");

struct Group {
  const char* name;
  const char* exported;  // what is written, and where it is edited
  const char* imported;  // what the group holds
};

// The order here is the order on both pages. A new entry shows up in the export and the import
// help without further code, so it needs both texts.
const Group kGroups[] = {
    {"Custom Highlights",
     "The strings you highlight in the game text and their colours, edited in the Highlights dialog.",
     "The strings highlighted in the game text, with their colours and sounds."},
    {"Name Highlights", "The names of characters you highlight, edited on the Names page of the Highlights dialog.",
     "The character names highlighted in the game text, with their colours."},
    {"Ignore Phrases",
     "The phrases whose lines you do not want to see, edited on the Ignores page of the "
     "Highlights dialog.",
     "The phrases whose lines are hidden from the game text."},
    {"Macro Keys", "Every macro set and the keys bound in it, edited in the Macros dialog.",
     "The macro sets and the commands bound to their keys."},
    {"Variables", "Your user variables and their values, edited in the Variables dialog.",
     "The user variables that commands and scripts use, with their values."},
    {"Scripts", "Your scripts with their comments and text, edited in the Scripts dialog.",
     "The stored scripts, with their comments and text."},
    {"Window Configuration",
     "The places, sizes, fonts and colours of your game windows, set by moving the "
     "windows and in their settings dialogs.",
     "Where the game windows are, their sizes, fonts and colours."},
    {"Palette and Colors",
     "The colours of the palette used by highlights and windows, edited in the colour "
     "choosers of the options.",
     "The palette of colours that highlights and windows choose from."},
};

}  // namespace

// Gives 28 paragraphs with the present table: three of introduction, three for each of the eight
// groups, and the closing line.
HelpPage exportHelpPage() {
  HelpPage page{"Export Help", false, {}};
  auto& p = page.paragraphs;
  p.push_back(heading("Export Settings"));
  p.push_back(
      body("Your settings are kept for each character. Check the groups you want to keep and they are "
           "written to a file that another character can import: one group, several or all at a time."));
  p.push_back(kBlank);
  for (const Group& group : kGroups) {
    p.push_back(heading(group.name));
    p.push_back(body(group.exported));
    p.push_back(kBlank);
  }
  p.push_back(body("Once the groups are chosen, choose where the file goes and give it a name."));
  return page;
}

HelpPage importHelpPage() {
  HelpPage page{"Import Help", false, {}};
  auto& p = page.paragraphs;
  p.push_back(heading("Import Settings"));
  p.push_back(
      body("Each group has a drop-down box: the option you choose there decides how that group of the "
           "file is imported into this character's settings."));
  p.push_back(kBlank);
  p.push_back(heading("Import Options"));
  // The names are drawn in yellow and each text opens with its own " - ", because the two spans
  // are joined with nothing between them.
  const std::pair<const char*, const char*> options[] = {
      {"don't import", " - the group is left as it is."},
      {"only import new", " - only settings this character does not have yet are added."},
      {"import all", " - settings this character has are changed to those of the file, and new ones are added."},
      {"clear and import all", " - everything of the group is replaced by what the file holds."},
  };
  for (const auto& [name, text] : options) {
    p.push_back(span("#FFFF00", "#000000", name) + body(text));
    p.push_back(kBlank);
  }
  for (const Group& group : kGroups) {
    p.push_back(heading(group.name));
    p.push_back(body(group.imported));
    p.push_back(kBlank);
  }
  p.push_back(body("Last, choose the file to import: a file that an export of this client wrote."));
  return page;
}

// The true in the page's about field makes showPage turn highlights off and select the mono class
// before the paragraphs are added. The version is put into the markup as it is, with a "v" in
// front: "1.2" shows as "v1.2".
HelpPage aboutPage(const std::string& version) {
  HelpPage page{"About Kestrane", true, {}};
  auto& p = page.paragraphs;
  // The left margin is a span of its own, so it can stand before a heading as well as before body
  // text.
  const std::string pad = body("   ");
  p.push_back(pad + heading("Kestrane"));
  p.push_back(pad + body("v" + version));
  p.push_back(kBlank);
  p.push_back(pad + body("Copyright (c) the Kestrane developers. All rights reserved."));
  p.push_back(kBlank);
  // Each role is filled with spaces to 13 characters, which puts the " : " of every row in the
  // same column in a monospaced font. A longer role means widening them all.
  const std::pair<const char*, const char*> credits[] = {
      {"Programming  ", "Ada Marsh, Tobias Quill, Ines Harrow"},
      {"Skin and art ", "Mira Vell, Owen Tarn"},
      {"Game worlds  ", "Selka Brandt, Jonah Reed"},
      {"Testing      ", "the players of the harbour town"},
  };
  for (const auto& [role, names] : credits) {
    p.push_back(pad + body(role) + span("#CCCCCC", "#000000", std::string(" : ") + names));
    p.push_back(kBlank);
  }
  return page;
}

namespace {
// Only these two spellings match. Any other code, mixed case such as "Tmw" or an empty one
// included, leads to the /bv3 paths.
bool isSecondGame(std::string_view code) { return code == "TMW" || code == "tmw"; }
}  // namespace

std::string releaseNotesPath(std::string_view gameCode) {
  return isSecondGame(gameCode) ? "/tmw/play/kestrane/notes.asp" : "/bv3/play/kestrane/notes.asp";
}

std::string questionsPath(std::string_view gameCode) {
  return isSecondGame(gameCode) ? "/tmw/play/kestrane/faq.asp" : "/bv3/play/kestrane/faq.asp";
}

}  // namespace kestrane
