// The message maps filled from the built language file: every key the windows read has a
// text; missing keys, the error-category map, rebuilds and lookups from other threads.
#include "gui/app/message_maps.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/runtime/language_file.h"

namespace {

// The language file is loaded once for the suite, while the maps are rebuilt before each test. A
// lookup of a missing key adds an entry, so without the rebuild the sizes checked here would
// depend on which tests ran before.
class MessageMaps : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadResourceStrings(0, nullptr), 1); }
    void SetUp() override { RebuildMessageMaps(); }
};

// A file that cannot be opened gives an empty string and no error.
std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MessageMaps, EveryKeyTheWindowsReadHasAText)
{
    std::string header = read_file(std::string(PELGOR_SOURCE_DIR) + "/gui/app/gui_messages.h");
    // Group 1 is the constant's name and group 2 its digits. A key declared in another form is not
    // matched and so not checked.
    std::regex constant(R"(constexpr long (key_\w+) = (\d+);)");
    int checked = 0;
    for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) {
        long key = std::stol((*it)[2]);
        EXPECT_FALSE(GetMessageText(key).empty()) << (*it)[1] << " (key " << key << ") has no text";
        checked++;
    }
    // Guards against a pass with nothing checked, as when the header was not read or its
    // declarations changed form.
    EXPECT_GT(checked, 0);
}

TEST_F(MessageMaps, MissingKeyGetsAnEmptyEntryUntilTheNextRebuild)
{
    size_t before = message_map_size(0);
    EXPECT_TRUE(GetMessageText(96).empty());
    EXPECT_EQ(message_map_size(0), before + 1);
    RebuildMessageMaps();
    EXPECT_EQ(message_map_size(0), before);
}

TEST_F(MessageMaps, LookupsFromAnotherThreadChangeNothing)
{
    size_t before = message_map_size(0);
    std::thread worker([] {
        EXPECT_TRUE(GetMessageText(97).empty());
        EXPECT_STREQ(GetMessageTextUtf8(98), "");
        EXPECT_STREQ(GetMessageTextUtf8(3123), "&File");
    });
    // The join comes before the size is read, so the count is taken after the worker's lookups are
    // over.
    worker.join();
    EXPECT_EQ(message_map_size(0), before);
}

TEST_F(MessageMaps, WhichSelectsTheMap)
{
    EXPECT_EQ(message_map_size(1), 60u);
    // Of the values tried only 1 selects the category map; 0, 2 and -1 all reach the main one.
    for (int which : {0, 2, -1}) EXPECT_EQ(GetMessageText(3123, which), wxS("&File")) << "which " << which;
    EXPECT_TRUE(GetMessageText(3123, 1).empty());  // not a category key
    EXPECT_EQ(message_map_size(1), 61u);           // the lookup left an empty entry there
}

TEST_F(MessageMaps, Utf8TextsStayPutUntilTheRebuild)
{
    const char *first = GetMessageTextUtf8(3123);
    for (long key : {3451L, 3453L, 99L, 3123L}) GetMessageTextUtf8(key);
    // Compares the two pointers, not the texts: the lookups in between, one of them for a key
    // without text, must not move the stored string.
    EXPECT_EQ(GetMessageTextUtf8(3123), first);
    EXPECT_STREQ(first, "&File");
    EXPECT_EQ(GetMessageTextStdWstring(3088), std::wstring(L"Pelgor"));
}

TEST_F(MessageMaps, TwoRebuildsGiveTheSameMaps)
{
    size_t count = 0;
    const tag_message_key_row *rows = message_key_table(&count);
    std::map<long, wxString> first;
    for (size_t i = 0; i < count; i++) first[rows[i].key] = GetMessageText(rows[i].key);
    RebuildMessageMaps();
    for (const auto &[key, text] : first) EXPECT_EQ(GetMessageText(key), text) << "key " << key;
    // Compared with the distinct keys and not with count, because a key listed twice in the table
    // takes one entry in the map.
    EXPECT_EQ(message_map_size(0), first.size());
}

}  // namespace
