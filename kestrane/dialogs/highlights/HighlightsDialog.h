#pragma once
// The highlights dialog ("Highlights", titled "Text Highlights"): four tabs over the settings
// sections that colour and filter the text windows: the preset colours ("presets"), the highlight
// strings ("strings"), the highlighted names ("names") and the ignores ("ignores"). Each tab edits
// a working copy of its section (under a scratch "fakeSettings" element, every edit recorded as a
// change); any Okay hands all four to the settings store, which rebuilds the highlight table.
// At most one is open; the main window is disabled meanwhile.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/settings/SectionWorkingCopy.h"
#include "kestrane/core/settings/SettingChanges.h"
#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/dialogs/highlights/HighlightItems.h"
#include "kestrane/dialogs/highlights/PresetSamples.h"
#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class PaletteHandler;
class ScrollTextWindow;
class TeskDomNode;

enum HighlightTabIndex { kPresetTab = 0, kCustomTab = 1, kNamesTab = 2, kIgnoreTab = 3 };

// One tab's working copy, its change records and its list as shown.
struct HighlightTab {
  HighlightTab(const char* sectionName, const char* objectPrefix)
      : section(sectionName), prefix(objectPrefix), working(sectionName, SectionWorkingCopy::Fresh::Defaults) {}

  const char* section;
  // The prefix of the tab's skin objects ("Custom" + "Slot1Lbl").
  const char* prefix;
  SectionWorkingCopy working;
  // The working copy's section (null once committed) and its records.
  TeskDomNode* copy = working.node();
  SettingChanges& changes = working.changes();
  HighlightItems items;
  // 1-based: the item in the first row, and the selected item (0 none).
  int top = 1;
  int selected = 0;
};

class HighlightsDialog : public OneSkinnedDialog<HighlightsDialog> {
 public:
  // Out of line: its members' types are complete only there.
  ~HighlightsDialog() override;
  static constexpr int kRows = 8;

  void showTab(int tab);
  int currentTab() const { return current_; }
  const HighlightTab& tab(int index) const { return tabs_[static_cast<std::size_t>(index)]; }

  // From the item editor: a new item of the tab, or a new text of one.
  void addItem(int tab, const std::string& text);
  void setItemText(int tab, TeskDomNode* item, const std::string& text);
  // From the colour pickers ("preset", "custom", "names"): writes the attribute of the tab's
  // selected entry and shows it; nothing without one.
  void pickColor(const std::string& tabName, const char* attribute, const std::string& value);
  // The shared palette changed: the tab's colours are drawn again.
  void refreshColors(const std::string& tabName);

  // Shows preset item (0 to 8) with its caption, sample and colours; others are ignored.
  void changePresetSelection(int item);
  int selectedPreset() const { return selectedPreset_; }

  // Selects the item of row k (1 to 8) of the current tab, as a click on it does.
  void selectRow(int row);
  void scrollTo(int top);

  void setEditorOpen(bool open) { editorOpen_ = open; }
  bool editorOpen() const { return editorOpen_; }

  int onClick(SkinElement* element) override;
  int onDoubleClick(SkinElement* element) override;
  int onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) override;

  skin::WindowId soundField() const { return soundField_; }
  ScrollTextWindow* sampleWindow() const { return sample_.get(); }
  const std::vector<std::string>& sampleLines() const { return sampleLines_; }

 private:
  friend class OneSkinnedDialog<HighlightsDialog>;
  HighlightsDialog();
  bool show();
  void releaseControls() override;
  // A click on one of the list tab's own objects (its name without the tab's prefix).
  int onListTabClick(const std::string& action, SkinElement* element);
  void flipPresetEntireLine();
  void buildPresetTab();
  // A preset's colour value as "#RRGGBB" ("skin": its row's own colour), empty for none.
  std::string presetColor(int item, const std::string& value, bool text) const;
  SampleColors presetColors(int item) const;
  void buildListTab(int tab);
  void fillItems(HighlightTab& tab);

  // Lists (HighlightsListTabs.cpp).
  void showRows();
  void showDetails();
  void showScrollBar();
  void showItemColors(const TeskDomNode* item);
  void setFlag(SkinElement* check, const char* attribute);
  // The selected entry of the shown tab; with none the player is told to select one to `verb`.
  TeskDomNode* selectedItemOrTell(const std::string& verb);
  void deleteSelected();
  void editSelected();
  void editRow(int row);
  void resetTab();
  void sortTab(HighlightSort order);
  void selectSound();
  void clearSound();
  void writeSound(const std::string& path);
  int tabOfName(const std::string& tabName) const;

  // Saving and closing.
  void commit();

  void onPopupFocused(skin::WindowId popup) override;
  void onFieldChanged(skin::WindowId field) override;

  std::array<HighlightTab, 4> tabs_{HighlightTab{"presets", "Preset"}, HighlightTab{"strings", "Custom"},
                                    HighlightTab{"names", "Names"}, HighlightTab{"ignores", "Ignore"}};
  int current_ = kPresetTab;
  std::unique_ptr<PaletteHandler> presetPalette_;
  std::unique_ptr<PaletteHandler> customPalette_;
  std::unique_ptr<PaletteHandler> namesPalette_;
  std::unique_ptr<ScrollTextWindow> sample_;
  std::vector<std::string> sampleLines_;
  std::string defaultForeground_;
  std::string defaultBackground_;
  std::string defaultUnderline_;
  struct PresetSkinColors {
    ColorRef text = kNoColor;
    ColorRef background = kNoColor;
    int width = 0;  // the row's own width, which a sample with a background does not fill
  };
  std::array<PresetSkinColors, kPresetCount> presetSkinColors_{};
  // 1-based, as the rows count.
  int selectedPreset_ = 1;
  skin::WindowId soundField_ = 0;
  bool editorOpen_ = false;
  bool choosingSound_ = false;
};

}  // namespace kestrane
