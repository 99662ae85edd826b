// The keyword help's page lookup: whole-word matches without regard to case, the pages
// that do not follow the naming rule, and words that must open nothing.
#include <gtest/gtest.h>

#include "engine/edit/keyword_pages.h"

namespace {

const std::string base = "https://docs.example/";

TEST(KeywordPages, WordsFindTheirPages)
{
    struct row {
        int n;
        const char *word;
        const char *address;  // "" opens nothing
    } rows[] = {
        {1, "  delay fixed\n", "https://docs.example/documentation/fn_delay_fixed.html"},
        {2, "DELAY_FIXED", ""},
        {3, "DELAY  FIXED", ""},
        {4, "DELAY", ""},
        {5, ":implies:", "https://docs.example/documentation/fn_pz.html?q=implies"},
        {6, "Pz Step", "https://docs.example/documentation/fn_pz.html?q=pz+step"},
        {7, "PZ STEP CHECK", "https://docs.example/documentation/fn_pz.html"},
        {8, ":HOLD_BACKWARD:", "https://docs.example/documentation/dataequations.html"},
        {9, ":HOLD BACKWARD:", ""},
        {10, "smooth3i", "https://docs.example/documentation/fn_smooth3.html"},
        {11, "DELAY1I", "https://docs.example/documentation/fn_delay1.html"},
        {12, "CUMULATEF", "https://docs.example/documentation/fn_cumulate.html"},
        {13, "GET YDF LOOKUPS", "https://docs.example/documentation/fn_get_ydf_lookups.html"},
        {14, "alloc p", "https://docs.example/documentation/fn_alloc_p.html?q=alloc+P"},
        {15, "MARKET MATCH", ""},
        {16, "", ""},
        {17, " \t ", ""},
        {18, "RANDOM 0 1", "https://docs.example/documentation/fn_random.html"},
        {19, "EXCELDATESERIAL_YEAR", "https://docs.example/documentation/exceldatetimeserial_xxx_functi.html"},
        {20, "zidz", "https://docs.example/documentation/fn_zidz.html"},
    };
    for (const row &r : rows) EXPECT_EQ(keyword_page_address(base, r.word), r.address) << "row " << r.n;
}

// A key without a page is still a key: the search ends there with nothing to open.
TEST(KeywordPages, KeysWithoutPagesAreFoundButOpenNothing)
{
    std::string page = "x";
    EXPECT_TRUE(keyword_page("market match", &page));
    EXPECT_EQ(page, "");
    EXPECT_FALSE(keyword_page("market", &page));
}

// Without a configured site nothing is opened, even for a known key.
TEST(KeywordPages, NoBaseAddressOpensNothing) { EXPECT_EQ(keyword_page_address("", "INTEG"), ""); }

TEST(KeywordPages, TrimmingStopsAtNonAsciiCharacters)
{
    EXPECT_EQ(trim_keyword("\r\n\v\f SIN \t"), "SIN");
    EXPECT_EQ(trim_keyword("\xC3\xA9 SIN \xC3\xA9"), "\xC3\xA9 SIN \xC3\xA9");
    EXPECT_EQ(keyword_page_address(base, "\xC2\xA0SIN"), "");
}

}  // namespace
