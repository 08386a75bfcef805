// The announcement and server-list files are read as data: their one literal form, nothing that runs, and
// caps on size and depth.

#include <gtest/gtest.h>

#include <map>

#include "game/login/ServerInfo.h"

namespace zq {
namespace {

TEST(ServerInfo, ReadsTheLiteralForm) {
    Result<Value> v = parseServerInfo(
        "return {\n  {title = \"A \\\"b\\\"\", content = {\"one\", \"two\\nlines\",}, time = \"t\"},\n"
        "  -1.5, 42, sub = {x = {}},\n}\n");
    ASSERT_TRUE(v) << v.error().message;
    const Value& t = v.value();
    EXPECT_EQ(t.get(1).getString("title"), "A \"b\"");
    EXPECT_EQ(t.get(1).get("content").get(2).str(), "two\nlines");
    EXPECT_DOUBLE_EQ(t.get(2).asNumber(), -1.5);
    EXPECT_EQ(t.get(3).asInt(), 42);
    EXPECT_TRUE(t.get("sub").get("x").isTable());
}

TEST(ServerInfo, RefusesWhatIsNotTheForm) {
    const char* bad[] = {
        "{1, 2}",                   // no return
        "return {1, 2} os.exit()",  // code after the table
        "return {f(1)}",            // a call
        "return {'single'}",        // other quotes
        "return {1; 2}",            // semicolons
        "return {-- comment\n 1}",  // comments
        "return {\"open",           // unterminated
        "return {1name = 2}",       // a name starting with a digit
        "returnx {1}",
    };
    for (const char* text : bad) EXPECT_FALSE(parseServerInfo(text)) << text;
    std::string deep = "return ";
    for (int i = 0; i < 40; ++i) deep += "{";
    for (int i = 0; i < 40; ++i) deep += "}";
    EXPECT_FALSE(parseServerInfo(deep)) << "nesting is capped";
    EXPECT_FALSE(parseServerInfo("return {}", ServerInfoLimits{.maxBytes = 4})) << "size is capped";
}

TEST(ServerInfo, NoticeAndServerListReaders) {
    Result<Value> notice =
        parseServerInfo(R"(return {{title = "T1"}, {title = "T2", content = {"a"}, time = "x"}})");
    ASSERT_TRUE(notice);
    std::vector<NoticeEntry> entries = readNoticeList(notice.value());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].title, "T1");
    EXPECT_TRUE(entries[0].content.empty()) << "an entry without content shows its other fields";
    EXPECT_EQ(entries[1].content, std::vector<std::string>{"a"});
    EXPECT_EQ(entries[1].time, "x");

    // Element 3 missing: servers 1 and 2 only; "1" as a string is open like 1.
    Result<Value> list = parseServerInfo(R"(return {"1", 2, [4] = 1})");
    EXPECT_FALSE(list) << "bracketed keys are not part of the form";
    Result<Value> list2 = parseServerInfo(R"(return {"1", 2})");
    ASSERT_TRUE(list2);
    ServerStatusList servers = readServerStatusList(list2.value());
    EXPECT_EQ(servers.size(), 2u);
    EXPECT_TRUE(servers.isOpen(1));
    EXPECT_FALSE(servers.isOpen(2));
    EXPECT_FALSE(servers.isOpen(3));
}

// The directory's good entries are kept; every other one is skipped, and a body that is no object gives none.
TEST(ServerDirectory, KeepsOnlyServerNumbersWithPorts) {
    const std::map<int64_t, int> want = {{1, 8001}, {2, 65535}};
    EXPECT_EQ(readServerDirectory(R"({"1": 8001, "2": 65535, "0": 9, "-3": 9, "x": 9, "1e2": 9,
                                      "4": "8004", "5": 0, "6": 70000, "7": 1.5})"),
              want);
    for (const char* body : {"", "[8001]", "not json", "8001"})
        EXPECT_TRUE(readServerDirectory(body).empty()) << body;
}

}  // namespace
}  // namespace zq
