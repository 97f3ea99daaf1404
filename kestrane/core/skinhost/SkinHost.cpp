#include "kestrane/core/skinhost/SkinHost.h"

#include "kestrane/core/skinhost/SkinElement.h"

namespace kestrane {
namespace {

// "skin" colours (the text or background colour of a skin object found anywhere in the skin), and
// the settings' toggles, which name skin objects of the bound forms.
class FormObjects : public SkinObjects {
 public:
  explicit FormObjects(SkinForm& form) : form_(form) {}
  std::optional<ColorRef> objectColor(std::string_view objectName, bool textColor) override {
    SkinElement* element = form_.findObject(objectName, false);
    if (!element) return std::nullopt;
    return textColor ? element->textColor() : element->backgroundColor();
  }
  std::optional<bool> setToggle(const std::string& id, bool checked) override {
    SkinElement* element = form_.findElement(id, false);
    if (!element) return false;
    element->setChecked(checked);
    return true;
  }

 private:
  SkinForm& form_;
};

SkinHost*& currentHost() {
  static SkinHost* host = nullptr;
  return host;
}

}  // namespace

SkinHost* SkinHost::current() { return currentHost(); }

SkinForm* skinForm() {
  SkinHost* host = currentHost();
  return host ? &host->form() : nullptr;
}

SkinElementStore* skinElementStore() {
  SkinHost* host = currentHost();
  return host ? &host->elements() : nullptr;
}

SkinEventRegistry* skinEventRegistry() {
  SkinHost* host = currentHost();
  return host ? &host->handlers() : nullptr;
}

ScrollBarRepeat* scrollBarRepeat() {
  SkinHost* host = currentHost();
  return host ? &host->events().repeat() : nullptr;
}

SkinHost::SkinHost(skin::WindowSystem* windowSystem, SkinWindowHost& windows)
    : previous_(currentHost()),
      engine_(windowSystem),
      form_(engine_, windows, elements_),
      sink_(engine_, windows),
      objects_(std::make_shared<FormObjects>(form_)) {
  currentHost() = this;
  engine_.setEventListener(&sink_);
}

SkinHost::~SkinHost() {
  engine_.setEventListener(nullptr);
  elements_.destroyAll();
  SkinEventHandler::releaseAll();
  // The members go after this: they reach no host any more.
  if (currentHost() == this) currentHost() = previous_;
}

}  // namespace kestrane
