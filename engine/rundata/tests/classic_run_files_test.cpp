// Classic run data files and binary model files, built byte by byte in the old 32-bit
// layout: the rebuilt model's entries, subscripts, units, lookups, equations and token
// streams, stray comments, and every truncation of the file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/model/expr_node.h"
#include "engine/model/units_records.h"
#include "engine/rundata/classic_run_files.h"
#include "engine/rundata/tests/run_file_fixture.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

using namespace run_fixture;

namespace {

// Old symbol offsets (words) of the hand-made model block; "ghost" is in the block but
// not in the ordered list.
enum : uint32_t { sym_level = 44, sym_group = 60, sym_unit = 76, sym_array = 92, sym_ghost = 108, model_words = 124 };
// Word offset of the subscripted record in the subscript block. The record takes 27 words, so the
// block ends at word 59, and the scalar record stays clear of it near the front.
constexpr uint32_t old_sub_record = 32;

// Appends values in the host's own byte order with no padding, so size() is also the file position
// of whatever is written next. build() relies on that to note its section offsets.
struct bytes_out {
    std::string b;
    void u8(uint8_t v) { b.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) { b.append(reinterpret_cast<const char *>(&v), 2); }
    void u32(uint32_t v) { b.append(reinterpret_cast<const char *>(&v), 4); }
    void f32(float v) { b.append(reinterpret_cast<const char *>(&v), 4); }
    void raw(const std::string &s) { b += s; }
    size_t size() const { return b.size(); }
};

// A handle block as files store it: head with size = used, then the words.
std::string block(std::vector<uint32_t> words, uint8_t kind = 0)
{
    // Callers pass only the words after the five-word head. The head is added here and counted in
    // used, so four data words give used = 9, and data word 0 is word 5 of the block.
    words.insert(words.begin(), 5, 0);
    uint32_t used = static_cast<uint32_t>(words.size());
    words[0] = uint32_t{kind} << 16;
    words[1] = hblk_magic;
    words[2] = used;
    words[3] = used;
    words[4] = 500;
    return std::string(reinterpret_cast<const char *>(words.data()), words.size() * 4);
}

// The vector leaves out the block head, so a byte position here is the block's word offset times
// 4, less 20. The caller must keep byte + n inside the vector. Copying bytes lets 2-byte fields
// sit anywhere.
void put(std::vector<uint32_t> &w, uint32_t byte, const void *v, size_t n) { std::memcpy(reinterpret_cast<uint8_t *>(w.data()) + byte, v, n); }
void put32(std::vector<uint32_t> &w, uint32_t byte, uint32_t v) { put(w, byte, &v, 4); }

// Words of a block (after its head) holding NUL-terminated texts at given word offsets.
std::vector<uint32_t> text_words(const std::vector<std::pair<uint32_t, std::string>> &texts, uint32_t used)
{
    // used counts the five head words and text offsets do too, so offset 8 lands at byte 12 of the
    // vector. The NUL is copied as well, so "level a" fills exactly words 5 and 6.
    std::vector<uint32_t> w(used - 5, 0);
    for (const auto &[off, text] : texts) std::memcpy(reinterpret_cast<uint8_t *>(w.data()) + (off - 5) * 4, text.c_str(), text.size() + 1);
    return w;
}

// Describes one hand-made file. Tests set the fields first and then call build(), which lays out
// the blocks in reading order and returns the bytes. The default format and version are the pair
// the reader accepts, and changing either one gets the file refused.
struct classic_file {
    bool binary = false;     // kind 'H' with equations and comments, else a run 'R'
    uint32_t version = 300;
    int16_t format = 101;

    std::string build()
    {
        // Model block: 156-byte old header, then the symbol entries.
        std::vector<uint32_t> m(model_words - 5, 0);
        auto header = [&](uint32_t at, uint32_t v) { put32(m, at, v); };
        header(0, 2);        // level slots (TIME, level a)
        header(8, sym_group);  // root symbol
        // Slots 2 and 3. With the two level slots this makes four, which is how many slot type
        // bytes and start values are written further down.
        header(12, 2);       // other slots
        header(16, 1);       // one lookup
        for (uint32_t at : {32u, 36u, 40u, 76u, 80u, 88u, 92u}) header(at, 1);
        if (binary)
            for (uint32_t at : {20u, 24u, 28u}) header(at, 1);
        // Must equal the number of offsets written after the model block. The block holds five
        // entries, so the ghost entry is reachable only through words that refer to it.
        header(112, 4);      // symbols in the ordered list
        // Fills one 64-byte old entry. For sym_level, 44 * 4 - 20 = 156, the first byte after the
        // old header, and the next entry follows 16 words later at 60. A slot of -1 is stored as
        // all one bits and has to come back as -1.
        auto symbol = [&](uint32_t off, uint32_t name, uint32_t type, int32_t slot) {
            uint32_t at = off * 4 - 20;
            put32(m, at + 0, name);
            put32(m, at + 16, scalar_sub_rec);
            put32(m, at + 36, static_cast<uint32_t>(slot));
            put32(m, at + 40, sym_group);  // group: the root
            reinterpret_cast<uint8_t *>(m.data())[at + 60] = static_cast<uint8_t>(type);
        };
        symbol(sym_level, 5, LEVEL, 1);
        symbol(sym_group, 8, GROUP, -1);
        symbol(sym_unit, 11, UNITS, -1);
        symbol(sym_array, 14, AUXILIARY, 2);
        symbol(sym_ghost, 17, AUXILIARY, 3);
        put32(m, sym_unit * 4 - 20 + 12, sym_unit);          // a unit is its own representative
        // Replaces the scalar record that symbol() has just stored in the same field, so this line
        // has to stay after the symbol() calls.
        put32(m, sym_array * 4 - 20 + 16, old_sub_record);    // subscripted
        if (binary) {
            put32(m, sym_level * 4 - 20 + 8, 5);   // token stream
            put32(m, sym_level * 4 - 20 + 4, 10);  // first equation
            put32(m, sym_level * 4 - 20 + 20, 6);  // comment inside the pool
            // The comment pool built below uses only 10 words, so offset 40 points past its end
            // and the reader is expected to clear it.
            put32(m, sym_array * 4 - 20 + 20, 40); // comment beyond the pool
        }

        std::vector<uint32_t> names =
            text_words({{5, "level a"}, {8, ".model"}, {11, "-Month"}, {14, "arr"}, {17, "ghost"}}, 20);
        std::vector<uint32_t> subs(old_sub_record + 27 - 5, 0);
        subs[1] = 1;  // word 6: the scalar record's element count
        // Byte position of the record within the vector: (32 - 5) * 4 = 108. The fields below
        // describe one dimension of three elements with stride 1, whose range is the group symbol.
        // That range is an old offset and must be mapped.
        uint32_t r = (old_sub_record - 5) * 4;
        put32(subs, r + 4, 3);
        put32(subs, r + 8, 3);
        put32(subs, r + 40, 1);
        put32(subs, r + 72, sym_group);
        int16_t dims = 1;
        put(subs, r + 104, &dims, 2);
        std::vector<uint32_t> units = {6, 0, 0x00000001u, sym_unit};  // head -> record at 6: 1 / 0

        bytes_out f;
        f.u8(0x7F), f.u8(0xF7), f.u8(0x17), f.u8(binary ? 'H' : 'R');
        f.raw(std::string(76, '\0'));
        f.u16(static_cast<uint16_t>(format)), f.u16(static_cast<uint16_t>(version));
        // The head so far is 4 + 76 + 4 = 84 bytes, so the offset table starts at byte 88. It is
        // zero for now because the section positions are known only once the body has been
        // written.
        size_t offsets_at = f.size() + 4;
        f.raw(std::string(classic_header_bytes - f.size(), '\0'));
        f.raw(block(m));
        // The ordered list gives old word offsets. The reader can map only the symbols named here,
        // and leaving out sym_ghost is what makes the reference in the token stream resolve to 0.
        for (uint32_t s : {sym_level, sym_group, sym_unit, sym_array}) f.u32(s);
        f.raw(block(names));
        f.raw(block(subs));
        f.raw(block(units));
        // One type byte per slot, in slot order: TIME at 0, "level a" at 1, "arr" at 2 and "ghost"
        // at 3.
        for (uint8_t t : {uint8_t{TIME_BASE}, uint8_t{LEVEL}, uint8_t{AUXILIARY}, uint8_t{AUXILIARY}}) f.u8(t);
        if (binary) {
            // Equation heap: a chunk of 52 bytes at word 10 (its size in word 9).
            std::vector<uint32_t> eq(18, 0);
            // The chunk holds a 16-byte equation head, four 8-byte nodes and the text "hi" padded
            // to a word: 16 + 32 + 4 = 52. It fills words 10 to 22, the end of the block.
            eq[9 - 5] = 52;
            // Writes old node i: a 2-byte code, a 2-byte next and a 4-byte operand. What the
            // operand means depends on the code: a child for PLUS, an old symbol offset for NAME,
            // float bits for NUMBER and a text position for LITERAL.
            auto node = [&](int i, uint16_t code, int16_t next, uint32_t operand) {
                uint32_t at = (10 - 5) * 4 + 16 + i * 8;
                put(eq, at, &code, 2);
                put(eq, at + 2, &next, 2);
                put32(eq, at + 4, operand);
            };
            put32(eq, (10 - 5) * 4 + 4, 5);  // token stream
            node(0, PLUS, 0, 1);
            node(1, NAME, 1, sym_level);
            float two_and_half = 2.5f;
            uint32_t bits;
            std::memcpy(&bits, &two_and_half, 4);
            node(2, NUMBER, 1, bits);
            // Node 3 starts at chunk byte 16 + 3 * 8 = 40, and 8 bytes further on is 48, where the
            // text is copied next.
            node(3, LITERAL, 0, 8);  // its text right after the four nodes
            std::memcpy(reinterpret_cast<uint8_t *>(eq.data()) + (10 - 5) * 4 + 16 + 32, "hi", 3);
            f.raw(block(eq, 'C'));
            // Token stream: NAME level a, NAME ghost, end.
            std::vector<uint32_t> texts(4, 0);
            uint8_t *t = reinterpret_cast<uint8_t *>(texts.data());
            // Each NAME token is one code byte followed by a 4-byte symbol offset, so the operands
            // start at bytes 1 and 6. They are unaligned and have to be copied with memcpy. The
            // zero byte at 10 ends the stream.
            t[0] = NAME;
            std::memcpy(t + 1, &sym_level_value, 4);
            t[5] = NAME;
            std::memcpy(t + 6, &sym_ghost_value, 4);
            t[10] = 0;
            f.raw(block(texts));
            f.raw(block(text_words({{6, "a comment"}}, 10)));
        }
        uint32_t start_values = static_cast<uint32_t>(f.size());
        // One 4-byte float per slot. All four are exact in binary, so the tests can compare the
        // widened doubles with ==.
        for (float v : {0.0f, 7.5f, 1.25f, -2.0f}) f.f32(v);
        uint32_t lookups = static_cast<uint32_t>(f.size());
        std::vector<uint32_t> rec(13, 0);
        rec[7] = 0;
        rec[8] = 2;  // point count
        rec[5] = 5;  // x at word 5 of the data block
        rec[6] = 7;  // y at word 7
        // A negative value in a 32-bit field that becomes 64 bits wide. Widened without its sign
        // it would read back as 4294967293.
        rec[9] = static_cast<uint32_t>(-3);
        rec[10] = 11;
        for (uint32_t w : rec) f.u32(w);
        std::vector<uint32_t> points(4);
        const float xy[4] = {0, 1, 3, 4};
        std::memcpy(points.data(), xy, 16);
        f.raw(block(points));
        uint32_t end = static_cast<uint32_t>(f.size());
        // Absolute file positions. The third and fourth both point at the end of the file because
        // nothing follows the lookup points.
        int32_t offsets[6] = {static_cast<int32_t>(start_values), static_cast<int32_t>(lookups), static_cast<int32_t>(end),
                              static_cast<int32_t>(end), 0, 0};
        std::memcpy(f.b.data() + offsets_at, offsets, sizeof offsets);
        return f.b;
    }
    // The enumerators are plain values without an address, so memcpy needs these constants to copy
    // from.
    static constexpr uint32_t sym_level_value = sym_level;
    static constexpr uint32_t sym_ghost_value = sym_ghost;
};

class ClassicRunFiles : public RunFileTest {
protected:
    std::string write(const std::string &name, const std::string &bytes)
    {
        std::string p = path(name.c_str());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller opens it. Binary mode keeps bytes equal to a newline from
        // being translated.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    uint32_t find(model_hnd model, const char *name)
    {
        // find_symbol takes a non-const char pointer, so it gets a private copy of the name. A
        // result of 0 means no such symbol.
        std::string writable = name;
        return find_symbol(model, writable.data(), 0);
    }
};

// Checks a run file part by part. Old entries are 16 words and the current ones are larger, so
// symbols move, and every stored symbol offset has to be translated while names and values stay
// the same.
TEST_F(ClassicRunFiles, RunModelIsRebuiltInTheCurrentLayout)
{
    classic_file c;
    std::string p = write("old.ydf", c.build());
    model_hnd model = read_run_model_classic(p.c_str(), 1, file_kind_run_data);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(message_count(msg_error), 0);
    tag_model_block *m = model_head(model);
    EXPECT_EQ(uint64_t{m->level_slot_count}, 2u);
    EXPECT_EQ(uint64_t{m->aux_slot_count}, 2u);
    ASSERT_EQ(m->symbol_count, 4);
    EXPECT_EQ(m->sorted_symbols[1] - m->sorted_symbols[0], sym_entry_words) << "88-byte entries";

    uint32_t level = find(model, "level a"), group = find(model, ".model"), unit = find(model, "-Month"),
             array = find(model, "arr");
    // Stops here if a name was not found, because the checks below use these offsets to reach the
    // entries.
    ASSERT_TRUE(level && group && unit && array);
    EXPECT_EQ(find(model, "ghost"), 0u);
    EXPECT_EQ(m->root_group, group);
    EXPECT_EQ(int64_t{sym_entry(model, level)->first_slot}, 1);
    EXPECT_EQ(uint64_t{sym_entry(model, level)->constraint_bytes}, 1u) << "the old slot fills both 64-bit fields";
    EXPECT_EQ(int64_t{sym_entry(model, group)->first_slot}, -1);
    EXPECT_EQ(sym_entry(model, level)->group, group) << "group words are mapped";
    EXPECT_EQ(sym_entry(model, unit)->units, unit);
    EXPECT_EQ(sym_entry(model, level)->type, LEVEL);

    const tag_sub_rec *sub = symbol_sub_record(model, array);
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(sym_entry(model, array)->subscripts, scalar_sub_rec);
    EXPECT_EQ(sub->element_count, 3u);
    EXPECT_EQ(sub->n_dims, 1);
    EXPECT_EQ(sub->ranges[0], group);
    EXPECT_EQ(int64_t{sub->strides[0]}, 1);

    tag_units_rec *u = units_record(model, 6);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(units_record_symbols(u)[0], unit);

    ASSERT_NE(m->value_vector, nullptr);
    EXPECT_EQ(m->value_vector[1], 7.5);
    EXPECT_EQ(m->value_vector[3], -2.0);
    EXPECT_EQ(m->slot_types[1], LEVEL);
    ASSERT_EQ(uint64_t{m->lookup_count}, 1u);
    auto *rec = static_cast<const tag_lookup_rec *>(m->lookup_records);
    EXPECT_EQ(rec->count, 2);
    int64_t widened;
    // Byte 36 is not a multiple of 8, so the 64-bit field is copied out instead of being read
    // through a pointer.
    std::memcpy(&widened, reinterpret_cast<const uint8_t *>(rec) + 36, 8);
    EXPECT_EQ(widened, -3) << "the signed word widens with its sign";
    const float *y = reinterpret_cast<const float *>(hblk_ptr(m->run_structure, rec->y_offset));
    EXPECT_EQ(y[1], 4.0f);
    free_model(model, 0);
}

// Goes through the general loader instead of calling the classic reader. The 88-byte entry spacing
// and the value 7.5 show that the same rebuilt model comes back.
TEST_F(ClassicRunFiles, LoadRunFileHandsClassicFilesToTheClassicReader)
{
    classic_file c;
    std::string p = write("routed.ydf", c.build());
    model_hnd model = load_run_file(p.c_str(), 1, file_kind_run_data, 0, 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(message_count(msg_error), 0);
    EXPECT_EQ(model_head(model)->sorted_symbols[1] - model_head(model)->sorted_symbols[0], sym_entry_words);
    ASSERT_NE(model_head(model)->value_vector, nullptr);
    EXPECT_EQ(model_head(model)->value_vector[1], 7.5);
    free_model(model, 0);
}

TEST_F(ClassicRunFiles, BinaryModelEquationsStreamsAndComments)
{
    classic_file c;
    c.binary = true;
    std::string p = write("old.ymf", c.build());
    model_hnd model = read_run_model_classic(p.c_str(), 2, file_kind_binary_model);
    ASSERT_NE(model, nullptr);
    uint32_t level = find(model, "level a"), array = find(model, "arr");
    EXPECT_EQ(sym_entry(model, level)->comment, 6u);
    EXPECT_EQ(sym_entry(model, array)->comment, 0u) << "a comment beyond the pool is cleared";

    uint32_t eq = sym_entry(model, level)->first_equation;
    ASSERT_NE(eq, 0u);
    tag_expr_node *n = equation_nodes(model, eq);
    EXPECT_EQ(n[0].code, PLUS);
    EXPECT_EQ(n[0].child, 1);
    EXPECT_EQ(n[1].code, NAME);
    EXPECT_EQ(n[1].payload, level) << "the symbol operand is mapped";
    EXPECT_EQ(expr_node_number(&n[2]), 2.5f);
    EXPECT_STREQ(expr_node_literal_text(&n[3]), "hi");

    // Word 5 is the token stream offset build() stored for "level a". The stream is expected to
    // keep its place and byte layout, with only the symbol operands rewritten.
    const uint8_t *stream = hblk_bytes(model_head(model)->text_pool, 5);
    uint32_t first, second;
    std::memcpy(&first, stream + 1, 4);
    std::memcpy(&second, stream + 6, 4);
    EXPECT_EQ(first, level);
    EXPECT_EQ(second, 0u) << "a symbol missing from the ordered list maps to 0";
    free_model(model, 0);
}

TEST_F(ClassicRunFiles, DamagedFilesAreRefusedCleanly)
{
    classic_file good;
    good.binary = true;
    std::string bytes = good.build();
    // Every cut of the file ends in a clean refusal.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        // Cuts fall at 0, 3, 6 and so on, always short of the full length. The lookup points end
        // the file, so even a cut near the end loses data the reader needs.
        std::string p = write("cut.ymf", bytes.substr(0, cut));
        model_hnd model = read_run_model_classic(p.c_str(), 2, file_kind_binary_model);
        EXPECT_EQ(model, nullptr) << "cut at " << cut;
        // Reached only when a cut was wrongly accepted. The model is released so that the
        // remaining cuts can still be tried.
        if (model) free_model(model, 0);
    }
    struct row {
        int id;
        int16_t format;
        uint32_t version;
        int message;
    } const rows[] = {{1, 100, 300, 1621}, {2, 101, 301, 1620}};
    for (const row &r : rows) {
        classic_file c;
        c.format = r.format;
        c.version = r.version;
        std::string p = write("bad.ydf", c.build());
        // Drops messages left by earlier reads, including the refused cuts above, so that the
        // check below sees only this row's message.
        take_delivered_messages();
        EXPECT_EQ(read_run_model_classic(p.c_str(), 1, file_kind_run_data), nullptr) << "row " << r.id;
        EXPECT_TRUE(delivered(take_delivered_messages(), r.message, msg_error)) << "row " << r.id;
    }
    // A run file is not a binary model.
    classic_file run;
    std::string p = write("run.ymf", run.build());
    EXPECT_EQ(read_run_model_classic(p.c_str(), 2, file_kind_binary_model), nullptr);
}

}  // namespace
