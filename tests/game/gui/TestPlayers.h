/*
 * Lets tests watch a dialog or element from outside: overridden hooks write their arguments to
 * public lists or counters in call order, and a few others answer from fields that a test fills
 * beforehand. A test wraps a JSON layout with L, builds a player from it, drives it and then reads
 * the records. The lists are not emptied here between steps, so they hold everything since
 * construction.
 */
#pragma once
// Dialog and element classes of the tests: they record the hooks the players call.

#include <set>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/BaseVexelElement.h"

namespace nestora::test {

// Copies the JSON into shared constant storage, so several players can use one layout and the
// caller's value may go.
inline std::shared_ptr<const nlohmann::json> L(const nlohmann::json& layout) {
    return std::make_shared<const nlohmann::json>(layout);
}

class TestDialog : public BaseVexelDialog {
public:
    // Loop comes fourth here but last in the base constructor, and the base's fourth argument is
    // fixed to false; keep the two orders apart when adding a parameter.
    TestDialog(std::string key, std::shared_ptr<const nlohmann::json> layout, bool modal = false,
               bool loop = false, std::string positionH = GuiPosition::CENTER,
               std::string positionW = GuiPosition::CENTER)
        : BaseVexelDialog(std::move(key), std::move(layout), modal, false, std::move(positionH),
                          std::move(positionW), loop) {}

    std::vector<std::string> taps;
    // Plain pointers that own nothing, good for comparing identity while the touched objects live.
    std::vector<vexel::DisplayNode*> tappedObjects;
    int closes = 0;
    int ownHides = 0;
    std::vector<std::string> exceptions;
    std::map<std::string, std::vector<NodePtr>> jellyTexts;
    std::set<std::string> keep;
    std::vector<std::string> cleaned;
    std::vector<std::string> added;

    void onTouchHeader(const std::string& name) override { taps.push_back(name); }
    void onTouchHeaderObject(vexel::DisplayNode& object) override { tappedObjects.push_back(&object); }
    // Counts without calling the base, so a close request leaves the dialog in place.
    void closeDialog() override { ++closes; }
    // Unlike closeDialog, this counts and then performs the real hide with the caller's callback.
    void hide(Callback callback = nullptr) override {
        ++ownHides;
        BaseVexelDialog::hide(std::move(callback));
    }
    const std::vector<std::string>& btnEffectExceptionList() const override { return exceptions; }
    // Looks up with find, so asking for an unknown name gives an empty list and adds no entry to
    // the map.
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& name) override {
        auto it = jellyTexts.find(name);
        return it == jellyTexts.end() ? std::vector<NodePtr>{} : it->second;
    }
    bool notDeliteInSmatrClear(const std::string& name) override { return keep.count(name) != 0; }
    void onItemRemovedOnSmartClean(const std::string& name) override { cleaned.push_back(name); }
    void onNewElementAdded(const std::string& name) override { added.push_back(name); }
    // With smart clean on, clear runs ahead of the base tick on every tick.
    void tick() override {
        if (_useSmartClean) clear();
        BaseVexelDialog::tick();
    }
    /// Names of the inner container's part containers, bottom first.
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (auto& c : dialog()->children()) names.push_back(c->name());
        return names;
    }
};

class TestElement : public BaseVexelElement {
public:
    TestElement(std::string key, std::shared_ptr<const nlohmann::json> layout)
        : BaseVexelElement(std::move(key), std::move(layout)) {}
    std::vector<std::string> taps;
    void onTouchHeader(const std::string& name) override { taps.push_back(name); }
};

}  // namespace nestora::test
