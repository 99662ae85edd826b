#include "engine/runtime/line_input.h"

#include <gtest/gtest.h>

#include "engine/runtime/tests/test_support.h"
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

class LineInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_sync(); }
    // The language file keeps a file-table entry open: it is released before the table is
    // closed, so no later test finds a loaded file whose entry has gone.
    void SetUp() override
    {
        LoadResourceStrings(0, nullptr);
        take_delivered_messages();
    }
    void TearDown() override
    {
        while (pop_line_input()) {
        }
        LoadResourceStrings(1, nullptr);
        close_file_table();
    }
    // Writes bytes to a file of the test folder and returns its path.
    std::string file(const std::string &bytes, const char *name = "in.txt")
    {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Every physical line read_line gives until the end, as text.
    static std::vector<std::string> all_lines(int join)
    {
        std::vector<std::string> lines;
        while (read_line(join) != 0) lines.push_back(text_path.cursor);
        return lines;
    }
    test_support::temp_folder folder{"li"};
    fs::path dir = folder.path();
};

using Lines = std::vector<std::string>;

TEST_F(LineInput, LineEndsAndDroppedBytes)
{
    struct Row {
        int no;
        std::string bytes;
        Lines expected;
    } rows[] = {
        {1, "a\r\nb\rc\n", {"a\n", "b\n", "c\n"}},
        {2, "a\n\rb\n", {"a\n", "b\n"}},
        {3, "a\n\nb", {"a\n", "\n", "b\n"}},
        {4, std::string("x\0y\x1Az\n", 7), {"xyz\n"}},
        {5, "", {}},
        {6, "last", {"last\n"}},
        // runs longer than eight bytes end at the same bytes
        {7, std::string("0123456789ab\r\n0123456789abcdefg\n0123456789\0abcdefghi\x1Ajklmnop\n", 61),
         {"0123456789ab\n", "0123456789abcdefg\n", "0123456789abcdefghijklmnop\n"}},
        // lines taken whole from the buffer end where the others do: at the length limit,
        // and with a partner of their line feed among the odd bytes behind them
        {8, std::string(1021, 'k') + "\n" + std::string(1022, 'm') + "\n" + std::string(1023, 'n') + "\nz\n\r\n",
         {std::string(1021, 'k') + "\n", std::string(1022, 'm') + "\n", std::string(1022, 'n') + "\n", "n\n", "z\n",
          "\n"}},
        {9, "a\nb\n\xC3\xA9\nc\n\n", {"a\n", "b\n", "\xC3\xA9\n", "c\n", "\n"}},
    };
    for (const Row &r : rows) {
        ASSERT_EQ(push_line_input_file(file(r.bytes).c_str(), 0, 0, -1), 1) << "row " << r.no;
        EXPECT_EQ(all_lines(0), r.expected) << "row " << r.no;
        EXPECT_EQ(text_path.line_buffer[0], line_input_end_mark) << "row " << r.no;
        EXPECT_EQ(text_path.line_buffer[1], 0) << "row " << r.no;
        EXPECT_EQ(pop_line_input(), 0);
    }
    EXPECT_EQ(text_path.input_kind, 0);
}

// The look-ahead gives the rest of the current line and every later line without its end
// (NULs dropped, empty lines skipped, long lines cut), and leaves the reading where it was.
TEST_F(LineInput, LookAheadVisitsTheLinesStillToCome)
{
    std::string cut(1030, 'c');
    std::string bytes = std::string("first line here\nsecond line, long\r\n\n", 36) +
                        std::string("with\0nul inside it\n", 19) + cut + "\nlast";
    ASSERT_EQ(push_line_input_file(file(bytes).c_str(), 0, 0, -1), 1);
    ASSERT_NE(read_line(0), 0);
    text_path.cursor += 6;  // "line here" is what the scanner has not read yet
    Lines seen;
    line_input_look_ahead(
        [](const char *line, void *context) {
            static_cast<Lines *>(context)->push_back(line);
            return true;
        },
        &seen);
    EXPECT_EQ(seen, (Lines{"line here", "second line, long", "withnul inside it", cut.substr(0, 1022), "last"}));
    ASSERT_NE(read_line(0), 0);
    EXPECT_STREQ(text_path.cursor, "second line, long\n");
}

// With the characters its lines start with, the look-ahead hands over every line it would
// hand over without them that starts so, whatever the line ends, NULs before the first
// character, empty lines, and lines across its reads of the file; of the others, only the
// rest of the current line when the lines end in line feeds alone. With marks as well, it
// hands over every such line that holds a mark.
TEST_F(LineInput, LookAheadForSomeLinesSkipsOnlyTheOthers)
{
    const std::string starts = ":\\/", marks = ":\\";
    bool marked = false;  // whether a line must also hold a mark to be wanted
    auto wanted = [&](const std::string &line) {
        size_t first = line.find_first_not_of(" \t");
        if (marked && line.find_first_of(marks) == std::string::npos) return false;
        return first != std::string::npos && starts.find(line[first]) != std::string::npos;
    };
    std::string pieces[] = {"x = 1", "\t~\tDmnl", ":MACRO: m(a)", "  \t:x", std::string(" \0:y", 4), "\\\\\\---///",
                            "/z", "", std::string("\0\0", 2), "\xC3\xA9t\xC3\xA9", "   ", "a/b:c", "\t\t|"};
    for (const char *end : {"\n", "\r\n", "\r"}) {
        std::string bytes = "first\n";
        // Enough lines for several reads, so that some wanted line lies across two of them.
        for (int i = 0; bytes.size() < 3 * 64 * 1024 + 500; i++) bytes += pieces[i % std::size(pieces)] + std::to_string(i % 7) + end;
        bytes += ":last";
        auto seen = [&](const char *only, const char *holding = nullptr) {
            EXPECT_EQ(push_line_input_file(file(bytes).c_str(), 0, 0, -1), 1);
            EXPECT_NE(read_line(0), 0);
            Lines lines;
            line_input_look_ahead(
                [](const char *line, void *context) {
                    static_cast<Lines *>(context)->push_back(line);
                    return true;
                },
                &lines, only, holding);
            pop_line_input();
            return lines;
        };
        auto wanted_of = [&wanted](const Lines &lines) {
            Lines kept;
            for (const std::string &line : lines)
                if (wanted(line)) kept.push_back(line);
            return kept;
        };
        Lines expected = wanted_of(seen(nullptr)), filtered = seen(starts.c_str());
        ASSERT_GT(expected.size(), 1000u);
        const char *ends = end[0] == '\n' ? "LF" : end[1] ? "CR LF" : "CR";
        EXPECT_EQ(wanted_of(filtered), expected) << "lines ending in " << ends;
        if (end[0] == '\n') {
            EXPECT_EQ(filtered.size(), expected.size() + 1) << "lines ending in " << ends;
        }
        marked = true;
        Lines expected_marked = wanted_of(seen(nullptr));
        ASSERT_GT(expected_marked.size(), 1000u);
        ASSERT_LT(expected_marked.size(), expected.size());
        EXPECT_EQ(wanted_of(seen(starts.c_str(), marks.c_str())), expected_marked) << "lines ending in " << ends;
        marked = false;
    }
}

TEST_F(LineInput, Utf8SignatureSkippedOnlyAtTheStart)
{
    std::string path = file("\xEF\xBB\xBF" "one\n\xEF\xBB\xBF" "two\n");
    ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, 0), 1);
    EXPECT_EQ(line_input_code_page(), 0);  // a signed file needs no conversion
    EXPECT_EQ(all_lines(0), (Lines{"one\n", "\xEF\xBB\xBF" "two\n"}));
    pop_line_input();

    ASSERT_EQ(push_line_input_file(path.c_str(), 0, 7, -1), 1);
    EXPECT_EQ(all_lines(0), (Lines{"\xEF\xBB\xBF" "two\n"}));
}

TEST_F(LineInput, BackslashJoinsOnlyWhenAsked)
{
    std::string path = file("x = 1 +\\\n\t\ty\nkeep\\\\\\\nz\n");
    ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, -1), 1);
    EXPECT_EQ(all_lines(1), (Lines{"x = 1 +", "y\n", "keep\\\\\\\n", "z\n"}));
    ASSERT_EQ(rewind_line_input(), 1);
    EXPECT_EQ(all_lines(0), (Lines{"x = 1 +\\\n", "\t\ty\n", "keep\\\\\\\n", "z\n"}));
}

// A capture holds what the reads handed over as the file has it, joined or not, cut or
// not, with one line feed for each line end; its length up to the cursor follows the line.
TEST_F(LineInput, CaptureKeepsTheLinesAsTheFileHasThem)
{
    std::string long_line(1500, 'q');
    std::string text = "a = 1 +\\\n\t\tb\r\nc ~\n" + long_line + "\nend";
    std::string path = file(text);
    for (int join : {0, 1}) {
        SCOPED_TRACE(join);
        ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, -1), 1);
        std::string captured;
        line_input_capture(&captured);
        while (read_line(join) != 0) {
        }
        line_input_capture(nullptr);
        EXPECT_EQ(captured, "a = 1 +\\\n\t\tb\nc ~\n" + long_line + "\nend\n");
        pop_line_input();
    }
    ASSERT_EQ(push_line_input_file(file("x ~\n" + text).c_str(), 0, 0, -1), 1);
    ASSERT_EQ(read_line(1), 1);
    std::string captured = text_path.current_line;  // the caller puts the current line in first
    line_input_capture(&captured);
    text_path.cursor += 2;
    EXPECT_EQ(line_input_captured(), 2u);
    ASSERT_EQ(read_line(1), 1);  // "a = 1 +", joined to the next line
    ASSERT_EQ(read_line(1), 1);  // "b": after the continuation and its indent
    text_path.cursor += 1;
    EXPECT_EQ(captured.substr(0, line_input_captured()), "x ~\na = 1 +\\\n\t\tb");
    line_input_capture(nullptr);
}

// A capture is made from the file when it is asked for: asked for after each read it
// holds what the reads handed over, whatever bytes the lines end in or drop, across a
// refill of the file buffer from a point the buffer no longer holds, past a byte taken
// alone, and across an input pushed and popped while it was set (each row reads its lines
// with join 1, asking at the marked reads: 'a' reads and asks, '.' only reads, 's' takes
// the byte "x" alone; then it reads to the end and ends the capture).
TEST_F(LineInput, CaptureMadeWhenAskedHoldsWhatTheReadsHandedOver)
{
    const std::string big(70000, 'b');  // past one buffer of the file
    struct Row {
        int no;
        std::string bytes;
        const char *reads;
        std::string expected;
    } rows[] = {
        {1, std::string("first\na\r\nb\n\rc\r\rd\0e\x1A\n", 20), "a.a.a", "a\nb\nc\n\nde\n"},
        {2, std::string("first\na\r\nb\n\rc\r\rd\0e\x1A\n", 20), "", "a\nb\nc\n\nde\n"},
        {3, "first\nx = 1 +\\\r\n\t\t\ty\nend", "a.a", "x = 1 +\\\n\t\t\ty\nend\n"},
        {4, "first\n" + big + "\nsecond\n" + big + "\nlast", "a", big + "\nsecond\n" + big + "\nlast\n"},
        {5, "first\nq\nxr\n", "asaa", "q\nr\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.no);
        ASSERT_EQ(push_line_input_file(file(row.bytes).c_str(), 0, 0, -1), 1);
        ASSERT_EQ(read_line(1), 1);
        std::string captured;
        line_input_capture(&captured);
        for (const char *step = row.reads; *step; ++step) {
            if (*step == 's') {
                EXPECT_EQ(skip_char_if_next('x'), 1);
                continue;
            }
            read_line(1);
            if (*step != 'a') continue;
            size_t at = line_input_captured();
            EXPECT_LE(at, captured.size());
            EXPECT_EQ(row.expected.compare(0, captured.size(), captured), 0) << captured;
        }
        while (read_line(1) != 0) {
        }
        line_input_capture(nullptr);
        EXPECT_EQ(captured, row.expected);
        pop_line_input();
    }

    // an input pushed while a capture is set: its lines and the rest of the first go in
    std::string inner = file("in 1\nin 2\n", "inner.txt");
    ASSERT_EQ(push_line_input_file(file("first\nout 1\nout 2\nout 3\n").c_str(), 0, 0, -1), 1);
    ASSERT_EQ(read_line(1), 1);
    std::string captured = text_path.current_line;
    line_input_capture(&captured);
    ASSERT_EQ(read_line(1), 1);
    ASSERT_EQ(push_line_input_file(inner.c_str(), 0, 0, -1), 1);
    while (read_line(1) != 0) {
    }
    pop_line_input();
    ASSERT_EQ(read_line(1), 1);
    text_path.cursor += 3;
    EXPECT_EQ(captured.substr(0, line_input_captured()), "first\nout 1\nin 1\nin 2\nout");
    line_input_capture(nullptr);
    EXPECT_EQ(captured, "first\nout 1\nin 1\nin 2\nout 2\n");
}

TEST_F(LineInput, LongLinesAreCutAndJoinedAgain)
{
    std::string long_line(3000, 'q');
    for (size_t i = 0; i < long_line.size(); i += 100) long_line[i] = 'A' + (char)(i / 100 % 26);
    std::string path = file(long_line + "\nshort\n" + std::string(1022, 'e') + "\n");
    ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, -1), 1);
    EXPECT_EQ(read_line(0), -1);
    EXPECT_EQ(strlen(text_path.cursor), 1023u);
    EXPECT_EQ(text_path.line_number, 1);
    EXPECT_EQ(read_line(0), -1);
    EXPECT_EQ(text_path.line_number, 1);  // a continued line keeps its number

    ASSERT_EQ(rewind_line_input(), 1);
    EXPECT_EQ(read_nonblank_line(0, 0), -1);
    EXPECT_EQ(std::string(text_path.current_line), long_line);
    EXPECT_EQ(read_nonblank_line(0, 0), 1);
    EXPECT_STREQ(text_path.cursor, "short");
    EXPECT_EQ(text_path.line_number, 2);
    // Exactly 1022 bytes before the line end is a whole line, not a cut one.
    EXPECT_EQ(read_nonblank_line(0, 0), 1);
    EXPECT_EQ(std::string(text_path.cursor), std::string(1022, 'e'));
    EXPECT_EQ(read_nonblank_line(0, 0), 0);
}

TEST_F(LineInput, LogicalLinesSkipBlanksAndJoinContinuations)
{
    std::string path = file("  \t\n\nfirst part \\\nsecond\t \n\nlast\n");
    ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, -1), 1);
    EXPECT_EQ(read_nonblank_line(1, '\\'), 1);
    EXPECT_STREQ(text_path.current_line, "first part second");
    EXPECT_EQ(text_path.cursor, text_path.current_line);
    EXPECT_EQ(read_nonblank_line(1, '\\'), 1);
    EXPECT_STREQ(text_path.cursor, "last");
    EXPECT_EQ(read_nonblank_line(1, '\\'), 0);
}

// Arbitrary bytes (line ends, backslashes, NULs, high bytes, very long lines) read to the
// end in every mode without a crash, and every line stays inside the buffer.
TEST_F(LineInput, ArbitraryBytesReadToTheEnd)
{
    const char alphabet[] = {'a', ' ', '\\', '\n', '\r', '\t', 0, 0x1A, (char)0xC3, (char)0xA9, '{', '}'};
    uint32_t seed = 12345;
    set_quiet_messages(1);
    for (int trial = 0; trial < 40; ++trial) {
        std::string bytes;
        size_t n = 500 + trial * 257;
        for (size_t i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            int pick = (seed >> 16) % (trial % 3 == 0 ? 2 : sizeof alphabet);  // some trials: no line ends
            bytes += alphabet[pick];
        }
        std::string path = file(bytes);
        for (int mode = 0; mode < 3; ++mode) {
            ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, 0), 1);
            int guard = 0;
            if (mode < 2) {
                while (read_line(mode) != 0 && ++guard < 100000) EXPECT_LE(strlen(text_path.cursor), 1023u);
            } else {
                while (read_nonblank_line(1, '\\') != 0 && ++guard < 100000) {
                    scan_name_or_number(1);
                    scan_operator(1, 0);
                }
            }
            EXPECT_LT(guard, 100000);
            pop_line_input();
        }
    }
    set_quiet_messages(0);
}

TEST_F(LineInput, ArrayInput)
{
    char one[] = "one", two[] = "two\\";
    char *lines[] = {one, two};
    ASSERT_EQ(push_line_input_lines(lines, 2, 0), 1);
    EXPECT_EQ(text_path.input_kind, -2);
    EXPECT_EQ(all_lines(0), (Lines{"one\n", "two\\\n"}));
    EXPECT_EQ(text_path.line_buffer[0], line_input_end_mark);
    EXPECT_EQ(rewind_line_input(), -1);
    EXPECT_EQ(line_input_line_start(), -1);
    pop_line_input();

    ASSERT_EQ(push_line_input_lines(lines, 2, 1), 1);
    EXPECT_EQ(read_line(0), 1);
    EXPECT_EQ(text_path.cursor, one);
    EXPECT_EQ(read_nonblank_line(1, 0), 1);  // trimming never writes into the caller's lines
    EXPECT_STREQ(two, "two\\");
}

TEST_F(LineInput, RefusesBinaryFilesAndDeepNesting)
{
    set_quiet_messages(1);
    for (const char *magic : {"\x7F\xF7\x17", "\xF2\x3D\xA7"}) {
        std::string path = file(std::string(magic) + "rest\n", "bin.ydf");
        take_delivered_messages();
        EXPECT_EQ(push_line_input_file(path.c_str(), 0, 0, -1), 0);
        EXPECT_EQ(text_path.input_kind, 0);
        auto messages = take_delivered_messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, 5);
        EXPECT_NE(messages[0].text.find("bin.ydf"), std::string::npos);
    }
    EXPECT_EQ(push_line_input_file((dir / "missing.txt").c_str(), 0, 0, -1), 0);
    EXPECT_TRUE(take_delivered_messages().empty());

    // Five files nest; the sixth is refused and the five remain usable.
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(file("level " + std::to_string(i) + "\n", ("n" + std::to_string(i)).c_str()));
    for (int i = 0; i < 5; ++i) ASSERT_EQ(push_line_input_file(paths[i].c_str(), 0, 0, -1), 1) << i;
    EXPECT_EQ(push_line_input_file(paths[5].c_str(), 0, 0, -1), 0);
    auto messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 5);
    for (int i = 4; i >= 0; --i) {
        EXPECT_EQ(read_line(0), 1);
        EXPECT_EQ(std::string(text_path.cursor), "level " + std::to_string(i) + "\n");
        EXPECT_EQ(pop_line_input(), i > 0 ? 1 : 0);
    }
    set_quiet_messages(0);
}

// Each thread reads its own inputs: another thread pushes, reads and pops a text of its own
// while this thread's file is open half-read, and neither sees the other's lines.
TEST_F(LineInput, EachThreadReadsItsOwnInputs)
{
    std::string path = file("main one\nmain two\n");
    ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, -1), 1);
    ASSERT_EQ(read_line(0), 1);
    EXPECT_STREQ(text_path.cursor, "main one\n");
    std::vector<std::string> seen;
    int other_kind = -99;
    std::thread other([&] {
        other_kind = text_path.input_kind;  // nothing open on a new thread
        std::string other_path = file("other\n", "other.txt");
        if (push_line_input_file(other_path.c_str(), 0, 0, -1) != 1) return;
        while (read_line(0) == 1) seen.emplace_back(text_path.cursor);
        pop_line_input();
    });
    other.join();
    EXPECT_EQ(other_kind, 0);
    EXPECT_EQ(seen, std::vector<std::string>{"other\n"});
    EXPECT_EQ(text_path.line_number, 1);
    ASSERT_EQ(read_line(0), 1);
    EXPECT_STREQ(text_path.cursor, "main two\n");
    EXPECT_EQ(pop_line_input(), 0);
}

TEST_F(LineInput, LineStartAndSkipChar)
{
    std::string path = file("ab\r\ncd\nef");
    ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, -1), 1);
    EXPECT_EQ(skip_char_if_next('x'), 0);
    EXPECT_EQ(skip_char_if_next('a'), 1);
    read_line(0);
    EXPECT_STREQ(text_path.cursor, "b\n");
    EXPECT_EQ(line_input_line_start(), 0);
    read_line(0);
    EXPECT_EQ(line_input_line_start(), 4);
    read_line(0);
    EXPECT_EQ(line_input_line_start(), 7);
    EXPECT_EQ(read_line(0), 0);
}

// A read or seek the system fails ends the input where it came, says the system's reason
// once and counts in read_errors_said; it was taken for the end of the file. Each call of
// each way of reading fails in turn: reading on, the look-ahead, and finding a line's start.
TEST_F(LineInput, FailedReadEndsTheInputWithTheReason)
{
    std::string text;
    const int n_lines = 30000;  // some 200 KB, three buffers and more
    for (int i = 0; i < n_lines; i++) text += "line " + std::to_string(i) + "\n";
    std::string path = file(text);
    struct row {
        int n;
        const char *way;
        void (*read)();
    } rows[] = {
        {1, "reading on", [] { all_lines(0); }},
        {2, "look-ahead", [] {
             read_line(0);
             line_input_look_ahead([](const char *, void *) { return true; }, nullptr);
             all_lines(0);
         }},
        {3, "line start", [] {
             for (int i = 0; i < 20000 && read_line(0) != 0; i++) {
             }
             line_input_line_start();
             all_lines(0);
         }},
    };
    for (const row &r : rows) {
        int trial = 1;
        for (; trial < 100; trial++) {
            take_delivered_messages();
            const int before = read_errors_said();
            file_table_fail_call(trial, EIO);
            ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, -1), 1);
            const int lines_before = text_path.line_number;
            r.read();
            const int lines_read = text_path.line_number - lines_before;
            pop_line_input();
            const bool hit = file_table_fail_call(0, 0) == 0;
            std::vector<tag_delivered_message> m = take_delivered_messages();
            if (!hit) {
                EXPECT_EQ(read_errors_said(), before) << "row " << r.n;
                EXPECT_TRUE(m.empty()) << "row " << r.n;
                EXPECT_GE(lines_read, n_lines) << "row " << r.n << ": " << r.way;
                break;
            }
            EXPECT_EQ(read_errors_said(), before + 1) << "row " << r.n << " (" << r.way << "), trial " << trial;
            EXPECT_EQ(m.size(), 1u) << "row " << r.n << ", trial " << trial;
            if (m.empty()) continue;
            EXPECT_EQ(m[0].text.rfind("Reading " + path + " failed: Input/output error", 0), 0u)
                << "row " << r.n << ", trial " << trial << ": " << m[0].text;
        }
        EXPECT_GT(trial, 4) << "row " << r.n;
        EXPECT_LT(trial, 100) << "row " << r.n;
    }
}

TEST_F(LineInput, CodePageAskedOncePerFile)
{
    std::string path = file("plain\ncaf\xE9\n");
    set_quiet_messages(1);
    ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, 0), 1);
    EXPECT_EQ(line_input_code_page(), -1);
    all_lines(0);
    EXPECT_EQ(line_input_code_page(), 0);  // the quiet answer is the default row: no conversion
    pop_line_input();
    set_quiet_messages(0);

    ASSERT_EQ(push_line_input_file(path.c_str(), 0, 0, 1252), 1);
    all_lines(0);
    EXPECT_EQ(line_input_code_page(), 1252);
}

TEST_F(LineInput, Scanners)
{
    struct Row {
        int no;
        const char *text;
        int expected;
        const char *token;
    } names[] = {
        {1, "  -.5e-3 + x", '-', "-.5e-3"},
        {2, "{note {nested}} 12", '1', "12"},
        {3, "Sales[north,east] + 1", 'S', "Sales[north,east]"},
        {4, "~ units", 0, ""},
        {5, "(a)", '(', "("},
        {6, "- x", 0, ""},
        {7, "3E+5,", '3', "3E+5"},
    };
    for (const Row &r : names) {
        char *lines[] = {const_cast<char *>(r.text)};
        ASSERT_EQ(push_line_input_lines(lines, 1, 0), 1);
        read_nonblank_line(0, 0);
        EXPECT_EQ(scan_name_or_number(0), r.expected) << "row " << r.no;
        EXPECT_STREQ(line_input_token(), r.token) << "row " << r.no;
        pop_line_input();
    }
    struct Row ops[] = {
        {11, " <= 3", '<', "<="},
        {12, " >x", '>', ">"},
        {13, "\t* 2", '*', "*"},
        {14, " x", 0, ""},
        {15, " .5", 0, ""},
        {16, " {c} / 2", '/', "/"},
    };
    for (const Row &r : ops) {
        char *lines[] = {const_cast<char *>(r.text)};
        ASSERT_EQ(push_line_input_lines(lines, 1, 0), 1);
        read_nonblank_line(0, 0);
        EXPECT_EQ(scan_operator(0, 0), r.expected) << "row " << r.no;
        EXPECT_STREQ(line_input_token(), r.token) << "row " << r.no;
        pop_line_input();
    }
    // A TAB ends the scan when asked; more_lines continues onto the next line.
    char tab[] = "\t+", next1[] = "a", next2[] = "  + b";
    char *lines[] = {tab};
    push_line_input_lines(lines, 1, 0);
    read_nonblank_line(0, 0);
    EXPECT_EQ(scan_operator(0, 1), '\t');
    pop_line_input();
    char *two[] = {next1, next2};
    push_line_input_lines(two, 2, 0);
    read_nonblank_line(0, 0);
    EXPECT_EQ(scan_name_or_number(0), 'a');
    EXPECT_EQ(scan_operator(1, 0), '+');
    EXPECT_EQ(scan_name_or_number(1), 'b');

    char numbers[] = "1,5 2.5";
    EXPECT_STREQ(swap_decimal_separators(numbers), "1.5 2,5");
}

}  // namespace
