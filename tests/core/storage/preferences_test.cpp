/*
 * Exercises the key-value store behind test::TempStore: string and string-list values that survive
 * reopen, typed reads that refuse the wrong kind, literal prefix removal, and rollback of a
 * transaction that throws. Each test declares its own TempStore.
 */
#include "support/temp_store.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(Preferences, StringsAndListsRoundTripAndSurviveReopen) {
    test::TempStore store;
    store->setString("a", "héllo \"world\"");
    // The empty element and the one holding a colon must come back in place, so the list encoding
    // neither drops nor splits on them.
    store->setStringList("l", {"x", "", "ü:1"});
    store->setString("a", "second");
    store.reopen();
    EXPECT_EQ(store->getString("a"), QString("second"));
    EXPECT_EQ(store->getStringList("l"), (QStringList{"x", "", "ü:1"}));
    EXPECT_EQ(store->getStringList("a"), std::nullopt); // a string is not a list
    EXPECT_EQ(store->getString("missing"), std::nullopt);
    store->remove("a");
    EXPECT_FALSE(store->contains("a"));
}

TEST(Preferences, PrefixRemovalIsExactAndCaseSensitive) {
    test::TempStore store;
    for (const char* key : {"offline:bob:queue", "offline:bob:get:/v1/x", "offline:bobby:queue", "offline:BOB:queue",
                            "offline:bo", "offline_bob", "offline:bob%:x"})
        store->setString(key, "1");
    // Only the two keys starting with exactly offline:bob: go, so bobby, upper-case BOB, the
    // shorter offline:bo and the key with % all stay.
    EXPECT_EQ(store->removePrefix("offline:bob:"), 2);
    EXPECT_EQ(store->keys("offline:"),
              (QStringList{"offline:BOB:queue", "offline:bo", "offline:bob%:x", "offline:bobby:queue"}));
}

TEST(Preferences, TransactionRollsBackOnFailure) {
    test::TempStore store;
    store->setString("k", "before");
    // The write inside the lambda must be undone, and the exception must still reach the caller.
    EXPECT_THROW(store->transaction([&] {
        store->setString("k", "during");
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->getString("k"), QString("before"));
}
