#include "server/storage/PgConnection.h"

#include "server/storage/StorageError.h"

#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace nestora::server;
using nestora::server::test::StoreKind;
using nestora::server::test::TestStore;
using nestora::test::TempDir;

// A transaction whose BEGIN travels with its first statement is a transaction all the same: what
// it made goes with its rollback, a failing first statement is reported, and the connection
// serves the next transaction.
TEST(PgConnectionTest, ABeginSentWithTheFirstStatementOpensATransaction) {
    TempDir dir;
    TestStore store(StoreKind::Postgresql, dir.path() / "unused");
    if (!store.available()) GTEST_SKIP() << store.whyNot();
    PgConnection db(store.url());
    const auto exists = [&] {
        return db.run("SELECT to_regclass('made_then_undone') IS NOT NULL").text(0, 0);
    };

    db.beginWithFirstStatement();
    db.run("CREATE TABLE made_then_undone (x INTEGER)");
    EXPECT_EQ(exists(), "t");
    db.execute("ROLLBACK");
    EXPECT_EQ(exists(), "f");

    db.beginWithFirstStatement();
    EXPECT_THROW(db.run("SELECT 1 / $1::integer", {0}), StorageError);
    db.execute("ROLLBACK");
    EXPECT_FALSE(db.broken());

    db.beginWithFirstStatement();
    EXPECT_EQ(db.run("SELECT 6 * $1::integer", {7}).text(0, 0), "42");
    db.execute("COMMIT");

    db.beginWithFirstStatement();  // nothing ran: nothing to end
    EXPECT_NO_THROW(db.execute("COMMIT"));
    EXPECT_EQ(db.run("SELECT 1").text(0, 0), "1");
}

}  // namespace
