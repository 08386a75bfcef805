/*
 * Checks how listener ids are handed out and taken back, and what a Subscription may do once its
 * listener or its registry is gone. A globalListenMgr takes the ids of its listeners from a
 * handleMgr passed in by reference and gives them back on removal, so an id can soon belong to
 * another listener. The tests therefore pin that releasing a handle affects only the registration
 * it was made for, even after the id has been reused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/globalListenMgr.h"
#include "game/data/handleMgr.h"

namespace zq {
namespace {

TEST(handleMgr, HandsOutFreedIdsLastFreedFirstThenNewOnes) {
    handleMgr ids;
    EXPECT_EQ(ids.get(), 1);
    EXPECT_EQ(ids.get(), 2);
    EXPECT_EQ(ids.get(), 3);
    ids.del(2);
    ids.del(3);
    EXPECT_EQ(ids.get(), 3) << "the id freed last comes back first";
    EXPECT_EQ(ids.get(), 2);
    EXPECT_EQ(ids.get(), 4) << "an empty pool hands out one more than the largest so far";
}

TEST(handleMgr, FreeingAnIdThatIsNotHeldChangesNothing) {
    handleMgr ids;
    ids.get();
    ids.get();
    ids.del(2);
    ids.del(2);  // twice: must not enter the pool twice
    // 0 lies below the first id handed out, which is 1, and 99 above the largest so far; neither
    // may enter the pool.
    ids.del(0);
    ids.del(99);
    EXPECT_EQ(ids.get(), 2);
    EXPECT_EQ(ids.get(), 3) << "2 was handed out once; the next get must make a new id";
    EXPECT_FALSE(ids.isHeld(99));
}

TEST(Subscription, ReleasingTwiceNeverDropsTheSubscriberThatReusedTheId) {
    handleMgr ids;
    globalListenMgr listen(ids);
    int first = 0, second = 0;
    Subscription a = listen.addListenEvent("refreshGold", [&] { ++first; });
    const int idA = a.id();
    a.reset();
    Subscription b = listen.addListenEvent("refreshGold", [&] { ++second; });
    // An assertion that stops the test, because the checks below prove nothing unless both
    // listeners had the same id.
    ASSERT_EQ(b.id(), idA) << "the pool reuses the freed id";

    a.reset();                                     // the holder cleared its id: nothing happens
    // idA now belongs to b under refreshGold, so removal has to match the event name as well as
    // the id.
    listen.removeListenEvent("refreshPower", idA); // another event's name: nothing happens
    listen.execListenEvent("refreshGold");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "a stale release must not remove the listener now holding the id";
    EXPECT_TRUE(ids.isHeld(idA));
}

TEST(Subscription, AHandleWhoseListenerWasRemovedByIdCannotReachItsSuccessor) {
    handleMgr ids;
    globalListenMgr listen(ids);
    int second = 0;
    Subscription a = listen.addListenEvent("refreshGold", [] {});
    // Removal by id does not go through the handle: a still carries the id, which the next
    // listener then receives.
    listen.removeListenEvent("refreshGold", a.id());
    Subscription b = listen.addListenEvent("refreshGold", [&] { ++second; });
    ASSERT_EQ(b.id(), a.id());
    a.reset();
    listen.execListenEvent("refreshGold");
    EXPECT_EQ(second, 1);
}

TEST(Subscription, OutlivingItsRegistryIsHarmless) {
    handleMgr ids;
    // Declared outside the block so that it outlives listen, while ids outlives both.
    Subscription kept;
    {
        globalListenMgr listen(ids);
        kept = listen.addListenEvent("refreshPower", [] {});
    }
    kept.reset();
    EXPECT_FALSE(kept.active());
    EXPECT_EQ(ids.get(), 1) << "the registry gave its ids back when it went away";
}

TEST(globalListenMgr, CallsEachListenerOnceAndForgetsRemovedOnes) {
    handleMgr ids;
    globalListenMgr listen(ids);
    std::vector<int> calls;
    Subscription one = listen.addListenEvent("refreshGold", [&] { calls.push_back(1); });
    Subscription two = listen.addListenEvent("refreshGold", [&] { calls.push_back(2); });
    listen.execListenEvent("refreshGold");
    // Running an event that has no listeners must leave calls at two entries.
    listen.execListenEvent("nobodyListens");
    EXPECT_EQ(calls.size(), 2u);

    const int freed = one.id();
    listen.removeListenEvent("refreshGold", freed);
    calls.clear();
    listen.execListenEvent("refreshGold");
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(ids.get(), freed) << "a removed listener's id is the next one handed out";
}

TEST(globalListenMgr, AListenerRemovedDuringARunIsNotCalled) {
    handleMgr ids;
    globalListenMgr listen(ids);
    // Declared before first because that listener captures it by reference; it is filled in only
    // after first has been registered.
    Subscription later;
    int laterCalls = 0;
    // std::map order: the first registered id runs first.
    Subscription first = listen.addListenEvent("refreshGold", [&] { later.reset(); });
    later = listen.addListenEvent("refreshGold", [&] { ++laterCalls; });
    listen.execListenEvent("refreshGold");
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(listen.listenerCount("refreshGold"), 1u);
}

}  // namespace
}  // namespace zq
