/*
 * Presents a list of installed SettingsHooks objects as if it were one such object, so a caller
 * makes a single call through settingsHooks(). Notifications go to the hooks in the order they
 * were installed, while calls that return a value ask the newest first and stop at the first one
 * that has an answer. A SettingsHooksInstallation puts its hooks on the list when constructed and
 * takes them off when destroyed.
 */
#include "kestrane/core/settings/SettingsHooks.h"

#include <algorithm>
#include <vector>

#include "kestrane/platform/Singleton.h"

namespace kestrane {
namespace {

// The installed hooks go with the rest of the client-wide state, at the end of the program and
// of each test's sandbox, so that none outlives what it calls.
class HookList : public SettingsHooks, public Singleton<HookList> {
 public:
  static HookList& get() { return obtain(); }

  void add(std::shared_ptr<SettingsHooks> hooks) { installed_.push_back(std::move(hooks)); }
  void remove(const SettingsHooks* hooks) {
    // Matches by address, and a null pointer finds nothing because an installation adds only hooks
    // that are not null.
    std::erase_if(installed_, [&](const auto& h) { return h.get() == hooks; });
  }

  void clearHighlights() override {
    for (const auto& h : snapshot()) h->clearHighlights();
  }
  void addHighlight(const std::string& text, std::uint32_t flags, const std::optional<std::string>& color,
                    const std::optional<std::string>& background, const std::optional<std::string>& sound) override {
    for (const auto& h : snapshot()) h->addHighlight(text, flags, color, background, sound);
  }
  std::optional<bool> setToggle(const std::string& id, bool checked) override {
    const auto hooks = snapshot();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
      // Tests whether there is an answer, not what it is: a known false ends the search just as
      // true does, and only nullopt passes the question on to older hooks.
      if (auto known = (*it)->setToggle(id, checked)) return known;
    }
    return std::nullopt;
  }
  void loadMacros(TeskDomNode* macros) override {
    for (const auto& h : snapshot()) h->loadMacros(macros);
  }
  void setScanForUrls(bool on) override {
    for (const auto& h : snapshot()) h->setScanForUrls(on);
  }
  void setStoryAutoHide(bool on) override {
    for (const auto& h : snapshot()) h->setStoryAutoHide(on);
  }
  void loadCommandList(const std::string& path) override {
    for (const auto& h : snapshot()) h->loadCommandList(path);
  }
  std::optional<int> primaryScreenWidth() override {
    const auto hooks = snapshot();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
      if (auto width = (*it)->primaryScreenWidth()) return width;
    }
    return std::nullopt;
  }

 private:
  friend class Singleton<HookList>;
  HookList() = default;
  // A call may install or end hooks: it goes to those installed when it began, kept alive.
  std::vector<std::shared_ptr<SettingsHooks>> snapshot() const { return installed_; }

  std::vector<std::shared_ptr<SettingsHooks>> installed_;
};

}  // namespace

SettingsHooks& settingsHooks() { return HookList::get(); }

SettingsHooksInstallation::SettingsHooksInstallation(std::shared_ptr<SettingsHooks> hooks) : hooks_(std::move(hooks)) {
  if (hooks_) HookList::get().add(hooks_);
}

SettingsHooksInstallation::~SettingsHooksInstallation() {
  // The list may be gone before the last installation ends, in which case there is nothing left to
  // remove from.
  if (HookList* list = HookList::existing()) list->remove(hooks_.get());
}

}  // namespace kestrane
