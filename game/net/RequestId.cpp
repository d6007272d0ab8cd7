#include "game/net/RequestId.h"

#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// Ids stay exact in every JSON reader (doubles hold integers up to 2^53).
constexpr int64_t kLargestId = (int64_t{1} << 53) - RequestId::BLOCK;

// The project store: the same counter whichever network or game-service player is active.
// A reserved block is written to disk at once, before any of its ids is used.
RequestId::Storage projectStorage() {
    return {[] { return SharedManager::getSettingOfflineData(RequestId::STORE_KEY); },
            [](const nlohmann::json& v) {
                SharedManager::setSettingOfflineData(RequestId::STORE_KEY, v);
                SharedManager::flush();
            }};
}

std::optional<int64_t> readStored(const std::optional<nlohmann::json>& stored) {
    if (!stored || !stored->is_number_integer()) return std::nullopt;
    const int64_t value = stored->get<int64_t>();
    if (value < 1 || value > kLargestId) return std::nullopt;
    return value;
}

}  // namespace

RequestId::Storage& RequestId::storage() {
    static Storage storage = projectStorage();
    return storage;
}

void RequestId::reserveBlock() {
    if (limit_ == 0) {
        auto& s = storage();
        const auto stored = s.load ? s.load() : std::nullopt;
        if (auto value = readStored(stored)) {
            next_ = *value;
        } else {
            if (stored && !stored->is_null()) Log::add("[RequestId] stored counter refused:", stored->dump());
            next_ = vexel::clock().epochMs();
        }
        limit_ = next_;
    }
    limit_ += BLOCK;
    if (auto& s = storage(); s.save) s.save(limit_);
}

int64_t RequestId::next() {
    if (limit_ == 0 || next_ >= limit_) reserveBlock();
    return next_++;
}

void RequestId::resetForTests() {
    next_ = 0;
    limit_ = 0;
    storage() = projectStorage();
}

namespace {
const vexel::TestReset resetsRequestId{vexel::ResetStage::Services, &RequestId::resetForTests};
}  // namespace

}  // namespace nestora
