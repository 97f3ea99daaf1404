// skin-preview SKIN FORM WIDTH HEIGHT OUT.png
// Draws one form of a skin, as a window of that size bound to it shows it, into a PNG file.
// A width or height of 0 takes the form's own. Needs a display; headless: xvfb-run -a.
#include "kestrane/skin/wx/SkinPreview.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include <wx/app.h>
#include <wx/init.h>

namespace {

bool parseSide(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: skin-preview SKIN FORM WIDTH HEIGHT OUT.png  (0 = the form's own size)\n");
    return 2;
  }
  int width = 0, height = 0;
  if (!parseSide(argv[3], width) || !parseSide(argv[4], height)) {
    std::fprintf(stderr, "skin-preview: WIDTH and HEIGHT must be whole numbers, 0 or more\n");
    return 2;
  }
  // A real GUI application object, so that GTK is set up for drawing.
  wxApp::SetInstance(new wxApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) {
    std::fprintf(stderr, "skin-preview: cannot start the toolkit (no display? try xvfb-run -a)\n");
    return 1;
  }
  auto failure = kestrane::skin::SkinPreview::renderToPng(argv[1], argv[2], width, height, argv[5]);
  wxEntryCleanup();
  if (failure) {
    std::fprintf(stderr, "skin-preview: %s\n", failure->c_str());
    return 1;
  }
  return 0;
}
