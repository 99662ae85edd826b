// A run data file holds the run's values and the model's stored words, never an address of
// the process that wrote it: one model run under one name in two folders gives the same
// bytes apart from the header's time stamp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/files/tests/files_test_support.h"
#include "engine/model/model_block.h"
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// A lookup that two variables read (so its range warnings chain into the uses table), a
// level and a constant.
const char *const lookup_model =
    "{UTF-8}\n"
    "Stock= INTEG (filled - drained, 10)\n~\t\n~\t\t|\n\n"
    "filled= curve(Time)\n~\t\n~\t\t|\n\n"
    "drained= curve(Stock / 4) * share\n~\t\n~\t\t|\n\n"
    "curve([(0,0)-(10,10)],(0,1),(5,4),(10,2))\n~\t\n~\t\t|\n\n"
    "share= 0.5\n~\t\n~\t\t|\n\n"
    "INITIAL TIME = 0\n~\t\n~\t\t|\n\n"
    "FINAL TIME = 8\n~\t\n~\t\t|\n\n"
    "TIME STEP = 0.5\n~\t\n~\t\t|\n\n"
    "SAVEPER = 1\n~\t\n~\t\t|\n\n";

class RunFileBytes : public ::testing::Test {
protected:
    temp_folder folder{"run_bytes"};
    files_test::keep_directory directory;

    void TearDown() override { files_test::free_run_state(); }

    // The model run as "same" in the folder sub; the file's bytes.
    std::string run_in(const std::string &sub)
    {
        std::filesystem::create_directories(folder.file(sub));
        std::string path = folder.file(sub + "/model.mdl");
        write_file(path, lookup_model);
        char *run_file = nullptr;
        EXPECT_EQ(run_model_file(path.c_str(), "same", &run_file), run_model_done);
        return read_file(folder.file(sub + "/same.ydfx"));
    }
};

TEST_F(RunFileBytes, OneModelRunInTwoFoldersWritesTheSameBytes)
{
    std::string first = run_in("a");
    ASSERT_GT(first.size(), run_header_bytes);
    // the first run's model stays, so the second one's blocks lie at other addresses
    model_hnd kept = session_model();
    session_use_model(nullptr);
    std::string second = run_in("b");
    free_model(kept, 0);

    ASSERT_EQ(first.size(), second.size());
    for (std::string *bytes : {&first, &second}) bytes->replace(4, 76, 76, '\0');  // the time stamp
    size_t differing = 0, first_at = 0;
    for (size_t i = 0; i < first.size(); i++)
        if (first[i] != second[i] && differing++ == 0) first_at = i;
    EXPECT_EQ(differing, 0u) << "first at byte " << first_at;

    uint64_t model_handle = 1, run_info = 0;
    std::memcpy(&model_handle, first.data() + offsetof(tag_run_header, model), 8);
    std::memcpy(&run_info, first.data() + offsetof(tag_run_header, run_info), 8);
    EXPECT_EQ(model_handle, 0u);
    EXPECT_EQ(run_info, 1u);
}

}  // namespace
