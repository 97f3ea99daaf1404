/*
 * Connects the skin engine, form and event sink for the host's lifetime, and takes the connections
 * down again in the destructor.
 */
#include "kestrane/core/SkinHost.h"

#include "kestrane/core/SkinElement.h"
#include "kestrane/core/SkinEventHandler.h"

namespace kestrane {

SkinHost::SkinHost(skin::WindowSystem* windowSystem, SkinWindowHost& windows)
    : engine_(windowSystem), form_(engine_, windows), sink_(engine_, windows) {
  engine_.setEventListener(&sink_);
  setSkinForm(&form_);
}

SkinHost::~SkinHost() {
  // Detached first, so the engine holds no pointer to the sink while the rest is torn down.
  engine_.setEventListener(nullptr);
  SkinElement::deleteAll();
  SkinEventHandler::releaseAll();
  // A form that another host has set since then stays in place.
  if (skinForm() == &form_) setSkinForm(nullptr);
}

}  // namespace kestrane
