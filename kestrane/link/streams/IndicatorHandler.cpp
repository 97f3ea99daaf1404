// The server's "indicator": shows or hides the skin object named by "id" (a status icon such as
// "IconSITTING"). "visible" set to "n" hides it, any other value shows it; without "visible"
// nothing changes. An id the skin does not have is only written to the debug log, and so is one
// that names no status icon: the server may not hide the rest of the skin.
#include <string>
#include <string_view>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// The skin's status icons are the objects named "Icon" + a state.
constexpr std::string_view kIndicatorPrefix = "Icon";

class IndicatorHandler : public ServerCommandHandler {
 public:
  IndicatorHandler() : ServerCommandHandler("indicator") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    if (element == nullptr) return nullptr;
    const std::string id = element->getAttribute("id");
    if (!id.starts_with(kIndicatorPrefix)) {
      debugMessage("skin object [" + id + "] is not an indicator.", true);
      return nullptr;
    }
    SkinForm* skin = skinForm();
    SkinElement* object = skin != nullptr && !id.empty() ? skin->findElement(id, false) : nullptr;
    if (object == nullptr) {
      debugMessage("skin object [" + id + "] not found.", true);
      return nullptr;
    }
    if (const auto visible = element->queryAttribute("visible")) object->setVisible(*visible != "n");
    return nullptr;
  }
};

IndicatorHandler indicatorHandler;

}  // namespace
}  // namespace kestrane
