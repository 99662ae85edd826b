// The message maps filled from the built language file: every key the windows read has a
// text; missing keys, the error-category map, rebuilds and lookups from other threads.
#include "gui/app_support/message_maps.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/runtime/language_file.h"

namespace {

// Checks the lookup maps against the language file, the key table and the generated key headers.
// The texts are loaded once for the suite, while the maps are rebuilt before each test, because a
// lookup of a missing key on the main thread adds an entry and would shift the sizes the next test
// compares.
class MessageMaps : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadResourceStrings(0, nullptr), 1); }
    void SetUp() override { RebuildMessageMaps(); }
};

std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The key headers and the key table are both made from the text table: every key a
// header declares is in the table once and shows a text of the language file.
TEST_F(MessageMaps, EveryKeyTheWindowsReadHasItsText)
{
    size_t count = 0;
    const tag_message_key_row *rows = message_key_table(&count);
    std::map<long, int32_t> string_of;
    for (size_t i = 0; i < count; i++)
        EXPECT_TRUE(string_of.emplace(rows[i].key, rows[i].string_number).second) << "key " << rows[i].key << " twice";

    // Captures name and number: a line declaring key_x as 12 gives key_x and 12. Declarations
    // written in another form are passed over.
    std::regex constant(R"(constexpr long (key_\w+) = (\d+);)");
    std::set<std::string> names;
    std::set<long> declared;
    for (const auto &entry : std::filesystem::directory_iterator(PELGOR_MESSAGE_KEY_FOLDER)) {
        std::string file = entry.path().filename().string();
        // The suffix is 11 characters long; the size test comes first so that the subtraction
        // cannot wrap for shorter names.
        if (file.size() < 11 || file.compare(file.size() - 11, 11, "_messages.h") != 0) continue;
        std::string header = read_file(entry.path().string());
        for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) {
            std::string name = (*it)[1];
            long key = std::stol((*it)[2]);
            EXPECT_TRUE(names.insert(name).second) << name << " declared twice";
            // Names must be unique but keys need not be: two names for one key count once here,
            // which the size comparison at the end relies on.
            declared.insert(key);
            auto found = string_of.find(key);
            if (found == string_of.end()) {
                ADD_FAILURE() << name << " (key " << key << ") is not in the key table";
                continue;
            }
            EXPECT_FALSE(GetMessageText(key).empty()) << name << " (key " << key << ") has no text";
            EXPECT_EQ(GetMessageText(key), wxString::FromUTF8(GetResourceString(found->second))) << name;
        }
    }
    // Without a lower bound an empty folder or a pattern that matches nothing would pass
    // unnoticed.
    EXPECT_GT(names.size(), 2000u);
    EXPECT_EQ(declared.size(), string_of.size()) << "the table has keys no header declares";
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
    // Joined before the size is read, so all three lookups have finished by then.
    worker.join();
    EXPECT_EQ(message_map_size(0), before);
}

TEST_F(MessageMaps, WhichSelectsTheMap)
{
    // The exact count holds because SetUp has just rebuilt the maps.
    EXPECT_EQ(message_map_size(1), 60u);
    for (int which : {0, 2, -1}) EXPECT_EQ(GetMessageText(3123, which), wxS("&File")) << "which " << which;
    EXPECT_TRUE(GetMessageText(3123, 1).empty());  // not a category key
    EXPECT_EQ(message_map_size(1), 61u);           // the lookup left an empty entry there
}

TEST_F(MessageMaps, Utf8TextsStayPutUntilTheRebuild)
{
    const char *first = GetMessageTextUtf8(3123);
    for (long key : {3451L, 3453L, 99L, 3123L}) GetMessageTextUtf8(key);
    // Compares the two pointers, not the texts: the lookups in between must not have moved the
    // stored string.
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
    // Equal sizes show that the second rebuild added no keys beyond those compared.
    EXPECT_EQ(message_map_size(0), first.size());
}

}  // namespace
