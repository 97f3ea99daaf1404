// The commands that capture a game-side script into a file, upload a file as typed commands,
// restart the client and choose its skin, run as macros run them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinChoice.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "support/kestrane/automation/input/InputFixture.h"
#include "support/kestrane/platform/ScriptedFileDialogs.h"

namespace kestrane::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Takes the place of the desktop's file opener and starts nothing: it notes each path and keeps
// the failure callback, so a test decides when a late failure arrives. What openFile returns is
// the immediate result.
struct RecordingFileOpener : FileOpener {
  bool openFile(const std::string& path, std::function<void()> failedLater) override {
    opened.push_back(path);
    // The parameter hides the field of the same name, so without this-> the callback would be
    // moved onto itself and the field would stay as it was.
    this->failedLater = std::move(failedLater);
    return succeeds;
  }
  Lines opened;
  bool succeeds = true;
  std::function<void()> failedLater;
};

class FileCommandsTest : public InputFixture {
 protected:
  // Members are built in declaration order, so opener exists before openerInstallation_ takes it,
  // and on the way out the installation goes first. The process id in the folder name keeps test
  // runs side by side apart.
  FileCommandsTest()
      : folder_(fs::temp_directory_path() / ("kestrane-files-" + std::to_string(::getpid()))),
        openerInstallation_(opener) {
    fs::create_directories(folder_);
    auto& s = platform::Services::instance();
    s.install(std::shared_ptr<platform::FileDialogService>(dialogs));
    s.install(std::shared_ptr<platform::UserFolders>(std::make_shared<platform::FixedUserFolders>(path(""))));
    // Reading sent() also empties it, so each test starts without the lines the fixture's own
    // start produced.
    sent();
  }
  // The stream registry goes before the folder, so no registered stream outlives the files a test
  // made there.
  ~FileCommandsTest() override {
    StreamRegistry::destroyInstance();
    fs::remove_all(folder_);
  }

  // An empty name yields the folder with a trailing separator, the form the stored and suggested
  // folders are compared with.
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  // A failed ASSERT here leaves only this helper; the calling test runs on.
  void run(const std::string& action) { ASSERT_TRUE(input().runBracedCommand(action)) << action; }
  // The fallback text tells a setting that was never stored from one stored empty.
  std::string misc(const std::string& name) { return Settings::instance()->getMisc(name, "<none>"); }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // command reads the file.
  void write(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

  std::shared_ptr<platform::ScriptedFileDialogs> dialogs = std::make_shared<platform::ScriptedFileDialogs>();
  std::shared_ptr<RecordingFileOpener> opener = std::make_shared<RecordingFileOpener>();

 private:
  fs::path folder_;
  FileOpenerInstallation openerInstallation_;
};

TEST_F(FileCommandsTest, CaptureAsksTheServerWritesTheMainWindowsTextToTheFileAndOpensIt) {
  dialogs->answerNext(path("walk.bvl"));
  run("{scriptCapture}");
  ASSERT_EQ(dialogs->shown().size(), 1u);
  const platform::OpenFileRequest& asked = dialogs->shown()[0];
  EXPECT_EQ(asked.title, "Script Capture");
  EXPECT_EQ(asked.fileName, "Capture.bvl");
  EXPECT_TRUE(asked.saving);
  EXPECT_EQ(streams->shown, Lines{"[smain] *** Capturing script - Esc to cancel"});
  EXPECT_EQ(sent(), Lines{"p"});
  // Capture remembers only the folder, while upload below remembers the whole path.
  EXPECT_EQ(misc("download"), path(""));

  // The last argument says whether the line ends there: "pause " and "2" join into "pause 2".
  // "Edt:" closes the capture, so neither it nor the text after it is in the file.
  appendTextToWindow("put north", "smain", true);
  appendTextToWindow("pause ", "smain", false);
  appendTextToWindow("2", "smain", true);
  appendTextToWindow("Edt:", "smain", true);
  appendTextToWindow("after the capture", "smain", true);
  EXPECT_EQ(read(path("walk.bvl")), "put north\npause 2\n");
  EXPECT_EQ(opener->opened, Lines{path("walk.bvl")});

  // The next capture starts in the same folder; a cancelled dialog does nothing at all.
  run("{SCRIPTCAPTURE}");
  // No answer was queued for this second dialog, which counts as cancelling it, so no "p" goes out
  // either.
  EXPECT_EQ(dialogs->shown().back().folder, path(""));
  EXPECT_TRUE(sent().empty());
}

TEST_F(FileCommandsTest, ACaptureFileThatCannotBeMadeIsReportedAndNothingIsDiverted) {
  dialogs->answerNext(path("no-such-folder/walk.bvl"));
  run("{scriptCapture}");
  // The request goes to the server even though the file could not be created.
  EXPECT_EQ(sent(), Lines{"p"});
  const Lines boxes = boxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("creating capture file"), std::string::npos) << boxes[0];
  // This text would finish a running capture and open its file; the opener staying unused shows
  // that none was running.
  appendTextToWindow("Edt:", "smain", true);
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(FileCommandsTest, ACaptureFileTheDesktopCannotOpenIsReported) {
  // The opener fails at once (none to start), or once it has run (no application for the file).
  for (const bool atOnce : {true, false}) {
    opener->succeeds = !atOnce;
    // Cleared each round so that a callback kept from an earlier one cannot satisfy the check
    // below.
    opener->failedLater = nullptr;
    dialogs->answerNext(path("walk.bvl"));
    run("{scriptCapture}");
    appendTextToWindow("Edt:", "smain", true);
    if (!atOnce) {
      EXPECT_EQ(boxTexts(), Lines{}) << "nothing to say while the opener runs";
      ASSERT_TRUE(opener->failedLater);
      opener->failedLater();
    }
    const Lines boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 1u) << atOnce;
    EXPECT_NE(boxes[0].find("opening captured script"), std::string::npos) << boxes[0];
  }
}

TEST_F(FileCommandsTest, UploadSendsEveryLineAsTypedWithoutItsLineEnd) {
  const std::string longLine(5000, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    Lines sent;
  };
  // A line end closes a piece, and so does reaching 4095 bytes: 5000 x's become pieces of 4095 and
  // 905. A line of exactly 4095 followed by its line end gives no extra empty piece, while real
  // blank lines are sent as empty commands.
  const Case cases[] = {
      {"crlf.txt", "north\r\nsouth\r\n", {"north", "south"}},
      {"lf.txt", "north\nsouth", {"north", "south"}},
      {"blank.txt", "north\r\n\r\nsouth\r\n\n", {"north", "", "south", ""}},
      {"long.txt", longLine + "\n", {longLine.substr(0, 4095), longLine.substr(4095)}},
      {"exact.txt", std::string(4095, 'y') + "\r\nlook\n", {std::string(4095, 'y'), "look"}},
      // The script prefix starts nothing; a "_" line takes the user road's rule.
      {"prefix.txt", ".walk\n_state\n", {".walk", "_cheater _state"}},
  };
  for (const Case& c : cases) {
    write(path(c.name), c.bytes);
    dialogs->answerNext(path(c.name));
    streams->shown.clear();
    run("{upload}");
    Lines out;
    // The limit is one above the expected count, so a correct upload is polled all twenty times
    // and a surplus line would still be collected and fail the comparison.
    for (int i = 0; i < 20 && out.size() < c.sent.size() + 1; ++i) {
      const Lines more = sent();
      out.insert(out.end(), more.begin(), more.end());
    }
    // Each piece went as a command of its own (of which the server takes the first 1000 bytes).
    Lines expected;
    // The 4095-byte pieces are compared by their first 1000 bytes, the 905-byte rest in full.
    for (const std::string& line : c.sent) expected.push_back(line.substr(0, 1000));
    EXPECT_EQ(out, expected) << c.name;
    EXPECT_EQ(streams->shown, (Lines{"[smain] ", "[smain] [Upload completed.]"})) << c.name;
    EXPECT_EQ(misc("upload"), path(c.name)) << c.name;
  }
  EXPECT_TRUE(scripts->started.empty());
  // The dialog starts at the last file.
  EXPECT_EQ(dialogs->shown().back().fileName, "exact.txt");
  EXPECT_EQ(dialogs->shown().back().folder, path(""));
  // The very first dialog came before any upload was remembered, so it offered the default name.
  EXPECT_EQ(dialogs->shown().front().fileName, "Capture.bvl");
}

TEST_F(FileCommandsTest, AnUploadFileThatCannotBeReadIsReportedAndStillRemembered) {
  dialogs->answerNext(path("gone.bvl"));
  run("{upload}");
  const Lines boxes = boxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("opening upload file"), std::string::npos);
  EXPECT_TRUE(streams->shown.empty());
  // The path is stored although reading failed; the cancelled dialog after it leaves that value
  // alone.
  EXPECT_EQ(misc("upload"), path("gone.bvl"));
  dialogs->answerNext(std::nullopt);
  run("{upload}");
  EXPECT_EQ(misc("upload"), path("gone.bvl"));
}

TEST_F(FileCommandsTest, RestartAndTheSkinChoiceRestartTheClient) {
  run("{Restart}");
  EXPECT_EQ(services.process->restarts(), 1);
  boxTexts();  // the fake cannot restart: it says so

  // Text after the closing brace is the argument: with a skin named there, the choice is stored
  // and the client restarts without a dialog.
  run("{ChooseSkin}dusk.skn");
  EXPECT_TRUE(dialogs->shown().empty());
  EXPECT_EQ(readSkinChoice(), "dusk.skn");
  EXPECT_EQ(services.process->restarts(), 2);
  boxTexts();

  // Without a name the dialog asks; no answer is queued, so it is cancelled and the restart count
  // stays at two.
  run("{ChooseSkin}");
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_EQ(dialogs->shown()[0].title, "Choose Skin");
  EXPECT_EQ(services.process->restarts(), 2);
}

}  // namespace
}  // namespace kestrane::test
