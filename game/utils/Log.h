#pragma once
// The game's one diagnostic log: every subsystem and the platform layer write to it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "game/utils/LogText.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class NativeContainer;
class NativeScrollArea;
}  // namespace vexel

namespace nestora {

/// The in-memory log, bounded to MAX_CARACTERS characters (UTF-16 code units, as the log's
/// readers count them), written to "NestoraLog.txt" in the documents folder on deactivation.
/// A line reads "[HH:MM:SS:mmm] " (local time), then each argument followed by one blank, then
/// "\n". Values of secret fields (tokens, secrets, signing keys) never reach a line.
class Log {
public:
    static constexpr uint32_t MAX_CARACTERS = 1'000'000;
    static constexpr const char* FILE_NAME = "NestoraLog.txt";
    /// The time prefix of the line being written.
    static inline std::string strTime;

    /// The log (made on first use).
    static Log& getInstanse();
    /// Drops the log and gives the platform layer back its default sink, for tests.
    static void resetForTests();

    /// Appends one line made of the arguments' text forms, stamped with the current time.
    template <class... Args>
    static void add(const Args&... args) {
        strTime = timePrefix();
        getInstanse().appendLine({LogText::of(args)...});
    }

    /// Empties the buffer, writes the build's compilation date and takes over the platform's log.
    void init();
    /// Appends one line with the prefix held in strTime.
    template <class... Args>
    void addLine(const Args&... args) {
        appendLine({LogText::of(args)...});
    }
    /// The whole buffer, oldest line first.
    std::string getLog() const;
    /// Length of the buffer in characters.
    std::size_t length() const { return units_; }
    /// Writes the buffer to the log file, replacing what the file held.
    void saveLogToDisk();
    /// The folder that receives the log file (the user's documents folder).
    void setDocumentsFolder(std::filesystem::path folder) { documentsFolder_ = std::move(folder); }
    const std::filesystem::path& documentsFolder() const { return documentsFolder_; }
    /// Empties the buffer (the window's "Clear").
    void clear();

    /// "[HH:MM:SS:mmm] " for the clock's current wall time, in local time.
    static std::string timePrefix();
    /// The same for a given wall time in milliseconds since the epoch.
    static std::string timePrefixAt(int64_t epochMs);

    /// The name of an uploaded report: UTC date "YYYY-MM-DD", "/", the player's id in the
    /// social back end ("null" without one), then the local time "(HH-MM-SS)".
    static std::string bugReportName(int64_t epochMs, const std::string& networkUserId);

    /// Uploads the buffer as a bug report to the mob server behind the connecting overlay.
    /// On a successful reply the report's public address goes to the clipboard and the support
    /// mail opens with it; a failed status or a transport error is only logged. A request made
    /// while one is under way is ignored.
    void sendLog();
    /// The public address of the report being (or last) uploaded.
    const std::string& logURL() const { return _logURL; }
    bool uploading() const { return upload_.active(); }

    /// Opens the log window on the native stage (Config::stage): the buffer as it is now in a
    /// scrollable text area over a half-transparent layer that keeps input from the game,
    /// with the buttons "Copy", "Clear" and "Close".
    void show();
    /// Closes the window.
    void hide();

    /// The log window is open.
    bool isShowed = false;
    /// The window while it is open.
    std::shared_ptr<vexel::NativeContainer> cont;
    /// Its text area while it is open.
    std::shared_ptr<vexel::NativeScrollArea> _textField;

private:
    Log() = default;
    void appendLine(std::initializer_list<std::string> parts);
    void insertCompilationDate();
    void trimFront();
    void copyPressed();
    void clearPressed();
    void closePressed();

    std::string buffer_;
    std::size_t head_ = 0;   // bytes of buffer_ already cut off the front
    std::size_t units_ = 0;  // characters from head_ to the end
    std::filesystem::path documentsFolder_;
    std::string _logURL;
    vexel::Subscription upload_;
    static std::unique_ptr<Log>& slot();
};

}  // namespace nestora
