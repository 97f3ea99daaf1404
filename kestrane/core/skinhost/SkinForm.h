#pragma once
// The one skin form of the client: it loads the skin into the engine, binds skin forms to
// windows as elements, looks skin objects up by name, and tracks the client's pop-up menus in
// the skin's style. Every missing piece is reported through askRevertSkin and replaced by a
// stand-in, so a broken skin never stops the client (but for a missing main form).
#include <climits>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/skin/Engine.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {

class MenuCallbackInterface;
class SkinElement;
class SkinElementStore;
class SkinWindowHost;

class SkinForm {
 public:
  // An x or y that asks createElementWindow to centre the window on the screen.
  static constexpr int kUseDefault = INT_MIN;
  // Makes the window of createElementWindow at the given place and size; 0 when it cannot.
  using WindowMaker = std::function<skin::WindowId(int x, int y, int width, int height)>;

  // Elements it makes belong to elements.
  SkinForm(skin::Engine& engine, SkinWindowHost& windows, SkinElementStore& elements);
  // Takes the skin off every window.
  ~SkinForm();
  SkinForm(const SkinForm&) = delete;
  SkinForm& operator=(const SkinForm&) = delete;

  skin::Engine& engine() const { return engine_; }
  SkinWindowHost& windowHost() const { return windows_; }

  // Remembers the path as the skin file name and loads it; false on failure (lastLoadError()
  // says why). Forms already bound keep the skin they had.
  bool loadSkin(const std::string& path);
  const std::string& skinFileName() const { return skinFileName_; }
  const std::string& lastLoadError() const { return lastLoadError_; }

  // Lookups. With report, a missing object is reported and a stand-in element returned;
  // without, null. Every element, stand-ins too, belongs to the skin host's element store.
  SkinElement* findObject(std::string_view name, bool report);
  SkinElement* findElement(std::string_view name, bool report);

  // Binding forms to windows.
  SkinElement* getElement(skin::WindowId window, std::string_view formName);
  SkinElement* getForm(skin::WindowId window);
  void getObject(SkinElement* element, std::string_view formName);
  SkinElement* createElementWindow(std::string_view formName, int x, int y, const WindowMaker& makeWindow);
  // Unbinds and deletes the element and destroys its window.
  void releaseElement(SkinElement* element);
  // Unbinds and deletes the element; its window stays. Also how a user lets go of an element it
  // has no more use for (a stand-in, a looked-up child).
  void destroyElement(SkinElement* element);

  // The main window: binds "Form" and measures "ClientArea" in it; returns the main form element.
  SkinElement* findClientArea(skin::WindowId mainWindow);
  // Measures the client area again (on sizing); false while no main form is bound.
  bool updateClientRect();
  SkinElement* mainForm() const { return mainForm_; }
  SkinElement* clientArea() const { return clientArea_; }
  const EdgeRect& clientRect() const { return clientRect_; }

  // Shows a pop-up menu in the main form's style; target receives the chosen id (0 when the
  // menu was dismissed) and stays the command target.
  void trackPopupMenu(const skin::Menu& menu, int x, int y, MenuCallbackInterface* target);
  MenuCallbackInterface* commandTarget() const { return commandTarget_; }

  // Shows the highlight objects of that name in every bound form ("DropsOff" hides them all).
  void setDropHighlight(std::string_view name);
  const std::string& dropHighlight() const { return highlightName_; }

  // The elements that skin a window, in the order they were bound.
  const std::list<SkinElement*>& windowElements() const { return windowElements_; }
  void forgetWindowElement(const SkinElement* element);

 private:
  skin::Object* bind(skin::WindowId window, std::string_view formName);
  SkinElement* wrap(skin::Object* object);
  void addWindowElement(SkinElement* element);
  void unbindWindow(SkinElement* element);

  skin::Engine& engine_;
  SkinWindowHost& windows_;
  SkinElementStore& elements_;
  std::string skinFileName_;
  std::string lastLoadError_;
  SkinElement* mainForm_ = nullptr;
  SkinElement* clientArea_ = nullptr;
  EdgeRect clientRect_;
  MenuCallbackInterface* commandTarget_ = nullptr;
  // In order, and where each one stands in it (elements go one by one, each from its place).
  std::list<SkinElement*> windowElements_;
  struct WindowElementPlace {
    std::list<SkinElement*>::iterator at;
    skin::WindowId window;  // as it was added
  };
  std::unordered_map<const SkinElement*, WindowElementPlace> windowElementAt_;
  std::unordered_map<skin::WindowId, SkinElement*> windowElementOf_;
  std::string highlightName_;
};

// The skin host's form; null while there is no skin host.
SkinForm* skinForm();

}  // namespace kestrane
