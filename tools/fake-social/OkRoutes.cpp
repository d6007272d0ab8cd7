// The Odnoklassniki routes of the provider: the authorize page of the code flow, the code
// exchange of the game server, and the signed REST API ("/fb.do").

#include <httplib.h>

#include <algorithm>

#include "game/net/socialapi/SocialSettings.h"
#include "protocol/Md5Hex.h"
#include "tools/fake-social/ProviderNetwork.h"
#include "tools/fake-social/WireText.h"

namespace nestora::fakesocial {

namespace {

// Compared as one exact string on the authorize page, so the order and the separator count.
constexpr const char* OK_SCOPE = "VALUABLE ACCESS;MESSAGING";

// Both the production and the test application are accepted, and nothing here ties a code or token
// to one of them.
bool isOkAppId(const std::string& id) {
    return id == SocialSettings::PRODUCTION.okmAppId || id == SocialSettings::TEST.okmAppId;
}

bool isOkAppKey(const std::string& key) {
    return key == SocialSettings::PRODUCTION.okmAppKey || key == SocialSettings::TEST.okmAppKey;
}

// MD5 of the sorted "name=value" texts of every field but `sig` and `access_token`, then MD5
// of the token and the application secret.
std::string okSignature(const httplib::Request& req, const std::string& token, const std::string& secret) {
    // The token stays out of the joined text because it enters through the inner digest. With
    // fields "method=m" and "application_key=K", the result is md5("application_key=Kmethod=m" +
    // md5(token + secret)), where the inner digest is appended as hex text.
    std::vector<std::string> texts;
    for (const auto& [name, value] : req.params)
        if (name != "sig" && name != "access_token") texts.push_back(name + "=" + value);
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (const auto& text : texts) joined += text;
    return protocol::md5Hex(joined + protocol::md5Hex(token + secret));
}

}  // namespace

nlohmann::json FakeSocialProvider::okProfile(const nlohmann::json& who, const std::string& host,
                                             bool emptyPictures) const {
    // Picture addresses are built from `host`, which the REST route takes from the request's Host
    // header, so they lead back to the address the client used.
    const std::string uid = idText(who.value("uid", nlohmann::json()));
    const int sex = who.value("sex", 0);
    nlohmann::json profile = {
        {"uid", uid},
        {"first_name", who.value("first_name", std::string())},
        {"last_name", who.value("last_name", std::string())},
        {"name", who.value("first_name", std::string()) + " " + who.value("last_name", std::string())}};
    if (sex == 1) profile["gender"] = "female";
    if (sex == 2) profile["gender"] = "male";
    if (const std::string bdate = who.value("bdate", std::string()); !bdate.empty())
        profile["birthday"] = bdate;
    // A user without a picture has none at all when empty pictures are asked for.
    const std::string photo = who.value("photo", std::string());
    // "face" and "missing" both get an address of their own. For other values the stub picture is
    // named, or `pic_1` is left out when `emptyPictures` is set.
    if (photo == "face" || photo == "missing")
        profile["pic_1"] = "http://" + host + "/photos/" + uid + ".png";
    else if (!emptyPictures)
        profile["pic_1"] = "http://" + host + "/res/stub_50x50.gif";
    return profile;
}

void FakeSocialProvider::addOkRoutes(Network& net) {
    // The handlers keep this pointer after the method returns. They are stored in the network's
    // own server, so the network outlives them.
    Network* raw = &net;
    auto& server = net.server;
    server.Get("/oauth/authorize", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const std::string redirect = req.get_param_value("redirect_uri");
        // The prefix test on `redirect` accepts both http and https addresses and refuses an empty
        // one.
        const bool wellFormed =
            isOkAppId(req.get_param_value("client_id")) && req.get_param_value("scope") == OK_SCOPE &&
            req.get_param_value("response_type") == "code" && req.get_param_value("layout") == "m" &&
            req.get_param_value("v") == "4.0" && redirect.rfind("http", 0) == 0;
        if (!wellFormed) {
            res.status = 302;
            // A malformed request goes to the provider's own error page and not to `redirect_uri`,
            // since that address is itself among the things that failed the check.
            res.set_header("Location", "/oauth/error?error=invalid_request");
        } else if (!misbehave(*raw, "/oauth/authorize", res, redirect + "?error=access_denied")) {
            const std::string code = randomHex(32);
            const std::string who = loginUser("ok");
            {
                std::lock_guard lock(mutex_);
                // The redirect address is kept with the user because the token exchange must
                // present the same one. The block ends the lock before the response is written.
                okCodes_[code] = {who, redirect};
            }
            res.status = 302;
            // The code is joined with '?', so `redirect_uri` is expected to come without a query.
            res.set_header("Location", redirect + "?code=" + code);
        }
        log("ok", "/oauth/authorize", wellFormed ? "ok" : "bad", res.status);
    });
    server.Get("/oauth/error", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>Error: the application's request is not valid</body></html>", kHtml);
        log("ok", "/oauth/error", "none", res.status);
    });
    // The game server trades the code, once, with the application's secret.
    server.Post("/oauth/token.do", [this, raw](const httplib::Request& req, httplib::Response& res) {
        std::optional<std::pair<std::string, std::string>> issued;
        {
            std::lock_guard lock(mutex_);
            if (const auto it = okCodes_.find(req.get_param_value("code")); it != okCodes_.end()) {
                issued = it->second;
                // The code is erased as soon as it is found, before the secret, grant type or
                // redirect is checked. A refused exchange therefore uses it up too, and a second
                // try with the right fields gets "invalid_grant".
                okCodes_.erase(it);
            }
        }
        const std::string secret = seed_["ok"].value("secret_key", std::string());
        // Without a `secret_key` in the seed every exchange is refused; an empty `client_secret`
        // cannot match an empty setting.
        const bool keyOk = !secret.empty() && req.get_param_value("client_secret") == secret &&
                           isOkAppId(req.get_param_value("client_id"));
        const bool grantOk = issued && req.get_param_value("grant_type") == "authorization_code" &&
                             req.get_param_value("redirect_uri") == issued->second;
        // The client is judged before the grant, so a request wrong in both ways gets
        // "invalid_client".
        if (!keyOk) {
            res.status = 400;
            res.set_content(nlohmann::json{{"error", "invalid_client"}}.dump(), kJson);
        } else if (!grantOk) {
            res.status = 400;
            res.set_content(nlohmann::json{{"error", "invalid_grant"}}.dump(), kJson);
        } else if (!misbehave(*raw, "/oauth/token.do", res, {})) {
            const long long lifetime = seed_["ok"].value("token_lifetime", 1800LL);
            // `issued->first` is the user who logged in on the authorize page, which ties the
            // token to that player. The refresh token is random and is not stored by this handler.
            res.set_content(nlohmann::json{{"access_token", issueToken("ok", issued->first)},
                                           {"refresh_token", randomHex(40)},
                                           {"token_type", "session"},
                                           {"expires_in", lifetime}}
                                .dump(),
                            kJson);
        }
        log("ok", "/oauth/token.do", keyOk && grantOk ? "ok" : "bad", res.status);
    });
    server.Get("/fb.do", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const std::string method = req.get_param_value("method");
        const std::string route = "/fb.do/" + method;
        const std::string token = req.get_param_value("access_token");
        // An empty token skips the lookup and counts as not live, so it gets the same 102 answer
        // as an expired one. The log tells them apart: "none" for no token, "bad" for a dead token
        // or a wrong signature.
        const auto live = token.empty() ? std::nullopt : liveToken("ok", token);
        const std::string secret = seed_["ok"].value("secret_key", std::string());
        const bool signedOk = live && isOkAppKey(req.get_param_value("application_key")) &&
                              req.get_param_value("sig") == okSignature(req, token, secret);
        const std::string sig = token.empty() ? "none" : (signedOk ? "ok" : "bad");
        if (!live) {
            res.set_content(errorReply("ok", 102, "PARAM_SESSION_EXPIRED : Session expired").dump(), kJson);
        } else if (!signedOk) {
            res.set_content(errorReply("ok", 104, "PARAM_SIGNATURE : Invalid signature").dump(), kJson);
        } else if (!misbehave(*raw, "/fb.do", res, {}) && !misbehave(*raw, route, res, {})) {
            const std::string host = req.get_header_value("Host");
            // Stays null unless a branch fills it; the check after the chain turns null into error
            // 300. That happens when the session's user is not found.
            nlohmann::json answer;
            if (method == "users.getCurrentUser") {
                if (const nlohmann::json* who = user(*raw, live->user)) answer = okProfile(*who, host, false);
            } else if (method == "users.getInfo") {
                answer = nlohmann::json::array();
                // The client opts in with the exact text "true". "users.getCurrentUser" passes
                // false instead, so a player without a picture gets the stub there.
                const bool empty = req.get_param_value("emptyPictures") == "true";
                for (const auto& id : splitIds(req.get_param_value("uids")))
                    if (const nlohmann::json* who = user(*raw, id))
                        answer.push_back(okProfile(*who, host, empty));
            } else if (method == "friends.getAppUsers") {
                answer = {{"uids", appFriendIds("ok", live->user)}};
            } else if (method == "friends.get") {
                answer = friendIds("ok", live->user);
            } else if (method == "share.addLink" && req.has_param("linkUrl")) {
                // A shared link has no recipient, so `to` is recorded empty to keep the same
                // fields as a message. A request without `linkUrl` fails the branch's condition
                // and ends in error 100 with nothing recorded.
                recordSent({{"net", "ok"},
                            {"method", method},
                            {"to", ""},
                            {"text", req.get_param_value("comment")}});
                answer = randomHex(12);
            } else if (method == "messages.send" && req.has_param("friend_uid")) {
                recordSent({{"net", "ok"},
                            {"method", method},
                            {"to", req.get_param_value("friend_uid")},
                            {"text", req.get_param_value("text")}});
                answer = {{"success", true}};
            } else {
                answer = errorReply("ok", 100, "PARAM : Missing or unknown method or parameter");
            }
            if (answer.is_null()) answer = errorReply("ok", 300, "NOT_FOUND : No such user");
            res.set_content(answer.dump(), kJson);
        }
        log("ok", route, sig, res.status);
    });
}

}  // namespace nestora::fakesocial
