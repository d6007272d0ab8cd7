#pragma once
// The stores the server's tests run against: SQLite in a test's folder, and PostgreSQL in a
// schema of its own in the test program's throwaway cluster.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "server/storage/Storage.h"

namespace nestora::server::test {

enum class StoreKind { Sqlite, Postgresql };

/// Both kinds, for `INSTANTIATE_TEST_SUITE_P`.
inline auto eachStore() {
    return ::testing::Values(StoreKind::Sqlite, StoreKind::Postgresql);
}
/// The kind as test names and failure messages show it.
void PrintTo(StoreKind kind, std::ostream* out);
/// "sqlite" or "postgresql", the name of a test's instance.
std::string storeName(const ::testing::TestParamInfo<StoreKind>& info);

/// A throwaway PostgreSQL cluster of its own (`tests/support/pg-cluster.sh`), stopped and
/// removed with this object. `url()` is empty when it could not start (`whyNot()` says why).
class ThrowawayCluster {
public:
    explicit ThrowawayCluster(std::filesystem::path state);
    ~ThrowawayCluster();
    ThrowawayCluster(const ThrowawayCluster&) = delete;
    ThrowawayCluster& operator=(const ThrowawayCluster&) = delete;
    const std::string& url() const { return url_; }
    const std::string& whyNot() const { return whyNot_; }
    const std::filesystem::path& state() const { return state_; }
    /// Stops the server (every connection cut) and starts it again on the same data; true
    /// when it runs again.
    bool restart() const;

private:
    std::string script(const char* command) const;

    std::filesystem::path state_;
    std::string url_;
    std::string whyNot_;
};

/// The address of the cluster of this test program: the one CTest started (its state folder
/// in NESTORA_TEST_PG_STATE), else one started for this process and stopped at its exit. Empty
/// when none can run, with the reason in `whyNot`.
std::string testClusterUrl(std::string& whyNot);

/// The data of one test in one kind of store, opened as often as the test likes. A PostgreSQL
/// schema of its own is made for it and dropped with it.
class TestStore {
public:
    TestStore(StoreKind kind, std::filesystem::path dataDir);
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    /// False (and `whyNot` says why) when this kind cannot run here.
    bool available() const { return kind_ == StoreKind::Sqlite || !url_.empty(); }
    const std::string& whyNot() const { return whyNot_; }
    /// A store on the test's data.
    std::unique_ptr<Storage> open() const;
    /// The PostgreSQL address of the test's schema (empty for SQLite).
    const std::string& url() const { return url_; }
    StoreKind kind() const { return kind_; }

private:
    StoreKind kind_;
    std::filesystem::path dataDir_;
    std::string schema_;
    std::string url_;
    std::string whyNot_;
};

/// Player "vk" "1" with `money` in the user record and level "1_1" won with one star: its id.
std::int64_t playerWithMoney(Storage& storage, int money);

}  // namespace nestora::server::test
