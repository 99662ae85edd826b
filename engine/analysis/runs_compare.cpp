// The Runs Compare tool: two loaded runs compared class by class with the run data
// layer's comparison listing, the lines split at tabs into the rows of a table.
#include "engine/analysis/runs_compare.h"

#include <cstring>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_comparison.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/var_list.h"
#include "engine/session/display_runs.h"
#include "engine/analysis/tool_operations.h"

namespace {

// Without a screen "0" is 8 pixels wide.
constexpr int zero_width = 8;

// One row per variable class; flag picks the user's on/off switch in the settings. The switches
// are numbered differently from the comparison order: Constant is compared first but uses switch
// 4.
struct tag_compare_class {
    int type;
    const char *label;
    int flag;  // index in the settings' class flags
};
// In the order of comparison.
constexpr tag_compare_class classes[] = {{CONSTANT, "Constant", 4}, {LOOKUP, "Lookup", 5},
                                         {INITIAL, "Initial", 3},   {EXG, "Data", 2},
                                         {LEVEL, "Level", 0},       {AUXILIARY, "Auxiliary", 1}};

// The test for a zero kind is needed because strchr also finds the terminating null of its string,
// which would make a run without a kind count as a simulation.
bool is_simulation_kind(char kind) { return kind && strchr("RrPpSs", kind); }

// The description row of a run: its name and the text of its header.
void write_description(const char *name, const tag_run_rec *r)
{
    // One byte longer than the header field, so the text is terminated even when it fills the
    // field completely.
    char text[sizeof r->header.text + 1];
    memcpy(text, r->header.text, sizeof r->header.text);
    text[sizeof r->header.text] = '\0';
    docprintf("%s\t%s\n", name, text);
}

// Both passes of one class; false when the listing is to end.
bool compare_class(int index_1, int index_2, int type, const char *label, const tag_compare_settings *s)
{
    // Both runs are fetched by index for this pass. When just one of them is found, it is released
    // before giving up.
    tag_run_rec *a = get_run(index_1), *b = get_run(index_2);
    if (!a || !b) {
        if (a) release_run(a);
        if (b) release_run(b);
        return false;
    }
    // Only this first pass can end the listing through its result; that of the second is ignored.
    if (compare_runs_of_type(a, b, 0, type, label, s->rel_tolerance, s->abs_tolerance) < 0) return false;
    // The second pass takes the runs in swapped order and fetches both again instead of reusing
    // the pointers handed to the first comparison.
    a = get_run(index_2);
    b = get_run(index_1);
    if (!a || !b) {
        if (a) release_run(a);
        if (b) release_run(b);
        return false;
    }
    compare_runs_of_type(a, b, 1, type, label, s->rel_tolerance, s->abs_tolerance);
    return true;
}

}  // namespace

tag_table_window *compare_loaded_runs(const char *name_1, int index_1, const char *name_2, int index_2,
                                      const tag_compare_settings *s)
{
    if (index_1 == index_2) {
        report(0, msg_box_error, "%s", GetResourceString(msg_compare_same_run));
        return nullptr;
    }
    tag_run_rec *r1 = get_run(index_1);
    if (!r1) {
        report(0, msg_box_error, GetResourceString(msg_compare_run1_missing), name_1);
        return nullptr;
    }
    // A run that is not a simulation is reported but does not stop the comparison; it narrows the
    // classes to Data.
    bool data_only = false;
    if (!is_simulation_kind(r1->header.kind)) {
        report(0, msg_box_error, GetResourceString(msg_compare_run1_not_sim), name_1);
        data_only = true;
    }
    tag_run_rec *r2 = get_run(index_2);
    if (!r2) {
        release_run(r1);
        report(0, msg_box_error, GetResourceString(msg_compare_run2_missing), name_2);
        return nullptr;
    }
    if (!is_simulation_kind(r2->header.kind)) {
        report(0, msg_box_error, GetResourceString(msg_compare_run2_not_sim), name_2);
        data_only = true;
    }

    char title[1100];
    snprintf(title, sizeof title, GetResourceString(msg_compare_title), name_1, name_2);
    tag_table_window *table =
        open_table_window(title, -1, -1, -1, -1, &s->font, 60 * zero_width, 20 * zero_width, 0);
    // From here docprintf collects its lines in memory, where table_take_output_lines picks them
    // up at the end.
    set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    docprintf("%s\n", title);
    write_description(name_1, r1);
    write_description(name_2, r2);
    // The headers are no longer needed, and compare_class fetches the runs itself, so both are let
    // go before the listing starts.
    release_run(r1);
    release_run(r2);
    for (int i = 0; i < 2; i++) docprintf("\n");
    write_compare_header(name_1, name_2);
    for (int i = 0; i < 3; i++) docprintf("\n");

    bool go_on = true;
    for (const tag_compare_class &c : classes) {
        // With data_only the user's class switches are not consulted: Data is compared even when
        // switched off, and the other classes in the table are skipped.
        if (data_only ? c.type != EXG : !s->classes[c.flag]) continue;
        if (!(go_on = compare_class(index_1, index_2, c.type, c.label, s))) break;
        docprintf("\n");
    }
    // Gaming inputs have their own setting, outside the class table and the data_only restriction.
    // They are left out once a class has ended the listing.
    if (go_on && s->game_inputs) compare_class(index_1, index_2, GAMING_VAR, "Gaming", s);

    // Set before the lines are handed over, since they are to be split at tabs into cells.
    table->split_at_tabs = 1;
    table_take_output_lines(table);
    return table;
}

void runs_compare_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session)
{
    const auto *s = static_cast<const tag_compare_settings *>(tool_settings(tool));
    if (!s || !model_head(model)) return;
    tag_model_settings *settings = model_head(model)->settings;
    // an entry may still name the run slot a later run has taken
    relink_display_runs(settings);
    const char *names[16] = {};
    char kinds[16] = {};
    // Fewer than two entries, or fewer than two names collected from them, ends the tool with a
    // message.
    if (!settings || display_run_count(settings) < 2 || collect_display_run_names(model, 1, names, kinds) < 2) {
        report(0, msg_box_error, "%s", GetResourceString(msg_compare_needs_two_runs));
        return;
    }
    // Read after the relinking above, so the indices are the current ones. The first two display
    // runs are compared; further ones are ignored.
    int index_1 = display_run_entry(settings, 0)->run_index;
    int index_2 = display_run_entry(settings, 1)->run_index;
    tag_table_window *table = compare_loaded_runs(names[0], index_1, names[1], index_2, s);
    if (!table) return;
    // Without a window the table's text goes where the tool's text goes.
    std::string text = table_export_text(table, table_decimal_comma(session.preferences));
    // compare_loaded_runs left the output going to memory, so the destination must be switched
    // before the first line is sent.
    tool_text_destination(table->title.c_str(), 512, 512);
    for (size_t from = 0; from < text.size();) {
        size_t to = text.find('\n', from);
        docprint_text(text.data() + from, to - from);
        docprintf("\n");
        from = to + 1;
    }
    // The table belongs to this function once returned; its title and text have been used by now.
    destroy_table_window(table);
}
