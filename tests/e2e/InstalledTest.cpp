// `cmake --install` of this build into a fresh prefix gives a layout that works: the program in
// bin/ finding the installed libwirelace.so in lib/ through its own run path, the skins, a valid
// desktop entry and the icons where a Linux desktop looks, and the installed program starting on
// the installed default skin (nothing of the build or source tree is reached).
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

namespace fs = std::filesystem;

std::string readInstalledFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A PNG's width and height, from its header; 0 x 0 when it is none.
std::pair<int, int> pngSize(const fs::path& path) {
  const std::string bytes = readInstalledFile(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto number = [&](std::size_t at) {
    int n = 0;
    for (std::size_t i = at; i < at + 4; ++i) n = n * 256 + static_cast<unsigned char>(bytes[i]);
    return n;
  };
  return {number(16), number(20)};
}

class Installed : public EndToEnd {
 protected:
  // Runs a program to its end; its exit status (none when it did not end in time), and what it
  // printed on both outputs in output.
  std::optional<int> run(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                         Environment environment = {}) {
    ChildProcess::Options options;
    options.arguments = arguments;
    options.environment = std::move(environment);
    options.outputFile = folder() + "/run.out";
    options.errorFile = folder() + "/run.err";
    ChildProcess child(program, options);
    const auto status = child.waitForExit(kPatience);
    output = readInstalledFile(options.outputFile) + readInstalledFile(options.errorFile);
    return status;
  }
};

TEST_F(Installed, TheInstalledProgramFindsItsLibraryAndSkinAndTheDesktopFindsItsEntryAndIcon) {
  const fs::path prefix = folder() + "/prefix";
  std::string output;
  ASSERT_EQ(run(CMAKE_PROGRAM, {"--install", KESTRANE_BINARY_DIR, "--prefix", prefix.string()}, output), 0) << output;

  const fs::path program = prefix / "bin/kestrane";
  for (const fs::path& file :
       {program, prefix / "lib/libwirelace.so.1", prefix / "share/kestrane/skins/tide/tide.skn",
        prefix / "share/kestrane/skins/tide/images/checker.png", prefix / "share/applications/kestrane.desktop",
        prefix / "share/icons/hicolor/scalable/apps/kestrane.svg"})
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  // The scripts that draw a skin's pictures stay in the source tree.
  EXPECT_FALSE(fs::exists(prefix / "share/kestrane/skins/tide/draw-images.py"));
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const fs::path icon =
        prefix / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps/kestrane.png";
    EXPECT_EQ(pngSize(icon), std::make_pair(size, size)) << icon;
  }

  // The library is the installed one, found from the program's own folder, whatever the
  // environment says.
  ASSERT_EQ(run("/usr/bin/ldd", {program.string()}, output, {{"LD_LIBRARY_PATH", ""}}), 0) << output;
  EXPECT_EQ(output.find("not found"), std::string::npos) << output;
  const std::string found = "libwirelace.so.1 => ";
  const auto at = output.find(found);
  ASSERT_NE(at, std::string::npos) << output;
  const auto start = at + found.size();
  const fs::path library = output.substr(start, output.find(" (", start) - start);
  std::error_code ec;
  EXPECT_TRUE(fs::equivalent(library, prefix / "lib/libwirelace.so.1", ec)) << output;

  // The desktop entry is valid and names the installed program and icon.
  const fs::path entry = prefix / "share/applications/kestrane.desktop";
  ASSERT_EQ(run("/usr/bin/desktop-file-validate", {entry.string()}, output), 0)
      << output << "(desktop-file-validate comes with desktop-file-utils, see scripts/install-deps.sh)";
  EXPECT_EQ(output, "");
  const std::string text = readInstalledFile(entry);
  EXPECT_NE(text.find("\nExec=kestrane\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=kestrane\n"), std::string::npos) << text;

  // Started bare, the installed program gets as far as asking to go to the portal: its skin loaded
  // (a missing one would end it with a critical error first).
  startClient({}, {}, program.string());
  ASSERT_TRUE(client->started());
  const auto box = x.waitForWindow("Kestrane", kPatience);
  ASSERT_TRUE(box.has_value()) << clientErrors();
  EXPECT_EQ(clientErrors().find("Fatal:"), std::string::npos) << clientErrors();
  const ScreenBox where = x.box(*box);
  click(where.x + where.width / 4, where.y + where.height - 14);  // No
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
