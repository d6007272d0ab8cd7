/*
 * Checks how commands are signed, sealed and read back, and how replies travel. sealCommand
 * completes the caller's fields in place with the envelope and the signature, then gives the JSON
 * text and its Base64 form. decodeRecord turns that form back into fields, and verifyRequestSig
 * computes the signature again from them. Base64 carries one byte per character, so text above
 * U+00FF survives only when it is URL-encoded first or escaped as ASCII.
 */
#include "protocol/WireCodec.h"

#include "protocol/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nestora::Base64;
using nestora::EnvelopeIdentity;
using nestora::WireCodec;
using nlohmann::json;

// Expected digests were computed outside the program: printf '<input>' | md5sum.
TEST(WireCodecSignature, SignsTheSortedFieldTextsFollowedByTheKey) {
    struct Case {
        json fields;
        std::string key;
        std::string md5;  // of the text in the comment
    };
    // The signed text is every name=value, sorted as whole texts and joined without a separator,
    // with the key appended directly. The first two cases differ in the key alone.
    const std::vector<Case> cases = {
        // "act=new_gamesocial=vktime=7user_id=123"
        {{{"act", "new_game"}, {"user_id", "123"}, {"social", "vk"}, {"time", 7}},
         "",
         "854ece846752c76bc91b539b13ca13da"},
        // "act=new_gamesocial=vktime=7user_id=123KEY"
        {{{"act", "new_game"}, {"user_id", "123"}, {"social", "vk"}, {"time", 7}},
         "KEY",
         "3b125a52d33fe46c681ba8ad14105a82"},
        // "a0=ya=x": "=" sorts after digits, so whole texts order differently from names
        {{{"a", "x"}, {"a0", "y"}}, "", "11059b53750f29b5c97134771c0e34c7"},
        // "B=2b=1": case-sensitive
        {{{"b", 1}, {"B", 2}}, "", "32ab3541cafe5c31d4335dd62327c941"},
        // "big=1e+21d=0.1f=falsei=42l=1,x,2.5n=nullo=[object Object]s=hellot=truesecret"
        {{{"i", 42},
          {"d", 0.1},
          {"big", 1e21},
          {"t", true},
          {"f", false},
          {"n", nullptr},
          {"l", json::array({1, "x", 2.5})},
          {"o", {{"k", 1}}},
          {"s", "hello"}},
         "secret",
         "fb984ecc50f7509a6abf686c12673982"},
        // "\U00010000=1\uFF61=1": by 16-bit units the surrogate pair sorts first, by UTF-8
        // bytes it would sort last
        {{{"\xEF\xBD\xA1", 1}, {"\xF0\x90\x80\x80", 1}}, "", "6ac6995d885699921397b7e4c3ee657f"},
    };
    // The digest covers the whole text, so any change in order, number format or the key's place
    // shows up here as a different value.
    for (const auto& c : cases)
        EXPECT_EQ(WireCodec::calcRequestSig(c.fields, c.key), c.md5) << c.fields.dump();
}

TEST(WireCodecSignature, EachValueKindSignsInItsOwnFormat) {
    struct Case {
        json value;
        std::string md5;  // of "v=" + text + "K"
    };
    // Numbers take their shortest decimal form, so 5.0 signs as 5. Arrays are joined with commas
    // and nested ones run flat. Null signs as "null" on its own but as nothing inside an array,
    // which is why [1,[2,3],null] ends in a comma.
    const std::vector<Case> cases = {
        {42, "3ca81aa25d65ccb6d8f40475032d0fd0"},                          // v=42K
        {-7, "684a61c97db9756d23862e9d90a48630"},                          // v=-7K
        {4294967295u, "8974f87310eaac7b41c8ab84621fd64d"},                 // v=4294967295K
        {5.0, "eab07a09f4a31d24b96033d615e2cb3f"},                         // v=5K
        {0.1, "bb515eb6a88d410c91265adc865df5ea"},                         // v=0.1K
        {1e21, "e93e53b6493b52005b1d6979c800b0c4"},                        // v=1e+21K
        {1.5e-7, "d2b5ac967f57197ab6625baf8b409e1e"},                      // v=1.5e-7K
        {true, "511c713e26c679b7e0f1188d9639db7f"},                        // v=trueK
        {false, "ca9bfba2ebe28337cc0196527c7ff47f"},                       // v=falseK
        {nullptr, "718694e682ec73b35d5885d40a58e6fb"},                     // v=nullK
        {json::array({1, "x", 2.5}), "69b4cc55bd4ae22fd50f64c2fe2cd5ff"},  // v=1,x,2.5K
        {json::array({1, json::array({2, 3}), nullptr}), "4365232b85d5a570fcd996e7177f77e5"},  // v=1,2,3,K
        {json{{"a", 1}}, "d1371dc54172b6f8da5671a2a83d5b42"},  // v=[object Object]K
        {"", "0f3f818d5b83859cc227bfde08f7b510"},              // v=K
        {"\xD0\x9F", "71b3d195ae1959b9af80f99d5b5cc52c"},      // v=<UTF-8 of U+041F>K
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WireCodec::calcRequestSig(json{{"v", c.value}}, "K"), c.md5) << c.value.dump();
    }
}

TEST(WireCodecEnvelope, SocialFieldDropsTheMobileLetterOnly) {
    struct Case {
        std::optional<std::string> network;
        json social;
    };
    // The last letter goes for okm, vkm and mmm, but fbm keeps it, so the rule is not simply to
    // cut a final "m". An absent network gives JSON null, while an empty one stays an empty
    // string.
    const std::vector<Case> cases = {
        {"okm", "ok"},  {"vkm", "vk"}, {"mmm", "mm"},           {"", ""},
        {"fbm", "fbm"}, {"vk", "vk"},  {std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        json fields = json::object();
        WireCodec::sealCommand("new_game", fields, EnvelopeIdentity{c.network, "1", 0}, "");
        EXPECT_EQ(fields["social"], c.social) << c.network.value_or("<none>");
    }
}

TEST(WireCodecEnvelope, SealedCommandCarriesTheEnvelopeAndVerifies) {
    // isLevelRequest is a hint for the sender: sealing takes it out of the fields and returns it
    // as levelRequest, so it is neither signed nor sent.
    json fields = {{"user_id", "someone else"}, {"booster_id", 3}, {"isLevelRequest", true}};
    const EnvelopeIdentity identity{"okm", "5550001", 1700000000u};
    const auto sealed = WireCodec::sealCommand("buy_life", fields, identity, "the-key");

    EXPECT_TRUE(sealed.levelRequest);
    EXPECT_FALSE(fields.contains("isLevelRequest"));
    EXPECT_EQ(fields["act"], "buy_life");
    EXPECT_EQ(fields["user_id"], "5550001");  // replaces the command's own field
    EXPECT_EQ(fields["time"], 1700000000u);
    EXPECT_EQ(fields["booster_id"], 3);

    // The signature can't cover itself, so it is computed over the fields without sig; a check
    // that left sig in would never match.
    json unsignedFields = fields;
    unsignedFields.erase("sig");
    EXPECT_EQ(fields["sig"], WireCodec::calcRequestSig(unsignedFields, "the-key"));

    // Holds because this command is plain ASCII; with characters above U+00FF the decoded text
    // differs from jsonText.
    EXPECT_EQ(Base64::Decode(sealed.data), sealed.jsonText);
    const auto received = WireCodec::decodeRecord(sealed.data);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, fields);
    EXPECT_TRUE(WireCodec::verifyRequestSig(*received, "the-key"));
    EXPECT_FALSE(WireCodec::verifyRequestSig(*received, "another-key"));

    // Changing one value from 3 to 4 must break the signature.
    json tampered = *received;
    tampered["booster_id"] = 4;
    EXPECT_FALSE(WireCodec::verifyRequestSig(tampered, "the-key"));
    // Starts again from the received record, so that the missing sig is the only difference.
    tampered = *received;
    tampered.erase("sig");
    EXPECT_FALSE(WireCodec::verifyRequestSig(tampered, "the-key"));
}

TEST(WireCodecEnvelope, MissingRecordCountsAsEmpty) {
    // Sealing turns the null value into an object and fills it.
    json fields;  // null
    const auto sealed = WireCodec::sealCommand("updatemsg", fields, EnvelopeIdentity{}, "");
    EXPECT_FALSE(sealed.levelRequest);
    // A default identity gives user_id the text "null", whereas social is a real JSON null.
    EXPECT_EQ(fields["user_id"], "null");
    EXPECT_TRUE(fields["social"].is_null());
    EXPECT_EQ(fields.size(), 5u);  // act, user_id, social, time, sig and nothing else
}

TEST(WireCodecEnvelope, TextAboveLatin1LosesItsHighByteUnlessUrlEncoded) {
    json raw = {{"pet_name", "\xD1\x81"}};  // U+0441 arrives as its low byte "A"
    const auto sealedRaw = WireCodec::sealCommand("setNamePet", raw, EnvelopeIdentity{"vkm", "1", 9}, "k");
    EXPECT_NE(sealedRaw.jsonText.find("\xD1\x81"), std::string::npos);  // written as itself
    const auto receivedRaw = WireCodec::decodeRecord(sealedRaw.data);
    ASSERT_TRUE(receivedRaw.has_value());
    EXPECT_EQ((*receivedRaw)["pet_name"], "A");
    // The signature was made over the original letter, U+0441, but the receiver computes it over
    // "A" (0x0441 & 0xFF = 0x41), so the two digests differ.
    EXPECT_FALSE(WireCodec::verifyRequestSig(*receivedRaw, "k"));

    // U+041F arrives as the control byte 0x1F, which no JSON string may hold raw.
    json control = {{"pet_name", "\xD0\x9F"}};
    const auto sealedControl =
        WireCodec::sealCommand("setNamePet", control, EnvelopeIdentity{"vkm", "1", 9}, "k");
    // This time the loss goes further than a wrong signature: the whole record fails to parse.
    EXPECT_FALSE(WireCodec::decodeRecord(sealedControl.data).has_value());

    json latin = {{"pet_name", "Caf\xC3\xA9"}};  // Latin-1 survives as it is
    const auto sealedLatin =
        WireCodec::sealCommand("setNamePet", latin, EnvelopeIdentity{"vkm", "1", 9}, "k");
    const auto receivedLatin = WireCodec::decodeRecord(sealedLatin.data);
    ASSERT_TRUE(receivedLatin.has_value());
    EXPECT_EQ((*receivedLatin)["pet_name"], "Caf\xC3\xA9");
    // U+00E9 fits in one byte and is read back as the same character, so both sides sign the same
    // text.
    EXPECT_TRUE(WireCodec::verifyRequestSig(*receivedLatin, "k"));

    // URL encoding leaves "%D0%9F%D1%82", which is all ASCII. The signature is made over this
    // encoded form, so the receiver verifies first and decodes the name afterwards.
    json encoded = {{"pet_name", WireCodec::encodeMessage("\xD0\x9F\xD1\x82")}};
    const auto sealedEncoded =
        WireCodec::sealCommand("setNamePet", encoded, EnvelopeIdentity{"vkm", "1", 9}, "k");
    const auto receivedEncoded = WireCodec::decodeRecord(sealedEncoded.data);
    ASSERT_TRUE(receivedEncoded.has_value());
    EXPECT_TRUE(WireCodec::verifyRequestSig(*receivedEncoded, "k"));
    EXPECT_EQ(WireCodec::decodeMessage((*receivedEncoded)["pet_name"].get<std::string>()),
              "\xD0\x9F\xD1\x82");
}

TEST(WireCodecReply, RepliesTravelAsAsciiJsonAndReadBackWhole) {
    const json reply = {{"user", {{"name", "\xD0\x9F\xD1\x82\xD0\xB8\xD1\x86\xD0\xB0"}, {"money", 120}}},
                        {"bird", "\xF0\x9F\x90\xA6"},
                        {"rate", 0.1}};
    const std::string body = WireCodec::encodeReply(reply);
    const std::string text = WireCodec::decodeReply(body);
    // Replies escape everything above ASCII, unlike commands, so the one-byte transport has
    // nothing to cut and no URL encoding is needed.
    for (unsigned char c : text) EXPECT_LT(c, 0x80);
    EXPECT_NE(text.find("\\u041f"), std::string::npos);
    EXPECT_NE(text.find("\\ud83d\\udc26"), std::string::npos);
    // Parsing joins the two surrogate escapes into the one bird again, and 0.1 comes back as the
    // same double.
    EXPECT_EQ(json::parse(text), reply);
}

TEST(WireCodecReply, UndecodableRecordsAreRefused) {
    // A record must be a complete JSON object: arrays, bare strings and cut-off text are refused.
    // "%%%%" holds no Base64 character at all, so it decodes to empty text like the first case.
    const std::vector<std::string> bodies = {
        "",
        "%%%%",
        Base64::Encode("not json"),
        Base64::Encode("[1,2,3]"),
        Base64::Encode("\"text\""),
        Base64::Encode("{\"a\":"),
        Base64::Encode("{\"deep\":" + std::string(100, '[') + std::string(100, ']') + "}"),
    };
    for (const auto& body : bodies) EXPECT_FALSE(WireCodec::decodeRecord(body).has_value()) << body;
    // Nesting is limited, not forbidden: 30 arrays inside the object pass and 100 do not, so the
    // bound lies somewhere between.
    EXPECT_TRUE(WireCodec::decodeRecord(
        Base64::Encode("{\"ok\":" + std::string(30, '[') + std::string(30, ']') + "}")));
}

}  // namespace
