#pragma once
// The client's skin host: the engine, the element store, the handler registry, the one skin form
// (the current skin form while the host lives), the sink of the engine's events with its
// scroll-bar repeat, the source of "skin" colours and the skin side of the settings' toggles.
// The application object keeps one; the free functions skinForm(), skinElementStore(),
// skinEventRegistry() and scrollBarRepeat() reach the current one.
#include <memory>

#include "kestrane/core/skinhost/SkinElementStore.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/skinhost/SkinEventSink.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/SkinObjects.h"
#include "kestrane/skin/Engine.h"

namespace kestrane {

class SkinHost {
 public:
  // windowSystem is the renderer's side of the engine (null headless). The host is the current
  // one until it ends; the one before it is current again then.
  SkinHost(skin::WindowSystem* windowSystem, SkinWindowHost& windows);
  // Deletes the elements, clears the handler registry and takes the skin off every window.
  ~SkinHost();
  SkinHost(const SkinHost&) = delete;
  SkinHost& operator=(const SkinHost&) = delete;

  // The current host, or null.
  static SkinHost* current();

  skin::Engine& engine() { return engine_; }
  SkinElementStore& elements() { return elements_; }
  SkinEventRegistry& handlers() { return handlers_; }
  SkinForm& form() { return form_; }
  SkinEventSink& events() { return sink_; }

 private:
  SkinHost* previous_;
  skin::Engine engine_;
  // Declared before the form and the sink: they go first.
  SkinElementStore elements_;
  SkinEventRegistry handlers_;
  SkinForm form_;
  SkinEventSink sink_;
  SkinObjectsInstallation objects_;
};

}  // namespace kestrane
