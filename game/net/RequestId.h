#pragma once
// The request id every queued game-server command carries.

#include <cstdint>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace nestora {

/// A per-install counter that never hands out the same id twice, so the server can apply a
/// resent command once. Ids are reserved in blocks: the end of the block is stored (and
/// written to disk) before any id of it is used, so a crash skips ids instead of repeating
/// them. A fresh or damaged store starts at the wall clock in milliseconds, which no earlier
/// install of the game on the same account can have reached by counting.
class RequestId final {
public:
    RequestId() = delete;

    static constexpr int64_t BLOCK = 1000;
    static inline const std::string STORE_KEY = "rid";

    /// Where the counter lives: load the stored value (none when absent), save a value and
    /// write it to disk. The project store ("rid") by default; tests replace it.
    struct Storage {
        std::function<std::optional<nlohmann::json>()> load;
        std::function<void(const nlohmann::json&)> save;
    };
    static Storage& storage();

    /// The next id.
    static int64_t next();

    /// Forgets the block in use and the storage, for tests.
    static void resetForTests();

private:
    static void reserveBlock();
    static inline int64_t next_ = 0;
    static inline int64_t limit_ = 0;
};

}  // namespace nestora
