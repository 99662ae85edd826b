// The model settings dialog's procedure, its tabs and pages, and what OK writes back.
#include "gui/classic/dialogs/model_settings_dialog.h"

#include <wx/bookctrl.h>
#include <wx/window.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/dialogs/model_settings_data.h"
#include "engine/files/model_settings_fields.h"
#include "gui/classic/dialogs/model_settings_pages.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_title.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/dialogs/units_equivalence_page.h"
#include "gui/classic/main/model_window_save.h"
#include "engine/files/new_model.h"
#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/model/units_services.h"
#include "engine/model/variable_counts.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/sim/run_driver.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Control ids share the low word of wparam with command_validate, which no control sends:
// validate_page posts it to the page itself. A new control must not take 868, or using it would
// trigger a validation.
enum : int32_t {
    command_validate = 868,
    item_initial = 877,
    item_final = 876,
    item_step = 880,
    item_saveper = 879,
    item_saveper_step = 878,
    item_time_unit = 881,
    item_integration = 1759,
    item_statistics = 860,
    item_save_data_names = 1008,
    item_refmodes = 1006,
    item_refmode_delete = 1003,
    item_refmode_save = 1004,
    item_refmode_load = 1005,
    item_refmode_as_run = 1007,
    item_password = 867,
    item_password_again = 875,
};
constexpr uint32_t edit_changed = 0x300;
// Kept in options[0] of the settings fields. model_settings_dialog hands it to the units page in
// units.flags, and write_back merges it back.
constexpr uint8_t strict_units_bit = 0x08;
// The tab control sends tab_changing while the old page is still there, and an answer of 1 holds
// the switch; tab_changed follows once the selection has moved.
constexpr int32_t tab_changed = -551, tab_changing = -552;
constexpr uint64_t tab_control_style = 0x56000200;
constexpr int n_steps = 8;  // 1, 0.5, 0.25 ...
// show_time_fields adds the index to msg_unit_year, so the message ids from Year to Second must
// stay contiguous.
constexpr int n_time_words = 8;
static_assert(msg_unit_second - msg_unit_year + 1 == n_time_words);

// Indexes bound_names, bound_items and tag_time_fields::text, so all of them keep this order.
enum bound { bound_initial, bound_final, bound_step, bound_saveper, n_bounds };
constexpr const char *bound_names[n_bounds] = {"INITIAL TIME", "FINAL TIME", "TIME STEP", "SAVEPER"};
constexpr int32_t bound_items[n_bounds] = {item_initial, item_final, item_step, item_saveper};

// The bounds are held as text in the form number_text gives, because write_back finds edits by
// comparing strings. With saveper_step set, SAVEPER follows TIME STEP and its own text is not
// used.
struct tag_time_fields {
    std::string text[n_bounds];
    bool saveper_step = false;
    std::string unit;
    int integration = 0;
};

struct tag_page {
    int32_t template_id;
    int label;
    PelgorDialogProc procedure;
};
// The values are indexes into pages and also the positions of the tabs in the tab control, so a
// tab added or moved here needs the same change in pages.
enum settings_tab { tab_time, tab_info, tab_sketch, tab_units, tab_aliases, tab_refmodes, tab_file };
// One row per settings_tab value, in that order. Rows sharing settings_page_proc are told apart by
// state->tab, not by their template.
const tag_page pages[] = {
    {179, msg_settings_tab_time, time_page_proc},
    {178, msg_settings_tab_info, settings_page_proc},
    {265, msg_settings_tab_sketch, settings_page_proc},
    {units_equivalence_page_template, msg_settings_tab_units, units_equivalence_page_proc},
    {267, msg_settings_tab_aliases, settings_page_proc},
    {268, msg_settings_tab_refmodes, settings_page_proc},
    {296, msg_gui_ms_file_format_page, settings_page_proc},
};
constexpr int n_pages = static_cast<int>(std::size(pages));

// The dialog's working copy (one dialog at a time).
struct tag_settings_state {
    // Not owned. The pages edit the copies below, and write_back carries them into the model after
    // OK.
    model_hnd model = nullptr;
    // Both start equal; write_back writes only where they differ, so a bound the user never
    // touched keeps its equation unless the unit changes.
    tag_time_fields before, edited;
    tag_settings_fields fields_before, fields;
    // Reached by the units page through units_equivalence_target, and released by
    // model_settings_dialog after write_back has used the packed list.
    tag_units_equivalence_edit units{};
    // The row in the list box is the index here, so each change to the vector is followed by
    // fill_datasets.
    std::vector<tag_refmode_dataset> datasets;
    std::vector<std::string> write_as_runs;  // datasets to write again as their runs at OK
    bool datasets_changed = false;
    // Set by typing in either password field and not reset while the dialog is open;
    // take_info_fields receives it when the Info page is validated.
    bool password_changed = false;
    // the time bounds stay as they are while a simulation mode is on
    bool time_locked = false;
    bool filling = false;  // a page is being filled: its own change notices are no edits
    // Stays empty when there is no active model window with a sketch state; passwords are then not
    // allowed and folder_of gives an empty folder.
    std::string model_path;
    PelgorHandle tabs = nullptr;
    PelgorHandle page = nullptr;
    // The tab whose page is shown. It still holds the old tab while a switch is being decided,
    // which lets the dialog put the selection back.
    int tab = 0;
    // How a page refuses a command_validate: validate_page clears it, the page procedure may set
    // it, and validate_page reads it.
    bool failed = false;
};
// Points at a local of model_settings_dialog while the dialog runs and is null otherwise; the
// procedures answer 0 when it is null.
tag_settings_state *state = nullptr;
std::mutex one_dialog;

// %g drops trailing zeros and keeps six significant digits, so a typed 0.50 and a stored 0.5 both
// become "0.5" and count as unchanged in write_back.
std::string number_text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Points into the model's settings record, so writing through it changes the model at once; null
// when the model has no settings.
tag_run_request *run_request(model_hnd model)
{
    tag_model_settings *s = settings_of(model);
    return s ? settings_field<tag_run_request>(s, settings_run_request_byte) : nullptr;
}

// Asks for each bound with the fifth argument 1, where write_back passes 0 to set it. A bound that
// gives no number leaves its text empty; for SAVEPER that is taken to mean it follows TIME STEP.
tag_time_fields read_time_fields(model_hnd model)
{
    tag_time_fields f;
    for (int b = 0; b < n_bounds; b++) {
        char *units = nullptr;
        float value = 0;
        if (control_equation_value(model, bound_names[b], &units, &value, 1, 0) == 1) f.text[b] = number_text(value);
        else if (b == bound_saveper) f.saveper_step = true;
        // The first bound that names units decides the unit shown for all four, even if its value
        // could not be read.
        if (f.unit.empty() && units) f.unit = units;
    }
    // Reduced to the row of the integration list: 1 is RK4 Auto, anything else shows as Euler. A
    // stored 2 would read as 0 in both copies, so OK leaves it alone unless the user picks the
    // other method.
    if (tag_run_request *r = run_request(model)) f.integration = r->integration == 1 ? 1 : 0;
    return f;
}

// The buffer starts empty, so a control that supplies no text gives an empty string.
std::string item_text(PelgorHandle page, int32_t item)
{
    char text[512] = "";
    PelgorGetDlgItemText(page, item, text, sizeof text);
    return text;
}

void show_time_fields(PelgorHandle page, const tag_time_fields &f)
{
    // Halves from 1 down: i = 3 gives 0.125 and the last, i = 7, gives 0.0078125.
    for (int i = 0; i < n_steps; i++)
        PelgorSendDlgItemMessage(page, item_step, cb_add_string, 0,
                                 reinterpret_cast<int64_t>(number_text(std::ldexp(1.0, -i)).c_str()));
    // the time-unit words are the messages from Year to Second, loaded or not
    for (int i = 0; i < n_time_words; i++) {
        const char *word = time_unit_word(i);
        if (!word) word = GetResourceString(msg_unit_year + i);
        PelgorSendDlgItemMessage(page, item_time_unit, cb_add_string, 0, reinterpret_cast<int64_t>(word));
    }
    // The row is the value stored as integration, so Euler must stay row 0 and RK4 Auto row 1. The
    // rows have to be in place before the selection is set below.
    for (const char *method : {"Euler", "RK4 Auto"})
        PelgorSendDlgItemMessage(page, item_integration, cb_add_string, 0, reinterpret_cast<int64_t>(method));
    for (int b = 0; b < n_bounds; b++) PelgorSetDlgItemText(page, bound_items[b], f.text[b].c_str());
    PelgorCheckDlgButton(page, item_saveper_step, f.saveper_step ? 1 : 0);
    if (f.saveper_step) {
        PelgorSetDlgItemText(page, item_saveper, "");
        PelgorEnableWindow(PelgorGetDlgItem(page, item_saveper), 0);
    }
    PelgorSetDlgItemText(page, item_time_unit, f.unit.c_str());
    PelgorSendDlgItemMessage(page, item_integration, cb_set_cur_sel, static_cast<uint64_t>(f.integration), 0);
}

// Copies the time page into the working copy; an enabled field (SAVEPER is off while it
// follows TIME STEP) left empty or holding no number takes the focus and fails, and so does
// a FINAL TIME below INITIAL TIME, after a message naming both (equal is legal).
bool take_time_fields(PelgorHandle page, tag_time_fields *f)
{
    // Read before the loop because it excuses SAVEPER from holding a number.
    const bool saveper_step = PelgorIsDlgButtonChecked(page, item_saveper_step) == 1;
    float values[n_bounds] = {};
    for (int b = 0; b < n_bounds; b++) {
        const std::string text = item_text(page, bound_items[b]);
        double value = 0;
        char extra = 0;
        // The %c catches anything after the number: "0.5" and "0.5 " give 1 and pass, "0.5x" gives
        // 2, "abc" gives 0 and an empty text gives EOF.
        const bool number = std::sscanf(text.c_str(), "%lg %c", &value, &extra) == 1;
        if (!(b == bound_saveper && saveper_step) && !number) {
            PelgorSetFocus(PelgorGetDlgItem(page, bound_items[b]));
            return false;
        }
        // Earlier bounds are already copied when a later one is refused. The page then stays open,
        // and the next validation copies them all again.
        f->text[b] = number ? number_text(value) : "";
        // compared as write_back stores them
        values[b] = number ? std::strtof(text.c_str(), nullptr) : 0;
    }
    if (values[bound_final] < values[bound_initial]) {
        report(0, msg_box_error, GetResourceString(msg_gui_ms_final_before_initial), f->text[bound_final].c_str(),
               f->text[bound_initial].c_str());
        PelgorSetFocus(PelgorGetDlgItem(page, item_final));
        return false;
    }
    f->saveper_step = saveper_step;
    f->unit = item_text(page, item_time_unit);
    // No selection gives a negative row and counts as Euler.
    f->integration = PelgorSendDlgItemMessage(page, item_integration, cb_get_cur_sel, 0, 0) == 1 ? 1 : 0;
    return true;
}

// Bytes of a handle block (its capacity in words, header included); 0 for none.
int64_t block_bytes(tag_hblk_head **block) { return block && *block ? int64_t{(*block)->size} * 4 : 0; }

// Rounds up, so a block that is not empty shows at least 1: 1 byte gives 1, 1024 give 1, 1025 give
// 2.
int kilobytes(int64_t bytes) { return static_cast<int>((bytes + 1023) / 1024); }

// The model's variables by kind once it is checked, as the modeller counts them, then the
// memory its blocks take.
std::string statistics_text(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return "";
    char text[1024];
    // The counts by kind need a passed check and the slot types it leaves; without them only the
    // number of symbols is given.
    if (!m->check_passed || !m->slot_types) {
        std::snprintf(text, sizeof text, GetResourceString(msg_settings_unchecked), m->symbol_count);
    } else {
        const tag_variable_counts n = count_model_variables(model);
        const auto n_slots = static_cast<int>(m->level_slot_count + m->aux_slot_count);
        std::snprintf(text, sizeof text, GetResourceString(msg_settings_statistics), m->symbol_count,
                      static_cast<int>(block_bytes(m->name_pool)), n.n_levels, n.n_auxiliaries, n.n_data,
                      n.n_initials, n.n_constants, n.n_lookups, n_slots);
    }
    // Copied out before text is reused for the memory line.
    std::string statistics = text;
    std::snprintf(text, sizeof text, GetResourceString(msg_settings_memory), kilobytes(int64_t{m->head.size} * 4),
                  kilobytes(block_bytes(m->equation_heap)), kilobytes(block_bytes(m->text_pool)));
    return statistics + "\n" + text;
}

// Rebuilds the whole list so rows and indexes agree again; the selection goes with the old rows.
void fill_datasets(PelgorHandle page)
{
    PelgorSendDlgItemMessage(page, item_refmodes, lb_reset_content, 0, 0);
    for (const tag_refmode_dataset &d : state->datasets)
        PelgorSendDlgItemMessage(page, item_refmodes, lb_add_string, 0, reinterpret_cast<int64_t>(d.name.c_str()));
}

// The selected row as an index into datasets, or -1 when nothing is selected or the row lies
// outside the vector. Callers must test for -1 before indexing.
int chosen_dataset(PelgorHandle page)
{
    const int64_t row = PelgorSendDlgItemMessage(page, item_refmodes, lb_get_cur_sel, 0, 0);
    return row >= 0 && row < static_cast<int64_t>(state->datasets.size()) ? static_cast<int>(row) : -1;
}

// "/data/run.1.dat" gives "run.1". A name whose only dot comes first, such as ".dat", is kept
// whole rather than becoming empty.
std::string file_stem(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Writes the dialog's copy, so a dataset loaded in this run can be saved before OK has stored it
// in the model.
void save_dataset(PelgorHandle page)
{
    const int chosen = chosen_dataset(page);
    if (chosen < 0) return;
    const tag_refmode_dataset &d = state->datasets[static_cast<size_t>(chosen)];
    const std::string offered = d.name + ".dat";
    char *path = prompt_file_name(GetResourceString(msg_settings_refmode_save_title), offered.c_str(), 3, 1024, 0,
                                  1024, 0, 0, "dat");
    // No path or an empty one means no file was chosen, which ends quietly.
    if (!path || !*path) return;
    if (!write_refmode_text(state->model, d, path))
        report(0, msg_box_error, GetResourceString(msg_settings_refmode_not_written), path);
}

void load_dataset(PelgorHandle page)
{
    char *path = prompt_file_name(GetResourceString(msg_settings_refmode_load_title), "", 0, 1024, 0, 1024, 0, 0, "dat");
    if (!path || !*path) return;
    const std::string chosen = path;
    // set_index stays at its default of -1, which marks the dataset as one that
    // store_refmode_datasets has to add.
    tag_refmode_dataset d;
    d.name = file_stem(chosen);
    // An unreadable file ends here, before the list or datasets_changed is touched.
    if (!read_refmode_text(state->model, chosen.c_str(), &d)) {
        report(0, msg_box_error, GetResourceString(msg_settings_refmode_not_read), chosen.c_str());
        return;
    }
    // Names are not compared, so loading the same file twice gives two rows with the same name.
    state->datasets.push_back(std::move(d));
    state->datasets_changed = true;
    fill_datasets(page);
}

// Only a binary model file keeps a password.
bool passwords_allowed()
{
    return !state->model_path.empty() && file_kind_of(state->model_path.c_str(), -1) == extension_kind("ymfx", -1);
}

// Keeps the final slash: "/models/a.ymfx" gives "/models/", and a bare file name gives an empty
// string.
std::string folder_of(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Asks the page shown to copy its controls; false when it refused.
bool validate_page()
{
    // Without a page there are no controls to copy, so nothing can refuse and OK still closes the
    // dialog.
    if (!state->page) return true;
    // The procedures only ever set the flag, so a refusal left from an earlier try would block
    // each later one.
    state->failed = false;
    SendMessageEmulation(state->page, wm_command, command_validate, 0);
    return !state->failed;
}

// The datasets the user asked to write again as runs, once they are the model's sets: in
// the model file's folder, each under its own name.
void write_datasets_as_runs(model_hnd model)
{
    // Must run after store_refmode_datasets: the wanted names are looked up among the model's
    // sets, where a dataset loaded in this dialog appears only once stored. A name whose dataset
    // was deleted after being marked matches nothing and is skipped.
    tag_model_settings *s = settings_of(model);
    if (!s || state->write_as_runs.empty()) return;
    std::vector<tag_refmode_set *> marked;
    for (int32_t k = 0; k < refmode_set_count(s); k++) {
        tag_refmode_set *set = refmode_set(s, k);
        const char *name = set && set->store && set->name ? hblk_text(set->store, set->name) : "";
        for (const std::string &wanted : state->write_as_runs)
            if (set && wanted == name) {
                // The mark stands only for the import call below and is cleared afterwards for the
                // same sets. A name asked for twice puts its set in marked twice, which merely
                // clears it twice.
                set->spare = 1;
                marked.push_back(set);
            }
    }
    if (!marked.empty()) import_data_for_model(model, state->model_path.c_str(), 0);
    for (tag_refmode_set *set : marked) set->spare = 0;
}

// Writes what the pages changed into the model. true when something was written.
bool write_back()
{
    // The order of the steps matters: bounds first, then the units of Time, then the datasets, and
    // the runs last because they are made from the stored sets.
    model_hnd model = state->model;
    const tag_time_fields &was = state->before, &now = state->edited;
    bool changed = false, all_set = true;
    // An emptied unit box is not a change; the bounds keep the unit they had.
    const bool unit_changed = !now.unit.empty() && now.unit != was.unit;
    std::string unit = now.unit;
    for (int b = 0; b < n_bounds; b++) {
        const bool step_now = b == bound_saveper && now.saveper_step;
        // SAVEPER has two forms. Ticking or clearing the box is a change by itself; its text
        // counts only while it holds its own number. Going from 0.5 to 0.25 differs, as does going
        // from 0.5 to following TIME STEP.
        const bool differs = b == bound_saveper ? (step_now != was.saveper_step || (!step_now && now.text[b] != was.text[b]))
                                                : now.text[b] != was.text[b];
        // A new unit goes to all four bounds, including those whose value stayed the same; for
        // these, given remains null and only the units are passed.
        if (!differs && !unit_changed) continue;
        char *units = unit_changed ? unit.data() : nullptr;
        uint32_t reference = 0;
        float value = 0;
        float *given = nullptr;
        if (differs) {
            // SAVEPER is set to refer to the TIME STEP symbol instead of holding a number, so the
            // value passed along is the missing one.
            if (step_now) {
                // A local copy, because the lookup is given a writable buffer and the names are
                // constants.
                std::string step_name = bound_names[bound_step];
                reference = find_symbol(model, step_name.data(), 0);
                value = static_cast<float>(missing_value);
            } else {
                value = std::strtof(now.text[b].c_str(), nullptr);
            }
            given = &value;
        }
        // A bound that cannot be set does not stop the others; the user gets one message after the
        // loop. The model counts as changed from the first attempt on.
        if (control_equation_value(model, bound_names[b], &units, given, 0, reference) != 1) all_set = false;
        changed = true;
    }
    if (!all_set) report(0, msg_box_error, "%s", GetResourceString(msg_settings_bounds_not_set));
    // Time takes its units from TIME STEP when the model is checked; until then the units
    // check, the graphs and the run would still name the old unit
    if (unit_changed) set_time_units(model);
    if (now.integration != was.integration) {
        // Without a settings record there is nowhere to keep the method, and the choice is
        // dropped.
        if (tag_run_request *r = run_request(model)) {
            r->integration = static_cast<uint8_t>(now.integration);
            changed = true;
        }
    }
    // Also stored when a dataset was only marked to be written as a run, so that the sets match
    // the list before write_datasets_as_runs searches them.
    if (state->datasets_changed || !state->write_as_runs.empty()) {
        store_refmode_datasets(model, state->datasets);
        changed = true;
    }
    // A copy, so the strict units bit from the units page can be merged in while the page fields
    // in state stay as taken.
    tag_settings_fields fields = state->fields;
    // Without a change on the units page the bit stays as it was read. Otherwise only that bit is
    // replaced: options 0x0D with the flag off becomes 0x05, and 0x05 with it on becomes 0x0D.
    if (state->units.changed) {
        if (store_units_equivalences(model, state->units.packed)) changed = true;
        if (state->units.flags & strict_units_bit) fields.options[0] |= strict_units_bit;
        else fields.options[0] &= static_cast<uint8_t>(~strict_units_bit);
    }
    if (write_settings_fields(model, state->fields_before, fields)) changed = true;
    write_datasets_as_runs(model);
    return changed;
}

// The page fills the tab control's page area (the toolkit sizes the area only once it is
// shown, too late for a page made before).
void fit_page_to_tabs()
{
    auto *book = dynamic_cast<wxBookCtrlBase *>(PelgorGetToolkitWindow(state->tabs));
    wxWindow *shown = PelgorGetToolkitWindow(state->page);
    if (!book || !shown || !shown->GetParent()) return;
    // CalcSizeFromPage for an empty page gives what the tabs and borders need by themselves. With
    // a client area of 600 by 400 and 8 by 30 for these, the page gets 592 by 370.
    const wxSize area = book->GetClientSize() - book->CalcSizeFromPage(wxSize(0, 0));
    // Before the window has a real size the difference can be zero or negative; the later wm_size
    // calls this again.
    if (area.x <= 0 || area.y <= 0) return;
    // The parent is sized first, since the page is then placed at its origin with the same size.
    shown->GetParent()->SetSize(area);
    PelgorSetWindowPos(state->page, nullptr, 0, 0, area.x, area.y, 4);
}

}  // namespace

int64_t time_page_proc(PelgorHandle page, uint32_t message, uint64_t wparam, int64_t)
{
    if (!state) return 0;
    if (message == wm_init_dialog) {
        // Filled from edited rather than before, so returning to this tab shows what was taken
        // when it was left.
        show_time_fields(page, state->edited);
        show_time_extras(page, state->fields);
        return 1;
    }
    if (message != wm_command) return 0;
    switch (wparam & 0xFFFF) {
    case item_saveper_step: {
        const bool step = PelgorIsDlgButtonChecked(page, item_saveper_step) == 1;
        PelgorEnableWindow(PelgorGetDlgItem(page, item_saveper), step ? 0 : 1);
        // Clearing the box offers the current TIME STEP text as the first SAVEPER value; ticking
        // it empties the field, which take_time_fields then accepts.
        PelgorSetDlgItemText(page, item_saveper, step ? "" : item_text(page, item_step).c_str());
        return 1;
    }
    case command_validate:
        // The extras are taken only once the time fields passed, so the first refusal keeps its
        // focus and message.
        if (!take_time_fields(page, &state->edited) || !take_time_extras(page, &state->fields)) state->failed = true;
        return 1;
    default: return 0;
    }
}

// Serves every page except Time and units. It goes by state->tab, which show_settings_page sets
// before it creates the page.
int64_t settings_page_proc(PelgorHandle page, uint32_t message, uint64_t wparam, int64_t)
{
    if (!state) return 0;
    const int tab = state->tab;
    if (message == wm_init_dialog) {
        // Setting the text of the password fields can raise the same notice as typing; without
        // this flag, opening the Info page would count as a password edit.
        state->filling = true;
        switch (tab) {
        case tab_info:
            PelgorSetDlgItemText(page, item_statistics, statistics_text(state->model).c_str());
            show_info_fields(page, state->fields, state->time_locked, passwords_allowed());
            break;
        case tab_sketch: show_sketch_fields(page, state->fields); break;
        case tab_aliases: show_alias_fields(page, state->fields); break;
        case tab_refmodes: fill_datasets(page); break;
        case tab_file: show_file_fields(page, state->fields); break;
        default: break;
        }
        state->filling = false;
        return 1;
    }
    if (message != wm_command) return 0;
    // The low word names the control and the next 16 bits say what happened to it.
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    if (item == command_validate) {
        // The datasets tab has no case because its buttons change the working copy at once and
        // leave nothing to collect.
        switch (tab) {
        case tab_info:
            if (!take_info_fields(page, state->password_changed, &state->fields)) state->failed = true;
            break;
        case tab_sketch: take_sketch_fields(page, &state->fields); break;
        case tab_aliases: take_alias_fields(page, &state->fields); break;
        case tab_file: take_file_fields(page, &state->fields); break;
        default: break;
        }
        return 1;
    }
    if (tab == tab_info) {
        if ((item == item_password || item == item_password_again) && notification == edit_changed) {
            if (!state->filling) state->password_changed = true;
            return 1;
        }
        if (item == item_save_data_names) save_data_variable_names(state->model);
        return 1;
    }
    if (tab == tab_aliases) return alias_command(page, item, notification, folder_of(state->model_path)) ? 1 : 0;
    if (tab == tab_file) return file_command(page, item) ? 1 : 0;
    if (tab != tab_refmodes) return 0;
    switch (item) {
    case item_refmode_delete:
        if (const int chosen = chosen_dataset(page); chosen >= 0) {
            // Only the copy shrinks here; the model's own set is removed when OK stores the list.
            remove_handle_at(chosen, state->datasets);
            state->datasets_changed = true;
            fill_datasets(page);
        }
        return 1;
    case item_refmode_save: save_dataset(page); return 1;
    case item_refmode_load: load_dataset(page); return 1;
    case item_refmode_as_run:
        // Kept by name, not by index, so deleting another dataset later does not move the request
        // to the wrong one.
        if (const int chosen = chosen_dataset(page); chosen >= 0)
            state->write_as_runs.push_back(state->datasets[static_cast<size_t>(chosen)].name);
        return 1;
    default: return 0;
    }
}

void show_settings_page(PelgorHandle dialog, int tab)
{
    // Also turns away the negative index a tab control gives when nothing is selected.
    if (!state || tab < 0 || tab >= n_pages) return;
    // Set before the page is created, because its wm_init_dialog already asks which tab it is
    // filling. The units target below is set early for the same reason.
    state->tab = tab;
    units_equivalence_target = &state->units;
    // Puts the new page's handle into state->page, which the layout, fitting and validation that
    // follow rely on.
    PelgorRecreateDialog(tab, pages[tab].template_id, pages[tab].procedure, state->tabs, &state->page);
    PelgorLayoutTabDialog(dialog, state->page, 0, 1, settings_tab_control);
    fit_page_to_tabs();
    if (state->page) PelgorShowWindow(state->page, 5);
    // Needed for the first page, where no click has moved the selection; after a click it names
    // the tab already chosen.
    SendMessageEmulation(state->tabs, wm_tab_set_cur_sel, static_cast<uint64_t>(tab), 0);
}

void create_settings_tabs(PelgorHandle dialog, PelgorHandle font)
{
    PelgorRect client{};
    PelgorGetClientRect(dialog, &client);
    state->tabs = PelgorCreateWindow(0, "vtab_control", "", tab_control_style, 0, 0,
                                     static_cast<int32_t>(client.right - client.left), 100, dialog,
                                     settings_tab_control, nullptr, nullptr);
    // Without the control no page is made and state->page stays null, which validate_page and
    // wm_size both allow for.
    if (!state->tabs) return;
    if (font) SendMessageEmulation(state->tabs, wm_set_font, reinterpret_cast<uint64_t>(font), 0);
    // Inserted in the order of pages, so the selection the control reports can be used directly as
    // a page index.
    for (int i = 0; i < n_pages; i++) {
        PelgorTabItem item{1, 0, 0, GetResourceString(pages[i].label)};
        SendMessageEmulation(state->tabs, wm_tab_insert_item, static_cast<uint64_t>(i), reinterpret_cast<int64_t>(&item));
    }
    // the time bounds are locked while a simulation mode is on: the dialog opens on Info
    show_settings_page(dialog, state->time_locked ? tab_info : tab_time);
}

int64_t model_settings_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (!state) return 0;
    switch (message) {
    case wm_init_dialog:
        create_settings_tabs(dialog, fit_dialog_to_font(dialog, 0));
        return 1;
    case wm_size:
        // A size message can come before the first page exists.
        if (state->page) fit_page_to_tabs();
        return 0;
    case wm_notify: {
        const auto *header = reinterpret_cast<const PelgorNotifyHeader *>(lparam);
        if (!header || header->id_from != static_cast<uint32_t>(settings_tab_control)) return 0;
        // Leaving a tab copies its controls into the working copy. A refusal answers 1, and the
        // user stays on the page with the faulty field.
        if (header->code == tab_changing) return validate_page() ? 0 : 1;
        if (header->code == tab_changed) {
            const int chosen = static_cast<int>(SendMessageEmulation(state->tabs, wm_tab_get_cur_sel, 0, 0));
            if (chosen == tab_time && state->time_locked) {
                report(0, msg_box_error, "%s", GetResourceString(msg_settings_time_locked));
                // The selection has already moved, so it is set back to the tab whose page is
                // still shown; the page itself was not replaced.
                SendMessageEmulation(state->tabs, wm_tab_set_cur_sel, static_cast<uint64_t>(state->tab), 0);
                return 0;
            }
            show_settings_page(dialog, chosen);
        }
        return 0;
    }
    case wm_command:
        switch (wparam & 0xFFFF) {
        case 1:
            // Checks only the page shown: the others were taken when the user left them, and pages
            // never opened still hold the values read at the start.
            if (validate_page()) PelgorEndDialog(dialog, 1);
            return 1;
        case 2:
            // Closes without validating, and the result 0 keeps write_back from running.
            PelgorEndDialog(dialog, 0);
            return 1;
        default: return 0;
        }
    default: return 0;
    }
}

int model_settings_dialog(model_hnd model)
{
    if (!model_head(model)) return 0;
    // Tries the lock instead of waiting. A call that does not get it returns 0 and leaves state
    // pointing at the working copy of the open dialog.
    std::unique_lock<std::mutex> only(one_dialog, std::try_to_lock);
    if (!only.owns_lock()) return 0;
    tag_settings_state working;
    working.model = model;
    working.before = working.edited = read_time_fields(model);
    working.datasets = copy_refmode_datasets(model);
    working.fields_before = working.fields = read_settings_fields(model);
    // Only the strict units bit is passed on; the other bits of options[0] are not the units
    // page's to change.
    working.units.flags = working.fields.options[0] & strict_units_bit;
    working.units.model = model;
    working.time_locked = classic_simulation_state() != classic_idle;
    if (classic_window_rec *window = active_model_window())
        if (tag_sketch_state *sketch = model_window_state(window)) working.model_path = model_file_path(sketch, model);
    // Published only once the copy is complete, and before the dialog starts, since its procedures
    // do nothing while state is null.
    state = &working;
    const int64_t result = PelgorDialogBox(model_settings_template, nullptr, model_settings_dialog_proc, 0);
    const bool accepted = result == 1;
    // write_back reads through state and uses the packed units, so it has to come before the
    // cleanup below. The model is marked changed only if something was written.
    if (accepted && write_back()) mark_model_changed(model);
    free_units_equivalence_edit(&working.units);
    units_equivalence_target = nullptr;
    // working ends with this function, so neither global may keep pointing into it.
    state = nullptr;
    // 1 means OK was pressed, even if no value differed and nothing was written.
    return accepted ? 1 : 0;
}
