// The one fixture of the tests that work on the engine's session, for every test program
// that links the session: the engine parts started once per program, a clean session at
// each test's start, and at its end nothing left behind (the models it was given and the
// one a run left current, the run state, the loaded runs) and every service table as it
// was before the test. Tests reach the session through its door (session.h) instead of
// setting the engine's global record by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/model_layer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/before_first_test.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/session/session.h"

namespace session_test {

// The engine parts a session test needs: the engine's basics (locks, events, language file,
// string heap) and the model layer; messages quiet. A program of session tests starts them
// before its first test, with the engine's default preferences, as a user's first start
// has them; calling it again changes nothing.
inline void start_engine_parts()
{
    engine_test::start_engine_basics();
    model_layer_start();
    set_quiet_messages(1);
}
inline const bool engine_parts_started = test_support::start_before_first_test([] {
    start_engine_parts();
    set_engine_defaults();
});

using engine_test::saved_service_tables;

class session_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables_ = std::make_unique<saved_service_tables>();
        session_use_model(nullptr);
        session_clear_message_counts();
    }

    void TearDown() override
    {
        model_hnd left = session_model();
        session_use_model(nullptr);
        if (left && std::find(given_.begin(), given_.end(), left) == given_.end()) free_model(left, 0);
        for (model_hnd model : given_) free_model(model, 0);
        given_.clear();
        reset_run_buffers();
        loaded_runs_unload_all(1);
        tables_.reset();
    }

    // Makes model current; the fixture frees it at the test's end (null: no model current).
    model_hnd use(model_hnd model)
    {
        if (model && std::find(given_.begin(), given_.end(), model) == given_.end()) given_.push_back(model);
        session_use_model(model);
        return model;
    }

private:
    std::unique_ptr<saved_service_tables> tables_;
    std::vector<model_hnd> given_;
};

}  // namespace session_test
