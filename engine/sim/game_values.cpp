// The record of a game: its pauses, the gaming values set at them, the value each gaming
// slot keeps and the values at the pause it holds.
#include "engine/sim/game_values.h"

#include <algorithm>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/sim/engine_state.h"

namespace {

enum class game_status { running, paused, finished };

struct tag_kept_value {
    double value;
    bool set;
};

// One game at a time, as there is one engine state: written by the run loop on the
// thread that runs the segment, read and changed by the main thread only while nothing
// runs.
struct tag_game_record {
    game_status status = game_status::running;
    bool at_initialisation = false;
    bool changed = false;
    double pause_time = 0;
    std::vector<double> pauses;
    std::vector<tag_game_setting> settings;  // the log, in the order of its pauses
    std::vector<double> values;              // the model's values at the pause held
    std::vector<tag_kept_value> kept;        // per slot; empty until a value is set
};

tag_game_record game;
// game.kept's data for the interpreter, null while no value is set
const tag_kept_value *kept_table = nullptr;
int64_t kept_count = 0;

void keep_current_values()
{
    game.pause_time = run_ctx->time;
    game.values.assign(run_ctx->value_vector, run_ctx->value_vector + run_ctx->n_slots);
}

bool is_gaming_slot(int64_t slot)
{
    tag_model_block *head = model_head(run_ctx->model);
    if (!head || !head->slot_types || slot < 0) return false;
    if (slot >= static_cast<int64_t>(head->level_slot_count + head->aux_slot_count)) return false;
    return head->slot_types[slot] == GAMING_VAR;
}

void keep_in_table(int64_t slot, double value)
{
    if (game.kept.empty()) {
        game.kept.assign(static_cast<size_t>(run_ctx->n_slots), tag_kept_value{0, false});
        kept_table = game.kept.data();
        kept_count = static_cast<int64_t>(game.kept.size());
    }
    if (slot < kept_count) game.kept[slot] = {value, true};
}

}  // namespace

double game_kept_value(const double *target, double top)
{
    if (!kept_table || !target) return top;
    const int64_t slot = target - run_ctx->value_vector;
    if (slot < 0 || slot >= kept_count || !kept_table[slot].set) return top;
    return kept_table[slot].value;
}

int set_gaming_value(int64_t slot, double value)
{
    if (run_ctx->run_state == 0 || game.status != game_status::paused || run_ctx->simulation_state > 4) return 0;
    if (!is_gaming_slot(slot) || slot >= run_ctx->n_slots || !run_ctx->value_vector) return 0;
    auto same = std::find_if(game.settings.begin(), game.settings.end(), [&](const tag_game_setting &s) {
        return s.slot == slot && s.time == game.pause_time;
    });
    if (same != game.settings.end())
        same->value = value;
    else
        game.settings.push_back({game.pause_time, slot, value});
    keep_in_table(slot, value);
    run_ctx->value_vector[slot] = value;
    if (slot < static_cast<int64_t>(game.values.size())) game.values[slot] = value;
    game.changed = true;
    return 1;
}

void game_segment_begin()
{
    game.status = game_status::running;
    game.changed = false;
}

void game_note_pause(int at_initialisation)
{
    keep_current_values();
    game.status = game_status::paused;
    game.at_initialisation = at_initialisation != 0;
    game.changed = false;
    if (game.pauses.empty() || game.pauses.back() < run_ctx->time) game.pauses.push_back(run_ctx->time);
}

void game_note_end()
{
    keep_current_values();
    game.status = game_status::finished;
}

bool game_is_paused() { return game.status == game_status::paused; }
bool game_is_finished() { return game.status == game_status::finished; }
bool game_segment_failed() { return game.status == game_status::running; }
bool game_paused_at_initialisation() { return game.at_initialisation; }
bool game_changed_at_pause() { return game.changed; }

double game_pause_time() { return game.pause_time; }
const double *game_pause_values() { return game.values.empty() ? nullptr : game.values.data(); }
int64_t game_value_count() { return static_cast<int64_t>(game.values.size()); }

const std::vector<double> &game_pauses() { return game.pauses; }
const std::vector<tag_game_setting> &game_settings() { return game.settings; }

void game_restore_pauses(const std::vector<double> &pauses)
{
    game.pauses = pauses;
}

void game_drop_from_pause(size_t pause_index)
{
    if (pause_index >= game.pauses.size()) return;
    const double from = game.pauses[pause_index];
    game.pauses.resize(pause_index);
    std::erase_if(game.settings, [&](const tag_game_setting &s) { return s.time >= from; });
}

void game_clear()
{
    game = tag_game_record{};
    kept_table = nullptr;
    kept_count = 0;
}
