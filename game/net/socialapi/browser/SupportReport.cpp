/*
 * Builds the bug report of a browser edition and turns it into a JSON record for the page and an
 * upload request for the server. make() fixes the two file names once, and record() and upload()
 * both pass on those same names, so page and server speak of the same files.
 */
#include "game/net/socialapi/browser/SupportReport.h"

#include <cstdio>
#include <ctime>

#include "game/net/IpManager.h"

namespace nestora {

SupportReport SupportReport::make(int64_t epochMs, const std::string& networkUserId,
                                  const SocApiUser* player) {
    int64_t seconds = epochMs / 1000;
    // Division rounds toward zero, so a time before 1970 needs one second less: -1500 ms gives -1,
    // then -2, the second that contains it.
    if (epochMs % 1000 < 0) --seconds;
    const auto t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char folder[32];
    std::snprintf(folder, sizeof folder, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    // Log and screenshot share this stem, so the two files of one report can be matched.
    const std::string base = std::string(folder) + "/" + std::to_string(seconds) + "_" + networkUserId;

    SupportReport report;
    report.url = IpManager::getBugReportPHP();
    report.br_vkUid = networkUserId;
    report.br_logUrl = "logs/" + base + ".txt";
    report.br_screenUrl = "screens/" + base + ".jpg";
    if (player) {
        report.br_name = player->first_name + " " + player->last_name;
        report.br_email = player->email;
    }
    return report;
}

nlohmann::json SupportReport::record() const {
    return {{"url", url},
            {"br_vkUid", br_vkUid},
            {"br_logUrl", br_logUrl},
            {"br_screenUrl", br_screenUrl},
            {"br_name", br_name},
            {"br_email", br_email}};
}

vexel::HttpRequest SupportReport::upload(std::string jpeg, std::string log) const {
    auto request =
        vexel::HttpRequest::post(url, {{"file_screenshot_name", br_screenUrl}, {"file_log_name", br_logUrl}});
    request.multipart = true;
    request.files.push_back(
        {"file_screenshot", "file_screenshot", "application/octet-stream", std::move(jpeg)});
    request.files.push_back({"file_log", "file_log", "application/octet-stream", std::move(log)});
    return request;
}

}  // namespace nestora
