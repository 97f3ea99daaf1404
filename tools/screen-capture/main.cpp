// screen-capture OUT.png [DISPLAY] [X,Y,WIDTH,HEIGHT]
// Saves what an X display shows (its root window, every window on it), or a part of it, into a
// PNG: for looking at the client running under Xvfb, where no desktop tool is at hand.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <wx/image.h>
#include <wx/init.h>

// Works in two halves: the pixels are first copied out of the X image into an RGB buffer, then
// wxWidgets encodes that buffer as PNG. Exit code 2 means bad arguments, 1 a failure while
// capturing or saving.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: screen-capture OUT.png [DISPLAY] [X,Y,WIDTH,HEIGHT]\n");
    return 2;
  }
  int left = 0, top = 0, width = 0, height = 0;
  if (argc == 4 && std::sscanf(argv[3], "%d,%d,%d,%d", &left, &top, &width, &height) != 4) {
    std::fprintf(stderr, "screen-capture: the part is X,Y,WIDTH,HEIGHT\n");
    return 2;
  }
  // An empty DISPLAY argument acts like a missing one, so a part can be given without naming a
  // display; Xlib then takes the DISPLAY environment variable.
  Display* display = XOpenDisplay(argc >= 3 && argv[2][0] != '\0' ? argv[2] : nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "screen-capture: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  // Also the case when no part was given, as both sizes are still 0.
  if (width <= 0 || height <= 0) {
    left = top = 0;
    width = attributes.width;
    height = attributes.height;
  }
  // XGetImage fails for an area that reaches outside the root window. On a 1280x720 screen,
  // 1200,700,200,100 becomes 1200,700,80,20.
  left = std::clamp(left, 0, attributes.width - 1);
  top = std::clamp(top, 0, attributes.height - 1);
  width = std::min(width, attributes.width - left);
  height = std::min(height, attributes.height - top);
  XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "screen-capture: cannot read the screen\n");
    XCloseDisplay(display);
    return 1;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      unsigned char* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // With 8-bit masks in the order red, green, blue, the pixel 0x336699 gives 0x33, 0x66 and
      // 0x99.
      out[0] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
      out[1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
      out[2] = static_cast<unsigned char>(pixel & image->blue_mask);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);

  wxInitializer toolkit;
  // Registers the PNG handler that SaveFile needs.
  wxInitAllImageHandlers();
  // The last argument marks the data as static: wxImage uses the buffer without freeing it, so rgb
  // must outlive picture.
  wxImage picture(width, height, rgb.data(), true);
  if (!picture.SaveFile(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_PNG)) {
    std::fprintf(stderr, "screen-capture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
