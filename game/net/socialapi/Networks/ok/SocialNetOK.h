#pragma once
// Odnoklassniki's REST server and the container's boxes, for the browser edition.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/net/socialapi/Networks/ok/SocialNet.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Signed GET requests to `api_server` + "fb.do" (each independent, never queued or retried)
/// and the boxes of the container (invite, permissions, the wall post's confirmation) over
/// ForticomAPI. The session secret key signs every request and is never sent or logged.
class SocialNetOK final : public SocialNet {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    using ReplyHandler = std::function<void(const nlohmann::json& reply)>;

    static inline const std::string RESPONSE_FORMAT = "JSON";
    static inline const std::string USER_FIELDS =
        "first_name,last_name,name,pic_1,pic_2,pic_3,pic_4,gender,birthday";
    static inline const std::string CURRENT_USER_FIELDS =
        "UID,LOCALE,FIRST_NAME,LAST_NAME,NAME,GENDER,AGE,BIRTHDAY,HAS_EMAIL,CURRENT_STATUS,CURRENT_STATUS_ID,"
        "CURRENT_STATUS_DATE,ONLINE,PHOTO_ID,PIC_1,PIC_2,LOCATION";
    /// Sent when the permission box reports success.
    static inline const std::string SET_STATUS = "SET_STATUS";
    static constexpr size_t INVITE_LIST_SIZE = 20;

    SocialNetOK(std::string applicationKey, const std::string& apiServer, std::string sessionKey,
                std::string sessionSecretKey, const std::string& connection);

    const std::string& restUrl() const { return restUrl_; }
    /// The ids the invite box offers: 20 friends in random order, joined by ";"; none until
    /// all friends were fetched.
    const std::optional<std::string>& inviteList() const { return inviteList_; }

    /// The call's own parameters, then `method`, `format`, `session_key`, `application_key`.
    Params getRequestParams(const std::string& method, Params own) const;
    /// MD5 of the sorted "key=value" texts joined with nothing, followed by the session secret.
    std::string createSignature(const Params& params) const;
    /// Sends a signed GET; a reply that is not an error goes to the handler, a failure to
    /// onFailure (when given).
    void sendRequest(const std::string& method, Params own, ReplyHandler handler,
                     std::function<void()> onFailure = {});

    /// users.getInfo; the handler gets the list of users (an empty list after a failure).
    void getUsersData(const std::string& ids, ReplyHandler handler, const std::string& fields = USER_FIELDS);
    /// friends.getAppUsers: the ids joined by "," and the list itself (empty after a failure).
    void getAppFriends(std::function<void(const std::string& ids, const nlohmann::json& uids)> onComplete);
    /// friends.get: the ids joined by "," (empty after a failure); also draws the invite list.
    void getAllFriends(std::function<void(const std::string& ids)> onComplete);
    void isGroupMember(const std::string& userId, const std::string& groupId,
                       std::function<void(bool)> callback);
    void getCurrentUser(ReplyHandler handler);
    void hasAppPermission(const std::string& permission, std::function<void(bool)> callback);
    void setStatus(const std::string& status, std::function<void(bool)> callback);
    void createAlbum(ReplyHandler handler, const std::string& title, const std::string& description);
    void getAlbums(ReplyHandler handler);

    /// The invite box with the invite message and the invite list.
    void showInviteBox();
    void showPermissions(const std::vector<std::string>& names);
    /// The two-step wall post: the confirmation box, then the signed "stream.publish" with the
    /// box's `resig`. A second post before the box answers replaces the first.
    void sendNoticeOnWall(const std::string& message, const std::string& pictureKey);

    static void resetForTests();

private:
    void onCallback(const GameEvent& event);
    void publishConfirmed(const std::string& resig);
    std::vector<std::string> idsOf(const nlohmann::json& list) const;

    std::string applicationKey_;
    std::string restUrl_;
    std::string sessionKey_;
    std::string sessionSecretKey_;
    std::string connection_;
    std::optional<std::string> inviteList_;
    vexel::Subscription callbacks_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace nestora
