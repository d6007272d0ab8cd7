#pragma once
// An avatar component for the tests: its bytes, the pictures it knows and when it answers are
// set by the test, and every request it gets is recorded in order.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/net/socialapi/browser/IComponentSource.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora::testing {

class TableComponent : public IAvatarComponent {
public:
    /// Pictures by address; an address not in the table is answered with none.
    std::map<std::string, vexel::PixelBuffer> pictures;
    /// While set, requests wait until answerAll().
    bool holdAnswers = false;
    std::vector<std::string> requested;
    bool unloaded = false;
    std::shared_ptr<vexel::DisplayGroup> view = std::make_shared<vexel::DisplayGroup>();

    void loadImage(const std::string& address, ImageAnswer answer) override {
        requested.push_back(address);
        if (holdAnswers)
            waiting_.emplace_back(address, std::move(answer));
        else
            answer(pictureOf(address));
    }
    std::shared_ptr<vexel::DisplayNode> content() override { return view; }
    void unload() override { unloaded = true; }

    /// Answers the waiting requests in the order they came.
    void answerAll() {
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& [address, answer] : waiting) answer(pictureOf(address));
    }

private:
    std::optional<vexel::PixelBuffer> pictureOf(const std::string& address) const {
        auto found = pictures.find(address);
        if (found == pictures.end()) return std::nullopt;
        return found->second;
    }
    std::deque<std::pair<std::string, ImageAnswer>> waiting_;
};

class TableComponentSource : public IComponentSource {
public:
    /// What a fetch brings; none makes every fetch fail.
    std::optional<std::string> bytes = std::string("avatar-component-v1");
    /// While set, a fetch waits for arrive().
    bool holdFetch = false;
    std::vector<std::string> fetchedAddresses;
    std::shared_ptr<TableComponent> component = std::make_shared<TableComponent>();

    void fetch(const std::string& address, Fetched onFetched, Failed onFailed) override {
        fetchedAddresses.push_back(address);
        pending_ = [this, onFetched = std::move(onFetched), onFailed = std::move(onFailed)] {
            if (bytes)
                onFetched(*bytes);
            else
                onFailed("Error #2035: URL Not Found");
        };
        if (!holdFetch) arrive();
    }
    std::shared_ptr<IAvatarComponent> run(const std::string& ran) override {
        ranBytes.push_back(ran);
        return component;
    }
    /// Ends the fetch under way.
    void arrive() {
        auto pending = std::move(pending_);
        pending_ = nullptr;
        if (pending) pending();
    }

    std::vector<std::string> ranBytes;

private:
    std::function<void()> pending_;
};

}  // namespace nestora::testing
