/*
 * Feeds whole and damaged identifier texts to the parser, then checks the written form and that
 * new identifiers differ.
 */
#include "platform/Guid.h"

#include <gtest/gtest.h>

namespace xui::platform {
namespace {

TEST(Guid, ParsesOnlyWholeIdentifiers) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Braces come as a pair or not at all, either case is accepted, and one missing digit or one
    // extra character at either end is refused.
    const Case cases[] = {
        {"{FEBF83C6-684D-429F-860B-93D917F4BD59}", true},
        {"FEBF83C6-684D-429F-860B-93D917F4BD59", true},
        {"{febf83c6-684d-429f-860b-93d917f4bd59}", true},
        {"{00000000-0000-0000-0000-000000000000}", true},
        {"{FEBF83C6-684D-429F-860B-93D917F4BD59}x", false},
        {"{FEBF83C6-684D-429F-860B-93D917F4BD59", false},
        {"FEBF83C6-684D-429F-860B-93D917F4BD59}", false},
        {"{FEBF83C6-684D-429F-860B-93D917F4BD5}", false},
        {" {FEBF83C6-684D-429F-860B-93D917F4BD59}", false},
        {"{ZEBF83C6-684D-429F-860B-93D917F4BD59}", false},
        {"", false},
    };
    for (const Case& c : cases) {
        zkv3d::Guid id;
        EXPECT_EQ(ParseGuid(c.text, &id), c.valid) << c.text;
    }
    zkv3d::Guid id;
    ASSERT_TRUE(ParseGuid("{febf83c6-684d-429f-860b-93d917f4bd59}", &id));
    // The input was lower case: writing gives upper case with braces, however the text was
    // spelled.
    EXPECT_EQ(GuidToText(id), "{FEBF83C6-684D-429F-860B-93D917F4BD59}");
    EXPECT_FALSE(NewGuid().IsNull());
    EXPECT_NE(NewGuid(), NewGuid());
}

}  // namespace
}  // namespace xui::platform
