#include "platform/NameMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xui::platform {
namespace {

TEST(NameMap, FindsEveryNameAddedAndKeepsTheFirstValueOfEach) {
    NameMap<int> map;
    EXPECT_EQ(map.Find("甲"), nullptr);
    // Enough names to build the index again several times over, each added twice.
    constexpr int kNames = 5000;
    for (int i = 0; i < kNames; ++i)
        EXPECT_TRUE(map.Add("场景.图层." + std::to_string(i), i));
    for (int i = 0; i < kNames; ++i)
        EXPECT_FALSE(map.Add("场景.图层." + std::to_string(i), -1));
    EXPECT_EQ(map.Size(), size_t(kNames));
    for (int i = 0; i < kNames; ++i) {
        const std::string name = "场景.图层." + std::to_string(i);
        const auto* entry = map.Find(std::string_view(name));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->first, name);
        EXPECT_EQ(entry->second, i);
    }
    // Names compare exactly: no case folding, no prefixes, the empty name is a name.
    EXPECT_EQ(map.Find("场景.图层."), nullptr);
    EXPECT_EQ(map.Find("场景.图层.50000"), nullptr);
    map.Add("Ab", 1);
    EXPECT_EQ(map.Find("AB"), nullptr);
    EXPECT_EQ(map.Find(""), nullptr);
    EXPECT_TRUE(map.Add("", 7));
    ASSERT_NE(map.Find(""), nullptr);
    EXPECT_EQ(map.Find("")->second, 7);
    // In the order added.
    EXPECT_EQ(map.Entries().front().first, "场景.图层.0");
    EXPECT_EQ(map.Entries().back().first, "");
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Find("Ab"), nullptr);
}

TEST(NameMap, AFindInTheOrderOfAddingFindsWhatAFindFinds) {
    NameMap<int> map;
    for (const char* name : {"a", "b", "c", "d"})
        map.Add(name, int(map.Size()));
    // In order, out of order, repeated, missing, and a place past the end.
    size_t next = 0;
    for (const char* name : {"a", "b", "d", "b", "b", "x", "c", "d", "a", "", "d", "d"}) {
        SCOPED_TRACE(name);
        const auto* found = map.Find(name, &next);
        EXPECT_EQ(found, map.Find(name));
        if (found != nullptr) {
            EXPECT_EQ(next, size_t(found->second) + 1);
        }
    }
    next = 99;
    EXPECT_EQ(map.Find("c", &next), map.Find("c"));
    EXPECT_EQ(next, 3u);
}

TEST(NameMap, AnEntryStaysWhereItIsWhileOthersAreAdded) {
    NameMap<int> map;
    map.Reserve(3);
    map.Add("甲", 1);
    auto* first = map.Find("甲");
    for (int i = 0; i < 10000; ++i)
        map.Add(std::to_string(i), i);
    EXPECT_EQ(map.Find("甲"), first);
    first->second = 2;
    EXPECT_EQ(map.Find("甲")->second, 2);
}

}  // namespace
}  // namespace xui::platform
