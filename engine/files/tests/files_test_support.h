// Shared by the model-file tests: the engine parts they need (locks, language file, model
// layer, quiet messages), the fixture path, and access to the messages delivered.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../runtime/tests/test_support.h"
#include "engine/model/model_block.h"
#include "engine/model/model_layer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/files/sketch_reader_state.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/display_runs.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/session/tests/session_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace files_test {

// The sketch reader's flags (sketch_reader_*), which it keeps between reads.
inline int set_sketch_reader_flags(int flags)
{
    return std::exchange(sketch_reader_state.flags, static_cast<uint8_t>(flags));
}

inline void start_engine_parts() { session_test::start_engine_parts(); }

// Frees the model a run made current, the run buffers and every loaded run: a test that
// ran a model leaves nothing behind.
inline void free_run_state()
{
    model_hnd m = session_model();
    session_use_model(nullptr);
    free_model(m, 0);
    reset_run_buffers();
    loaded_runs_unload_all(1);
}

// Runs the model file twice, as "first" and "second", keeps the second run's model current
// and shows both runs in it. The first run's file, or empty when a run failed.
inline std::string run_twice_and_show_both(const std::string &path)
{
    char *run_file = nullptr;
    if (run_model_file(path.c_str(), "first", &run_file) != run_model_done) return "";
    std::string first = run_file;
    model_hnd ran = session_model();
    if (run_model_file(path.c_str(), "second", &run_file) != run_model_done) return "";
    free_model(ran, 0);
    if (add_display_run(session_model(), display_run_last, first.c_str(), 1, 0) != 1 ||
        add_display_run(session_model(), display_run_last, run_file, 1, 0) != 1)
        return "";
    return first;
}

inline std::string fixture(const char *name) { return std::string(PELGOR_TESTDATA_DIR) + "/models/" + name; }

// True when a message delivered since the last take begins as message number does
// (its text up to the first placeholder).
inline bool delivered(const std::vector<tag_delivered_message> &messages, int number)
{
    std::string text = GetResourceString(number);
    std::string head = text.substr(0, text.find('%'));
    for (const tag_delivered_message &m : messages)
        if (m.text.compare(0, head.size(), head) == 0) return true;
    return false;
}
inline int count_delivered(const std::vector<tag_delivered_message> &messages, int number)
{
    std::string text = GetResourceString(number);
    std::string head = text.substr(0, text.find('%'));
    int n = 0;
    for (const tag_delivered_message &m : messages)
        if (m.text.compare(0, head.size(), head) == 0) n++;
    return n;
}

// Quiet mode off for the object's life, so that message boxes are delivered (and, headless,
// questions answered yes).
class loud {
public:
    loud() { set_quiet_messages(0); }
    ~loud() { set_quiet_messages(1); }
};

// Puts the working directory and the model folder back after tests that open models
// (opening a model enters its folder).
class keep_directory {
public:
    keep_directory() : saved_(getcwd(buffer_, sizeof buffer_) ? buffer_ : "/tmp"), folder_(session_preferences().model_folder) {}
    ~keep_directory()
    {
        if (chdir(saved_.c_str()) != 0) {}
        set_preference(&tag_engine_preferences::model_folder, folder_);
    }

private:
    char buffer_[4096];
    std::string saved_;
    uint32_t folder_;
};

}  // namespace files_test
