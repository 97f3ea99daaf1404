#pragma once
// The shared table behind every open colour picker: a copy of the settings' "palette" section
// whose edits are recorded as settings changes and shown in every open picker. It is made with
// the first picker and goes with the last one.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/settings/SettingChanges.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class Palette;
class TeskDomNode;

class PaletteColors : public Singleton<PaletteColors> {
 public:
  static constexpr int kEntries = 110;

  // The table, made (and loaded from the settings) on first use; existing() gives it only when
  // it exists.
  static PaletteColors* instance();

  PaletteColors(const PaletteColors&) = delete;
  PaletteColors& operator=(const PaletteColors&) = delete;

  // Takes a fresh copy of the settings' "palette" section.
  void loadFromSettings();
  // Records the entry's new colour and tells every open picker.
  void setColor(int index, const std::string& color);
  // Writes the edited copy into the settings (its records go to the server once), applies the
  // settings and takes a fresh copy.
  void reload();

  // Entry index by its "id"; null when the section has none.
  TeskDomNode* entry(int index) const;
  const SettingChanges& changes() const { return changes_; }
  const std::vector<Palette*>& pickers() const { return pickers_; }

 private:
  friend class Palette;
  friend class Singleton<PaletteColors>;
  friend struct std::default_delete<PaletteColors>;
  PaletteColors();
  ~PaletteColors();
  void addPicker(Palette* picker);
  // Deletes the table when the last picker goes.
  static void removePicker(Palette* picker);

  SettingChanges changes_;
  std::unique_ptr<TeskDomNode> root_;
  TeskDomNode* section_ = nullptr;
  std::array<TeskDomNode*, kEntries> entries_{};
  std::vector<Palette*> pickers_;
};

// The entries of a palette section by their "id" (0 to 109, element children only), read as the
// settings read them: a later entry of an id wins. Ids missing from the section stay null.
void indexPaletteEntries(TeskDomNode* section, std::array<TeskDomNode*, PaletteColors::kEntries>& entries);
// A copy of the settings' "palette" section; an empty section when the settings have none.
std::unique_ptr<TeskDomNode> copyPaletteSection();

}  // namespace kestrane
