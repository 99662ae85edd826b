// File search patterns, the file-dialog wildcard and joined paths, and code pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "gui/winemu/files.h"
#include "gui/winemu/handles.h"

using namespace winemu;

namespace {

// Compares the answers of the file, file-dialog and code-page functions with fixed expectations;
// no toolkit window or event loop takes part. The search test makes a temporary folder of its own,
// so its results do not hang on the machine, and it checks that no handle is left before it
// releases the handle table. The dialog tests give one kind of list, label and pattern pairs, to
// the wildcard and the filter-number functions, which must agree on how the chosen pair moves to
// the front.
TEST(FileSearch, PatternsMatchFromTheirLastStar)
{
    // What follows the last star is compared without regard to case: "abc*.txt" accepts "zz.txt"
    // and "a*b*.c" accepts "zzbq.c". The star stands for at least one character, so ".mdl" fails
    // "*.mdl"; the pattern without a star does not match even its own text.
    struct {
        const char *pattern, *name;
        bool matches;
    } rows[] = {
        {"*.mdl", "a.mdl", true},   {"*.mdl", "B.MDL", true},      {"*.mdl", ".mdl", false},
        {"*.mdl", "a.mdq", false},  {"abc*.txt", "zz.txt", true},  {"name.txt", "name.txt", false},
        {"*", "x", true},           {"*", "", false},              {"a*b*.c", "zzbq.c", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(PelgorNameMatches(rows[i].pattern, rows[i].name), rows[i].matches) << "row " << i;
}

TEST(FileSearch, FindsTheMatchingNamesOfAFolderAndLeavesNothingOpen)
{
    std::string folder_template = (std::filesystem::temp_directory_path() / "winemu_find_XXXXXX").string();
    ASSERT_NE(mkdtemp(folder_template.data()), nullptr);
    std::filesystem::path folder(folder_template);
    for (const char *name : {"one.mdl", "TWO.MDL", "three.txt"}) std::ofstream(folder / name) << "x";
    std::string pattern = (folder / "*.mdl").string();
    PelgorFindData data{};
    PelgorHandle search = PelgorFindFirstFile(pattern.data(), &data);
    ASSERT_NE(search, reinterpret_cast<PelgorHandle>(-1));
    // The first call already delivers a name, which must be kept before the loop asks for more. A
    // set is compared because folders have no fixed order.
    std::set<std::string> found{data.file_name};
    while (PelgorFindNextFile(search, &data)) found.insert(data.file_name);
    EXPECT_EQ(found, (std::set<std::string>{"one.mdl", "TWO.MDL"}));
    EXPECT_EQ(PelgorFindClose(search), 1);
    EXPECT_EQ(PelgorFindClose(reinterpret_cast<PelgorHandle>(-1)), 0);

    std::string none = (folder / "*.xls").string();
    EXPECT_EQ(PelgorFindFirstFile(none.data(), &data), reinterpret_cast<PelgorHandle>(-1));
    char bare[] = "*.mdl";
    EXPECT_EQ(PelgorFindFirstFile(bare, &data), reinterpret_cast<PelgorHandle>(-1)) << "no folder part";
    EXPECT_EQ(PelgorLiveHandleCount(), 0);
    std::filesystem::remove_all(folder);
    PelgorReleaseHandleTable();
}

TEST(FileDialogs, TheChosenFilterComesFirstAndSeveralPathsAreJoined)
{
    // The literal's own closing zero follows the last written one, and this double zero ends the
    // list.
    const char filter[] = "A\0*.a\0B\0*.b\0C\0*.c\0";
    // Pairs count from 1: 2 moves B to the front and the others keep their order, while 0 and 9
    // name no pair and move nothing.
    EXPECT_EQ(PelgorFilterWildcard(filter, 2), "B|*.b|A|*.a|C|*.c");
    EXPECT_EQ(PelgorFilterWildcard(filter, 0), "A|*.a|B|*.b|C|*.c");
    EXPECT_EQ(PelgorFilterWildcard(filter, 9), "A|*.a|B|*.b|C|*.c");
    EXPECT_EQ(PelgorJoinChosenPaths("/models", {"/models/a.mdl", "/models/b.mdl"}), "/a.mdl,/b.mdl");
    EXPECT_EQ(PelgorJoinChosenPaths("/Models", {"/models/a.mdl"}), "/models/a.mdl") << "compared with case";
}

// The save dialog shows the chosen pair first: the position the user leaves it at names a
// pair of the caller's own list, not of the wildcard's order.
TEST(FileDialogs, TheFilterShownNamesThePairOfTheCallersList)
{
    const char filter[] = "A\0*.a\0B\0*.b\0C\0*.c\0";
    // With 2 chosen the dialog shows B, A, C, so positions 0, 1 and 2 are pairs 2, 1 and 3. With 0
    // or 9 nothing moved and position n is pair n + 1; position -1 gives 0.
    struct Case {
        int n;
        int64_t chosen;
        int shown;
        int64_t pair;
    } const cases[] = {
        {1, 2, 0, 2}, {2, 2, 1, 1}, {3, 2, 2, 3}, {4, 3, 0, 3}, {5, 3, 1, 1}, {6, 3, 2, 2},
        {7, 1, 2, 3}, {8, 0, 1, 2}, {9, 9, 0, 1}, {10, 2, -1, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(PelgorFilterNumber(filter, c.chosen, c.shown), c.pair) << "case " << c.n;
}

TEST(CodePages, BytesBecomeWideCharactersThroughTheirCodePage)
{
    wchar_t out[8] = {};
    EXPECT_EQ(PelgorMultiByteToWideChar(65001, 0, "\xC3\xA9", 2, out, 8), 1);
    EXPECT_EQ(out[0], L'\u00E9');
    EXPECT_EQ(PelgorMultiByteToWideChar(1258, 0, "\xE9", 1, out, 8), 1);
    EXPECT_EQ(out[0], L'\u00E9') << "1258 converts as ISO 8859-1";
    EXPECT_EQ(PelgorMultiByteToWideChar(1251, 0, "\xC0", 1, out, 8), 1);
    EXPECT_EQ(out[0], L'\u0410');
    // A length of -1 reads up to the terminating zero, and a buffer size of 0 only asks for the
    // room needed.
    EXPECT_EQ(PelgorMultiByteToWideChar(65001, 0, "abc", -1, nullptr, 0), 4) << "with the zero";
    EXPECT_EQ(PelgorMultiByteToWideChar(65001, 0, "", 1, out, 8), 1);
    EXPECT_EQ(PelgorMultiByteToWideChar(65001, 0, "abc", 0, out, 8), 0);

    wchar_t small[2] = {L'x', L'y'};
    EXPECT_EQ(PelgorMultiByteToWideChar(65001, 0, "abcdef", 6, small, 1), 0);
    EXPECT_EQ(small[1], L'y') << "nothing written past the buffer";
    EXPECT_EQ(PelgorMultiByteToWideChar(65001, 0, "\xFF\xFE", 2, out, 8), 2) << "broken UTF-8 gives ?";
    EXPECT_EQ(out[0], L'?');

    char bytes[8] = {};
    EXPECT_EQ(PelgorWideCharToMultiByte(65001, 0, L"\u00E9", 1, bytes, 8, nullptr, nullptr), 2);
    EXPECT_EQ(std::string(bytes, 2), "\xC3\xA9");
    EXPECT_EQ(PelgorWideCharToMultiByte(1252, 0, L"\u0410", 1, bytes, 8, nullptr, nullptr), -1);
}

}  // namespace
