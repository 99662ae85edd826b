// Exporting models into the run data container: header offsets of the run, dataset and
// binary model forms, the extension rules of the modes, and a binary model read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/rundata/run_export.h"
#include "engine/rundata/tests/run_file_fixture.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

using namespace run_fixture;

namespace {

// Runs export_run_file on small models and checks three things: the offsets it leaves in the
// model's settings, the bytes on disk, and the file names it chooses. Mode 0 and mode 5 return an
// open file index that the test must close, while the modes that finish a model file return 0.
// Sections lie in a fixed order, so a section is empty when its offset equals the next one.
// Messages and the temporary folder come from the base fixture, fresh for each test.
class RunExport : public RunFileTest {
protected:
    // The settings area of the model block is read as a run header, so this shows the fields as
    // the export left them in memory, not as they were written.
    tag_run_header *header(model_hnd model) { return reinterpret_cast<tag_run_header *>(model_head(model)->settings); }
    bool exists(const std::string &p) { return std::filesystem::exists(p); }
};

TEST_F(RunExport, BinaryModelOffsetsAndReadBack)
{
    model_hnd model = new_model(nullptr, 1, 0);
    std::string file = path("plain.ymfx");
    ASSERT_EQ(export_run_file(model, -1, file.c_str(), 1), 0);
    EXPECT_EQ(message_count(msg_error), 0);

    tag_run_header h = file_header(file);
    EXPECT_EQ(h.kind, 'H');
    EXPECT_EQ(h.version, 364u);
    EXPECT_EQ(uint64_t{h.run_info}, 0u);
    EXPECT_EQ(uint64_t{h.lookups_off}, uint64_t{h.data_block_off}) << "no lookups";
    EXPECT_LE(uint64_t{h.value_area_off}, uint64_t{h.state_off});
    EXPECT_EQ(uint64_t{h.extra_off}, uint64_t{h.state_off}) << "no tool definitions: the settings text starts where they would";
    // Nothing follows extra_off, so the file ends exactly there.
    EXPECT_EQ(std::filesystem::file_size(file), uint64_t{h.extra_off});
    EXPECT_EQ(model_head(model)->sketch_bytes[1] & 1, 1);

    model_hnd back = load_run_model_x(file.c_str(), 2, 40);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(model_head(back)->symbol_count, model_head(model)->symbol_count);
    // Compares the text at each sorted position, so the order is checked along with the names.
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++)
        EXPECT_STREQ(symbol_name_text(back, model_head(back)->sorted_symbols[i]),
                     symbol_name_text(model, model_head(model)->sorted_symbols[i]));
    // find_symbol takes a writable buffer, hence a string rather than a literal.
    std::string time_name = "Time";
    uint32_t time_sym = find_symbol(back, time_name.data(), 0);
    ASSERT_NE(time_sym, 0u);
    uint32_t eq = sym_entry(back, time_sym)->first_equation;
    ASSERT_NE(eq, 0u) << "equations travel in binary model files";
    EXPECT_NE(equation_nodes(back, eq), nullptr);
    free_model(back, 0);
    free_model(model, 0);
}

TEST_F(RunExport, ModelExtensionByMode)
{
    // Mode 3 replaces .txt by .ymfx, mode 4 keeps it, and mode 1 adds .ymfx to a bare name. The
    // .ymf and .ydf names stay and give version 300.
    struct row {
        int id;
        const char *name;
        int mode;
        const char *written;
        uint32_t version;
    } const rows[] = {
        {1, "m3.txt", 3, "m3.ymfx", 364}, {2, "m4.txt", 4, "m4.txt", 364}, {3, "m1", 1, "m1.ymfx", 364},
        {4, "c1.ymf", 1, "c1.ymf", 300},  {5, "c4.ydf", 4, "c4.ydf", 300},
    };
    for (const row &r : rows) {
        model_hnd model = new_model(nullptr, 1, 0);
        EXPECT_EQ(export_run_file(model, -1, path(r.name).c_str(), r.mode), 0) << "row " << r.id;
        EXPECT_TRUE(exists(path(r.written))) << "row " << r.id;
        EXPECT_EQ(file_header(path(r.written)).version, r.version) << "row " << r.id;
        free_model(model, 0);
    }
    // Mode 3 must write m3.ymfx instead of m3.txt, not beside it.
    EXPECT_FALSE(exists(path("m3.txt")));
}

TEST_F(RunExport, DatasetAndRunOffsets)
{
    // hand_run frees its model when it goes out of scope, so there is no free_model here.
    hand_run run(3);
    model_hnd model = run.model;
    // The kind selects the form and must be set before the export. This model has start values and
    // a lookup, yet kind 'A' leaves all those sections empty.
    header(model)->kind = 'A';
    std::string file = path("data.ydfx");
    int index = export_run_file(model, -1, file.c_str(), 0);
    ASSERT_GE(index, 0);
    tag_run_header *h = header(model);
    EXPECT_EQ(uint64_t{h->start_values_off}, uint64_t{h->lookups_off});
    EXPECT_EQ(uint64_t{h->lookups_off}, uint64_t{h->data_block_off});
    EXPECT_EQ(uint64_t{h->data_block_off}, uint64_t{h->value_area_off});
    // Seeking 0 bytes from the current position reports it without moving.
    EXPECT_EQ(static_cast<uint64_t>(file_seek(index, 0, 1)), uint64_t{h->value_area_off}) << "left open where the values go";
    file_close_handle(index);

    // A run: start values, then the lookup section, then the data block; no run info block.
    header(model)->kind = 'R';
    // With no run info block, nothing stands between the header and the model block, which the
    // magic check below relies on.
    header(model)->run_info = 0;
    std::string run_file = path("run.ydfx");
    index = export_run_file(model, -1, run_file.c_str(), 0);
    ASSERT_GE(index, 0);
    ASSERT_EQ(file_commit(index), 1);
    h = header(model);
    // One 8-byte start value per slot: 6 slots give 48 bytes.
    EXPECT_EQ(h->lookups_off - h->start_values_off, uint64_t{n_slots} * 8);
    EXPECT_GT(uint64_t{h->data_block_off}, uint64_t{h->lookups_off});
    EXPECT_EQ(h->max_lookup_points, 3u);
    std::string bytes = test_support::read_file(run_file);
    uint32_t magic;
    // The magic is the second 4-byte word of the block, hence the 4 added.
    std::memcpy(&magic, bytes.data() + run_header_bytes + 4, 4);
    EXPECT_EQ(magic, hblk_magic) << "the model block follows the header directly";
}

TEST_F(RunExport, IntoAnOpenFileAndUnwritablePath)
{
    model_hnd model = new_model(nullptr, 1, 0);
    std::string file = path("member.ymfx");
    int index = file_create(file.c_str(), 0, 0);
    ASSERT_GE(index, 0);
    ASSERT_EQ(export_run_file(model, index, file.c_str(), 5), index) << "mode 5 hands the file back";
    EXPECT_EQ(header(model)->kind, 'H');
    file_close_handle(index);
    tag_run_header written = file_header(file);
    EXPECT_TRUE(run_header_magic_ok(&written));
    EXPECT_EQ(written.kind, 'H') << "the header goes first into the open file";

    // The folder is missing, so the file can't be created. As an argument -1 means no open file;
    // as a result it means failure.
    EXPECT_EQ(export_run_file(model, -1, path("no/such/folder/x.ymfx").c_str(), 1), -1);
    EXPECT_GT(message_count(msg_error), 0);
    free_model(model, 0);
}

}  // namespace
