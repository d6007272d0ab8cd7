// A dialog opened by key in the real client: on the stage under its layout key, its button
// answers a tap, the Back key closes it and the key opens again afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::ClientRun;
using nestora::test::LocalServer;
using nestora::test::runClient;
using nestora::test::TempDir;

// From the start to the quit dialog shown.
constexpr const char* kOpenQuit =
    "wait-for \"First lunch assets load in \" 180000\n"
    "wait-for \"Preloader remove\" 60000\n"
    "open-dialog SHOW_QUIT\n"
    "wait-for \"[SHOW DIALOG] SHOW_QUIT\" 1000\n"
    "frames 12\n"
    "expect-name MENU_QUIT\n";

// Counts the places where `what` starts in `text`. The search moves on by one character, so
// overlapping matches count too: "aa" is found twice in "aaa". `what` must not be empty, as an
// empty string matches at every position.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One client run goes through two openings, one closed by the button and one by the Back key. The
// script checks the stage as it goes, and the log counts afterwards show that no extra opening
// took place.
TEST(DialogKey, OpensByKeyAnswersItsButtonAndClosesOnBack) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto script = dir / "dialog.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the client starts and reads it.
    std::ofstream(script) << kOpenQuit
                          << "tap-name BTN_CONTINUE\n"
                             "frames 20\n"
                             "expect-no-name MENU_QUIT\n"
                             // Unlisted once it began closing: the key opens again.
                             "open-dialog SHOW_QUIT\n"
                             "wait-for \"[SHOW DIALOG] SHOW_QUIT\" 1000\n"
                             "frames 12\n"
                             "expect-name MENU_QUIT\n"
                             "key Escape\n"
                             "frames 20\n"
                             "expect-no-name MENU_QUIT\n"
                             "deactivate\n";  // writes the game's log into the documents folder
    // runClient splits its arguments at blanks, so the temporary folder's path must not contain
    // one.
    const ClientRun run = runClient("--headless --data-dir " + (dir / "data").string() +
                                    " --server http://127.0.0.1:" + std::to_string(server.port()) +
                                    " --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.output << "\n--- server ---\n" << server.log();
    const std::string log = nestora::test::readFile(dir / "data" / "documents" / "NestoraLog.txt");
    // The Back key closed the listed dialog: it opened nothing itself, and the key was free again.
    EXPECT_EQ(count(log, "[Key down Back]"), 1u) << log;
    // One opening comes from kOpenQuit and one from the second open-dialog; a third would mean
    // that the button or the Back key had opened the dialog again.
    EXPECT_EQ(count(log, "[SHOW DIALOG] SHOW_QUIT"), 2u) << log;
    EXPECT_EQ(count(log, "[NOT SHOW DIALOG]"), 0u) << log;
}

// Two runs share one data folder: the first fills it with the assets, then the test deletes a
// nested layout, and the second run opens the dialog without it.
TEST(DialogKey, ADeletedNestedLayoutLeavesItsPartEmptyAndTheDialogOpensAndCloses) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    // Ends in "--script " with its blank, so that each run only appends the path of its own
    // script.
    const std::string client = "--headless --data-dir " + (dir / "data").string() +
                               " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script ";
    const auto install = dir / "install.txt";
    std::ofstream(install) << "wait-for \"First lunch assets load in \" 180000\n"
                              "wait-for \"Preloader remove\" 60000\n";
    // This run has to finish well before the deletion: std::filesystem::remove reports a missing
    // file by returning false, so without installed assets the loop below would pass silently and
    // change nothing.
    ASSERT_EQ(runClient(client + install.string()).status, 0);

    // The title plate's own layout goes; the cache of the group goes with it.
    for (const char* side : {"_V", "_H"})
        std::filesystem::remove(dir / "data" / "assets" / "anim_mob" / "gui" /
                                (std::string("JEL_TITLE_SUBSTRATE") + side + ".json"));
    std::filesystem::remove_all(dir / "data" / "cache");
    const auto shot = dir / "quit.png";
    const auto script = dir / "quit.txt";
    // The shot step stands between the opening and the Escape key, so the picture is taken while
    // the dialog is up. QUIT_BODY is expected as well, to show that the rest of the dialog was
    // built around the empty part.
    std::ofstream(script) << kOpenQuit
                          << "expect-name QUIT_BODY\n"
                             "shot "
                          << shot.string()
                          << "\n"
                             "key Escape\n"
                             "frames 20\n"
                             "expect-no-name MENU_QUIT\n"
                             "deactivate\n";
    const ClientRun run = runClient(client + script.string());
    ASSERT_EQ(run.status, 0) << run.output << "\n--- server ---\n" << server.log();
    const std::string log = nestora::test::readFile(dir / "data" / "documents" / "NestoraLog.txt");
    // Both the _V and the _H file were deleted, but the one message expected names the _V layout.
    // It also proves that the deletion reached this run.
    EXPECT_EQ(count(log,
                    "[ElementsCreator] JEL_TITLE_SUBSTRATE built empty: layout \"JEL_TITLE_SUBSTRATE_V\" is "
                    "not loaded"),
              1u)
        << log;
    EXPECT_EQ(count(log, "Uncaught"), 0u) << log;
    EXPECT_EQ(count(log, "[SHOW DIALOG] SHOW_QUIT"), 1u) << log;
    // file_size throws when the file is missing, so an absent picture fails the test just as an
    // empty one does.
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

// Needs no server: the script has no wait-for steps ahead of open-dialog, so its first line runs
// before the dialog manager is up.
TEST(DialogKey, OpenDialogBeforeTheManagerExistsFailsTheScript) {
    TempDir dir;
    const auto script = dir / "early.txt";
    std::ofstream(script) << "open-dialog SHOW_QUIT\n";
    const ClientRun run =
        runClient("--headless --data-dir " + (dir / "data").string() + " --script " + script.string());
    // Exactly 1, not merely nonzero: a client that did not exit normally gives -1, which must not
    // pass for a reported script failure.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("line 1: open-dialog SHOW_QUIT: the dialog manager is not up yet"),
              std::string::npos)
        << run.output;
}

}  // namespace
