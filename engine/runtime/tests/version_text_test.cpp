// The version texts as the About box, window titles and problem reports show them.
#include "engine/runtime/version_text.h"

#include <gtest/gtest.h>

#include "engine/runtime/language_file.h"

namespace {

TEST(VersionText, TextsNameEditionVersionProcessorAndBuild)
{
    // Must come before the table, whose initialisers already call the version functions.
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    struct {
        int row;
        // Holds a copy of each text, so a later call cannot change an earlier row.
        std::string text, expected;
    } cases[] = {
        {1, short_version_string(), "Pelgor\xC2\xAE Nilo 9.4.0"},
        {2, long_version_text(), "9.4.0 x64"},
        {3, version_string(), std::string("Pelgor\xC2\xAE Nilo 9.4.0 x64 (Intel) build ") + version_build_id},
        {4, version_resource_id(), std::string("9,4,0,") + version_build_id},
    };
    for (const auto &c : cases) EXPECT_EQ(c.text, c.expected) << "row " << c.row;
    // Rows 3 and 4 build their expected text from the same build id, so they would still match if
    // it were empty.
    EXPECT_FALSE(std::string(version_build_id).empty());
}

}  // namespace
