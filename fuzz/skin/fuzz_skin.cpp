// Loads arbitrary bytes as a skin file; what loads is bound, laid out and clicked through.
#include "kestrane/skin/Engine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace kestrane::skin;

// Each top-level form that binds gets a window number of its own, is resized to an empty, a narrow
// and a very wide but flat size with clicks after each resize, then has a state applied.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto result = SkinFile::parse(text, "fuzz.skn", ".");
  auto* file = std::get_if<std::shared_ptr<const SkinFile>>(&result);
  if (!file) return 0;
  Engine engine;
  engine.use(*file);
  WindowId window = 1;
  for (const auto& form : (*file)->root().children) {
    Object* bound = engine.bind(window, form->name);
    if (!bound) continue;
    for (Size s : {Size{0, 0}, Size{37, 1000}, Size{100000, 3}}) {
      engine.resize(window, s);
      // Width 0 gives no clicks, 37 gives x = 0, 13 and 26, and 100000 stops at 195, which bounds
      // the work per form.
      for (int x = 0; x < s.width && x < 200; x += 13) {
        engine.mouseMove(window, {x, x / 2});
        engine.mouseDown(window, 1, {x, x / 2});
        engine.mouseUp(window, 1, {x, x / 2});
      }
    }
    bound->applyState("Activate");
    engine.setHighlight(window, "LeftHandHighlight");
    ++window;
  }
  return 0;
}
