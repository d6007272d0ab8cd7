/*
 * Keeps the listeners of a web view in three lists and delivers its events to them. The lists sit
 * behind a shared pointer, and each announcement holds its own reference while it emits, so a
 * listener may destroy the view without freeing the list being walked.
 */
#include "vexel/net/IWebView.h"

#include "vexel/runtime/ListenerList.h"

namespace vexel {

struct IWebView::Listeners {
    ListenerList<void(LocationChanging&)> changing;
    ListenerList<void(const std::string&)> change;
    ListenerList<void()> complete;
};

// Defined here because make_shared needs the complete type, which the header only declares.
std::shared_ptr<IWebView::Listeners> IWebView::makeListeners() {
    return std::make_shared<Listeners>();
}

Subscription IWebView::onLocationChanging(std::function<void(LocationChanging&)> fn) {
    return listeners_->changing.add(std::move(fn));
}

Subscription IWebView::onLocationChange(std::function<void(const std::string&)> fn) {
    return listeners_->change.add(std::move(fn));
}

Subscription IWebView::onComplete(std::function<void()> fn) {
    return listeners_->complete.add(std::move(fn));
}

bool IWebView::announceChanging(const std::string& location) {
    LocationChanging event{location};
    auto keep = listeners_;
    keep->changing.emit(event);
    // Read after the emit: the listeners receive the same event by reference, so a cancellation
    // set by one of them is seen here.
    return !event.cancelled;
}

void IWebView::announceChange(const std::string& location) {
    auto keep = listeners_;
    keep->change.emit(location);
}

void IWebView::announceComplete() {
    auto keep = listeners_;
    keep->complete.emit();
}

void IWebView::dropListeners() {
    listeners_->changing.clear();
    listeners_->change.clear();
    listeners_->complete.clear();
}

}  // namespace vexel
