// One reference mode in the lookup edit buffer: the time axis, loading, storing with the
// set check, the questions about entries that no longer fit, and the edit as a whole.
#include "engine/analysis/refmode_edit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/refmode_store.h"
#include "engine/model/lookup_edit.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/refmode_run_name.h"
#include "engine/analysis/lookup_edit_entry.h"

// Moves one variable element's reference mode between the model's current set and the shared
// lookup edit buffer. The time axis comes from the model's control variables and the points from
// the set entry whose key matches. An accepted edit goes back from the buffer into the set, and in
// a checked model the set is then searched for entries whose key names no value or repeats one.
// edit_reference_mode brackets this: it fills refmode_edit and raises lookup_edit.refmode before
// the dialog and clears both afterwards, so that state describes one edit at a time.
tag_refmode_edit refmode_edit;

namespace {

constexpr double max_steps = 100000;

// A control variable's number: its equation when that is one number, else its value in
// the model's value vector once the model has one; fallback otherwise.
double control_number(model_hnd model, const char *given, const char *standard, double fallback)
{
    std::string name = given && *given ? given : standard;
    const uint32_t sym = find_symbol(model, name.data(), 0);
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (!e) return fallback;
    if (e->first_equation) {
        const std::string text = equation_record_text(model, e->first_equation);
        const size_t equals = text.find('=');
        if (equals != std::string::npos) {
            const char *start = text.c_str() + equals + 1;
            char *stop = nullptr;
            const double v = std::strtod(start, &stop);
            while (stop && (*stop == ' ' || *stop == '\t' || *stop == '\r' || *stop == '\n')) stop++;
            // The number counts only when nothing but blanks follows it up to the end of the text,
            // a '~' or a '|'. "FINAL TIME = 100 ~ Month" gives 100, while "= 100 + 5" stops at the
            // '+' and falls through to the value vector.
            if (stop != start && (!*stop || *stop == '~' || *stop == '|')) return v;
        }
    }
    const double *values = model_head(model)->value_vector;
    if (values && e->first_slot >= 0 && values[e->first_slot] != missing_value) return values[e->first_slot];
    return fallback;
}

tag_refmode_set *current_set(model_hnd model)
{
    tag_model_settings *s = model ? settings_of(model) : nullptr;
    const int32_t index = s ? current_refmode_set_index(s) : -1;
    return index >= 0 ? refmode_set(s, index) : nullptr;
}

// The set's entries, each checked while it holds points: an entry naming no value, or the
// value of an earlier entry, is put to the user; a new key is checked again.
void check_set(model_hnd model, tag_refmode_set *set)
{
    // Indexed by value slot and grown on demand. A slot is marked only once its entry has passed,
    // so of two entries with the same value the later one is questioned.
    std::vector<uint8_t> used;
    for (int32_t i = 0; i < set->n_used; i++) {
        // A replacement key may itself be unknown or a duplicate, so the entry goes round again,
        // at most 64 times. After that it stays as it is and its slot is not marked.
        for (int tries = 0; tries < 64; tries++) {
            tag_refmode_slot *slot = refmode_slot(set, i);
            if (slot->n_points <= 0) break;
            const int64_t value = var_element_slot(model, refmode_slot_key(slot));
            const char *reason = nullptr;
            if (value <= 0) reason = GetResourceString(msg_refmode_no_variable);
            else if (static_cast<size_t>(value) < used.size() && used[static_cast<size_t>(value)])
                reason = GetResourceString(msg_refmode_duplicate);
            if (!reason) {
                if (static_cast<size_t>(value) >= used.size()) used.resize(static_cast<size_t>(value) + 1, 0);
                used[static_cast<size_t>(value)] = 1;
                break;
            }
            if (!fix_refmode_entry(model, set, i, reason)) break;
        }
    }
}

}  // namespace

tag_refmode_time refmode_time_axis(model_hnd model)
{
    tag_refmode_time t;
    if (!model) return t;
    t.initial = control_number(model, GV.initial_time_name, "INITIAL TIME", 0);
    t.final = control_number(model, GV.final_time_name, "FINAL TIME", 100);
    t.step = control_number(model, GV.time_step_name, "TIME STEP", 0);
    return t;
}

double snap_to_time_step(double x, double xmin, double xstep)
{
    // Written as a negated comparison so that a NaN step also returns x unchanged.
    if (!(xstep > 0) || x >= xmin + max_steps * xstep) return x;
    // Adding half a step before cutting off the fraction rounds to the nearest step: with xmin 0
    // and step 0.25, 2.6 gives 10.9, so k is 10 and the result 2.5, while 2.625 gives exactly 11
    // and 2.75.
    const double k = std::trunc((x - xmin + xstep / 2) / xstep);
    return xmin + k * xstep;
}

void load_refmode_edit(model_hnd model, const tag_var_element *key)
{
    const tag_refmode_time t = refmode_time_axis(model);
    // Set before parse_lookup_text runs, which must already see a reference mode to leave the time
    // axis below alone.
    lookup_edit.refmode = 1;
    lookup_edit.xmin = static_cast<float>(t.initial);
    lookup_edit.xmax = static_cast<float>(t.final);
    lookup_edit.xstep = static_cast<float>(t.step);
    lookup_edit.ymin = 0;
    lookup_edit.ymax = 100;
    tag_refmode_set *set = current_set(model);
    for (int32_t i = 0; set && i < set->n_used; i++) {
        tag_refmode_slot *slot = refmode_slot(set, i);
        if (compare_var_element(refmode_slot_key(slot), key) != 0) continue;
        const float *points = refmode_points(set, slot);
        if (!points || slot->n_points <= 0) break;
        // the entry's points as a lookup record over them: the buffer takes them and fits
        // the value axis, keeping the time axis of a reference mode
        tag_lookup_rec rec{};
        rec.x_offset = 0;
        // The set packs an entry as its x values followed directly by its y values: with 3 points,
        // x is at 0 to 2 and y at 3 to 5.
        rec.y_offset = static_cast<uint32_t>(slot->n_points);
        rec.count = slot->n_points;
        parse_lookup_text(nullptr, &rec, points);
        return;
    }
    parse_lookup_text(nullptr, nullptr, nullptr);
}

int store_refmode_edit(model_hnd model, const tag_var_element *key)
{
    tag_model_settings *s = model ? settings_of(model) : nullptr;
    if (!s || !lookup_edit.points) return 0;
    // Unlike a set entry, the buffer starts its y values at its capacity, not at its point count.
    const float *x = lookup_edit.points, *y = lookup_edit.points + lookup_edit.capacity;
    if (store_refmode_points(s, key, x, y, lookup_edit.count) < 0) return 0;
    // The check covers the whole set, so it may rekey or empty entries other than the one just
    // stored; the result stays 1 whatever the user answers.
    if (model_head(model)->check_state) check_set(model, current_set(model));
    return 1;
}

int fix_refmode_entry(model_hnd model, tag_refmode_set *set, int32_t entry, const char *reason)
{
    // Points into the set, so assigning a replacement through it rekeys the entry in place and its
    // points stay with it.
    tag_var_element *key = refmode_slot_key(refmode_slot(set, entry));
    const std::string name = var_element_name(model, key);
    if (!message_box_printf(GetResourceString(msg_refmode_fix_question), name.c_str(), reason)) {
        const char *chosen =
            choose_variable_name(0, GetResourceString(msg_refmode_fix_chooser_title), "*", 0, 0, 1, name.c_str());
        tag_var_element replacement{};
        // The name is resolved into a separate element first, so a name that fails leaves the old
        // key intact until the entry is emptied.
        if (chosen && *chosen && set_var_element_from_name(model, chosen, &replacement)) {
            *key = replacement;
            return 1;
        }
    }
    empty_refmode_entry(set, entry);
    return 0;
}

int edit_reference_mode(model_hnd model, const tag_var_element *key, bool toolkit_gui)
{
    // Comes before any shared state is touched, so the -1 return has nothing to undo.
    if (!toolkit_gui && !add_reference_mode_run(model, nullptr, refmode_list_model)) return -1;
    refmode_edit.model = model;
    refmode_edit.key = *key;
    lookup_edit.refmode = 1;
    const std::string name = var_element_name(model, key);
    // The returned text only tells accepted from cancelled; the points themselves are taken from
    // the buffer.
    const char *accepted = lookup_to_text(name.c_str(), nullptr, nullptr, 0);
    int result = 0;
    if (accepted) {
        store_refmode_edit(model, &refmode_edit.key);
        result = 1;
    } else if (tag_refmode_set *set = current_set(model)) {
        set->spare = 1;  // edited
    }
    lookup_edit.refmode = 0;
    refmode_edit = tag_refmode_edit{};
    return result;
}
