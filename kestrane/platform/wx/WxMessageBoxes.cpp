#include "kestrane/platform/wx/WxMessageBoxes.h"

#include <gtk/gtk.h>
#include <wx/msgdlg.h>

#include <memory>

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

// Keeps a box that is up over the middle of its owner. The toolkit places a box once, over where
// the owner stands as it comes up; at the start the main window has yet to take its place (the
// desktop maximizes it a moment later), and the box was left in the screen's corner. So it goes
// over the owner once it shows, and again whenever the owner moves or changes its size.
class OverOwner {
 public:
  OverOwner(wxWindow* owner, wxWindow& box) : owner_(owner), box_(box) {
    if (owner_ == nullptr) return;
    owner_->Bind(wxEVT_SIZE, &OverOwner::onOwnerPlaced, this);
    owner_->Bind(wxEVT_MOVE, &OverOwner::onOwnerPlaced, this);
    // The box's own window exists once it shows, inside its modal loop.
    owner_->CallAfter([alive = std::weak_ptr<int>(token_), this] {
      if (!alive.expired()) centre();
    });
  }
  ~OverOwner() {
    if (owner_ == nullptr) return;
    owner_->Unbind(wxEVT_SIZE, &OverOwner::onOwnerPlaced, this);
    owner_->Unbind(wxEVT_MOVE, &OverOwner::onOwnerPlaced, this);
  }
  OverOwner(const OverOwner&) = delete;
  OverOwner& operator=(const OverOwner&) = delete;

 private:
  void onOwnerPlaced(wxEvent& event) {
    event.Skip();
    centre();
  }
  void centre() {
    auto* widget = static_cast<GtkWidget*>(box_.GetHandle());
    if (owner_ == nullptr || !owner_->IsShown() || widget == nullptr || !GTK_IS_WINDOW(widget)) return;
    GtkWindow* window = GTK_WINDOW(widget);
    int width = 0;
    int height = 0;
    gtk_window_get_size(window, &width, &height);
    const wxRect over = owner_->GetScreenRect();
    gtk_window_move(window, over.x + (over.width - width) / 2, over.y + (over.height - height) / 2);
  }

  wxWindow* owner_;
  wxWindow& box_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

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
  int result = wxID_CANCEL;
  {
    const OverOwner over(owner != nullptr ? wxGetTopLevelParent(owner) : nullptr, dialog);
    result = dialog.ShowModal();
  }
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
