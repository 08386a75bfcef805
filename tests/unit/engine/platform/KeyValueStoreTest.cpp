/*
 * Exercises a persistent store of typed values by key: reading back, defaults, overwriting,
 * deleting and reopening. Writes become durable at flush or when the store is closed, and the
 * tests check both ways, the first by killing a child process that has unflushed writes. Opening
 * yields an empty result on failure, so it is asserted before use.
 */
#include "engine/platform/KeyValueStore.h"

#include "TestTmp.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {

TEST(KeyValueStore, ReadsBackEachKindAndDefaultsForMissingKeys) {
    std::string dir = test::freshDir("kv-kinds");
    auto store = KeyValueStore::open(dir + "/settings.db");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->getBoolForKey("missing"));
    EXPECT_TRUE(store->getBoolForKey("missing", true));
    EXPECT_EQ(store->getIntegerForKey("missing"), 0);
    EXPECT_EQ(store->getIntegerForKey("missing", -1), -1);
    EXPECT_EQ(store->getFloatForKey("missing", 2.5), 2.5);
    EXPECT_EQ(store->getStringForKey("missing", "dflt"), "dflt");

    ASSERT_TRUE(store->setBoolForKey("b", true));
    ASSERT_TRUE(store->setIntegerForKey("i", 1234567890123));
    ASSERT_TRUE(store->setFloatForKey("f", 0.125));
    // The length of 24 takes in the zero before z and the literal's own ending zero, so both must
    // survive storage.
    ASSERT_TRUE(store->setStringForKey("s", std::string("a'b\"c; DROP TABLE kv;\0z", 24)));
    EXPECT_TRUE(store->getBoolForKey("b"));
    EXPECT_EQ(store->getIntegerForKey("i"), 1234567890123);
    EXPECT_EQ(store->getFloatForKey("f"), 0.125);
    EXPECT_EQ(store->getStringForKey("s"), std::string("a'b\"c; DROP TABLE kv;\0z", 24));

    // A key that looks like SQL is only a key.
    ASSERT_TRUE(store->setIntegerForKey("x' OR '1'='1", 7));
    EXPECT_EQ(store->getIntegerForKey("x' OR '1'='1"), 7);
    EXPECT_EQ(store->getIntegerForKey("i"), 1234567890123);

    ASSERT_TRUE(store->setIntegerForKey("i", 5));
    EXPECT_EQ(store->getIntegerForKey("i"), 5);
    ASSERT_TRUE(store->deleteValueForKey("i"));
    EXPECT_FALSE(store->hasKey("i"));
    EXPECT_TRUE(store->flush());
}

TEST(KeyValueStore, ClosingKeepsWritesAndReopeningReadsThem) {
    std::string path = test::freshDir("kv-reopen") + "/settings.db";
    {
        auto store = KeyValueStore::open(path);
        ASSERT_TRUE(store);
        store->setStringForKey("lang", "1");
    }
    // The first store was closed by leaving its scope, with no flush called.
    auto store = KeyValueStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getStringForKey("lang"), "1");
}

// The child writes, flushes, writes more without flushing, and is killed; the parent must find exactly the
// flushed values.
TEST(KeyValueStore, FlushedValuesSurviveAKill) {
    std::string path = test::freshDir("kv-kill") + "/settings.db";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Forked before any store is opened, so the child alone holds the database.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto store = KeyValueStore::open(path);
        // Leaves at once, without running the test program's exit handlers in the child.
        if (!store) _exit(2);
        for (int i = 0; i < 100; ++i) store->setIntegerForKey("k" + std::to_string(i), i);
        store->setStringForKey("name", "flushed");
        if (!store->flush()) _exit(3);
        store->setStringForKey("name", "not flushed");
        store->setBoolForKey("late", true);
        char byte = 1;
        // Tells the parent that the unflushed writes have been made too.
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        // Waiting here keeps the store from being destroyed, which would save those writes.
        for (;;) pause();
    }
    // With this end closed, a child that exits early makes the read below return 0 instead of
    // blocking forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child could not write its values";
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms the child died by the signal and not through one of its exit codes.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = KeyValueStore::open(path);
    ASSERT_TRUE(store);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(store->getIntegerForKey("k" + std::to_string(i), -1), i);
    EXPECT_EQ(store->getStringForKey("name"), "flushed");
    EXPECT_FALSE(store->hasKey("late"));
}

TEST(KeyValueStore, OpenFailsCleanlyOnAnUnusablePath) {
    std::string dir = test::freshDir("kv-bad");
    // The path exists but is a directory, so it cannot be opened as a database file.
    ASSERT_TRUE(FileUtils::createDirectory(dir + "/a-directory"));
    std::string error;
    EXPECT_FALSE(KeyValueStore::open(dir + "/a-directory", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace eng
