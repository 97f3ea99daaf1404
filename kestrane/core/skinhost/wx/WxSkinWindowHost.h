#pragma once
// The skin host's window side on wx: forms are bound through the skin renderer (which draws
// them and feeds their mouse input to the engine); a window id is the wxWindow's address. When
// wx destroys a bound window, the skin elements of its form lose their objects with it.
//
// The renderer needs the engine, which the skin host owns, which needs this: make this first,
// then the host on it, then the renderer on the host's engine, and hand the renderer over (and
// take it back, setRenderer(nullptr), before the renderer goes).
#include <map>
#include <memory>

#include "kestrane/core/skinhost/SkinWindowHost.h"

class wxWindow;

namespace kestrane::skin {
class SkinRenderer;
}

namespace kestrane {

class WxSkinWindowHost : public SkinWindowHost {
 public:
  WxSkinWindowHost() = default;
  explicit WxSkinWindowHost(skin::SkinRenderer& renderer) : renderer_(&renderer) {}
  void setRenderer(skin::SkinRenderer* renderer) { renderer_ = renderer; }

  static wxWindow* windowOf(skin::WindowId window) { return reinterpret_cast<wxWindow*>(window); }

  skin::Object* bindForm(skin::Engine& engine, skin::WindowId window, std::string_view formName) override;
  skin::Object* bindDefaultForm(skin::Engine& engine, skin::WindowId window) override;
  void unbindForm(skin::Engine& engine, skin::WindowId window) override;

  skin::Size screenSize() const override;
  skin::Point cursorPosition(skin::WindowId window) const override;
  void destroyWindow(skin::WindowId window) override;
  bool controlKeyDown() const override;
  skin::Size textExtent(const skin::Font& font, std::string_view utf8) const override;

 private:
  using Bound = std::map<skin::WindowId, const skin::Instance*>;
  void remember(skin::Engine& engine, skin::WindowId window);

  skin::SkinRenderer* renderer_ = nullptr;
  // The copy each bound window shows; shared with the windows' destroy handlers, which may run
  // after this host is gone.
  std::shared_ptr<Bound> bound_ = std::make_shared<Bound>();
};

}  // namespace kestrane
