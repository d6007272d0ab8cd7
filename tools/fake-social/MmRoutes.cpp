// The Mail.ru routes of the provider: the authorize page of the token flow, the sign-in
// target, the signed REST API ("/platform/api") in its client and server forms, and the share
// page.

#include <httplib.h>

#include <algorithm>

#include "game/net/socialapi/SocialSettings.h"
#include "protocol/Md5Hex.h"
#include "tools/fake-social/ProviderNetwork.h"
#include "tools/fake-social/WireText.h"

namespace nestora::fakesocial {

namespace {

// Serves Mail.ru's login, API, share and application pages as handlers on the network's one
// server. The authorize page issues a token for the current login user, and "/platform/api" later
// takes it as `session_key`: the token's user then decides both the expected client signature and
// whose data is returned. Before a normal answer, the handlers other than "/apps" ask `misbehave`,
// and write nothing more when it has already made the reply. Each request ends in a log line that
// tells how its check went.
constexpr const char* MM_SCOPE = "guestbook+stream";

// The client key of an application id of the game, or "" for another.
std::string mmAppKeyOf(const std::string& appId) {
    // Both the production and the test application are accepted. Callers take the empty result as
    // "unknown application".
    if (appId == SocialSettings::PRODUCTION.mmAppId) return SocialSettings::PRODUCTION.mmAppKey;
    if (appId == SocialSettings::TEST.mmAppId) return SocialSettings::TEST.mmAppKey;
    return {};
}

// The sorted "name=value" texts of every field but `sig`, joined.
std::string mmSignedText(const httplib::Request& req) {
    std::vector<std::string> texts;
    for (const auto& [name, value] : req.params)
        if (name != "sig") texts.push_back(name + "=" + value);
    // Whole texts are sorted, not names, and joined without a separator, so the signing side must
    // do the same. It matters when one name begins another: "a=1" and "a1=2" give "a1=2a=1",
    // because "1" sorts before "=".
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (const auto& text : texts) joined += text;
    return joined;
}

}  // namespace

// `host` is the Host header of the request, so the picture link leads back to the address the
// client used.
nlohmann::json FakeSocialProvider::mmProfile(const nlohmann::json& who, const std::string& host) const {
    const std::string uid = idText(who.value("uid", nlohmann::json()));
    const std::string photo = who.value("photo", std::string());
    // Mail.ru writes 1 for a woman and 0 for a man.
    const int sex = who.value("sex", 0);
    // A photo of "missing" also counts as a picture, so such a user's profile still carries a
    // `pic_128` link.
    nlohmann::json profile = {{"uid", uid},
                              {"first_name", who.value("first_name", std::string())},
                              {"last_name", who.value("last_name", std::string())},
                              {"has_pic", photo == "face" || photo == "missing" ? 1 : 0}};
    // The seed's 1 stays 1 and its 2 becomes 0; with another value the field is left out, so the
    // client sees no sex at all.
    if (sex == 1) profile["sex"] = 1;
    if (sex == 2) profile["sex"] = 0;
    if (const std::string bdate = who.value("bdate", std::string()); !bdate.empty())
        profile["birthday"] = bdate;
    if (profile["has_pic"] == 1) profile["pic_128"] = "http://" + host + "/photos/" + uid + ".png";
    return profile;
}

void FakeSocialProvider::addMmRoutes(Network& net) {
    // The handlers run long after this call returns and keep `this` and this pointer, so both must
    // outlive the server.
    Network* raw = &net;
    auto& server = net.server;
    server.Get("/oauth/authorize", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const std::string host = req.get_header_value("Host");
        const std::string redirect = req.get_param_value("redirect_uri");
        const bool wellFormed =
            !mmAppKeyOf(req.get_param_value("client_id")).empty() &&
            req.get_param_value("response_type") == "token" && req.get_param_value("display") == "mobile" &&
            req.get_param_value("scope") == MM_SCOPE && redirect == "http://" + host + "/oauth/success.html";
        if (!wellFormed) {
            res.status = 302;
            // The error goes to a success page address built here and not to `redirect`, which may
            // be the very value that failed the check.
            res.set_header("Location", "http://" + host + "/oauth/success.html#error=invalid_request");
        } else if (!misbehave(*raw, "/oauth/authorize", res, redirect + "#error=access_denied")) {
            const std::string player = loginUser("mm");
            // This is the lifetime told to the client in `expires_in`; `issueToken` is called
            // without one and takes its own default, so the two must agree.
            const long long lifetime = seed_["mm"].value("token_lifetime", 86400LL);
            res.status = 302;
            // The token travels behind "#", which a browser does not send to the server: the
            // client has to read it from the address it lands on.
            res.set_header("Location", redirect + "#access_token=" + issueToken("mm", player) +
                                           "&refresh_token=" + randomHex(32) + "&expires_in=" +
                                           std::to_string(lifetime) + "&x_mailru_vid=" + player);
        }
        log("mm", "/oauth/authorize", wellFormed ? "ok" : "bad", res.status);
    });
    server.Get("/oauth/success.html", [this, raw](const httplib::Request&, httplib::Response& res) {
        // The page is the same for a token and for an error, since the fragment telling them apart
        // never arrives here.
        if (!misbehave(*raw, "/oauth/success.html", res, {}))
            res.set_content("<html><body></body></html>", kHtml);
        log("mm", "/oauth/success.html", "none", res.status);
    });
    // Where the sign-in form posts: the player is signed in and the page says so.
    server.Get("/cgi-bin/auth", [this, raw](const httplib::Request&, httplib::Response& res) {
        if (!misbehave(*raw, "/cgi-bin/auth", res, {}))
            res.set_content("<html><body>Signed in to Mail.ru</body></html>", kHtml);
        log("mm", "/cgi-bin/auth", "none", res.status);
    });
    server.Get("/platform/api", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const std::string method = req.get_param_value("method");
        // The method is part of the route name, so a fail mode can be set for the whole API or for
        // one call, such as "/platform/api/friends.get". The general one is tried first.
        const std::string route = "/platform/api/" + method;
        const std::string token = req.get_param_value("session_key");
        const auto live = token.empty() ? std::nullopt : liveToken("mm", token);
        const std::string appKey = mmAppKeyOf(req.get_param_value("app_id"));
        // The game server signs with the application's secret ("secure" 1), a client with its
        // key behind the player's id.
        const bool serverForm = req.get_param_value("secure") == "1";
        // For user 5 with app_id=7, method=friends.get and session_key=abc, the client form hashes
        // "5app_id=7method=friends.getsession_key=abc" followed by the application's key. The
        // server form has no user id in front, includes "secure=1" among the fields and ends with
        // the seed's `secret_key`.
        const std::string expected =
            serverForm ? protocol::md5Hex(mmSignedText(req) + seed_["mm"].value("secret_key", std::string()))
                       : protocol::md5Hex((live ? live->user : std::string()) + mmSignedText(req) + appKey);
        // The application id must be known in the server form too, although its key is not part of
        // that hash.
        const bool signedOk = live && !appKey.empty() && req.get_param_value("sig") == expected;
        // A token that is unknown or expired is logged as "bad"; "none" means that no token was
        // sent.
        const std::string sig = token.empty() ? "none" : (signedOk ? "ok" : "bad");
        // The token is checked before the signature, because the client form needs the token's
        // user. A dead token therefore gives 102 even when the signature is wrong as well.
        if (!live) {
            res.set_content(errorReply("mm", 102, "Session expired").dump(), kJson);
        } else if (!signedOk) {
            res.set_content(errorReply("mm", 104, "Signature is invalid").dump(), kJson);
        } else if (!misbehave(*raw, "/platform/api", res, {}) && !misbehave(*raw, route, res, {})) {
            nlohmann::json answer = nlohmann::json::array();
            if (method == "users.getInfo") {
                // Without ids the session's own user.
                const auto ids =
                    req.has_param("uids") ? splitIds(req.get_param_value("uids")) : std::vector{live->user};
                // Ids without a seeded user are skipped, so the answer can be shorter than the
                // request: asking for 5 and 999 with only 5 seeded returns one profile.
                for (const auto& id : ids)
                    if (const nlohmann::json* who = user(*raw, id))
                        answer.push_back(mmProfile(*who, req.get_header_value("Host")));
            } else if (method == "friends.getAppUsers") {
                answer = appFriendIds("mm", live->user);
            } else if (method == "friends.get") {
                answer = friendIds("mm", live->user);
            } else {
                // Replaces the array with an error reply.
                answer = errorReply("mm", 3, "Unknown method called");
            }
            res.set_content(answer.dump(), kJson);
        }
        log("mm", route, sig, res.status);
    });
    // The share page posts at once and shows where it ended: "/share?success".
    server.Get("/share", [this, raw](const httplib::Request& req, httplib::Response& res) {
        // Must come before the check of the fields: the redirect below leads back to this route
        // without them and would otherwise end in 400.
        if (req.has_param("success")) {
            res.set_content("<html><body>Posted</body></html>", kHtml);
            log("mm", "/share?success", "none", res.status);
            return;
        }
        // Only the presence of the four fields counts; an empty value passes.
        const bool complete = req.has_param("url") && req.has_param("title") &&
                              req.has_param("description") && req.has_param("imageurl");
        if (!complete) {
            res.status = 400;
            res.set_content("<html><body>Nothing to share</body></html>", kHtml);
        } else if (!misbehave(*raw, "/share", res, {})) {
            // Recorded only once `misbehave` has let the request through, so a share that was made
            // to fail leaves no record. `to` is empty because the request names no recipient, and
            // of the four fields only the description is kept.
            recordSent({{"net", "mm"},
                        {"method", "share"},
                        {"to", ""},
                        {"text", req.get_param_value("description")}});
            res.status = 302;
            res.set_header("Location", "/share?success=1");
        }
        log("mm", "/share", complete ? "ok" : "bad", res.status);
    });
    server.Get(R"(/apps/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        // The pattern lets only digits through, and an id of neither application gets 404 with the
        // same page body.
        const bool known = !mmAppKeyOf(req.matches[1]).empty();
        res.status = known ? 200 : 404;
        res.set_content("<html><body>The game's page</body></html>", kHtml);
        log("mm", "/apps", known ? "ok" : "bad", res.status);
    });
}

}  // namespace nestora::fakesocial
