#include "kestrane/core/skinhost/SkinHost.h"

#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"

namespace kestrane {
namespace {

// "skin" colours: the text or background colour of a skin object found anywhere in the skin.
class SkinColors : public SkinColorSource {
 public:
  explicit SkinColors(SkinForm& form) : form_(form) {}
  std::optional<ColorRef> objectColor(std::string_view objectName, bool textColour) override {
    SkinElement* element = form_.findObject(objectName, false);
    if (!element) return std::nullopt;
    return textColour ? element->textColor() : element->backgroundColor();
  }

 private:
  SkinForm& form_;
};

}  // namespace

SkinHost::SkinHost(skin::WindowSystem* windowSystem, SkinWindowHost& windows)
    : engine_(windowSystem), form_(engine_, windows), sink_(engine_, windows) {
  engine_.setEventListener(&sink_);
  setSkinForm(&form_);
  previousColors_ = installSkinColorSource(std::make_shared<SkinColors>(form_));
  // The settings' toggles name skin objects of the bound forms.
  settingsHooks().setToggle = [this](const std::string& id, bool checked) {
    SkinElement* element = form_.findElement(id, false);
    if (!element) return false;
    element->setChecked(checked);
    return true;
  };
}

SkinHost::~SkinHost() {
  engine_.setEventListener(nullptr);
  installSkinColorSource(previousColors_);
  settingsHooks().setToggle = nullptr;
  SkinElement::deleteAll();
  SkinEventHandler::releaseAll();
  if (skinForm() == &form_) setSkinForm(nullptr);
}

}  // namespace kestrane
