#pragma once
// The bug report a browser edition hands to its hosting page and uploads to the mob server.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "game/net/socialapi/Data/SocApiUser.h"
#include "vexel/net/HttpTypes.h"

namespace nestora {

/// One report: where it goes and under which names the log and the screenshot are kept
/// ("logs/" and "screens/" + the UTC date "YYYY-MM-DD" + "/" + Unix seconds + "_" + the
/// player's network id), and who sent it.
struct SupportReport {
    static constexpr int JPEG_QUALITY = 50;

    std::string url;
    std::string br_vkUid;
    std::string br_logUrl;
    std::string br_screenUrl;
    std::string br_name;
    std::string br_email;

    /// The report of this moment; the player's name and e-mail stay empty without a record.
    static SupportReport make(int64_t epochMs, const std::string& networkUserId, const SocApiUser* player);
    /// The record the page's "bugreportPopup" is given.
    nlohmann::json record() const;
    /// The multipart upload: the two names, then the screenshot and the log.
    vexel::HttpRequest upload(std::string jpeg, std::string log) const;
};

}  // namespace nestora
