/*
 * Checks the support mail: the encoding of text, the choice of the address, the body and the
 * finished mailto link. Email takes everything it needs from the functions in Email::sources(),
 * which the fixture replaces with fixed answers; openUrl only collects the links, so no mail
 * program is started. composeBody() builds the plain text, and sendMail() encodes it into the
 * link.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/utils/Email.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

class EmailTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = Email::sources();
        // Returns the key in angle brackets, so the expected body shows which text stands in which
        // place.
        s.embedText = [](const std::string& key) { return "<" + key + ">"; };
        s.deviceId = [] { return std::string("0123456789abcdef0123456789abcdef"); };
        s.deviceName = [] { return std::string("Unknown device!"); };
        s.versionText = [] { return std::string("v.1.2.3"); };
        s.openUrl = [this](const std::string& link) { opened.push_back(link); };
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    std::vector<std::string> opened;
};

TEST_F(EmailTest, EncoderKeepsOnlyTheUnreservedCharacters) {
    // Encoding works on bytes and not on letters: the two bytes D0 B9 become two escapes. The
    // percent sign is escaped as well, or existing text such as 100% would be misread when
    // decoded.
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-_.!~*'()", "AZaz09-_.!~*'()"},
        {"a b", "a%20b"},
        {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
        {"line\nnext\r", "line%0Anext%0D"},
        {"100%+/:;@,", "100%25%2B%2F%3A%3B%40%2C"},
        {"\xD0\xB9", "%D0%B9"},  // one Cyrillic letter, two UTF-8 bytes
        {"\"<>", "%22%3C%3E"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(Email::encode(text), encoded) << text;
}

TEST_F(EmailTest, OnlyAPlainAddressIsAccepted) {
    // A refused address is replaced as a whole by the built-in one and never trimmed to its good
    // part. In a mailto link the characters ?, & and # would end the address and start something
    // else.
    const std::pair<std::string, bool> cases[] = {
        {"help@birds.example", true},
        {"first.last+bugs@mail.birds-game.ru", true},
        {"help@birds.example?cc=evil@x.example", false},
        {"help@birds.example&body=x", false},
        {"help@birds.example#x", false},
        {"help @birds.example", false},
        {"help@birds.example\nBcc: x", false},
        {"help", false},
        {"@birds.example", false},
        {"a@b@birds.example", false},
        {"help@localhost", false},
        {"help%3F@birds.example", false},
        {"", false},
    };
    for (const auto& [address, accepted] : cases)
        EXPECT_EQ(Email::safeSupportAddress(address),
                  accepted ? address : std::string(Email::BUILT_IN_SUPPORT_ADDRESS))
            << address;
}

TEST_F(EmailTest, BodyHasTwelveLinesAndSaysOfflineWithoutANetwork) {
    // No network or user is set here, so the UID line says offline. The log link is the last line
    // and has no line break after it.
    const std::string body = Email::composeBody("http://logs.example/2026-12-26/x.txt");
    const std::string expected =
        "<email_greeting>\n"
        "Soc UID: offline\n"
        "GC: null\n"
        "Device ID: 0123456789abcdef0123456789abcdef\n"
        "\n"
        "<email_desctiption>\n"
        "<email_desctiption2>\n"
        "\n"
        "<email_sent_from>Unknown device!\n"
        "<email_game_version>v.1.2.3\n"
        "\n"
        "http://logs.example/2026-12-26/x.txt";
    EXPECT_EQ(body, expected);
}

TEST_F(EmailTest, OnlineBodyNamesTheNetworkAndTheUser) {
    Email::sources().socialNetwork = [] { return std::string("vkm"); };
    Email::sources().userId = [] { return std::string("777"); };
    // The network and the user appear only when the game is online, so setting the two sources is
    // not enough.
    Config::setIsOnline(true);
    EXPECT_NE(Email::composeBody("").find("\nSoc UID: vkm 777\n"), std::string::npos);
}

TEST_F(EmailTest, SendMailOpensOneLinkWhoseFieldsCannotBeInjected) {
    Email::sources().supportMail = [] { return std::string("help@birds.example?bcc=evil@x.example"); };
    Email::sources().embedText = [](const std::string& key) {
        return key == "email_subject" ? std::string("Bug & co") : key;
    };
    Email::sendMail("http://logs.example/a&b\nc");
    ASSERT_EQ(opened.size(), 1u);
    const std::string& link = opened[0];
    // The address with the extra bcc field is dropped for the built-in one, and the & in the
    // subject becomes %26, so it cannot begin a new field.
    const std::string head =
        std::string("mailto:") + Email::BUILT_IN_SUPPORT_ADDRESS + "?subject=Bug%20%26%20co&body=";
    EXPECT_EQ(link.rfind(head, 0), 0u) << link;
    const std::string rest = link.substr(head.size());
    // Everything after body= must be one value: a bare separator, space or line break here would
    // mean that part of the text had escaped the encoding.
    EXPECT_EQ(rest.find_first_of("&?#\n "), std::string::npos) << rest;
    EXPECT_NE(rest.find("http%3A%2F%2Flogs.example%2Fa%26b%0Ac"), std::string::npos);
    EXPECT_NE(Log::getInstanse().getLog().find("[Email] Send mail log: http://logs.example/a&b"),
              std::string::npos);
}

}  // namespace
}  // namespace nestora
