#include "kestrane/core/skinhost/PaletteColors.h"

#include <algorithm>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/Palette.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
void indexPaletteEntries(TeskDomNode* section, std::array<TeskDomNode*, PaletteColors::kEntries>& entries) {
  entries.fill(nullptr);
  if (!section) return;
  for (TeskDomNode* child = section->firstChild(); child; child = child->nextSibling()) {
    if (!child->isElement()) continue;
    // Read as the settings read it, and a later entry of an id wins there too, so that a cell
    // always shows the colour that "@" and the id resolve to.
    const int id = stringToInt(child->getAttribute("id"));
    if (id >= 0 && id < PaletteColors::kEntries) entries[static_cast<std::size_t>(id)] = child;
  }
}

std::unique_ptr<TeskDomNode> copyPaletteSection() {
  const TeskDomNode* section = Settings::instance()->findSection("palette");
  return section ? section->clone(true) : TeskDomNode::createElement("palette");
}

PaletteColors* PaletteColors::instance() { return &obtain(); }

PaletteColors::PaletteColors() : root_(TeskDomNode::createElement("fakeSettings")) { loadFromSettings(); }

PaletteColors::~PaletteColors() = default;

void PaletteColors::addPicker(Palette* picker) { pickers_.push_back(picker); }

void PaletteColors::removePicker(Palette* picker) {
  PaletteColors* colors = existing();
  if (!colors) return;
  std::erase(colors->pickers_, picker);
  if (colors->pickers_.empty()) destroyInstance();
}

void PaletteColors::loadFromSettings() {
  root_->deleteChildren();
  section_ = root_->appendChild(copyPaletteSection());
  indexPaletteEntries(section_, entries_);
}

TeskDomNode* PaletteColors::entry(int index) const {
  return index >= 0 && index < kEntries ? entries_[static_cast<std::size_t>(index)] : nullptr;
}

void PaletteColors::setColor(int index, const std::string& color) {
  if (index < 0 || index >= kEntries) return;
  if (TeskDomNode* node = entry(index)) {
    changes_.setAttribute(node, "color", color);
  } else {
    // A palette without this entry gains it, recorded like any edit.
    auto added = TeskDomNode::createElement("i");
    added->setAttribute("id", std::to_string(index));
    added->setAttribute("color", color);
    entries_[static_cast<std::size_t>(index)] = added.get();
    changes_.recordAdd(section_, std::move(added));
  }
  // A picker may close itself when told: tell a snapshot of those open now.
  const std::vector<Palette*> pickers = pickers_;
  for (Palette* picker : pickers) {
    if (std::find(pickers_.begin(), pickers_.end(), picker) != pickers_.end()) picker->onColorChanged(index, color);
    if (existing() != this) return;  // the last picker closed and took the table with it
  }
}

void PaletteColors::reload() {
  Settings* settings = Settings::instance();
  settings->replaceSection(TeskDomNode::detach(section_), &changes_);
  section_ = nullptr;
  entries_.fill(nullptr);
  // The records went to the server with that replacement: they must not go again.
  changes_.clear();
  settings->apply(1);
  if (existing() == this) loadFromSettings();
}

}  // namespace kestrane
