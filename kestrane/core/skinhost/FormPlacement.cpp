/*
 * Works out where a form's window opens from the size of a named skin object and the main window's
 * place.
 */
#include "kestrane/core/skinhost/FormPlacement.h"

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"

namespace kestrane {

ScreenPoint centredFormPosition(SkinForm& form, std::string_view formName, const MainWindowPlacement& placement) {
  const SkinElement* size = form.findObject(formName, false);
  ScreenRect mainWindow, workArea;
  // A missing object is found first, so placement is not asked in vain.
  if (size == nullptr || !placement(mainWindow, workArea)) return {SkinForm::kUseDefault, SkinForm::kUseDefault};
  return centreWindowOnMonitor(size->width(), size->height(), mainWindow, workArea);
}

}  // namespace kestrane
