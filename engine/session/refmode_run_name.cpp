// Choosing the name of a reference-mode set and keeping the lists of sets.
#include "engine/session/refmode_run_name.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/refmode_store.h"
#include "engine/files/run_output_confirm.h"
#include "engine/files/settings_record.h"
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/session/simulation_setup.h"
#include "engine/sim/run_driver.h"

// Settles the name of a reference-mode set and records it in one of two lists: the model's
// settings or global_refmode_sets. A name goes through a loop that asks for it if needed, compares
// a typed one with the list's sets, and checks that the run data file of that name may be replaced
// and written. The lists change only after the loop ends, so a cancelled prompt leaves them as
// they were. Questions go through the caller's tag_refmode_questions, which lets a window take the
// place of the engine's prompts.
tag_refmode_set_list global_refmode_sets;

namespace {

constexpr int set_room = 10;
constexpr int exists_on_disk = 1;
const char default_set_name[] = "ReferenceMode";
const char earlier_set_title[] = " Edited";

const char *engine_ask_name(void *, const char *title, const char *default_text)
{
    return prompt_text_input(nullptr, title, default_text, nullptr);
}
// The text goes in as an argument of "%s", so a percent sign in a set's name is not read as a
// format.
void engine_tell(void *, const char *text) { report(0, msg_box_error, "%s", text); }
int engine_ask_yes_no(void *, const char *text) { return message_box_printf("%s", text); }

std::string set_name(const tag_refmode_set *set)
{
    // A set without a name gives empty text, which never matches a typed name because empty
    // answers are turned away earlier.
    return set && set->store && set->name ? hblk_text(set->store, set->name) : "";
}

// The bare name of what the user typed: no folder, no extension.
std::string bare(const char *typed)
{
    const char *cut = change_extension(typed, file_kind_none, 1);
    std::string name = cut ? cut : typed;
    // Text that ends in a slash leaves an empty name, which add_reference_mode_run treats as a
    // cancelled prompt.
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name;
}

std::string run_file_of(const std::string &name)
{
    const char *file = change_extension(name.c_str(), file_kind_run_data_x, 1);
    return file ? file : name + ".ydfx";
}

// A run data file written for reference modes before: kind 'A', its title " Edited ...".
bool earlier_refmode_run(const std::string &file)
{
    FILE *in = fopen(file.c_str(), "rb");
    if (!in) return false;
    tag_run_header h{};
    // A file that cannot be opened or is shorter than the header counts as not earlier, so if it
    // exists the user is asked before it is replaced.
    bool whole = fread(&h, 1, sizeof h, in) == sizeof h;
    fclose(in);
    return whole && run_header_magic_ok(&h) && h.kind == 'A' &&
           strncmp(h.text, earlier_set_title, sizeof earlier_set_title - 1) == 0;
}

std::string formatted(int message, const std::string &name)
{
    const char *format = GetResourceString(message);
    // The first call only measures. With n = 12 the string holds 12 characters and the second call
    // may write 13, the last being the terminator.
    int n = snprintf(nullptr, 0, format, name.c_str());
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) snprintf(text.data(), text.size() + 1, format, name.c_str());
    return text;
}

tag_refmode_set *make_set(const char *name)
{
    // The slots lie in the same block, right behind the set: 11 of them for a room of 10, all
    // zeroed below.
    size_t bytes = sizeof(tag_refmode_set) + sizeof(tag_refmode_slot) * (set_room + 1);
    auto *set = static_cast<tag_refmode_set *>(sized_alloc(bytes));
    memset(set, 0, bytes);
    set->store = hblk_heap_create(0, 0, 0);
    set->name = hblk_heap_add_string(set->store, name, 0);
    set->room = set_room;
    return set;
}

}  // namespace

const tag_refmode_questions engine_refmode_questions = {nullptr, engine_ask_name, engine_tell, engine_ask_yes_no};

char *add_reference_mode_run(model_hnd model, const char *name, int mode, const tag_refmode_questions &q)
{
    tag_model_settings *s = mode == refmode_list_model ? settings_of(model) : nullptr;
    if (mode == refmode_list_model && !s) return nullptr;
    auto count = [&] { return s ? refmode_set_count(s) : global_refmode_sets.count; };
    auto set_at = [&](int32_t i) { return s ? refmode_set(s, i) : global_refmode_sets.sets[i]; };

    const char *title = GetResourceString(msg_refmode_set_name_title);
    // An empty name is not null, so it asks for a new set even when the model already has sets.
    const bool renames_current = !name && mode == refmode_list_model && count() > 0;
    std::string current;
    if (name) {
        current = name;
    } else if (renames_current) {
        // When the stored index differs from the one in effect, the first set becomes current; it
        // exists, since count() is above 0 here.
        if (current_refmode_set_index(s) != *settings_field<int32_t>(s, settings_refmode_current_byte))
            set_current_refmode_set_index(s, 0);
        current = set_name(refmode_set(s, current_refmode_set_index(s)));
        title = GetResourceString(msg_refmode_current_set_title);
    }

    bool ask = current.empty() || mode != refmode_list_model;
    bool new_set = false;
    for (;;) {
        if (ask) {
            const char *typed = q.ask_name(q.context, title, current.empty() ? default_set_name : current.c_str());
            if (!typed || !*typed) return nullptr;
            std::string answer = bare(typed);
            if (answer.empty()) return nullptr;
            bool taken = false;
            for (int32_t i = 0; i < count() && !taken; i++) taken = set_name(set_at(i)) == answer;
            if (taken) {
                q.tell(q.context, formatted(msg_refmode_set_name_taken, answer).c_str());
                // The refused name becomes the default of the next prompt, so the user can alter
                // it instead of typing it again.
                current = answer;
                continue;
            }
            current = answer;
            new_set = true;
        }
        const std::string file = run_file_of(current);
        bool go_on = true;
        if (!earlier_refmode_run(file) && file_exists(file.c_str(), 0) == exists_on_disk)
            go_on = q.ask_yes_no(q.context, formatted(msg_refmode_replace_run, current).c_str()) == 1;
        // A No never reaches prepare_output_file. Both a No and a file that cannot be prepared
        // lead back to the prompt, even for a name passed in by the caller.
        if (go_on && prepare_output_file(file.c_str())) break;
        ask = true;  // another name, then
    }

    char *result = scratch_strdup(current.c_str());
    // new_set is set only by a typed name, so one accepted without a prompt returns here and
    // changes no list.
    if (!new_set) return result;
    if (renames_current) {
        tag_refmode_set *set = refmode_set(s, current_refmode_set_index(s));
        // The old text is freed from the set's own heap; current is a separate copy and stays
        // valid.
        if (set->name) hblk_heap_free(set->store, set->name);
        set->name = hblk_heap_add_string(set->store, current.c_str(), 0);
        return result;
    }
    if (mode == refmode_list_rename) return result;
    if (count() >= max_refmode_sets) {
        report(0, msg_box_error, "%s", GetResourceString(msg_refmode_no_room_for_set));
        return nullptr;
    }
    if (s) {
        tag_run_request *request = model_run_request(model);
        const char *data_runs = request ? settings_heap_text(s, request->data_runs) : nullptr;
        // count() has to be read before new_refmode_set adds the set. A data list that already
        // names runs is left alone.
        if (count() == 0 && request && (!data_runs || !*data_runs)) {
            set_settings_text(s, &request->data_runs, current.c_str(), 10);
            sync_run_name_fields(model, 1);
        }
        if (!new_refmode_set(s, current.c_str(), set_room)) return nullptr;
        return result;
    }
    global_refmode_sets.sets[global_refmode_sets.count++] = make_set(current.c_str());
    return result;
}
