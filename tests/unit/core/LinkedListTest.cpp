/*
 * Drives vxlist and its iterators through end operations, moves, insertion, erasure, search and
 * cloning, and compares many of the outcomes as plain vectors. An iterator names one node of one
 * list: valid() tells whether it still points at a node, and value() gives a pointer to that
 * node's element or null. Pops on an empty list, refused inserts and searches without a match are
 * reported through their results.
 */
#include "game/core/LinkedList.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace zq {
namespace {

std::vector<int> items(const vxlist<int>& l) {
    std::vector<int> out;
    for (auto [v, it] : ilist(l)) out.push_back(v);
    return out;
}

TEST(LinkedList, EndsOnEmptyAndSingleLists) {
    vxlist<int> l;
    EXPECT_EQ(l.pop_front(), std::nullopt);
    EXPECT_TRUE(l.empty());
    l.push_back(1);
    EXPECT_EQ(*l.front(), 1);
    EXPECT_EQ(*l.back(), 1);
    EXPECT_EQ(l.pop_back(), 1);
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.front(), nullptr);
    EXPECT_EQ(l.back(), nullptr);
    l.push_front(2);
    l.push_front(1);
    l.push_back(3);
    EXPECT_EQ(items(l), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l.size(), 3u);
}

// Moves report whether they landed on a node, and running past the back leaves the iterator at
// nothing: from 5, next() fails at once; from 3, next(3) passes 4 and 5 and then runs out.
TEST(LinkedList, IteratorMoves) {
    vxlist<int> l{1, 2, 3, 4, 5};
    auto end = l.itr_end();
    EXPECT_EQ(*end.value(), 5) << "itr_end is the last element itself";
    EXPECT_FALSE(end.next());
    EXPECT_FALSE(end.valid());

    auto it = l.itr_begin();
    ASSERT_TRUE(it.next(2));
    EXPECT_EQ(*it.value(), 3);
    EXPECT_FALSE(it.next(3)) << "two nodes before the end, three moves run out";
    EXPECT_EQ(it.value(), nullptr);

    auto back = l.itr_end();
    ASSERT_TRUE(back.prev(4));
    EXPECT_EQ(*back.value(), 1);
    EXPECT_FALSE(back.prev());
}

TEST(LinkedList, EraseAndInsert) {
    vxlist<int> l{1, 2, 3};
    auto mid = l.itr_begin();
    mid.next();
    auto after = l.erase(mid);
    EXPECT_EQ(*after.value(), 3);
    EXPECT_FALSE(mid.valid()) << "the erased iterator points at nothing";
    EXPECT_EQ(items(l), (std::vector<int>{1, 3}));

    auto last = l.erase(after);
    EXPECT_FALSE(last.valid()) << "erasing the last node gives an iterator at nothing";
    EXPECT_EQ(items(l), (std::vector<int>{1}));

    // insert places the new element after the given one, so using it at itr_end appends. The list
    // goes {1}, {1, 9}, {0, 1, 9}, {0, 5, 1, 9}; tail keeps naming the node of 9 through the later
    // inserts and can still serve the final insert_before.
    auto tail = l.insert(l.itr_end(), 9);
    ASSERT_TRUE(tail);
    EXPECT_EQ(*l.back(), 9);
    ASSERT_TRUE(l.insert_before(l.itr_begin(), 0));
    EXPECT_EQ(*l.front(), 0);
    auto midIns = l.insert(l.itr_begin(), 5);
    ASSERT_TRUE(midIns);
    EXPECT_EQ(items(l), (std::vector<int>{0, 5, 1, 9}));
    ASSERT_TRUE(l.insert_before(*tail, 8));
    EXPECT_EQ(items(l), (std::vector<int>{0, 5, 1, 8, 9}));
    EXPECT_EQ(l.size(), 5u);

    vxlist<int> rev;
    for (int i = 0; i < 3; ++i) rev.push_back(i);
    std::vector<int> backwards;
    for (auto [v, it] : rilist(rev)) backwards.push_back(v);
    EXPECT_EQ(backwards, (std::vector<int>{2, 1, 0}));
}

TEST(LinkedList, EraseValuesAndFind) {
    // The matches include the head and two neighbours at the tail, where removal must relink both
    // ends and step on without skipping a node.
    vxlist<int> l{2, 1, 2, 2};
    l.erase_all(2);
    EXPECT_EQ(items(l), (std::vector<int>{1}));

    vxlist<int> m{4, 5, 4, 6};
    m.erase_value(4);
    EXPECT_EQ(items(m), (std::vector<int>{5, 4, 6}));
    m.erase_value(7);
    EXPECT_EQ(m.size(), 3u);

    auto start = m.itr_begin();
    ASSERT_TRUE(m.find(4, start));
    EXPECT_EQ(*start.value(), 4) << "the start iterator is moved to the match";
    auto from = m.itr_end();
    EXPECT_FALSE(m.rfind(5, from) && *from.value() != 5);
    EXPECT_FALSE(m.find(42).has_value());
    EXPECT_TRUE(m.rfind(6).has_value());

    Value shared = Value::list({Value(1)});
    vxlist<Value> records;
    records.push_back(Value::list({Value(1)}));
    records.push_back(shared);
    auto hit = records.find(shared);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->value()->sameTable(shared)) << "tables match by identity, not by contents";
}

TEST(LinkedList, ErasingTheLoopNodeEndsTheLoop) {
    vxlist<int> l{1, 2, 3};
    std::vector<int> seen;
    // The loop moves on from the node it is at, so erasing that node leaves it nowhere to go: 3
    // stays in the list but is not visited.
    for (auto [v, it] : ilist(l)) {
        seen.push_back(v);
        if (v == 2) it.erase();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(items(l), (std::vector<int>{1, 3}));
}

// An iterator is tied to the list that made it: a refuses b's iterator in erase and in both
// inserts, and neither list's links change.
TEST(LinkedList, ForeignAndStaleIteratorsChangeNothing) {
    vxlist<int> a{1, 2};
    vxlist<int> b{7, 8};
    auto foreign = b.itr_begin();
    auto same = a.erase(foreign);
    EXPECT_EQ(*same.value(), 7) << "returned unchanged";
    EXPECT_FALSE(a.insert(foreign, 5));
    EXPECT_FALSE(a.insert_before(foreign, 5));
    EXPECT_EQ(items(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(items(b), (std::vector<int>{7, 8}));

    // Two iterators at one node: after one erases it, the other no longer reaches the list.
    auto x = a.itr_begin();
    auto y = a.itr_begin();
    a.erase(x);
    EXPECT_FALSE(y.valid());
    a.erase(y);
    EXPECT_FALSE(a.insert(y, 3));
    EXPECT_EQ(items(a), (std::vector<int>{2}));

    list_iterator<int> orphan;
    {
        vxlist<int> gone{1};
        orphan = gone.itr_begin();
    }
    EXPECT_FALSE(orphan.valid()) << "an iterator of a destroyed list points at nothing";
    EXPECT_FALSE(orphan.next());
}

TEST(LinkedList, CloneSharesValuesAndPrints) {
    vxlist<Value> l;
    Value t = Value::newTable();
    l.push_back(Value(1));
    l.push_back(Value("x"));
    l.push_back(t);
    vxlist<Value> copy = l.clone();
    // Emptying the original first shows that the clone has nodes of its own, while the table
    // inside is still the same one as t.
    l.clear();
    EXPECT_TRUE(l.empty());
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_TRUE(copy.back()->sameTable(t));
    std::ostringstream out;
    vxlist<int>{3, 4}.print(out);
    EXPECT_EQ(out.str(), "3\n4\n");
}

// Nodes that freed their successor from their own destructor would nest one call per element and
// could exhaust the stack at this length. The destruction under test happens when l leaves scope,
// after the last check.
TEST(LinkedList, LongListsDestroyWithoutRecursion) {
    vxlist<int> l;
    for (int i = 0; i < 1'000'000; ++i) l.push_back(i);
    EXPECT_EQ(l.size(), 1'000'000u);
}

}  // namespace
}  // namespace zq
