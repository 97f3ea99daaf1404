#pragma once
// The client's skin host: the engine, the one skin form (installed as the global skin form while
// the host lives), the sink of the engine's events, the source of "skin" colours and the skin
// side of the settings' toggles. The application object keeps one.
#include <memory>

#include "kestrane/core/skinhost/SkinEventSink.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ColorSources.h"
#include "kestrane/skin/Engine.h"

namespace kestrane {

class SkinHost {
 public:
  // windowSystem is the renderer's side of the engine (null headless).
  SkinHost(skin::WindowSystem* windowSystem, SkinWindowHost& windows);
  // Deletes the cached elements, clears the handler registry and takes the skin off every window.
  ~SkinHost();
  SkinHost(const SkinHost&) = delete;
  SkinHost& operator=(const SkinHost&) = delete;

  skin::Engine& engine() { return engine_; }
  SkinForm& form() { return form_; }
  SkinEventSink& events() { return sink_; }

 private:
  skin::Engine engine_;
  SkinForm form_;
  SkinEventSink sink_;
  std::shared_ptr<SkinColorSource> previousColors_;
};

}  // namespace kestrane
