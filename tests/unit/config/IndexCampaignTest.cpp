// Campaign map indexes: districts by difficulty in chapter order, nodes by district, big nodes, the
// next-node chain and the labels by overall number.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "IndexWorld.h"

namespace zq {
namespace {

// Checks the campaign map lookups of the index object against a small set of fixture rows. Both
// tests build their own IndexWorld and read the indexes through idx(). A missing key is answered
// by kind: the list lookups give null, the next-node lookup gives 0 and the label lookup gives
// "0-0".
TEST(IndexCampaign, DistrictsAndNodesInOrder) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    const auto* tier1 = idx.getBlockIdListByLevel(1);
    ASSERT_NE(tier1, nullptr);
    EXPECT_EQ(*tier1, (std::vector<int64_t>{102, 101})) << "Order 1 before Order 2";
    EXPECT_EQ(idx.getBlockIdListByLevel(3), nullptr);

    const auto* nodes = idx.getBlockNodeListByBlockId(101);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(*nodes, (std::vector<int64_t>{1010111, 1010212, 1010313}));
    EXPECT_EQ(idx.getBlockNodeListByBlockId(103), nullptr);

    EXPECT_EQ(idx.getBigBlockNodeIdList(), (std::vector<int64_t>{1010313, 1020111, 2010111}))
        << "Types 21 and 23; Type 22 is no big node";
}

TEST(IndexCampaign, NextNodeChainAndLabels) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    struct Case {
        const char* name;
        int64_t node, next;
    };
    // 0 is the answer both for the last node and for an id that is no node, so the result alone
    // does not tell them apart.
    const Case chain[] = {
        {"within a district", 1010111, 1010212},
        {"a Type 22 node is in the chain", 1010212, 1010313},
        {"into the next district", 1010313, 1020111},
        {"across difficulties by id", 1020212, 2010111},
        {"the last node", 2010111, 0},
        {"no node", 1010112, 0},
    };
    for (const Case& c : chain) EXPECT_EQ(idx.getNextBlockNodeIdByBlockNodeId(c.node), c.next) << c.name;

    // The fixture's numbers have a gap: 5 has a label while 4 has none, so labels go by number and
    // not by position.
    EXPECT_EQ(idx.getStagePointInfoByTotal(1), "1-1");
    EXPECT_EQ(idx.getStagePointInfoByTotal(5), "2-2");
    EXPECT_EQ(idx.getStagePointInfoByTotal(4), "0-0") << "no node has that number";
    EXPECT_EQ(idx.getStagePointInfoByTotal(0), "0-0") << "nodes with Total 0 get no label";
    EXPECT_EQ(idx.getStagePointInfoByTotal(std::nullopt), "0-0");
}

}  // namespace
}  // namespace zq
