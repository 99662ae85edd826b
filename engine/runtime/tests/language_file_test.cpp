// The language string file as built from the text table: compile, load, look up texts,
// refuse damaged or foreign files, switch and release.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/char_tables.h"
#include "engine/runtime/format_signature.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/names.h"
#include "engine/runtime/tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// The rows of the text table, unescaped as the compiler does it.
std::map<int, std::string> table_rows()
{
    std::map<int, std::string> rows;
    // Reads the table in the source tree, not the built file, so that the two can be checked
    // against each other.
    std::ifstream in(std::string(PELGOR_SOURCE_DIR) + "/engine/runtime/text/messages.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        size_t text_at = line.rfind('\t') + 1;  // the text is the last column
        std::string text;
        for (size_t i = text_at; i < line.size(); i++) {
            char c = line[i];
            if (c == '\\') {
                // Stepping i past the escaped character keeps it from being read again: backslash,
                // backslash, n gives a backslash and an n, not a line feed.
                c = line[++i];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            text += c;
        }
        rows[std::stoi(line.substr(0, tab))] = text;
    }
    return rows;
}

// The file the build made (the data folder without PELGOR_DATA_DIR).
std::vector<char> built_file()
{
    // language_folder would follow the variable, so it is taken away for the call. Its value is
    // copied first, since unsetenv may invalidate the pointer from getenv, and put back only if it
    // was set, which keeps unset apart from empty. A missing file gives an empty vector.
    const char *env = getenv("PELGOR_DATA_DIR");
    std::string saved = env ? env : "";
    unsetenv("PELGOR_DATA_DIR");
    char folder[1024];
    std::string path = std::string(language_folder(folder, sizeof folder)) + language_default_file_name();
    if (env)
        setenv("PELGOR_DATA_DIR", saved.c_str(), 1);
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Gives the header as a view onto the image's own bytes: writing through it edits the image to be
// saved, and a resize of the vector can leave the reference dangling.
tag_language_file_header &header_of(std::vector<char> &image)
{
    return *reinterpret_cast<tag_language_file_header *>(image.data());
}

// The character tables inside a file image, to be changed in place.
tag_char_tables &tables_of(std::vector<char> &image)
{
    const tag_language_file_header &h = header_of(image);
    // The offset table lies between the header and the character tables, with four bytes per
    // entry: 10 strings and 2 resources put the tables 48 bytes after the header. The counts are
    // read from the image, so a count changed earlier moves the result.
    size_t at = language_header_bytes + 4 * size_t(h.string_count + h.resource_count);
    return *reinterpret_cast<tag_char_tables *>(image.data() + at);
}

// The end of the string area; resources may follow it.
size_t strings_end(std::vector<char> &image)
{
    return size_t(reinterpret_cast<char *>(&tables_of(image)) - image.data()) + char_tables_bytes +
           header_of(image).string_bytes;
}

// Each test starts and ends with no file loaded and the data folder from the build.
class LanguageFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 1 releases whatever is loaded. Without it a file left from an earlier test would stay,
        // as an initial load keeps a block that is already there.
        LoadResourceStrings(1, nullptr);
        unsetenv("PELGOR_DATA_DIR");
        folder = temp.path();
    }
    void TearDown() override
    {
        LoadResourceStrings(1, nullptr);
        unsetenv("PELGOR_DATA_DIR");
    }
    void write(const std::string &name, const std::vector<char> &image)
    {
        std::ofstream(folder / name, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
    }
    void use_temp_folder() { setenv("PELGOR_DATA_DIR", folder.c_str(), 1); }
    test_support::temp_folder temp{"lang"};
    fs::path folder;
};

TEST_F(LanguageFile, EveryNumberIsEmptyBeforeLoadingAndAfterRelease)
{
    for (int n : {-1, 0, 1, 2202})
        EXPECT_STREQ(GetResourceString(n), "") << n;
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    EXPECT_EQ(LoadResourceStrings(1, nullptr), 1);
    EXPECT_STREQ(GetResourceString(1), "");
    EXPECT_EQ(upper_case_table, builtin_char_tables.upper);
}

TEST_F(LanguageFile, BuiltFileHoldsEveryTextOfTheTable)
{
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    EXPECT_EQ(LoadResourceStrings(0, nullptr), 1);  // a second initial load keeps the block

    std::map<int, std::string> rows = table_rows();
    ASSERT_FALSE(rows.empty());
    for (const auto &[n, text] : rows)
        EXPECT_EQ(GetResourceString(n), text) << "message " << n;
    // The map is ordered by number, so its last key is the highest. The loop after it checks the
    // gaps below, which lie within string_count but have no text.
    int last = rows.rbegin()->first;
    for (int n = 1; n < last; n++) {
        if (!rows.count(n)) {
            ASSERT_STREQ(GetResourceString(n), "") << "message " << n << " has no text";
        }
    }

    // string_count is the highest number + 1: past it, and 0 and negatives, are empty.
    for (int64_t n : {int64_t(0), int64_t(-7), int64_t(last) + 1, int64_t(INT32_MAX), int64_t(1) << 40})
        EXPECT_STREQ(GetResourceStringAlt(n), "") << n;
    EXPECT_EQ(GetResourceStringAlt(last), rows[last]);

    // The tables now come from the file and hold what the program builds.
    EXPECT_NE(upper_case_table, builtin_char_tables.upper);
    // Starting at the lower-case table and running for char_tables_bytes, this compares the whole
    // set of tables in one go; it relies on lower standing first and the rest following it in
    // memory.
    EXPECT_EQ(0, memcmp(lower_case_table, builtin_char_tables.lower, char_tables_bytes));
}

TEST_F(LanguageFile, DamagedHeaderOrBodyIsRefusedSilently)
{
    const std::vector<char> good = built_file();
    ASSERT_GT(good.size(), size_t(language_header_bytes));
    struct damage {
        const char *what;
        void (*apply)(std::vector<char> &);
    };
    // Each case changes one thing in an otherwise good image, so a refusal has one cause. The
    // short body ends one byte before the string area does, the bad offset points at the first
    // byte behind that area, and the unterminated text loses the NUL that ends the last string.
    const damage cases[] = {
        {"magic", [](std::vector<char> &f) { header_of(f).magic ^= 1; }},
        {"version", [](std::vector<char> &f) { header_of(f).version[1] = 5; }},
        {"format", [](std::vector<char> &f) { header_of(f).format = 100; }},
        {"short header", [](std::vector<char> &f) { f.resize(100); }},
        {"short body", [](std::vector<char> &f) { f.resize(strings_end(f) - 1); }},
        {"huge count", [](std::vector<char> &f) { header_of(f).string_count = INT32_MAX; }},
        {"negative count", [](std::vector<char> &f) { header_of(f).resource_count = -1; }},
        {"offset outside", [](std::vector<char> &f) {
             reinterpret_cast<uint32_t *>(f.data() + language_header_bytes)[1] = uint32_t(strings_end(f));
         }},
        {"unterminated text", [](std::vector<char> &f) { f[strings_end(f) - 1] = 'x'; }},
        // character tables that sent name comparison past a name's end or the scanner
        // round in circles
        {"NUL has an upper case", [](std::vector<char> &f) { tables_of(f).upper[0] = 'A'; }},
        {"letter folds to NUL", [](std::vector<char> &f) { tables_of(f).upper['a'] = 0; }},
        {"accented letter lowers to NUL", [](std::vector<char> &f) { tables_of(f).lower[0xC9] = 0; }},
        {"ASCII folds outside ASCII", [](std::vector<char> &f) { tables_of(f).upper['a'] = 0xC1; }},
        {"NUL is white space", [](std::vector<char> &f) { tables_of(f).cls[0] = char_white; }},
        {"name start is white space", [](std::vector<char> &f) { tables_of(f).cls['x'] |= char_white; }},
    };
    use_temp_folder();
    for (const damage &d : cases) {
        std::vector<char> image = good;
        d.apply(image);
        write(language_default_file_name(), image);
        EXPECT_EQ(LoadResourceStrings(0, nullptr), 0) << d.what;
        EXPECT_STREQ(GetResourceString(1), "") << d.what;
        LoadResourceStrings(1, nullptr);  // a wrongly accepted file must not hide the next case
    }
    // The undamaged image loads from the same folder, so the refusals above came from the damage
    // and not from the way the files are written or found.
    write(language_default_file_name(), good);
    EXPECT_EQ(LoadResourceStrings(0, nullptr), 1);
}

TEST_F(LanguageFile, TranslationNeedsItsTag)
{
    // English is accepted in any letter case without a tag. Deutsch needs translation_tag to equal
    // language_file_magic, and an empty name without a tag is refused.
    tag_language_file_header h{};
    const struct {
        const char *language;
        uint32_t tag;
        int accepted;
    } cases[] = {
        {"English", 0, 1}, {"english", 0, 1}, {"ENGLISH", 0, 1},
        {"Deutsch", 0, 0}, {"Deutsch", language_file_magic, 1}, {"", 0, 0},
    };
    for (const auto &c : cases) {
        strcpy(h.language_name, c.language);
        h.translation_tag = c.tag;
        EXPECT_EQ(language_file_accepted(&h), c.accepted) << c.language;
    }

    std::vector<char> image = built_file();
    strcpy(header_of(image).language_name, "Deutsch");
    use_temp_folder();
    write(language_default_file_name(), image);
    EXPECT_EQ(LoadResourceStrings(0, nullptr), 0);  // "(002)" box on standard error
}

TEST_F(LanguageFile, SwitchReplacesTextsAndTablesOrKeepsTheOldFile)
{
    std::vector<char> image = built_file();
    // Finds the lowest number whose text is not empty: the first character is about to be
    // overwritten, and in an empty text that would be the terminator.
    int n = 0;
    for (const auto &[number, text] : table_rows())
        if (!text.empty() && !n)
            n = number;
    ASSERT_GT(n, 0);
    uint32_t offset = reinterpret_cast<uint32_t *>(image.data() + language_header_bytes)[n];
    image[offset] = '@';
    strcpy(header_of(image).language_name, "Deutsch");
    header_of(image).translation_tag = language_file_magic;
    size_t tables_at = language_header_bytes +
                       4 * size_t(header_of(image).string_count + header_of(image).resource_count);
    // The lower-case table comes first and holds 16-bit entries, so the upper-case table begins 2
    // * char_table_entries bytes later. Its entry for q now says Z, the same as z.
    reinterpret_cast<uint16_t *>(image.data() + tables_at + 2 * char_table_entries)['q'] = 'Z';

    // Both copies are taken from the finished translation, so each departs from the accepted file
    // in a single field.
    std::vector<char> untagged = image;
    header_of(untagged).translation_tag = 0;
    std::vector<char> other_count = image;
    header_of(other_count).string_count += 1;

    use_temp_folder();
    write(language_default_file_name(), built_file());
    write("de.yrf", image);
    write("untagged.yrf", untagged);
    write("count.yrf", other_count);

    EXPECT_EQ(LoadResourceStrings(-1, "de.yrf"), 0);  // nothing loaded yet
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    // A copy, because the pointer belongs to the loaded file, which the switch below replaces.
    const std::string original = GetResourceString(n);

    for (const char *refused : {"untagged.yrf", "count.yrf", "missing.yrf"}) {
        EXPECT_EQ(LoadResourceStrings(-1, refused), 0) << refused;
        EXPECT_EQ(GetResourceString(n), original) << refused;
    }

    // 0 with a name replaces the loaded file, while 0 with null keeps it.
    ASSERT_EQ(LoadResourceStrings(0, "de.yrf"), 1);
    EXPECT_EQ(GetResourceString(n)[0], '@');
    EXPECT_EQ(std::string(GetResourceString(n) + 1), original.substr(1));
    EXPECT_EQ(compare_nocase("q", "z"), 0);  // the new file's case table
}

TEST_F(LanguageFile, LanguageListSortsByNameWithoutCase)
{
    char names[][2][16] = {{"svenska", "sv.yrf"}, {"Deutsch", "de.yrf"}, {"English", "en.yrf"}, {"deutsch", "d2.yrf"}};
    tag_language_pair pairs[4];
    for (int k = 0; k < 4; k++)
        pairs[k] = {names[k][0], names[k][1]};
    // Deutsch and deutsch are equal without case, so they keep the order they were entered in:
    // de.yrf, then d2.yrf.
    sort_language_list(pairs, 4);
    const char *expected[] = {"de.yrf", "d2.yrf", "en.yrf", "sv.yrf"};
    for (int k = 0; k < 4; k++)
        EXPECT_STREQ(pairs[k].file_name, expected[k]) << k;
}

TEST_F(LanguageFile, DirectorySearchFindsMatchingNames)
{
    write("a.yrf", {'x'});
    write("b.YRF", {'x'});
    write("c.txt", {'x'});
    tag_find_data data;
    std::vector<std::string> found;
    intptr_t search = find_first_matching_file((folder.string() + "/*.yrf").c_str(), &data);
    // -1 stands for no match, and the loop body is then skipped. The names are sorted before
    // comparing because a directory lists them in no fixed order.
    for (bool more = search != -1; more; more = find_next_matching_file(search, &data))
        found.push_back(data.file_name);
    find_close(search);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"a.yrf", "b.YRF"}));
    EXPECT_EQ(find_first_matching_file((folder.string() + "/*.none").c_str(), &data), -1);
}

}  // namespace

namespace {

TEST_F(LanguageFile, TextsTakingOtherArgumentsAreShownByTheirNumber)
{
    // A message that passes an int, one that passes a string, and one that passes nothing.
    int takes_int = 0, takes_string = 0, plain = 0;
    for (const auto &[number, text] : table_rows()) {
        // The replacement texts are written over the old ones in place and must fit: %s%s%s%s with
        // its terminator takes 9 bytes.
        if (text.size() < 12) continue;
        std::string fmt = text;
        // When find and rfind meet at one place the text has a single percent sign, so %d is its
        // only conversion.
        if (!takes_int && fmt.find("%d") != std::string::npos && fmt.find('%') == fmt.rfind('%')) takes_int = number;
        if (!takes_string && fmt.find("%s") != std::string::npos && fmt.find('%') == fmt.rfind('%')) takes_string = number;
        if (!plain && fmt.find('%') == std::string::npos) plain = number;
    }
    ASSERT_TRUE(takes_int && takes_string && plain);

    std::vector<char> image = built_file();
    auto put = [&](int n, const char *text) {
        uint32_t offset = reinterpret_cast<uint32_t *>(image.data() + language_header_bytes)[n];
        // The added 1 copies the terminator, which cuts off what is left of a longer old text;
        // offsets and sizes stay as they were.
        memcpy(image.data() + offset, text, strlen(text) + 1);
    };
    put(takes_int, "%s%s%s%s");       // would read strings that were never passed
    put(takes_string, "<%s>");        // the same arguments in other words: kept
    put(plain, "%n%n");               // a text that passes nothing may take nothing
    use_temp_folder();
    write(language_default_file_name(), image);
    // The file still loads as a whole. A text whose arguments do not suit is replaced by its own
    // number in parentheses, message 7 by (7).
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);

    const struct {
        int number;
        std::string expected;
    } rows[] = {
        {takes_int, "(" + std::to_string(takes_int) + ")"},
        {takes_string, "<%s>"},
        {plain, "(" + std::to_string(plain) + ")"},
    };
    for (const auto &row : rows) EXPECT_EQ(GetResourceString(row.number), row.expected) << row.number;
    char out[256];
    snprintf(out, sizeof out, GetResourceString(takes_int), 42);  // formats safely
    EXPECT_STREQ(out, ("(" + std::to_string(takes_int) + ")").c_str());
}

}  // namespace

namespace {

// A bounded random-mutation test of the language file reader with a fixed seed: the built
// file with a few bytes changed in its header, offset table, character tables or texts.
// A file that loads must be safe to use: every text that takes arguments is formatted with
// the arguments the program's text of that number takes, and names are compared and folded
// with the loaded tables.
TEST_F(LanguageFile, MutatedFilesAreRefusedOrSafeToUse)
{
    const std::vector<char> good = built_file();
    ASSERT_FALSE(good.empty());
    std::map<int, std::string> program;
    for (const auto &[number, text] : table_rows()) program[number] = format_signature(text.c_str());
    const tag_language_file_header &h = *reinterpret_cast<const tag_language_file_header *>(good.data());
    const size_t tables_at = language_header_bytes + 4 * size_t(h.string_count + h.resource_count);
    // Half-open byte ranges that follow one another through the file. Trials take them in turn, 75
    // of the 300 for each, so the header is hit as often as the much longer texts.
    const size_t regions[][2] = {{0, language_header_bytes},
                                 {language_header_bytes, tables_at},
                                 {tables_at, tables_at + char_tables_bytes},
                                 {tables_at + char_tables_bytes, good.size()}};
    use_temp_folder();
    // The standard fixes this generator's output for a given seed, so a failing trial can be
    // repeated on another platform.
    std::mt19937 random(20261217u);
    for (int trial = 0; trial < 300; trial++) {
        std::vector<char> image = good;
        const size_t *region = regions[trial % 4];
        for (int c = 1 + static_cast<int>(random() % 4); c > 0; c--) {
            size_t at = region[0] + random() % (region[1] - region[0]);
            // Two times in three this is a random byte, otherwise a percent sign, an s or a NUL,
            // which can form a conversion or end a text early.
            image[at] = random() % 3 ? static_cast<char>(random()) : "%s\0"[random() % 3];
        }
        write(language_default_file_name(), image);
        // The file from the trial before must go first, or the initial load would keep it and not
        // read the new one.
        LoadResourceStrings(1, nullptr);
        if (LoadResourceStrings(0, nullptr) != 1) continue;
        char out[512];
        for (const auto &[number, codes] : program) {
            const char *text = GetResourceString(number);
            std::string got = format_signature(text);
            // An empty signature is allowed, as a refused text shows its number and takes nothing.
            // Anything else must match exactly, because the snprintf calls below choose their
            // arguments by the program's signature and not by the loaded text.
            ASSERT_TRUE(got.empty() || got == codes) << "trial " << trial << " message " << number << ": " << text;
            if (codes == "s") snprintf(out, sizeof out, text, "x");
            else if (codes == "i") snprintf(out, sizeof out, text, 1);
            else if (codes == "ss") snprintf(out, sizeof out, text, "x", "y");
        }
        for (int32_t n = 1; n < 12000; n++)
            if (!program.count(n)) {
                ASSERT_EQ(format_signature(GetResourceString(n)), "") << "trial " << trial << " number " << n;
            }
        // A writable array, since fold_case works in place. It mixes ASCII with two UTF-8 letters
        // of two bytes each, so table entries above 127 are used too.
        char name[] = "Birth Rate \xC3\x89t\xC3\xA9";
        fold_case(name);
        EXPECT_EQ(compare_nocase("birth rate", "birth rate"), 0) << "trial " << trial;
        // The result depends on the mutated tables and is not compared; the call only has to
        // return.
        compare_names_blanks("a_b", "a b");
    }
    LoadResourceStrings(1, nullptr);
}

}  // namespace
