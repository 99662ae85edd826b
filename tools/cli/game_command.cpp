// The game command: parses its options, checks the values to set against the model and
// the pauses the game will make, then plays the game through the engine's game entries.
#include "tools/cli/game_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/files/settings_record.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/session_record.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/sim/game_interval.h"
#include "engine/sim/game_values.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/time_loop.h"

namespace {

constexpr int exit_ok = 0, exit_failed = 1, exit_usage = 2;

struct tag_game_set {
    std::string name;
    double value;
    double time;
    int64_t slot = -1;
    bool applied = false;
};

struct tag_game_args {
    const char *model = nullptr;
    const char *run_name = nullptr;
    const char *data_runs = nullptr;
    double interval = 0;  // 0: the model's own
    std::vector<tag_game_set> sets;
};

bool read_number(const char *text, double *out)
{
    char *end = nullptr;
    *out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(*out);
}

// NAME=VALUE@TIME; the name may itself hold neither "=" nor "@".
bool parse_set(const char *text, tag_game_set *set)
{
    const char *equals = std::strchr(text, '=');
    const char *at = equals ? std::strrchr(equals, '@') : nullptr;
    if (!equals || !at || equals == text) return false;
    set->name.assign(text, equals - text);
    std::string value(equals + 1, at - equals - 1);
    return read_number(value.c_str(), &set->value) && read_number(at + 1, &set->time);
}

bool parse_args(int argc, char **argv, tag_game_args *args)
{
    for (int i = 0; i < argc; i++) {
        const bool has_value = i + 1 < argc;
        if (std::strcmp(argv[i], "--run") == 0 && has_value && !args->run_name) {
            args->run_name = argv[++i];
        } else if (std::strcmp(argv[i], "--data") == 0 && has_value && !args->data_runs) {
            args->data_runs = argv[++i];
        } else if (std::strcmp(argv[i], "--interval") == 0 && has_value) {
            if (!read_number(argv[++i], &args->interval) || args->interval <= 0) return false;
        } else if (std::strcmp(argv[i], "--set") == 0 && has_value) {
            tag_game_set set;
            if (!parse_set(argv[++i], &set)) return false;
            args->sets.push_back(set);
        } else if (argv[i][0] == '-' || args->model) {
            return false;
        } else {
            args->model = argv[i];
        }
    }
    return args->model != nullptr;
}

// The TIMEs at which a game with this interval pauses, as the time loop makes them: after
// initialisation, then at the first TIME past each next pause less half a step, up to
// FINAL TIME.
std::vector<double> predicted_pauses(double initial, double final, double step, double interval)
{
    std::vector<double> pauses{initial};
    // an axis a run refuses has no pauses to count: the game's start says why
    if (!(step > 0) || !(final >= initial) || time_axis_span_fault(initial, final, step) != time_axis_fault::none)
        return pauses;
    double time = initial, next = initial + interval;
    while (time + step / 2 < final) {
        time += step;
        if (time + step / 2 > next) {
            pauses.push_back(time);
            next = time + interval;
        }
    }
    return pauses;
}

// A control value as the game's runs start from it (the run buffers).
double model_value(const char *name)
{
    int64_t slot = -1;
    var_slot_from_name(session_model(), name, nullptr, &slot, 0, 0);
    return run_ctx->sess_vals && slot >= 0 ? run_ctx->sess_vals[slot] : 0;
}

// The pause a set means: within half a TIME STEP of its TIME.
bool at_pause(double set_time, double pause, double step)
{
    return std::fabs(set_time - pause) < step / 2 || set_time == pause;
}

// Checks every set against the model and the pauses to come; reports the first problem.
bool sets_are_playable(model_hnd model, std::vector<tag_game_set> &sets)
{
    const double step = model_value("TIME STEP");
    const std::vector<double> pauses =
        predicted_pauses(model_value("INITIAL TIME"), model_value("FINAL TIME"), step, get_pause_time());
    for (tag_game_set &set : sets) {
        int type = var_slot_from_name(model, set.name.c_str(), nullptr, &set.slot, 0, 0);
        if (type != GAMING_VAR || set.slot < 0) {
            report(0, msg_error, GetResourceString(msg_game_not_gaming), set.name.c_str());
            return false;
        }
        bool found = false;
        for (double pause : pauses) found = found || at_pause(set.time, pause, step);
        if (!found) {
            report(0, msg_error, GetResourceString(msg_game_no_pause), set.time);
            return false;
        }
    }
    return true;
}

// Plays the game to FINAL TIME, setting the values due at each pause. false when a run
// failed or a set was not taken.
bool play(model_hnd model, std::vector<tag_game_set> &sets)
{
    const double step = model_value("TIME STEP");
    if (!start_game(model, session_preferences().run_memory_limit_mb)) return false;
    while (game_is_paused()) {
        for (tag_game_set &set : sets) {
            if (set.applied || !at_pause(set.time, game_pause_time(), step)) continue;
            if (!set_gaming_value(set.slot, set.value)) return false;
            set.applied = true;
        }
        if (!continue_game(0, 1)) return false;
        if (game_is_finished()) break;
    }
    for (const tag_game_set &set : sets)
        if (!set.applied) {
            report(0, msg_error, GetResourceString(msg_game_no_pause), set.time);
            return false;
        }
    return game_is_finished();
}

}  // namespace

int game_command(int argc, char **argv)
{
    tag_game_args args;
    if (!parse_args(argc, argv, &args)) return exit_usage;
    const char *here = current_directory();
    std::string path = expand_path(here, args.model);
    if (report_model_path_problem(path.c_str())) return exit_failed;
    set_quiet_messages(0);
    model_hnd model = session_open_model(path.c_str(), 0);
    if (!model) return exit_failed;  // the opener said why
    session_use_model(model);
    int result = exit_failed;
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    // the model is checked again first, as for a run: the pauses and the sets are read
    // from its run buffers, and a loaded model's stored counts are not taken on trust
    if (session_message_count(msg_error) == 0 && s && request && check_model_ready(model, 0)) {
        // the run lies beside the model unless its name says where
        std::string name = args.run_name && *args.run_name ? args.run_name : current_run_name(s);
        if (name.empty() || name[0] != '/') {
            std::string folder = model_directory();
            if (!folder.empty() && folder.back() != '/') folder += '/';
            name = folder + name;
        }
        set_settings_text(s, &request->run_name, name.c_str(), 0);
        if (args.data_runs) set_settings_text(s, &request->data_runs, args.data_runs, 0);
        if (args.interval > 0) set_pause_time(args.interval);
        alloc_run_buffers(model, 0, 1);  // the game starts from them; the interval is read there
        if (args.interval <= 0) default_game_interval(model);
        if (sets_are_playable(model, args.sets) && play(model, args.sets)) {
            std::printf(GetResourceString(msg_game_written), path.c_str(),
                        change_extension(name.c_str(), file_kind_run_data_x, 1));
            std::putchar('\n');
            result = exit_ok;
        }
    }
    if (run_ctx->run_state != 0) end_game();
    reset_run_buffers();
    session_use_model(nullptr);
    free_model(model, 0);
    return result;
}
