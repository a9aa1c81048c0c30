// The holder behind every GetX(destroy, peek) accessor.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Singleton.h"

namespace xui {
namespace {

std::vector<std::string> events;
bool throwOnMake = false;

struct Tracked;
constinit SingletonHolder<Tracked> holder;

struct Tracked {
    Tracked() {
        if (throwOnMake)
            throw std::runtime_error("refused");
        events.push_back("made");
    }
    ~Tracked() {
        // The destructor's own look at the accessor finds nothing.
        events.push_back(holder.Access(false, true) == nullptr ? "destroyed, released"
                                                               : "destroyed, still held");
    }
};

void Cleanup(Tracked& object) {
    events.push_back(holder.Access(false, true) == &object ? "cleaned up, still held"
                                                           : "cleaned up, not held");
}

TEST(SingletonHolder, PeekMakesNothingDestroyCleansUpThenReleasesAndAFailedMakeLeavesNone) {
    EXPECT_EQ(holder.Access(false, true), nullptr);
    EXPECT_EQ(holder.Access(true, false, &Cleanup), nullptr);
    EXPECT_TRUE(events.empty());

    Tracked* made = holder.Access(false, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(holder.Access(false, false), made);
    EXPECT_EQ(holder.Access(true, true), made);  // peek wins over destroy
    EXPECT_EQ(holder.Access(true, false, &Cleanup), nullptr);
    EXPECT_EQ(holder.Access(false, true), nullptr);
    EXPECT_EQ(events,
              (std::vector<std::string>{"made", "cleaned up, still held", "destroyed, released"}));

    throwOnMake = true;
    EXPECT_THROW(holder.Access(false, false), std::runtime_error);
    EXPECT_EQ(holder.Access(false, true), nullptr);
    throwOnMake = false;
    // Left alive on purpose: the holder is never destroyed, so the process ends with the
    // object abandoned and no destructor runs at exit.
    events.clear();
    ASSERT_NE(holder.Access(false, false), nullptr);
}

}  // namespace
}  // namespace xui
