// Bounded random testing of the equation grammar: random token streams straight into the
// parser, and randomly mutated model files through the scanner, parser and store. A fixed
// seed and a fixed number of trials keep every run the same and short; the checks are for
// crashes, hangs, results outside the documented codes and parse trees that cannot be walked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace {

// Both tests seed a generator of their own from this value, so neither depends on whether the
// other ran first. Draws are reduced with % because the standard distributions may give different
// results in different library implementations.
constexpr unsigned fuzz_seed = 20261217;

// Covers what the token stream test may get back from yyparse: 0, 1, 2, four token codes and the
// parse error range with both ends included. The model file test below checks a narrower list of
// its own.
bool documented_result(int code)
{
    switch (code) {
    case 0: case 1: case 2: case MACRO: case GROUP: case PIPE: case END_OF_MACRO: return true;
    default: return code >= first_parse_error && code <= last_parse_error;
    }
}

// Counts the nodes reachable from n; gives up (returns -1) past limit, which only a cycle
// in a tree of one item can reach.
long walk_tree(const tag_parse_node *n, long limit)
{
    long count = 0;
    // An explicit stack replaces recursion, so a long next chain or a cycle uses heap memory
    // instead of overflowing the call stack. Null links are pushed freely and dropped when popped.
    std::vector<const tag_parse_node *> pending{n};
    while (!pending.empty()) {
        const tag_parse_node *node = pending.back();
        pending.pop_back();
        if (!node) continue;
        // With a limit of 1000000, visit number 1000001 returns -1. Visited nodes are not
        // remembered, so a node reached through two links counts twice.
        if (++count > limit) return -1;
        pending.push_back(node->next);
        // Codes from first_leaf_code up are leaves, which carry a symbol, number or text, so child
        // is followed for lower codes only.
        if (node->code < static_cast<uint32_t>(first_leaf_code)) pending.push_back(node->child);
    }
    return count;
}

// --- token streams ---

struct token_stream {
    // The two vectors run in parallel: values[i] belongs to codes[i], and both have the same
    // length before parsing starts. The index at is the next token to hand out.
    std::vector<int> codes;
    std::vector<tag_parse_value> values;
    size_t at = 0;
};
// The token callback receives nothing but the place for the value, so it finds its input through
// this pointer.
token_stream *stream = nullptr;

int stream_token(tag_parse_value *value)
{
    // Past the end this keeps answering 0, the end-of-input code of a yacc parser, without moving
    // at. A parser that asks again therefore cannot push at beyond codes.size().
    if (stream->at >= stream->codes.size()) return 0;
    *value = stream->values[stream->at];
    return stream->codes[stream->at++];
}

long longest_tree = 0;
long stored_items = 0;
// Runs inside yyparse, while the item's nodes are still in the pool. The trees are walked here and
// no pointer to them is kept, because the pool is reset before the next item.
int stream_store(tag_parse_node *first, tag_parse_node *top, tag_parse_node *units, const float *)
{
    EXPECT_GE(walk_tree(first, 1000000), 0) << "the stored tree has a cycle";
    long nodes = walk_tree(top, 1000000);
    EXPECT_GE(nodes, 0) << "the stored tree has a cycle";
    EXPECT_GE(walk_tree(units, 1000000), 0);
    longest_tree = std::max(longest_tree, nodes);
    stored_items++;
    return 0;
}

TEST(ParserFuzz, RandomTokenStreams)
{
    model_hnd model = new_model(nullptr, 0, 0);
    ASSERT_NE(model, nullptr);
    model_test::parse_scope parse(model);  // the current model, no macro being defined
    std::vector<uint32_t> symbols;
    for (const char *name : {"a", "b1", "b3", "s", "t", "f"}) {
        // add_symbol is given a writable buffer, so the literal is copied first.
        std::string text = name;
        symbols.push_back(add_symbol(model, text.data(), 0, 0));
    }
    // Mostly the tokens the grammar reads, now and then any code at all.
    const int grammar_tokens[] = {
        NOT, LEFT_PAREN, RIGHT_PAREN, DATA_EQ, TIME_BASE, INITIAL, STRING_VARIABLE, TEST_INPUT,
        CONSTRAINT, TABBED_ARRAY, PLUS, MINUS, TIMES, EQUALS, DIVIDE, EXPON, AND, OR, NE, LT, LE,
        GT, GE, MAP, IMPLIES, TIME_TRANSITION, LOOK_FORWARD, HOLD_BACKWARD, INTERPOLATE,
        TIME_SHIFT, COLON, RAW, ULFUNCTION, SEMICOLON, UEQUALS, EXCEPT, GAMEF, INTEG, ACTIVE_INIT,
        REINIT, A_FUNCTION_OF, SAMPLE_IF_TRUE, SINTEG, SIMULTANEOUS, VIGNORE, WITH_LOOKUP, MACRO,
        GROUP, FUNCTION, VFUNCTION, PQV_FUNC, PQV_FUNC_CHECK, CONSTDEF_FUNC, DATADEF_FUNC, NAME,
        EQUIVALENCE, MACROCALL, MACROUNIT, ELMCOUNT, DELAY_FUNCTION, MEMORY_FUNCTION,
        LOOKUPDEF_FUNC, VSFUNCTION, SUBDEF_FUNC, NUMBER, LITERAL, PIPE, EXCLAIM, BAD_TOKEN,
        EOL_TOKEN, EOEQ, RIGHT_BRACKET, COMMA, LEFT_BRACKET, QUESTION_MARK, X_IF_MISSING,
        CUMULATE, CUMULATEF, END_OF_MACRO, TAB_TOKEN, CROSSING, ONCE,
    };
    // Valid items, edited a little, reach deep into the grammar; fully random streams test
    // the first few tokens.
    const std::vector<int> seeds[] = {
        {NAME, EQUALS, NAME, PLUS, NUMBER, EOEQ, NAME, EOEQ, PIPE},
        {NAME, EQUALS, INTEG, LEFT_PAREN, NAME, COMMA, NUMBER, RIGHT_PAREN, EOEQ, PIPE},
        {NAME, LEFT_PAREN, LEFT_BRACKET, LEFT_PAREN, NUMBER, COMMA, NUMBER, RIGHT_PAREN, MINUS, LEFT_PAREN,
         NUMBER, COMMA, NUMBER, RIGHT_PAREN, RIGHT_BRACKET, COMMA, LEFT_PAREN, NUMBER, COMMA, NUMBER,
         RIGHT_PAREN, RIGHT_PAREN, EOEQ, PIPE},
        {NAME, COLON, LEFT_PAREN, NAME, MINUS, NAME, RIGHT_PAREN, COMMA, NAME, MAP, LEFT_PAREN, NAME, COLON,
         NAME, COMMA, NAME, RIGHT_PAREN, EOEQ, PIPE},
        {NAME, CONSTRAINT, NAME, LT, NUMBER, AND, NOT, NAME, IMPLIES, NAME, GT, CROSSING, CROSSING, NUMBER,
         OR, TIMES, EQUALS, NUMBER, EOEQ, PIPE},
        {NAME, LEFT_BRACKET, NAME, RIGHT_BRACKET, EXCEPT, LEFT_BRACKET, NAME, RIGHT_BRACKET, EQUALS,
         VSFUNCTION, LEFT_PAREN, NAME, LEFT_BRACKET, NAME, EXCLAIM, RIGHT_BRACKET, COMMA, VFUNCTION,
         LEFT_PAREN, NAME, LEFT_BRACKET, NAME, EXCLAIM, RIGHT_BRACKET, RIGHT_PAREN, COMMA, NUMBER,
         RIGHT_PAREN, EOEQ, PIPE},
        {MACRO, NAME, LEFT_PAREN, NAME, COMMA, NAME, COLON, NAME, RIGHT_PAREN, NAME, EQUALS, MACROCALL,
         LEFT_PAREN, NAME, COLON, NAME, RIGHT_PAREN, EOEQ, NAME, TIMES, NAME, LEFT_BRACKET, NUMBER,
         COMMA, QUESTION_MARK, RIGHT_BRACKET, EOEQ, PIPE, END_OF_MACRO},
        {NAME, EQUALS, TABBED_ARRAY, LEFT_PAREN, NUMBER, TAB_TOKEN, NUMBER, EOL_TOKEN, NUMBER, TAB_TOKEN,
         NUMBER, RIGHT_PAREN, EOEQ, PIPE, GROUP},
        {NAME, EQUALS, FUNCTION, LEFT_PAREN, NAME, GE, NUMBER, COMMA, LITERAL, COMMA, MINUS, NAME, EXPON,
         NUMBER, RIGHT_PAREN, VIGNORE, NAME, COMMA, NAME, EOEQ, PIPE},
        {NAME, TEST_INPUT, NAME, LE, TIME_TRANSITION, LEFT_PAREN, NUMBER, COMMA, TIMES, COMMA, MINUS,
         RIGHT_PAREN, TIMES, NAME, EOEQ, PIPE},
        {NAME, DATA_EQ, CUMULATE, LEFT_PAREN, NAME, RIGHT_PAREN, EOEQ, PIPE, NAME, EQUALS, SINTEG,
         LEFT_PAREN, NAME, COMMA, NUMBER, COMMA, NUMBER, COMMA, NUMBER, COMMA, NUMBER, COMMA, NUMBER,
         COMMA, NUMBER, RIGHT_PAREN, EOEQ, EOEQ, PIPE},
    };
    // One draw in 16 gives any code from -20 to 279 (0 - 20 up to 299 - 20), which includes 0,
    // negatives and codes outside the grammar. The cast to int comes before the subtraction, since
    // the unsigned result would wrap below zero.
    auto random_token = [&](std::mt19937 &rng) {
        return rng() % 16 == 0 ? static_cast<int>(rng() % 300) - 20
                               : grammar_tokens[rng() % std::size(grammar_tokens)];
    };
    std::mt19937 rng(fuzz_seed);
    token_stream s;
    // Each trial assigns a new value to s in place, so its address, and with it this pointer,
    // stays valid for the whole loop.
    stream = &s;
    for (int trial = 0; trial < 100000; trial++) {
        s = token_stream{};
        // A quarter of the trials are fully random with 0 to 39 tokens, the empty stream included;
        // the others start from a copy of a seed and get one to three edits.
        if (trial % 4 == 0) {
            int length = static_cast<int>(rng() % 40);
            for (int i = 0; i < length; i++) s.codes.push_back(random_token(rng));
        } else {
            s.codes = seeds[rng() % std::size(seeds)];
            int edits = 1 + static_cast<int>(rng() % 3);
            for (int e = 0; e < edits; e++) {
                // The position may equal the size, which is valid for an insertion at the end;
                // replacing and erasing test for it. The + 1 also avoids a modulo by zero if edits
                // leave the stream empty.
                size_t at = rng() % (s.codes.size() + 1);
                switch (rng() % 4) {
                case 0: if (at < s.codes.size()) s.codes[at] = random_token(rng); break;
                case 1: s.codes.insert(s.codes.begin() + static_cast<long>(at), random_token(rng)); break;
                case 2: if (at < s.codes.size()) s.codes.erase(s.codes.begin() + static_cast<long>(at)); break;
                case 3: {
                    // Repeats up to seven tokens, cut at the end: with 9 tokens, at 7 and a draw
                    // of 5, end is 9 and two tokens are repeated. The span is copied first because
                    // a vector cannot insert a range of its own elements.
                    size_t end = std::min(s.codes.size(), at + rng() % 8);
                    std::vector<int> span(s.codes.begin() + static_cast<long>(at), s.codes.begin() + static_cast<long>(end));
                    s.codes.insert(s.codes.begin() + static_cast<long>(at), span.begin(), span.end());
                    break;
                }
                }
            }
        }
        // Values are drawn after the edits so that they match the final codes. Numbers are whole,
        // from -10 to 10, and any token other than NUMBER or LITERAL gets a symbol, whether or not
        // the grammar reads it.
        for (int code : s.codes) {
            tag_parse_value value{};
            if (code == NUMBER) value.number = static_cast<float>(static_cast<int>(rng() % 21) - 10);
            else if (code == LITERAL) value.text = "text";
            else value.symbol = symbols[rng() % symbols.size()];
            s.values.push_back(value);
        }
        // Item after item, as the driver calls the parser, until the end or an error.
        for (int item = 0; item < 8; item++) {
            reset_parse_pool();
            parse.set_tab_state(0);
            tag_parser_call ps{};
            ps.next_token = stream_token;
            ps.store_item = stream_store;
            int result = yyparse(&ps);
            ASSERT_TRUE(documented_result(result)) << "trial " << trial << " result " << result;
            ASSERT_LE(s.at, s.codes.size());
            // 0 is the end of input, 2 the stack limit and 1000 or more an error, so nothing is
            // left to continue. Other results leave the next item, or the rest of this one, to the
            // following call.
            if (result == 0 || result == 2 || result >= 1000) break;
        }
    }
    // Without these two checks the test would also pass if the streams all failed on their first
    // tokens and no tree was ever walked.
    EXPECT_GT(longest_tree, 3);  // some streams did build trees
    EXPECT_GT(stored_items, 1000) << "longest " << longest_tree;
    stream = nullptr;
    free_parse_pool();
    free_model(model, 0);
}

// --- mutated model files ---

std::string read_file(const std::filesystem::path &path)
{
    // Binary mode keeps line ends and odd bytes as they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One random edit: a byte changed, a character of the language put in, a span dropped or
// repeated, or the text cut short.
void mutate(std::string &text, std::mt19937 &rng)
{
    static const char interesting[] = "~|:[](){},;=<>-+*/^!?'\"\\#$\t\n .0123456789eE_aZ\x01\x7f\xc3\xa9";
    // An earlier edit can leave nothing, for example a cut at position 0, and the modulo below
    // would then divide by zero. The - 1 leaves out the array's terminating zero.
    if (text.empty()) {
        text.push_back(interesting[rng() % (sizeof interesting - 1)]);
        return;
    }
    size_t at = rng() % text.size();
    // The span is 1 to 40 bytes, clipped to the text: at 90 in a text of 100 bytes, a draw of 40
    // becomes 10.
    size_t span = std::min<size_t>(1 + rng() % 40, text.size() - at);
    switch (rng() % 6) {
    case 0: text[at] = static_cast<char>(rng() % 256); break;
    case 1:
    case 2: text.insert(at, 1, interesting[rng() % (sizeof interesting - 1)]); break;
    case 3: text.erase(at, span); break;
    case 4: text.insert(at, text.substr(at, span)); break;
    case 5: text.resize(at); break;
    }
}

TEST(ParserFuzz, MutatedModelFiles)
{
    // Included files nest the line input under its recursive lock, as at engine start.
    engine_test::start_engine_basics();

    std::vector<std::string> fixtures;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(PELGOR_TESTDATA_DIR) + "/models"))
        if (entry.path().extension() == ".mdl") fixtures.push_back(read_file(entry.path()));
    ASSERT_FALSE(fixtures.empty());

    test_support::temp_folder folder{"parser_fuzz"};
    const std::string path = folder.file("mutated.mdl");

    // The parses report many messages; they are not what is checked here.
    fflush(stderr);
    int saved_stderr = dup(2);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 2);

    std::mt19937 rng(fuzz_seed);
    int trials = 0;
    for (int round = 0; round < 1000; round++) {
        for (const std::string &fixture : fixtures) {
            // Each trial starts from the unchanged fixture, so damage does not pile up and most of
            // the text can still be valid.
            std::string text = fixture;
            int edits = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < edits; i++) mutate(text, rng);
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before check_model_file opens it.
            std::ofstream(path, std::ios::binary) << text;
            int result = check_model_file(path.c_str());
            trials++;
            if (!(result == -1 || result == 0 || result == MACRO || (result >= first_parse_error && result <= last_parse_error))) {
                // FAIL returns from the test at once, so stderr is put back before it.
                dup2(saved_stderr, 2);
                FAIL() << "result " << result << " for the text:\n" << text;
            }
            ASSERT_EQ(text_path.input_kind, 0) << "the line input was left open, text:\n" << text;
        }
    }

    // Messages still buffered must go to the null device, so the flush comes before the descriptor
    // is restored.
    fflush(stderr);
    dup2(saved_stderr, 2);
    close(saved_stderr);
    close(null_fd);
    EXPECT_GT(trials, 0);
}

}  // namespace
