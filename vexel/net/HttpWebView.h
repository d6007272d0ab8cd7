#pragma once
// The desktop's web view: pages fetched with the platform's HTTP client, drawn as a grey box.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexel/net/HttpTypes.h"
#include "vexel/net/IWebView.h"

namespace vexel {

class ColorQuad;
class DisplayGroup;

/// No browser engine: a page is fetched with GET and never drawn (a grey box stands for it).
/// Redirects are followed one at a time, each location announced before it is fetched, so a
/// listener sees (and may stop at) every address on the way; a location that carries a
/// fragment ("#access_token=...") is announced and not fetched, as a browser keeps it to the
/// page. Each address loaded is an entry of the history (its redirects take its place), which
/// historyBack() steps back through. A 2xx reply is a loaded page; any other reply or a
/// transport failure loads nothing (one log line). An address that is not http or https, or more than
/// MAX_REDIRECTS redirects in a row, stops the view (one log line).
class HttpWebView final : public IWebView {
public:
    static constexpr int MAX_REDIRECTS = 10;
    static constexpr uint32_t BOX_COLOUR = 0x9A9A9A;

    HttpWebView();
    ~HttpWebView() override;

    void setStage(std::shared_ptr<DisplayGroup> stage) override;
    void setViewPort(const Rect& viewPort) override;
    Rect viewPort() const override { return viewPort_; }
    void loadURL(const std::string& url) override;
    void stop() override;
    void historyBack() override;
    std::string location() const override { return location_; }
    void dispose() override;

    /// The grey box while the view is on a stage, else null.
    const std::shared_ptr<ColorQuad>& box() const { return box_; }
    /// The entries of the history, oldest first (the last is the location now).
    const std::vector<std::string>& history() const { return history_; }

private:
    /// What a location does to the history.
    enum class Entry { Add, Replace, Keep };
    void go(const std::string& url, int redirects, Entry entry);
    void onReply(const std::string& url, int redirects, const HttpResponse& reply);

    Rect viewPort_;
    std::shared_ptr<DisplayGroup> stage_;
    std::shared_ptr<ColorQuad> box_;
    std::string location_;
    std::vector<std::string> history_;
    Subscription request_;
    uint64_t generation_ = 0;  // grows at each load, stop and step back: late replies are dropped
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The address a redirect's Location names, resolved against the page it came from.
std::string resolveLocation(const std::string& from, const std::string& location);

}  // namespace vexel
