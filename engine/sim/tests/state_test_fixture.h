// Test fixture of the stateful-object tests: a model with a few stateful indexes and a
// small value vector, TIME stepped by hand the way the run does it. A test calls
// create_state_object / advance_state as the interpreter would, then step() moves TIME on
// and publishes the objects' outputs into their slots, as the integration step does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/constant_values.h"
#include "engine/model/tests/slots_test_model.h"
#include "engine/model/writer.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/integration.h"
#include "engine/sim/stateful_objects.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

class StateRun : public SlotsModel {
protected:
    static constexpr int n_objects = 4;
    static constexpr int n_values = 8;
    double vals[n_values] = {};
    std::vector<float> lookup_points;

    void SetUp() override
    {
        SlotsModel::SetUp();
        engine_test::use_model(model);
        head()->memory_slot_count = n_objects;
        // the context holds the model's run as a run's set-up makes it hold one
        run_ctx->model = model;
        run_ctx->value_vector = vals;
        run_ctx->n_slots = n_values;
    }
    void TearDown() override
    {
        free_state_objects();
        run_ctx->model = nullptr;
        run_ctx->value_vector = nullptr;
        run_ctx->lookup_data = nullptr;
        run_ctx->n_slots = 0;
        SlotsModel::TearDown();
    }

    void start(double time, double dt)
    {
        run_ctx->time_step = dt;
        set_time(time);
    }
    void set_time(double time)
    {
        run_ctx->time = vals[0] = time;
        run_ctx->time_plus = time + run_ctx->time_step / 2;
        run_ctx->time_minus = time - run_ctx->time_step / 2;
    }
    // One integration step: TIME moves on, then every object publishes.
    void step()
    {
        set_time(run_ctx->time + run_ctx->time_step);
        publish_state_objects();
    }

    // A lookup record over points (x0, y0), (x1, y1) ... kept in run_ctx->lookup_data.
    tag_lookup_rec profile(std::vector<std::pair<float, float>> points)
    {
        tag_lookup_rec rec{};
        rec.x_offset = static_cast<uint32_t>(lookup_points.size());
        for (auto &p : points) lookup_points.push_back(p.first);
        rec.y_offset = static_cast<uint32_t>(lookup_points.size());
        for (auto &p : points) lookup_points.push_back(p.second);
        rec.count = static_cast<int32_t>(points.size());
        run_ctx->lookup_data = lookup_points.data();
        return rec;
    }

    // The delivered messages of one kind, taken out of the delivery list.
    std::vector<std::string> take_kind(int kind)
    {
        collect_messages();
        std::vector<std::string> texts = messages_of_kind(kind);
        delivered.clear();
        return texts;
    }
    // Message n as report delivers it about the variable of slot.
    template <typename... Args>
    std::string about_slot(int n, int64_t slot, Args... args)
    {
        std::string name = slot_display_name(model, slot);
        return numbered(n, name.c_str(), args...);
    }
};
