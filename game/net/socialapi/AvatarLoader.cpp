/*
 * Fetches avatar pictures through one shared loader that lives in slot() and can release itself. A
 * request goes from load() into the queue, startNext() moves it to current_ and sends it,
 * finished() turns the response into pixels, and answerAndGoOn() delivers them and starts the next
 * one. A transport failure also starts a reachability watch on the game server. The answers are
 * outside code that may release the loader, so the code that runs after them first checks that
 * slot() still holds it.
 */
#include "game/net/socialapi/AvatarLoader.h"

#include "game/net/IpManager.h"
#include "game/net/socialapi/AvatarsCache.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/Log.h"
#include "vexel/net/HttpClient.h"
#include "vexel/net/Reachability.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora {

namespace {

/// The host of an http(s) address ("" when it has none).
std::string hostOf(const std::string& url) {
    const auto scheme = url.find("://");
    const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t to = url.find_first_of(":/?#", from);
    return url.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::unique_ptr<AvatarLoader>& slot() {
    static std::unique_ptr<AvatarLoader> loader;
    return loader;
}

// Avatars are small: a picture beyond this is refused rather than decoded.
constexpr int64_t kMaxPictureBytes = 4ll << 20;

}  // namespace

/// Watches one host: the first check reports, later checks report only a change.
struct AvatarLoader::Monitor {
    std::string host;
    vexel::Timer timer{REACHABILITY_MS};
    vexel::Subscription tick;
    // Empty until the first report, so that report differs from it whichever way it goes.
    std::optional<bool> last;
};

AvatarLoader::AvatarLoader() : check_(std::make_unique<vexel::Timer>(CHECK_MS)) {
    checkTick_ = check_->onTick([this] { checkCache(); });
    check_->start();
}

// Defined here because Monitor and vexel::Timer are incomplete types in the header, and the
// unique_ptr members need them complete to delete them.
AvatarLoader::~AvatarLoader() = default;

AvatarLoader& AvatarLoader::instance() {
    auto& loader = slot();
    if (!loader) loader.reset(new AvatarLoader());
    return *loader;
}

bool AvatarLoader::exists() {
    return slot() != nullptr;
}

void AvatarLoader::destroy() {
    // Moving the pointer out leaves the slot empty, so instance() below builds a fresh loader
    // instead of returning the one being released.
    auto old = std::move(slot());
    if (!old) return;
    std::deque<Request> handed = old->takeRequests();
    old.reset();
    if (handed.empty()) return;
    // Views waiting for these addresses would otherwise retry for ever.
    auto& next = instance();
    for (auto& r : handed) next.load(r.url, std::move(r.answer));
}

std::deque<AvatarLoader::Request> AvatarLoader::takeRequests() {
    std::deque<Request> out;
    // The transfer is dropped before its request is taken, and that request goes first to keep
    // arrival order: with A in flight and B and C waiting, the result is A, B, C. The next loader
    // fetches A again from the start.
    transfer_.reset();
    if (current_) out.push_back(std::move(*current_));
    current_.reset();
    loading_ = false;
    for (auto& r : queue_) out.push_back(std::move(r));
    queue_.clear();
    return out;
}

void AvatarLoader::load(const std::string& url, Answer answer) {
    if (url.empty()) return;
    queue_.push_back({url, std::move(answer)});
    // While a request is in flight the new one only waits; answerAndGoOn() picks it up later.
    if (!loading_) startNext();
}

void AvatarLoader::startNext() {
    if (queue_.empty()) return;
    loading_ = true;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    auto request = vexel::HttpRequest::get(current_->url);
    request.maxBodyBytes = kMaxPictureBytes;
    transfer_ = vexel::httpClient().send(std::move(request),
                                         [this](const vexel::HttpResponse& response) { finished(response); });
}

void AvatarLoader::finished(const vexel::HttpResponse& response) {
    if (!response.transportOk()) {
        Log::add("[Error load foto] network problem {AvatarLoader}");
        answerAndGoOn(vexel::PixelBuffer(BLANK_SIZE, BLANK_SIZE));
        // The loader may have released itself in the answer.
        if (slot().get() == this) watchServer();
        return;
    }
    std::optional<vexel::PixelBuffer> picture;
    // A status outside 200 to 299, an empty body or undecodable bytes all leave the picture empty,
    // which becomes the blank one below. The decoder's label reads current_, so current_ must stay
    // set until answerAndGoOn().
    if (response.status >= 200 && response.status < 300 && !response.body.empty())
        picture = vexel::ImageDecoder::decode(reinterpret_cast<const uint8_t*>(response.body.data()),
                                              response.body.size(), "avatar " + current_->url);
    answerAndGoOn(picture ? std::move(*picture) : vexel::PixelBuffer(BLANK_SIZE, BLANK_SIZE));
}

void AvatarLoader::answerAndGoOn(vexel::PixelBuffer picture) {
    // The request is moved out and loading_ cleared before the answer runs, so a load() made
    // inside the answer can start the next transfer at once.
    auto done = std::move(current_);
    current_.reset();
    loading_ = false;
    auto* self = this;
    if (done && done->answer) done->answer(std::move(picture));
    // The answer may have released this loader, so no member may be read before this comparison.
    // The loading_ test after it avoids a second start when the answer itself called load().
    if (slot().get() != self) return;
    if (!loading_) startNext();
}

void AvatarLoader::watchServer() {
    // One watch serves any number of failures; its host is fixed when it starts and is asked about
    // every REACHABILITY_MS.
    if (monitor_) return;
    monitor_ = std::make_unique<Monitor>();
    monitor_->host = hostOf(IpManager::getIndex());
    monitor_->tick =
        monitor_->timer.onTick([this] { onServerReport(vexel::reachability().isReachable(monitor_->host)); });
    monitor_->timer.start();
}

void AvatarLoader::onServerReport(bool reachable) {
    // Repeated states are ignored. For the reports false, false, true the first dispatches the
    // event, the second does nothing and the third ends the watch; a first report of true ends it
    // without an event.
    if (!monitor_ || monitor_->last == reachable) return;
    monitor_->last = reachable;
    if (reachable) {
        monitor_.reset();
        return;
    }
    auto& hub = KroSocApi::GLOBAL_DISPATCHER();
    if (hub.hasEventListener(NetworkEvent::FAIL_API_CONNECT))
        hub.dispatchEventWith(NetworkEvent::FAIL_API_CONNECT);
}

void AvatarLoader::checkCache() {
    if (AvatarsCache::isAllAvatarsCached()) destroy();
}

void AvatarLoader::resetForTests() {
    // Unlike destroy(), this drops the waiting requests without handing them on.
    slot().reset();
}

namespace {
const vexel::TestReset resetsAvatarLoader{vexel::ResetStage::Services, &AvatarLoader::resetForTests};
}  // namespace

}  // namespace nestora
