/*
 * Sets up the mail dialogs with a fake HTTP client, a fixed server time and hand-made layouts, so
 * that tests can open the notification centre and read which commands it sends. Requests go to the
 * fake client, whose replies are delivered by a pump on the frame loop, so nothing arrives until
 * step advances the frames. Messages are built by mail and lives, and commands, acts and rowYs
 * read the outcome back.
 */
#pragma once
// The mail dialogs on small layouts: the centre, the list with six row slots 107 apart, the
// row's parts, a track 200 high and a knob 30 high; game-server commands recorded.

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/figures/Timestamp.h"
#include "game/figures/UserMail.h"
#include "game/friends/FriendsLinks.h"
#include "game/friends/mail/MailBlock.h"
#include "game/friends/mail/MenuNotificatiom.h"
#include "game/friends/mail/MenuNotificationCenter.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "tests/game/gui/FlowDialogsFixture.h"
#include "tests/game/net/NetFixture.h"
#include "vexel/net/FakeHttpClient.h"
#include "vexel/runtime/FrameLoop.h"

namespace nestora::test {

// Tests usually prepare their messages, call openCenter, act on the dialog and compare acts or
// rowYs. Replies, timers and queued commands need frames, so step must run between an action and
// its check.
class MailFixture : public FlowDialogsFixture {
protected:
    static constexpr uint32_t kNow = 1800000000;  // server time of every test
    // Row i of the six sits at -250 + 107 * (i - 1), which puts the last one at 285.
    static constexpr double kFirstRowY = -250;

    void SetUp() override {
        FlowDialogsFixture::SetUp();
        http = std::make_shared<vexel::FakeHttpClient>();
        // The client is installed globally and given its answer for the game-server address before
        // the pump starts, so the first command sent already finds a reply.
        vexel::setHttpClient(http);
        http->respond(ServerLoader::addresses().index(), okReply());
        // Polling is tied to the frame loop, which makes replies arrive at a known moment in a
        // test instead of at once.
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        DeviceInfo::instance().udid = "0123456789abcdef0123456789abcdef";
        KroSocApi::network = "vkm";
        // The same id appears as to_user_id in the messages from mail, so they are addressed to
        // this player.
        KroSocApi::network_user_id = "555";
        Config::setIsOnline(true);
        // Message ages are counted from this clock, so it must be set before sentAgo or mail is
        // called.
        Timestamp::setTime(kNow);
        layoutWith("MENU_NOTIFICATION_CENTER",
                   {"JEL_TITLE_SUBSTRATE", "MAIL_BLOCK", "BTN_PINK", "TEXT_SEND_ALL", "BTN_CLOSE_BODY"});
        Json parts = Json::array();
        // Makes one layout part at the given position; the remaining values are the same for each
        // part because the tests care about position alone.
        auto at = [](const std::string& name, double x, double y) {
            return Json{{name, {{"X", x}, {"Y", y}, {"XS", 100}, {"YS", 100}, {"R", 0}}}};
        };
        // Slot names end in 1 to 6 while the offset counts from 0, hence i - 1.
        for (int i = 1; i <= 6; ++i)
            parts.push_back(at("FRIEND_NOTIFICATION3__" + std::to_string(i), 0, kFirstRowY + 107 * (i - 1)));
        for (const char* p : {"SCROLLBAR_1", "SLIDER_2", "BTN_ARROW_BLUE_2__1", "BTN_ARROW_BLUE_2__2"})
            parts.push_back(at(p, 300, 0));
        parts.push_back(at("BUBBLE_BLUE", 300, -100));
        // The list and the row are separate layouts: MAIL_BLOCK holds the slots and scroll parts,
        // and FRIEND_NOTIFICATION3 the contents of one row.
        oneFrame("MAIL_BLOCK", parts);
        Json row = Json::array();
        for (const char* p :
             {"PHOTO_ICON", "TEXT_NEEDS_HELP", "TEXT_NEEDS_HELP_TIMER", "TEXT_HELP", "BTN_BLUE"})
            row.push_back(at(p, 0, 0));
        oneFrame("FRIEND_NOTIFICATION3", row);
        auto& s = ScreenSources::get();
        // The track and the knob need exact heights because scrolling depends on them, so they are
        // matched by name before the general case. Names containing TEXT_ get no picture, and
        // other parts share a 40 by 20 quad.
        s.getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
            if (name == "SLIDER_2") return std::make_shared<vexel::ColorQuad>(20, 200, 0x336699);
            if (name == "BUBBLE_BLUE") return std::make_shared<vexel::ColorQuad>(30, 30, 0x336699);
            if (name.find("TEXT_") != std::string::npos) return nullptr;
            return std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
        };
        // Each text is short and different from the others, so a check can tell which key was
        // used; {0} marks where a name or number goes.
        texts = {{"get_all_1", "Take all lives"},
                 {"get_all_2", "Help all"},
                 {"get_all_3", "Take all"},
                 {"HELLP", "Help"},
                 {"ACCEPT", "Take"},
                 {"TEXT_NEEDS_HELP", "{0} asks"},
                 {"TEXT_NEEDS_COINS", "{0} eggs"},
                 {"TEXT_NEEDS_LIFE", "A life"},
                 {"TEXT_THANX", "Thanks {0}"},
                 {"TEXT_MAIL_COUNTER", "{0}"},
                 {"TEXT_NEEDS_EPISODE", "Location {0}"}};
        // These hooks capture the fixture and count or list the calls, standing in for the
        // start-up dialog queue.
        auto& links = FriendsLinks::get();
        links.showNextStartupDialog = [this] { ++nextStartupDialogs; };
        links.removeStartupDialog = [this](const std::string& key) { removedStartupDialogs.push_back(key); };
    }
    // The pump goes first because its callback uses this fixture and its client; once it is
    // released, no frame run during the base teardown can poll.
    void TearDown() override {
        pump.reset();
        FlowDialogsFixture::TearDown();
    }

    // Wraps the parts in a layout of a single frame with one state ending there. Both orientations
    // share the same object, so a test gives equal positions whichever one is chosen.
    void oneFrame(const std::string& key, const Json& parts) {
        auto layout = std::make_shared<const Json>(Json{
            {"info", {{"totalF", 1}, {"states", Json::array({{{"finish", 1}}})}}}, {"data", {{"1", parts}}}});
        layouts[key + "_V"] = layouts[key + "_H"] = layout;
    }

    /// A date text of the game's clock, `age` seconds ago (UTC).
    static std::string sentAgo(int64_t age) {
        // The age is subtracted from the game's clock, not the machine's, so the text is the same
        // on each run. A negative age gives a time in the future.
        const std::time_t t = static_cast<std::time_t>(Timestamp::time() - age);
        std::tm tm{};
        gmtime_r(&t, &tm);
        // The format yields 19 characters and a terminator, well within the 32 available.
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
        return text;
    }
    /// A message from `from` of gift `value` and request kind `kind`, sent a minute ago.
    static Json mail(const std::string& from, const std::string& value, int kind, int64_t age = 60) {
        // The sender's name is derived from the id, so a message from "100" is signed "N100" and
        // can be recognised in a row's text.
        return Json{{"user_id", from},    {"to_user_id", "555"}, {"value", value},
                    {"request_id", kind}, {"request_data", "4"}, {"time_add", sentAgo(age)},
                    {"name", "N" + from}};
    }
    // Senders are numbered from 100, so lives(3) comes from 100, 101 and 102. Different senders
    // keep the messages apart although their age and kind are equal.
    static Json lives(int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) list.push_back(mail(std::to_string(100 + i), "life", 3));
        return list;
    }

    /// One display frame, with the game frame that runs timers and sends queued commands.
    void step(int count = 1) {
        // The display frame comes before the frame-loop advance, so commands queued by the display
        // part go out within the same step.
        for (int i = 0; i < count; ++i) {
            frame();
            vexel::FrameLoop::instance().advance(33);
        }
    }

    /// The centre opened through the dialog manager and shown; its list filled.
    std::shared_ptr<MenuNotificationCenter> openCenter(DialogData::Callback callback = nullptr) {
        // The callback travels in the dialog's data record, and a null one is allowed for tests
        // that do not care about closing.
        auto record = std::make_shared<DialogData>();
        record->callback = std::move(callback);
        DisplayManager::openDialog(DisplayManager::SHOW_NOTIFICATIONS, record);
        // Opening is spread over several frames, so the dialog is looked up after six of them and
        // not directly after the request.
        step(6);
        return listed<MenuNotificationCenter>();
    }

    /// The game-server commands sent so far (act and fields).
    std::vector<Json> commands() const {
        std::vector<Json> out;
        const auto& all = http->sent();
        // Starting at sentMark skips earlier requests without erasing them from the client's own
        // record.
        for (size_t i = sentMark; i < all.size(); ++i)
            if (const auto& sent = all[i]; sent.request.url == ServerLoader::addresses().index()) {
                Json c = commandOf(sent.request);
                // The object test must come first, because value throws on JSON that is not an
                // object. Login commands are left out so that a test sees just what the dialogs
                // sent.
                if (c.is_object() && c.value("act", "") != "auth") out.push_back(c);
            }
        return out;
    }
    std::vector<std::string> acts() const {
        std::vector<std::string> out;
        // A command without an act shows up as "?" and is not dropped, so an unexpected one still
        // makes a comparison fail.
        for (const auto& c : commands()) out.push_back(c.value("act", "?"));
        return out;
    }

    // Gives the row positions in list order, which lets a test check scrolling and row removal
    // with one comparison.
    static std::vector<double> rowYs(const MailBlock& list) {
        std::vector<double> out;
        for (const auto& r : list.rows()) out.push_back(r.holder->y());
        return out;
    }

    /// Later calls of `commands` leave out what was sent before.
    void markSent() { sentMark = http->sent().size(); }

    std::shared_ptr<vexel::FakeHttpClient> http;
    // An index into the client's list of sent requests, which therefore must not be shortened
    // after markSent.
    size_t sentMark = 0;
    // Declared after http, so it would also be destroyed before it if TearDown had not already
    // released it.
    vexel::Subscription pump;
    int nextStartupDialogs = 0;
    std::vector<std::string> removedStartupDialogs;
};

}  // namespace nestora::test
