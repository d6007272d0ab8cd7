/*
 * Loads pages by fetching them and reporting each step to listeners, with a plain box standing in
 * for the picture. Loads, steps back and redirects all pass through go(), which announces the
 * address, updates location and history and sends the request; onReply() then either calls go()
 * again for a redirect or announces the finished page. Listeners may call back into the view or
 * destroy it, so the generation number and the shared alive flag are checked before work continues
 * after a change is announced or a reply arrives.
 */
#include "vexel/net/HttpWebView.h"

#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isHttp(const std::string& url) {
    return startsWith(url, "http://") || startsWith(url, "https://");
}

// "scheme://host[:port]" of an address.
std::string originOf(const std::string& url) {
    // The search for the path starts three characters on, past the slashes of "://". Without a
    // path, query or fragment it finds nothing, and substr() then keeps the whole address.
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return {};
    const auto pathStart = url.find_first_of("/?#", schemeEnd + 3);
    return url.substr(0, pathStart);
}

}  // namespace

std::string resolveLocation(const std::string& from, const std::string& location) {
    if (location.find("://") != std::string::npos) return location;
    if (startsWith(location, "//")) return from.substr(0, from.find("://") + 1) + location;
    const std::string origin = originOf(from);
    if (startsWith(location, "/")) return origin + location;
    // Relative to the folder of the page it came from.
    std::string page = from.substr(0, from.find_first_of("?#", origin.size()));
    const auto slash = page.rfind('/');
    page = slash == std::string::npos || slash < origin.size() ? origin + "/" : page.substr(0, slash + 1);
    return page + location;
}

HttpWebView::HttpWebView() = default;

// The flag is shared with the callbacks that captured it, so they can tell the view is gone
// without touching its members.
HttpWebView::~HttpWebView() {
    *alive_ = false;
    request_.reset();
    if (box_) box_->removeFromParent(true);
}

void HttpWebView::setStage(std::shared_ptr<DisplayGroup> stage) {
    if (box_) box_->removeFromParent(true);
    box_.reset();
    stage_ = std::move(stage);
    if (!stage_ || disposed_) return;
    box_ = std::make_shared<ColorQuad>(viewPort_.width, viewPort_.height, BOX_COLOUR);
    box_->setName("WEB_VIEW");
    box_->setPosition(viewPort_.x, viewPort_.y);
    stage_->addChild(box_);
}

// Without a box the rectangle is only remembered; setStage() builds the next box from it.
void HttpWebView::setViewPort(const Rect& viewPort) {
    viewPort_ = viewPort;
    if (!box_) return;
    box_->setSize(viewPort.width, viewPort.height);
    box_->setPosition(viewPort.x, viewPort.y);
}

void HttpWebView::loadURL(const std::string& url) {
    if (disposed_) return;
    go(url, 0, Entry::Add);
}

// Raising the generation makes a reply or a go() already under way give up, even where resetting
// the token comes too late to cancel it.
void HttpWebView::stop() {
    ++generation_;
    request_.reset();
}

// The last entry is the current page, so two are needed. From [A, B] the list becomes [A], and
// Keep loads A without adding it a second time.
void HttpWebView::historyBack() {
    if (disposed_ || history_.size() < 2) return;
    history_.pop_back();
    go(history_.back(), 0, Entry::Keep);
}

void HttpWebView::dispose() {
    // Set before anything else, so that loadURL() and historyBack() do nothing from here on and
    // setStage() makes no new box.
    disposed_ = true;
    stop();
    dropListeners();
    setStage(nullptr);
}

void HttpWebView::go(const std::string& url, int redirects, Entry entry) {
    stop();
    // Taken after stop() has raised the number, so it identifies this load alone. Any later load,
    // stop or step back makes it stale.
    const uint64_t generation = generation_;
    // Addresses are never logged: a login's carry its token.
    if (!isHttp(url)) {
        logLine("[HttpWebView] stopped at an address that is not http or https");
        return;
    }
    if (!announceChanging(url)) return;
    location_ = url;
    // A redirect overwrites the entry of the address that led to it: loading A and being sent on
    // to B leaves [B], not [A, B], so stepping back does not run into the redirect again.
    if (entry == Entry::Replace && !history_.empty()) history_.back() = url;
    if (entry == Entry::Add || (entry == Entry::Replace && history_.empty())) history_.push_back(url);
    // A local copy keeps the flag readable after the call below, even if a listener destroys the
    // view and its members with it.
    auto alive = alive_;
    announceChange(url);
    // A listener may have stopped, moved or disposed the view.
    if (!*alive || disposed_ || generation != generation_) return;
    if (url.find('#') != std::string::npos) return;  // the fragment is the page's own: nothing to fetch

    HttpRequest request = HttpRequest::get(url);
    // With automatic following on, the client would go through the intermediate addresses itself
    // and listeners could not see or cancel them.
    request.followRedirects = false;
    request_ = httpClient().send(std::move(request),
                                 [this, alive, generation, url, redirects](const HttpResponse& reply) {
                                     if (!*alive || generation != generation_) return;
                                     onReply(url, redirects, reply);
                                 });
}

void HttpWebView::onReply(const std::string& url, int redirects, const HttpResponse& reply) {
    // The request has ended, so its token is let go before go() can reset it as if it were still
    // running.
    request_.release();
    if (!reply.transportOk()) {
        logLine(std::string("[HttpWebView] page not loaded: ") + httpErrorName(reply.error));
        return;
    }
    const std::string target = reply.header("Location");
    if (reply.status >= 300 && reply.status < 400 && !target.empty()) {
        // The count is 0 for the address first loaded. The tenth redirect arrives with 9 and is
        // followed; the eleventh arrives with 10 and stops the view.
        if (redirects + 1 > MAX_REDIRECTS) {
            logLine("[HttpWebView] stopped after " + std::to_string(MAX_REDIRECTS) + " redirects");
            return;
        }
        go(resolveLocation(url, target), redirects + 1, Entry::Replace);
        return;
    }
    // A 3xx reply without a Location header also ends here, as there is nowhere to go.
    if (!reply.succeeded()) {
        logLine("[HttpWebView] page not loaded: status " + std::to_string(reply.status));
        return;
    }
    announceComplete();
}

}  // namespace vexel
