#pragma once
// A one-state layout element: `show` with a state key draws that state's frame at once.

#include <string>
#include <utility>

#include "game/gui/dialogs/BaseConstructor.h"

namespace nestora {

/// An element drawn only when asked (`show`, `seekAndStop` or its class's own pass): its pass
/// neither advances nor stops. Parts are placed from the element's own origin.
class BaseVexelElement : public BaseConstructor {
public:
    BaseVexelElement(std::string key, std::shared_ptr<const nlohmann::json> layout);

    /// Selects the key's frame, draws it once, then calls back.
    virtual void show(const std::string& key = KEY_FINISH, Callback callback = nullptr);
    void tick() override;
    const std::string& key() const { return key_; }
    /// Remembers the key and selects its frame (upper case first, then lower case; the last
    /// frame without states; frame 1 when the label is missing).
    virtual void setKey(const std::string& key);

private:
    // The dialogs' show with a start label, unchanged; without defaults here, so that a call
    // with a key alone means the element's own show.
    void show(const std::string& stopLabel, Callback callback, const std::string& startLabel) override {
        BaseConstructor::show(stopLabel, std::move(callback), startLabel);
    }
    std::string key_;
};

}  // namespace nestora
