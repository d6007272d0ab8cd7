// The level start dialog in a landscape window, as a new player meets it against a local
// server: its Play button clear of the amulet carousel, every part inside the window, and the
// booster strip showing its buttons, the first of which opens the booster shop.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/KeptScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::ClientRun;
using nestora::test::keptScript;
using nestora::test::LocalServer;
using nestora::test::readFile;
using nestora::test::runClient;
using nestora::test::TempDir;

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

bool overlap(const Box& a, const Box& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.x << "," << b.y << " " << b.width << "x" << b.height;
}

/// The "[bounds] NAME {...}" lines of a log, by name (the last line of a name wins).
std::map<std::string, Box> boundsIn(const std::string& log) {
    std::map<std::string, Box> out;
    const std::string mark = "[bounds] ";
    for (auto at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const auto nameEnd = log.find(' ', at + mark.size());
        const auto end = log.find('\n', at);
        if (nameEnd == std::string::npos || nameEnd > end) continue;
        const auto box = nlohmann::json::parse(log.substr(nameEnd + 1, end - nameEnd - 1), nullptr, false);
        if (!box.is_object()) continue;
        out[log.substr(at + mark.size(), nameEnd - at - mark.size())] = {
            box.value("x", 0.0), box.value("y", 0.0), box.value("width", 0.0), box.value("height", 0.0)};
    }
    return out;
}

TEST(LandscapeE2E, TheStartDialogShowsPlayClearOfTheAmuletsAndABoosterStripWithButtons) {
    TempDir dir;
    LocalServer server{dir};
    ASSERT_GT(server.port(), 0) << server.log();
    const fs::path script = dir / "landscape-start-dialog.txt";
    std::ofstream(script) << keptScript("landscape-start-dialog.txt", {{"@OUT@", dir.path().string()}});
    const fs::path data = dir / "player";
    const ClientRun run = runClient(
        "--headless --seed 5 --size 1280x720 --device-id e2e-landscape --data-dir " + data.string() +
        " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script " + script.string());
    const std::string log = readFile(data / "documents" / "HeadlessLog.txt");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log;
    EXPECT_TRUE(fs::exists(dir / "start-dialog.png"));

    const auto bounds = boundsIn(log);
    const Box window{0, 0, 1280, 720};
    for (const char* name :
         {"BTN_PINK", "AMULETH_PANEL", "NETWORK_CONNECTION_V", "MENU_BOOSTER_PANEL_BODY"}) {
        ASSERT_TRUE(bounds.count(name)) << name << "\n" << log;
        EXPECT_TRUE(inside(bounds.at(name), window)) << name << " " << bounds.at(name);
    }
    // The carousel once rose over the Play button in landscape.
    EXPECT_FALSE(overlap(bounds.at("BTN_PINK"), bounds.at("AMULETH_PANEL")))
        << bounds.at("BTN_PINK") << " / " << bounds.at("AMULETH_PANEL");
    // A button without its booster's picture measures only its count label (about 28 x 18).
    const Box strip = bounds.at("MENU_BOOSTER_PANEL_BODY");
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "BTN_GUI_BUSTER__" + std::to_string(n);
        ASSERT_TRUE(bounds.count(name)) << name;
        const Box button = bounds.at(name);
        EXPECT_GT(button.height, strip.height / 2) << name << " " << button;
        EXPECT_GT(button.width, strip.height / 2) << name << " " << button;
        EXPECT_TRUE(inside(button, strip)) << name << " " << button << " in " << strip;
    }
}

}  // namespace
