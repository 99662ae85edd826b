// The embedded text store: lines kept per model, replaced whole, refused when a line is
// too long, and gone with the model.
#include <gtest/gtest.h>

#include <string>

#include "engine/model/embedded_model_text.h"
#include "model_test_support.h"

namespace {

class EmbeddedModelText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
};

TEST_F(EmbeddedModelText, LinesAreKeptPerModelAndReplacedWhole)
{
    model_hnd a = new_model(nullptr, 0, 0);
    model_hnd b = new_model(nullptr, 0, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(embedded_model_text(a), nullptr) << "a new model carries no text";

    const char *first[] = {"x = 1", "", "~~|"};
    ASSERT_EQ(set_embedded_model_text(a, first, 3), 1);
    const char *other[] = {"y = 2"};
    ASSERT_EQ(set_embedded_model_text(b, other, 1), 1);
    ASSERT_NE(embedded_model_text(a), nullptr);
    EXPECT_EQ(embedded_model_text(a)->lines, (std::vector<std::string>{"x = 1", "", "~~|"}));
    EXPECT_EQ(embedded_model_text(b)->lines, (std::vector<std::string>{"y = 2"}));

    // A line of the longest length is taken; one byte more, or a null line, leaves the
    // earlier text as it was.
    std::string longest(embedded_line_max, 'a');
    std::string too_long(embedded_line_max + 1, 'a');
    const char *ok[] = {longest.c_str()};
    const char *refused[] = {"z = 3", too_long.c_str()};
    const char *with_null[] = {"z = 3", nullptr};
    EXPECT_EQ(set_embedded_model_text(b, refused, 2), 0);
    EXPECT_EQ(set_embedded_model_text(b, with_null, 2), 0);
    EXPECT_EQ(embedded_model_text(b)->lines, (std::vector<std::string>{"y = 2"}));
    EXPECT_EQ(set_embedded_model_text(b, ok, 1), 1);
    EXPECT_EQ(embedded_model_text(b)->lines.at(0).size(), embedded_line_max);

    // No lines drops the text; freeing a model drops its text and no other.
    EXPECT_EQ(set_embedded_model_text(b, nullptr, 0), 1);
    EXPECT_EQ(embedded_model_text(b), nullptr);
    ASSERT_EQ(set_embedded_model_text(b, other, 1), 1);
    free_model(b, 0);
    EXPECT_EQ(embedded_model_text(b), nullptr) << "the freed handle is only compared, never read";
    EXPECT_EQ(embedded_model_text(a)->lines.size(), 3u);
    free_model(a, 0);
    EXPECT_EQ(embedded_model_text(a), nullptr);
    EXPECT_EQ(set_embedded_model_text(nullptr, first, 3), 0);
}

}  // namespace
