// The nursery as a player meets it, by the real client against a local nestora-server: a
// moderator logged in to a network (its login proved by the server's network application)
// opens level 9, and from the map's nest button chooses an owl, names it, buys an apple that
// the pet eats, renames it for 50 eggs, turns the window to landscape (the nursery then lies as
// one opened in landscape does), leaves and comes straight back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/Bounds.h"
#include "tests/e2e/KeptScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::boundsIn;
using nestora::test::Box;
using nestora::test::inside;
using nestora::test::keptScript;
using nestora::test::LocalServer;
using nestora::test::loggedRecords;
using nestora::test::overlap;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

constexpr const char* kVkApp = "7001";
constexpr const char* kVkSecret = "e2e-vk-app-secret";

/// Whether some label of a "[texts] " record holds the text.
bool anyTextHolds(const nlohmann::json& texts, const std::string& wanted) {
    for (const auto& [name, text] : texts.items())
        if (text.is_string() && text.get<std::string>().find(wanted) != std::string::npos) return true;
    return false;
}

TEST(NurseryE2E, ChoiceNamingFeedingRenameResizeAndBackAgain) {
    TempDir dir;
    LocalServer server(dir,
                       std::string(R"({"min_level_seconds": 0, "debug": true, "moderators": ["vk:5402"],)") +
                           R"( "vk_app_id": ")" + kVkApp + R"(", "vk_app_secret": ")" + kVkSecret + R"("})");
    ASSERT_GT(server.port(), 0) << server.log();
    const auto appFile = dir / "vk-app.txt";
    std::ofstream(appFile) << kVkApp << ":" << kVkSecret << "\n";
    const auto shots = dir / "shots";
    std::filesystem::create_directories(shots);
    const std::string identity =
        "--test-social vkm:5402 --device-id e2e-nursery --epoch 1700000000 --test-social-app " +
        appFile.string();

    const ProgressRun run =
        runScript(dir / "data", server, keptScript("nursery.txt", {{"@OUT@", shots.string()}}), identity);
    ASSERT_EQ(run.run.status, 0) << run.run.output << "\n" << run.log << "\n--- server ---\n" << server.log();
    const auto pets = loggedRecords(run.log, "[pet] ");
    ASSERT_EQ(pets.size(), 5u) << run.log;
    EXPECT_EQ(pets[0]["id"], 0) << "no pet before the choice";
    const nlohmann::json& named = pets[1];
    EXPECT_GT(named["id"].get<int>(), 0);
    EXPECT_EQ(named["species"], "OWL");
    EXPECT_EQ(named["name"], "Kesha");
    EXPECT_NEAR(named["hunger"].get<double>(), 100, 0.1);
    const nlohmann::json& fed = pets[2];
    EXPECT_EQ(fed["name"], "Kesha");
    EXPECT_EQ(pets[3]["name"], "Gosha") << "the rename the server booked";
    EXPECT_EQ(pets[4]["name"], "Gosha") << "the same pet when coming back";
    EXPECT_EQ(pets[4]["id"], named["id"]);

    const auto texts = loggedRecords(run.log, "[texts] ");
    ASSERT_EQ(texts.size(), 2u) << run.log;
    EXPECT_TRUE(anyTextHolds(texts[0], "Kesha")) << texts[0].dump();
    EXPECT_TRUE(anyTextHolds(texts[0], "100")) << "full bars: " << texts[0].dump();
    EXPECT_TRUE(anyTextHolds(texts[1], "Gosha")) << texts[1].dump();

    EXPECT_TRUE(run.has("[Response act= petGiveFood")) << run.log;

    // The nursery as it opened in the 768 x 1024 window: the pet's description once began under
    // the lives panel, and the side panel reached down over the pet's ground, where the pet's
    // first phrase (it stands at the ground's middle for the first seconds) stood under it.
    const std::string mark = "[bounds] PITOMNIK_RIGHT_PANEL ";
    const auto portraitAt = run.log.find(mark);
    ASSERT_NE(portraitAt, std::string::npos) << run.log;
    const auto turnedAt = run.log.find(mark, portraitAt + 1);
    ASSERT_NE(turnedAt, std::string::npos) << run.log;
    const auto portrait = boundsIn(run.log, portraitAt, turnedAt);
    for (const char* name : {"PITOMNIK_RIGHT_PANEL", "TEXT_PET_DESCRIPTION", "MAP_INDIKATORS_ADD1",
                             "BTN_PITOMNIK_EXIT", "TEXT_BIRDS_SPEECH"}) {
        ASSERT_TRUE(portrait.count(name)) << name << "\n" << run.log;
        EXPECT_TRUE(inside(portrait.at(name), Box{0, 0, 768, 1024})) << name << " " << portrait.at(name);
    }
    for (const char* neighbour : {"MAP_INDIKATORS_ADD1", "BTN_PITOMNIK_EXIT", "PITOMNIK_RIGHT_PANEL"})
        EXPECT_FALSE(overlap(portrait.at("TEXT_PET_DESCRIPTION"), portrait.at(neighbour)))
            << neighbour << " " << portrait.at(neighbour) << " and the description "
            << portrait.at("TEXT_PET_DESCRIPTION");
    EXPECT_FALSE(overlap(portrait.at("TEXT_BIRDS_SPEECH"), portrait.at("PITOMNIK_RIGHT_PANEL")))
        << "the phrase " << portrait.at("TEXT_BIRDS_SPEECH") << " under the panel "
        << portrait.at("PITOMNIK_RIGHT_PANEL");

    // Turned from portrait, the side panel and the description once stood above the window's top
    // and the pet below its bottom; turned, the nursery lies as the one opened in landscape.
    const auto againAt = run.log.find(mark, turnedAt + 1);
    ASSERT_NE(againAt, std::string::npos) << run.log;
    const auto turned = boundsIn(run.log, turnedAt, againAt);
    const auto again = boundsIn(run.log, againAt);
    const Box window{0, 0, 1024, 768};
    for (const char* name : {"PITOMNIK_RIGHT_PANEL", "TEXT_PET_DESCRIPTION", "BTN_PITOMNIK_EXIT",
                             "MAP_INDIKATORS_ADD1", "BTN_SHOP", "PetView"}) {
        ASSERT_TRUE(turned.count(name) && again.count(name)) << name << "\n" << run.log;
        EXPECT_TRUE(inside(turned.at(name), window)) << name << " " << turned.at(name);
        EXPECT_TRUE(inside(again.at(name), window)) << name << " " << again.at(name);
        if (std::string(name) == "PetView") continue;  // it walks
        // Centres: the buttons wobble.
        const Box a = turned.at(name), b = again.at(name);
        EXPECT_NEAR(a.x + a.width / 2, b.x + b.width / 2, 4) << name << " " << a << " / " << b;
        EXPECT_NEAR(a.y + a.height / 2, b.y + b.height / 2, 4) << name << " " << a << " / " << b;
    }
    // In a 4:3 window the map indicators' buttons once stood over the side panel, and the
    // description over the lives.
    for (const auto* parts : {&turned, &again}) {
        EXPECT_FALSE(overlap(parts->at("BTN_SHOP"), parts->at("PITOMNIK_RIGHT_PANEL")))
            << parts->at("BTN_SHOP");
        EXPECT_FALSE(overlap(parts->at("TEXT_PET_DESCRIPTION"), parts->at("MAP_INDIKATORS_ADD1")))
            << parts->at("TEXT_PET_DESCRIPTION");
    }
    for (const char* shot :
         {"map-with-nest.png", "choice.png", "naming.png", "nursery.png", "nursery-apple.png",
          "nursery-landscape.png", "map-back.png", "nursery-again.png"})
        EXPECT_TRUE(std::filesystem::exists(shots / shot)) << shot;
    if (const char* keep = std::getenv("NESTORA_NURSERY_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (const auto& file : std::filesystem::directory_iterator(shots))
            std::filesystem::copy_file(file.path(), std::filesystem::path(keep) / file.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
