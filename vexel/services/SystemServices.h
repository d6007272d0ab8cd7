#pragma once
// The desktop's clipboard and link handler.

#include <memory>
#include <string>
#include <vector>

namespace vexel {

/// Plain-text clipboard and opening links with the system's handler.
class SystemServices {
public:
    virtual ~SystemServices() = default;
    /// False when the system refused (logged).
    virtual bool setClipboardText(const std::string& text) = 0;
    virtual std::string clipboardText() = 0;
    /// Opens an http, https or mailto link; other schemes (file:, custom handlers) are
    /// refused, since links may come from the network.
    virtual bool openUrl(const std::string& url) = 0;

    /// The services in use (SDL's until one is installed); nullptr restores SDL's.
    static SystemServices& instance();
    static void setInstance(std::shared_ptr<SystemServices> services);

    /// Whether openUrl would pass the link to the system.
    static bool isOpenableUrl(const std::string& url);
};

/// The real services, through SDL (the clipboard needs SDL's video to be up).
class SdlSystemServices final : public SystemServices {
public:
    bool setClipboardText(const std::string& text) override;
    std::string clipboardText() override;
    bool openUrl(const std::string& url) override;
};

/// Records instead of acting: the clipboard text and the links opened.
class RecordingSystemServices final : public SystemServices {
public:
    bool setClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    std::string clipboardText() override { return clipboard; }
    bool openUrl(const std::string& url) override;

    std::string clipboard;
    std::vector<std::string> openedUrls;
};

}  // namespace vexel
