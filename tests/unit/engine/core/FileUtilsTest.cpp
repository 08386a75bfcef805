/*
 * Exercises the file helpers on a real directory tree: reading through an ordered list of search
 * paths, judging relative names, and writing, replacing and deleting files. The two tests that
 * touch the disk take their root from tempDir under different names, so neither sees the other's
 * files.
 */
#include "engine/assets/FileUtils.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace eng {
namespace {

std::string tempDir(const char* name) {
    const char* base = std::getenv("ZQ_TEST_TMP");
    std::string dir = std::string(base ? base : "/tmp") + "/fileutils-" + name;
    // Clears what an earlier run left, so a stale file cannot satisfy a check.
    FileUtils::removeDirectory(dir);
    FileUtils::createDirectory(dir);
    return dir;
}

TEST(FileUtils, SearchPathsGiveTheFirstMatch) {
    std::string root = tempDir("search");
    ASSERT_TRUE(FileUtils::writeFile(root + "/patch/a.txt", "patched"));
    ASSERT_TRUE(FileUtils::writeFile(root + "/res/a.txt", "shipped"));
    ASSERT_TRUE(FileUtils::writeFile(root + "/res/b.txt", "only shipped"));
    FileUtils files;
    files.setSearchPaths({root + "/patch", root + "/res"});
    EXPECT_EQ(files.readResource("a.txt"), "patched");
    EXPECT_EQ(files.readResource("b.txt"), "only shipped");
    EXPECT_FALSE(files.readResource("c.txt"));
}

TEST(FileUtils, RefusesNamesThatLeaveTheSearchPaths) {
    // "x/../../a.txt" goes one level down and two up, so it ends above its start.
    for (const char* name : {"../a.txt", "x/../../a.txt", "..", "C:/x", "\\x", ""})
        EXPECT_FALSE(FileUtils::isSafeRelativeName(name)) << name;
    for (const char* name : {"a.txt", "ui/csb/login.csb", "a..b/c", ".hidden"})
        EXPECT_TRUE(FileUtils::isSafeRelativeName(name)) << name;
    // The explicit length keeps the null byte in the view; without it the name would read as a
    // plain "a".
    EXPECT_FALSE(FileUtils::isSafeRelativeName(std::string_view("a\0b", 3)));
}

TEST(FileUtils, WriteReplacesWholeAndRemoveIsRecursive) {
    std::string root = tempDir("write");
    ASSERT_TRUE(FileUtils::writeFile(root + "/d/e/f.bin", std::string("\x01\x00\x02", 3)));
    ASSERT_TRUE(FileUtils::writeFile(root + "/d/e/f.bin", "new"));
    EXPECT_EQ(FileUtils::readFile(root + "/d/e/f.bin"), "new");
    EXPECT_TRUE(FileUtils::removeDirectory(root + "/d"));
    EXPECT_FALSE(FileUtils::exists(root + "/d/e/f.bin"));
}

}  // namespace
}  // namespace eng
