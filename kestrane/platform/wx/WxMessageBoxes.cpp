#include "kestrane/platform/wx/WxMessageBoxes.h"

#include <gtk/gtk.h>
#include <wx/msgdlg.h>

#include "kestrane/platform/wx/KeyboardReturn.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane::platform {
namespace {

long styleOf(const BoxRequest& r) {
  long style = wxSTAY_ON_TOP | wxCENTRE;
  style |= r.buttons == BoxButtons::Ok ? wxOK : wxYES_NO;
  if (r.buttons == BoxButtons::YesNoCancel) style |= wxCANCEL;
  switch (r.icon) {
    case BoxIcon::Information:
      style |= wxICON_INFORMATION;
      break;
    case BoxIcon::Question:
      style |= wxICON_QUESTION;
      break;
    case BoxIcon::Warning:
      style |= wxICON_WARNING;
      break;
    case BoxIcon::Error:
      style |= wxICON_ERROR;
      break;
  }
  if (r.buttons == BoxButtons::YesNo && r.defaultNo) style |= wxNO_DEFAULT;
  return style;
}

// The client's texts end lines with CR LF; wx wants LF.
wxString boxText(const std::string& text) {
  wxString s = toWx(text);
  s.Replace("\r\n", "\n");
  return s;
}

}  // namespace

BoxAnswer WxMessageBoxes::present(const BoxRequest& request) {
  wxWindow* owner = owner_ ? owner_() : nullptr;
  // The window that asked gets the keyboard back once the box has gone.
  const KeyboardReturn keyboard(owner);
  wxMessageDialog dialog(owner, boxText(request.text), toWx(request.title), styleOf(request));
  // wx has no Retry button of its own: the yes/no pair, relabelled.
  if (request.buttons == BoxButtons::RetryCancel) dialog.SetYesNoLabels("&Retry", "Cancel");
  if (!request.yesLabel.empty() && !request.noLabel.empty())
    dialog.SetYesNoLabels(toWx(request.yesLabel), toWx(request.noLabel));
  open_.push_back(&dialog);
  const int result = dialog.ShowModal();
  std::erase(open_, &dialog);
  switch (request.buttons) {
    case BoxButtons::Ok:
      return BoxAnswer::Ok;
    case BoxButtons::YesNo:
      return result == wxID_YES ? BoxAnswer::Yes : BoxAnswer::No;
    case BoxButtons::RetryCancel:
      return result == wxID_YES ? BoxAnswer::Retry : BoxAnswer::Cancel;
    case BoxButtons::YesNoCancel:
      return result == wxID_YES ? BoxAnswer::Yes : result == wxID_NO ? BoxAnswer::No : BoxAnswer::Cancel;
  }
  return BoxAnswer::Ok;
}

void WxMessageBoxes::dismissOpen() {
  // The toolkit's own box runs its own loop: it ends on a response, as if its close button had
  // been pressed.
  for (wxWindow* box : open_) {
    if (auto* widget = static_cast<GtkWidget*>(box->GetHandle()); widget != nullptr && GTK_IS_DIALOG(widget))
      gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
  }
}

}  // namespace kestrane::platform
