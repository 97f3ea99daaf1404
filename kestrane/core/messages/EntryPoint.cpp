/*
 * Reports one failure twice: as a debug line, then through the pop-up path with the title "Error".
 */
#include "kestrane/core/messages/EntryPoint.h"

#include "kestrane/core/messages/MessageBoxes.h"

namespace kestrane {

void reportWithBox(const std::string& line, const std::string& boxText) {
  debugMessage(line, true);
  showPopupMessage(boxText, "Error");
}

}  // namespace kestrane
