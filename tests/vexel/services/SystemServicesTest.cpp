/*
 * Covers the link filter, the clipboard and the memory figures of the process. Both the recording
 * fake and the SDL implementation refuse a file link, and the fake keeps a list of the links it
 * accepted. The current services object and the log sink are shared by the whole process, so a
 * test that installs one takes it out again before it ends.
 */
#include "vexel/services/SystemServices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "vexel/runtime/LogSink.h"
#include "vexel/services/ProcessMemory.h"

namespace {

using vexel::SystemServices;

TEST(SystemServices, OnlyWebAndMailLinksAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/page?x=1", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org?subject=Log&body=Hi%20there", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"steam://run/1", false},
        {"http:///nohost", false},
        {"https://", false},
        {"mailto:", false},
        {"example.org", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--flag", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemServices::isOpenableUrl(c.url), c.ok) << c.url;
}

TEST(SystemServices, TheRecordingFakeStandsInForTheSystem) {
    std::vector<std::string> logged;
    // The sink captures a local vector by reference, so it has to be removed before the function
    // returns.
    vexel::setLogSink([&](const std::string& line) { logged.push_back(line); });
    auto fake = std::make_shared<vexel::RecordingSystemServices>();
    SystemServices::setInstance(fake);
    auto& services = SystemServices::instance();
    EXPECT_TRUE(services.setClipboardText("udid 123"));
    EXPECT_EQ(services.clipboardText(), "udid 123");
    EXPECT_TRUE(services.openUrl("https://example.org/a"));
    EXPECT_FALSE(services.openUrl("file:///tmp/x"));
    EXPECT_EQ(fake->openedUrls, std::vector<std::string>{"https://example.org/a"});
    EXPECT_FALSE(logged.empty());
    SystemServices::setInstance(nullptr);
    // The services object must be fetched again here, because the reference above still names the
    // fake, which the local pointer keeps alive.
    EXPECT_EQ(dynamic_cast<vexel::RecordingSystemServices*>(&SystemServices::instance()), nullptr);
    vexel::setLogSink(nullptr);
}

TEST(SystemServices, SdlClipboardRoundTripsUtf8OnTheOffscreenDriver) {
    // SDL picks its driver while the video subsystem starts, so the hint has to come first. The
    // clipboard belongs to that subsystem, which is why a sound-only start would not do.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    vexel::SdlSystemServices sdl;
    EXPECT_TRUE(sdl.setClipboardText("Гнездо 42"));
    EXPECT_EQ(sdl.clipboardText(), "Гнездо 42");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SystemServices, SdlRefusesUnsafeLinksBeforeAskingTheSystem) {
    std::vector<std::string> logged;
    vexel::setLogSink([&](const std::string& line) { logged.push_back(line); });
    vexel::SdlSystemServices sdl;
    EXPECT_FALSE(sdl.openUrl("file:///etc/passwd"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "Refusing to open link: file:///etc/passwd");
    vexel::setLogSink(nullptr);
}

TEST(ProcessMemory, ReadsPagesAndThePeak) {
    auto m = vexel::ProcessMemory::fromStatm("2500 1200 300 10 0 900 0\n", 4096);
    ASSERT_TRUE(m);
    // The first two statm fields count pages, not bytes: 2500 pages of 4096 make 10240000 bytes.
    EXPECT_EQ(m->virtualBytes, 2500u * 4096);
    EXPECT_EQ(m->residentBytes, 1200u * 4096);
    EXPECT_EQ(vexel::ProcessMemory::fromStatm("garbage", 4096), std::nullopt);
    // The peak is read from VmHWM, the highest resident size. VmPeak is the virtual peak and must
    // not be picked up instead, and a kB here is 1024 bytes.
    EXPECT_EQ(vexel::ProcessMemory::peakFromStatus(
                  "Name:\tx\nVmPeak:\t  900 kB\nVmHWM:\t  5120 kB\nVmRSS:\t 1 kB\n"),
              5120u * 1024);
    EXPECT_EQ(vexel::ProcessMemory::peakFromStatus("VmRSS:\t 1 kB\n"), std::nullopt);
}

TEST(ProcessMemory, ThisProcessHasResidentMemoryWithinItsVirtualSize) {
    auto m = vexel::ProcessMemory::current();
    ASSERT_TRUE(m);
    EXPECT_GT(m->residentBytes, 0u);
    EXPECT_LE(m->residentBytes, m->virtualBytes);
    EXPECT_GT(m->peakResidentBytes, 0u);
}

}  // namespace
