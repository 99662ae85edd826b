// Shared by the headless model settings tests: the engine parts a model needs, and models
// made from text in a private folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/new_model.h"
#include "engine/model/model_layer.h"
#include "engine/model/units_records.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/before_first_test.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"

namespace settings_test {

inline void start_engine()
{
    if (!GV.worker_park_event) create_engine_sync_objects();
    LoadResourceStrings(0, nullptr);
    model_layer_start();
    session_engine_strings();
    set_quiet_messages(1);
}
inline const bool engine_started = test_support::start_before_first_test(start_engine);

// The model of text, written to name in folder and read back as a model text file; the
// caller frees it.
inline model_hnd model_from_text(const test_support::temp_folder &folder, const std::string &name,
                                 const std::string &text)
{
    std::string path = (folder.path() / name).string();
    std::ofstream(path) << "{UTF-8}\n" << text;
    return load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
}

// A control equation in the model text form.
inline std::string equation(const std::string &left, const std::string &right, const std::string &units)
{
    return left + " = " + right + "\n\t~\t" + units + "\n\t~\t\t|\n\n";
}

}  // namespace settings_test
