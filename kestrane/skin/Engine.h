#pragma once

#include "kestrane/skin/EventListener.h"
#include "kestrane/skin/Instance.h"
#include "kestrane/skin/Menu.h"
#include "kestrane/skin/SkinFile.h"
#include "kestrane/skin/WindowSystem.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::skin {

// The skin engine: the loaded skin, its root copy, the forms bound to windows, and the mouse
// input of those windows turned into events. Platform-free: the window side draws what the
// objects say and feeds the mouse in; tests feed it directly.
class Engine {
 public:
  explicit Engine(WindowSystem* windows = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void setWindowSystem(WindowSystem* windows) { windows_ = windows; }
  WindowSystem* windowSystem() const { return windows_; }
  void setEventListener(EventListener* listener) { listener_ = listener; }

  // Loads a skin file. On failure the previous skin stays and the error names the line.
  // Forms already bound keep the skin they were bound with.
  std::optional<LoadError> load(const std::string& path);
  // Uses an already parsed skin (tests, the preview tool).
  void use(std::shared_ptr<const SkinFile> file);
  bool loaded() const { return file_ != nullptr; }
  const SkinFile* skin() const { return file_.get(); }

  // The root copy of the skin (kind Root; the forms are its children); null before a load.
  Object* root() const;
  // The first object of that name below the root, depth first; null when none.
  Object* findObject(std::string_view name) const;

  // Binds a fresh copy of the named form (a root-level form first, else the first object of
  // that name) to `window`, replacing what the window had; null when the skin has none.
  Object* bind(WindowId window, std::string_view formName);
  // Binds the skin's default form.
  Object* bindDefault(WindowId window);
  void unbind(WindowId window);
  void unbindAll();
  // The root object of the copy bound to `window`, or null.
  Object* objectOf(WindowId window) const;
  Instance* instanceOf(WindowId window) const;
  const std::map<WindowId, std::unique_ptr<Instance>>& instances() const { return instances_; }

  // The window was resized: lays its copy out at that size.
  void resize(WindowId window, Size size);
  void setHighlight(WindowId window, std::string_view name);

  // Mouse input of a bound window, in window coordinates.
  void mouseMove(WindowId window, Point p);
  void mouseLeave(WindowId window);
  void mouseDown(WindowId window, int button, Point p);
  void mouseUp(WindowId window, int button, Point p);
  void doubleClick(WindowId window, int button, Point p);
  // The window lost the mouse while a button was held: ends the press as a release away from
  // it (mouse-up event, no click).
  void cancelPress(WindowId window);
  // The window lost the mouse to another (or the desktop took it): a press ends without mouse-up
  // or click, and the pointer counts as gone.
  void captureLost(WindowId window);
  // Injection for tests: the same input at the centre of an object of a bound window.
  void click(Object& object, int button = button::kLeft);

  // Shows a pop-up menu for a free-form object (a form or freeform): the chosen item's id,
  // or 0 when the menu was dismissed, the object cannot show menus, or nothing can show them.
  int trackPopupMenu(const Object& object, const Menu& menu, Point screen);
  // Starts moving the window bound to a free-form object with the mouse; false when it cannot.
  bool beginMove(const Object& object, Point screen);

 private:
  // Listeners may unbind windows while an event is delivered: an unbound copy is kept until
  // the outermost delivery has returned.
  class Dispatch;
  bool alive(const Instance* instance) const;
  void pressAt(WindowId window, int button, Point p, bool doubleClick);
  void press(Instance& instance, Object& hit, int button, Point p, bool doubleClick);
  void release(Instance& instance, Object* hit, int button, Point p);
  void hover(Instance& instance, Object* hit, Point p);
  void pressScrollBar(Object& bar, Point p);
  void dragThumb(Object& bar, Point p);
  void scrolled(Object& bar, ScrollCode code, int position);

  WindowSystem* windows_;
  EventListener* listener_ = nullptr;
  std::shared_ptr<const SkinFile> file_;
  std::unique_ptr<Instance> rootInstance_;
  std::map<WindowId, std::unique_ptr<Instance>> instances_;
  std::vector<std::unique_ptr<Instance>> unbound_;
  int dispatchDepth_ = 0;
};

}  // namespace kestrane::skin
