/*
 * Asks the server which files a location has and passes them to the asset loader. load stores the
 * base address and callback, sends the request and shows the spinner; onReply takes both back,
 * removes the spinner, checks the list and queues the files. All state is static, so there is one
 * pending request, base address and callback for the whole program.
 */
#include "game/gui/map/LoadNewOpenLocation.h"

#include "game/mobile/Config.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/LoaderClip.h"
#include "game/utils/Log.h"
#include "vexel/display/Stage.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::string pageAddress() {
    return LoadNewOpenLocation::address ? LoadNewOpenLocation::address() : IpManager::gameAssetsUrl();
}

// A name is joined to the base address as it stands, so a slash or two dots could lead out of the
// location's folder. A name such as "a..png" is refused too.
bool plainFileName(const std::string& name) {
    return name.size() <= LoadNewOpenLocation::MAX_NAME && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

void LoadNewOpenLocation::load(int32_t location, Callback callback) {
    auto it = KroSocApi::flashvars.find("assets_base_url");
    // Without the launch parameter the root is empty and the addresses start at "location_".
    const std::string root = it == KroSocApi::flashvars.end() ? std::string() : it->second;
    base_ = root + "location_" + std::to_string(location) + "/";
    callback_ = std::move(callback);
    request_ = vexel::httpClient().send(
        vexel::HttpRequest::get(pageAddress(),
                                {{"gg", "1"}, {"loc", std::to_string(location)}, {"newloc", "1"}}),
        [](const vexel::HttpResponse& response) { onReply(response.succeeded(), response.text()); });
    if (!request_.active()) {
        Log::add("[ERROR] LoadNewOpenLocation. {load(reqest)}");
        return;
    }
    if (!spinner_) spinner_ = LoaderClip::make(true);
    // A spinner already on this stage is not added again when a second load begins.
    if (Config::vexelStage && spinner_->parent() != Config::vexelStage.get()) {
        const double w = spinner_->width(), h = spinner_->height();
        // The half size is added back so that the spinner's origin lands on the centre: a stage of
        // 1000 and a width of 100 give 450 + 50 = 500.
        spinner_->setX((Config::stageWidth - w) / 2 + w / 2);
        spinner_->setY((Config::stageHeight - h) / 2 + h / 2);
        Config::vexelStage->addChild(spinner_);
    }
}

bool LoadNewOpenLocation::parseList(const std::string& reply, std::vector<std::string>& names) {
    names.clear();
    if (reply.size() > MAX_REPLY) {
        Log::add("[LoadNewOpenLocation] file list refused: " + std::to_string(reply.size()) + " bytes");
        return false;
    }
    size_t from = 0;
    // The end of the text counts as a last comma, and empty names are skipped: "a.png,,b.png"
    // gives two names, with from going 0, 6, 7, 13.
    while (from <= reply.size()) {
        size_t comma = reply.find(',', from);
        if (comma == std::string::npos) comma = reply.size();
        std::string name = reply.substr(from, comma - from);
        from = comma + 1;
        if (name.empty()) continue;
        // One bad name or one name too many refuses the whole list, so a location is not loaded in
        // part.
        if (!plainFileName(name) || names.size() >= MAX_FILES) {
            Log::add("[LoadNewOpenLocation] file list refused at \"" + name.substr(0, MAX_NAME) + "\"");
            names.clear();
            return false;
        }
        names.push_back(std::move(name));
    }
    return true;
}

void LoadNewOpenLocation::onReply(bool ok, const std::string& text) {
    request_.release();
    // The fields are emptied before the files are queued, so a load begun from the callback finds
    // them free and is not wiped afterwards.
    auto callback = std::move(callback_);
    const std::string base = std::move(base_);
    callback_ = nullptr;
    base_.clear();
    removeSpinner();
    if (!ok) {
        // Nothing is queued: the location's files stay where they are, and the spinner goes.
        Log::add("[LoadNewOpenLocation] the file list did not come");
        return;
    }
    std::vector<std::string> names;
    // With a refused or empty list the callback is dropped without being called.
    if (!parseList(text, names) || names.empty()) return;
    auto& loader = AssetLoader::instance();
    for (const auto& name : names) loader.addAddress(base + name);
    loader.load(std::move(callback));
}

void LoadNewOpenLocation::removeSpinner() {
    // The move leaves the field null, so the next load makes a new spinner.
    if (auto spinner = std::move(spinner_)) spinner->removeFromParent(true);
}

void LoadNewOpenLocation::resetForTests() {
    request_.reset();
    callback_ = nullptr;
    base_.clear();
    removeSpinner();
    address = nullptr;
}

namespace {
const vexel::TestReset resetsLoadNewOpenLocation{vexel::ResetStage::Services,
                                                 &LoadNewOpenLocation::resetForTests};
}  // namespace

}  // namespace nestora
