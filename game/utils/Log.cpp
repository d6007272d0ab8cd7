#include "game/utils/Log.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "game/net/IpManager.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Email.h"
#include "game/utils/LogMask.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/AtomicFile.h"
#include "vexel/services/SystemServices.h"

namespace nestora {

namespace {
// True while a platform line passes through the log: its observers have seen it already.
bool& relayingPlatformLine() {
    static bool relaying = false;
    return relaying;
}

// Length of the UTF-8 sequence led by `c` and how many UTF-16 code units it stands for.
// Stray bytes of broken text count as one of each.
struct SeqInfo {
    std::size_t bytes;
    std::size_t units;
};
SeqInfo sequenceAt(unsigned char c) {
    if (c >= 0xF0 && c <= 0xF7) return {4, 2};
    if (c >= 0xE0 && c <= 0xEF) return {3, 1};
    if (c >= 0xC0 && c <= 0xDF) return {2, 1};
    return {1, 1};
}

std::size_t unitsOf(const std::string& s, std::size_t from = 0) {
    std::size_t units = 0;
    for (std::size_t i = from; i < s.size();) {
        SeqInfo seq = sequenceAt(static_cast<unsigned char>(s[i]));
        units += seq.units;
        i += seq.bytes;
    }
    return units;
}

}  // namespace

std::unique_ptr<Log>& Log::slot() {
    static std::unique_ptr<Log> log;
    return log;
}

Log& Log::getInstanse() {
    auto& log = slot();
    if (!log) log.reset(new Log());
    return *log;
}

void Log::resetForTests() {
    vexel::setLogSink(nullptr);
    if (slot()) slot()->hide();
    slot().reset();
    strTime.clear();
}

void Log::init() {
    buffer_.clear();
    head_ = 0;
    units_ = 0;
    insertCompilationDate();
    vexel::setLogSink([](const std::string& line) {
        relayingPlatformLine() = true;
        struct Reset {
            ~Reset() { relayingPlatformLine() = false; }
        } reset;
        Log::add(line);
    });
}

void Log::insertCompilationDate() {
    strTime = timePrefix();
#if defined(__DATE__) && defined(__TIME__)
    addLine(std::string("[Build] compiled ") + __DATE__ + " " + __TIME__);
#else
    addLine("[Build] compilation date unknown");
#endif
}

std::string Log::timePrefix() {
    return timePrefixAt(vexel::clock().epochMs());
}

std::string Log::timePrefixAt(int64_t epochMs) {
    int64_t seconds = epochMs / 1000;
    int64_t ms = epochMs % 1000;
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%02d:%02d:%02d:%03d] ", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    return buf;
}

std::string Log::bugReportName(int64_t epochMs, const std::string& networkUserId) {
    int64_t seconds = epochMs / 1000;
    if (epochMs % 1000 < 0) --seconds;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    std::tm local{};
    gmtime_r(&t, &utc);
    localtime_r(&t, &local);
    char date[48];
    char time[48];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    std::snprintf(time, sizeof time, "%02d-%02d-%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(date) + "/" + (networkUserId.empty() ? std::string("null") : networkUserId) + "(" +
           time + ")";
}

void Log::appendLine(std::initializer_list<std::string> parts) {
    std::string line = strTime;
    for (const auto& part : parts) {
        line += part;
        line += ' ';
    }
    line = LogMask::maskText(line);
    // Watchers of the log (headless scripts) see the game's own lines too.
    if (!relayingPlatformLine()) vexel::notifyLogObservers(line);
    line += '\n';
    units_ += unitsOf(line);
    buffer_ += line;
    trimFront();
}

void Log::trimFront() {
    // Cut whole characters off the front until the cap holds. A character of two code units
    // that straddles the cut goes as a whole, leaving one code unit less than the cap.
    while (units_ > MAX_CARACTERS && head_ < buffer_.size()) {
        SeqInfo seq = sequenceAt(static_cast<unsigned char>(buffer_[head_]));
        head_ = std::min(buffer_.size(), head_ + seq.bytes);
        units_ -= std::min(units_, seq.units);
    }
    // Move the text only once the dead front is as long as the cap, so a full log does not
    // shift a megabyte for every line.
    if (head_ >= MAX_CARACTERS) {
        buffer_.erase(0, head_);
        head_ = 0;
    }
}

std::string Log::getLog() const {
    return buffer_.substr(head_);
}

void Log::clear() {
    buffer_.clear();
    head_ = 0;
    units_ = 0;
}

void Log::saveLogToDisk() {
    try {
        if (documentsFolder_.empty()) throw std::runtime_error("no documents folder");
        std::error_code ec;
        std::filesystem::create_directories(documentsFolder_,
                                            ec);  // the folder comes with its first document
        std::filesystem::path target = std::filesystem::absolute(documentsFolder_ / FILE_NAME, ec);
        if (ec) target = documentsFolder_ / FILE_NAME;
        // Desktop file systems have no backup exclusion mark; the file is simply written.
        add("Save log to " + target.string());
        if (!vexel::AtomicFile::write(target, getLog()))
            throw std::runtime_error("cannot write " + target.string());
    } catch (const std::exception& e) {
        add(std::string("ERROR_SAVE LOG e = ") + e.what());
    }
}

void Log::sendLog() {
    if (upload_.active()) {
        add("[Log] a log upload is under way already");
        return;
    }
    PreLoaderConnect::init();
    const std::string name = bugReportName(vexel::clock().epochMs(), KroSocApi::network_user_id);
    _logURL = IpManager::logDir() + name + ".txt";
    vexel::HttpRequest request =
        vexel::HttpRequest::post(IpManager::getBugReportPHP(), {{"file_log_name", "logs/" + name + ".txt"}});
    request.multipart = true;
    request.files.push_back({"file_log", "file_log", "application/octet-stream", getLog()});
    upload_ = vexel::httpClient().send(std::move(request), [this](const vexel::HttpResponse& reply) {
        // The token is done with once the reply is here; dropping it later cancels nothing.
        upload_.release();
        PreLoaderConnect::destroy();
        if (!reply.transportOk()) {
            add("IO Error of sending log: " + std::string(vexel::httpErrorName(reply.error)) + " " +
                reply.errorMessage);
            return;
        }
        if (!reply.succeeded()) {
            add("IO Error of sending log: " + std::to_string(reply.status));
            return;
        }
        auto& system = vexel::SystemServices::instance();
        system.setClipboardText("");
        system.setClipboardText(_logURL);
        Email::sendMail(_logURL);
    });
}

namespace {
const vexel::TestReset resetsLog{vexel::ResetStage::Shared, &Log::resetForTests};
}  // namespace

}  // namespace nestora
