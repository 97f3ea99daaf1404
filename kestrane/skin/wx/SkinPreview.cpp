/*
 * Draws a skin form off screen, with an engine made for that one call. The skin is loaded, the
 * form bound to a made-up window id, laid out at the final size and only then painted into a
 * bitmap, which becomes the image. The PNG variant turns the result round: a returned string is
 * the failure, and no value means the file was written.
 */
#include "kestrane/skin/wx/SkinPreview.h"

#include "kestrane/skin/Engine.h"
#include "kestrane/skin/wx/SkinPainter.h"

#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/log.h>

namespace kestrane::skin {

std::optional<wxImage> SkinPreview::render(const std::string& skinPath, const std::string& form, int width, int height,
                                           std::string& error) {
  // Zero passes here, as it stands for the form's own size, which is known only after binding.
  if (width < 0 || height < 0 || width > kMaxPreviewSide || height > kMaxPreviewSide) {
    error = "width and height must lie within 0 .. " + std::to_string(kMaxPreviewSide);
    return std::nullopt;
  }
  Engine engine;
  if (auto failed = engine.load(skinPath)) {
    error = failed->message;
    return std::nullopt;
  }
  // Any non-zero id will do: nothing is shown, so no window system is needed.
  const WindowId window = 1;
  Object* root = engine.bind(window, form);
  if (!root) {
    error = "the skin has no form or object named \"" + form + "\"";
    return std::nullopt;
  }
  // Each side falls back separately: 300 x 0 for a 200 x 100 form gives 300 x 100.
  const Size size{width ? width : root->width(), height ? height : root->height()};
  // Checked again because a side taken from the form has not met the limit yet: a form 9000 wide
  // with width 0 stops here.
  if (size.width <= 0 || size.height <= 0 || size.width > kMaxPreviewSide || size.height > kMaxPreviewSide) {
    error = "\"" + form + "\" has no usable size of its own (" + std::to_string(root->width()) + "x" +
            std::to_string(root->height()) + "); give a width and a height";
    return std::nullopt;
  }
  engine.resize(window, size);

  wxBitmap bitmap(size.width, size.height, 24);
  {
    // The inner scope ends the graphics context, then the DC, so the bitmap is no longer selected
    // when it is converted.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc) {
      error = "cannot draw into a picture (no graphics context)";
      return std::nullopt;
    }
    SkinPainter painter;
    painter.paint(*gc, *root, Rect{0, 0, size.width, size.height});
  }
  return bitmap.ConvertToImage();
}

std::optional<std::string> SkinPreview::renderToPng(const std::string& skinPath, const std::string& form, int width,
                                                    int height, const std::string& out) {
  std::string error;
  std::optional<wxImage> image = render(skinPath, form, width, height, error);
  if (!image) return error;
  // wxImage takes ownership of the handler, and the lookup keeps later calls from adding another.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxLogNull quiet;  // the failure is reported below, in our words
  if (!image->SaveFile(wxString::FromUTF8(out), wxBITMAP_TYPE_PNG)) return "cannot write " + out;
  return std::nullopt;
}

}  // namespace kestrane::skin
