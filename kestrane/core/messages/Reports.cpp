/*
 * Passes each report on to the message boxes; the two box functions take text and title in
 * opposite orders.
 */
#include "kestrane/core/messages/Reports.h"

#include "kestrane/core/messages/MessageBoxes.h"

namespace kestrane {

void ReportPolicy::popup(std::string_view text, std::string_view title) { showPopupMessage(text, title); }

void ReportPolicy::message(std::string_view title, std::string_view text) { showMessage(title, text); }

}  // namespace kestrane
