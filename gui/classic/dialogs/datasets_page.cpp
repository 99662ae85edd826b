// The datasets page of the control panel: run files of the model folder beside the display
// runs, moved between the two lists through the display-run list of the current model.
#include "gui/classic/dialogs/datasets_page.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/classic_file_prompt.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/main_thread_call.h"
#include "engine/model/model_services.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/files.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Turns the page's messages into changes of the model's display-run list. A command asks the
// engine for the change, the engine answers through show_display_runs, which fills the right-hand
// list, and fill_run_file_list scans the folder for the left-hand one, leaving out names already
// displayed. The display runs must therefore be current before the folder is scanned. page_window
// and refresh_pending link the dialog procedure to the two service entries, which move to the main
// thread before they touch either. The text of a run and the tidying of a file list need no open
// page.
constexpr uint32_t notify_selection_changed = 1, notify_double_click = 2;
constexpr int live_resimulating = 2;
constexpr int field_chars = 1024;
// The engine changes the display runs on workers too: the page hears of it on the main
// thread (kinds of ours, naming the work).
constexpr uint32_t request_show_display_runs = 61610;
constexpr uint32_t request_refresh_datasets = 61611;
// The run info block keeps the offsets of its two texts in its first record, which a new
// heap hands out at word 7.
constexpr uint32_t run_info_record_word = 7;

// Set when the page starts and cleared when it is destroyed; while it is null the service entries
// have nothing to fill.
PelgorHandle page_window = nullptr;
// True from a show_display_runs call with a negative count until the next activation. Both lists
// stay disabled meanwhile, so no row of an outdated list can be picked.
bool refresh_pending = false;
std::string browse_file;  // the last file chosen with the browse button

PelgorHandle item(PelgorHandle page, int32_t id) { return PelgorGetDlgItem(page, id); }

std::string row_text(PelgorHandle list, int32_t row)
{
    // Starts empty, so a row whose text cannot be read gives an empty name rather than leftover
    // bytes.
    char text[1025] = "";
    PelgorListBoxGetText(list, row, text, sizeof text);
    return text;
}

// The selected row numbers of a multiple-selection list. A negative limit means no limit; a limit
// of 0 gives no rows, which is what unloading gets for a model without settings.
std::vector<int32_t> selected_rows(PelgorHandle list, int limit)
{
    const int64_t n = SendMessageEmulation(list, lb_get_sel_count, 0, 0);
    // A count of 0 and a negative error reply both end here, before the count is used as a size.
    if (n <= 0) return {};
    std::vector<int32_t> rows(static_cast<size_t>(n));
    const int64_t got = SendMessageEmulation(list, lb_get_sel_items, static_cast<uint64_t>(n),
                                             reinterpret_cast<int64_t>(rows.data()));
    // Shrinks to the number of rows really delivered, so that no zero-filled element passes for
    // row 0.
    rows.resize(static_cast<size_t>(got > 0 ? got : 0));
    if (limit >= 0 && rows.size() > static_cast<size_t>(limit)) rows.resize(static_cast<size_t>(limit));
    return rows;
}

// Never null: an entry without a name gives an empty string, so callers can compare or copy the
// result directly. The text lies in the settings' heap and is not owned by the caller.
const char *entry_name(tag_model_settings *s, int index)
{
    const char *name = settings_heap_text(s, display_run_entry(s, index)->name);
    return name ? name : "";
}

void fill_run_file_list(PelgorHandle page, model_hnd model)
{
    // Leaves the list as it stands in these two states; the reset comes only after this test.
    if (toolkit_gui_active() || session_live_state() == live_resimulating) return;
    PelgorHandle list = item(page, datasets_item_available);
    SendMessageEmulation(list, lb_reset_content, 0, 0);
    const char *folder = model_directory();
    if (!folder || !*folder) return;
    // The star is appended with no separator, so the folder text has to end in one already.
    // Otherwise the pattern would match names that begin like the folder's own.
    std::string pattern = std::string(folder) + "*";
    PelgorFindData found{};
    PelgorHandle search = PelgorFindFirstFile(pattern.data(), &found);
    if (search == reinterpret_cast<PelgorHandle>(-1) || !search) return;
    do {
        // Only the two run-data kinds are listed, and a run already among the display runs is left
        // out, so a name appears in one list or the other.
        const int kind = file_kind_of(found.file_name, -1);
        if ((kind == file_kind_run_data || kind == file_kind_run_data_x) && !is_dataset_name(model, found.file_name))
            SendMessageEmulation(list, lb_add_string, 0, reinterpret_cast<int64_t>(found.file_name));
    } while (PelgorFindNextFile(search, &found));
    PelgorFindClose(search);
}

// Passes the chosen rows to the engine as names. Row k of the loaded list stands for entry k of
// the settings, so the rows are checked against the current entry count and any beyond it are
// dropped.
void set_runs_from_list(model_hnd model, int mode, const std::vector<int32_t> &rows)
{
    tag_model_settings *s = settings_of(model);
    if (!s || rows.empty()) return;
    // entry_name points into the settings' heap, which belongs to the very list being changed.
    // Scratch copies keep the names readable throughout the call.
    std::vector<const char *> names;
    for (int32_t row : rows)
        if (row >= 0 && row < display_run_count(s)) names.push_back(scratch_strdup(entry_name(s, row)));
    if (names.empty()) return;
    set_display_runs(model, mode, names.data(), static_cast<int>(names.size()));
    refresh_sketch_sliders();
}

void load_selected_runs(PelgorHandle page, model_hnd model)
{
    PelgorHandle list = item(page, datasets_item_available);
    const std::vector<int32_t> rows = selected_rows(list, -1);
    // from the bottom up, so that the rows still to come keep their places
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::string name = row_text(list, *row);
        // The row goes only when the engine reports that the run was added; a run it did not add
        // stays listed and can be tried again.
        if (add_display_run(model, display_run_if_new, name.c_str(), 0, 0))
            SendMessageEmulation(list, lb_delete_string, static_cast<uint64_t>(*row), 0);
    }
    refresh_sketch_sliders();
}

// Listed names always carry their extension, so each row names its own file: a name
// forced to the default run-data extension could name a different file of the same stem.
void delete_run_files(PelgorHandle page, model_hnd model, const std::vector<int32_t> &rows)
{
    PelgorHandle list = item(page, datasets_item_available);
    std::vector<std::string> names;
    const int n = static_cast<int>(rows.size());
    int in_use = 0;
    for (int32_t row : rows) {
        std::string name = row_text(list, row);
        // A run that is loaded is counted but never put up for deletion; names ends up holding n -
        // in_use files.
        if (find_loaded_run(name.c_str()) >= 0) in_use++;
        else names.push_back(name);
    }
    if (names.empty()) {
        report(0, msg_box_error, "%s", GetResourceString(msg_datasets_all_in_use));
        return;
    }
    if (in_use > 0) {
        // With five rows chosen and two of them loaded, the question gets 2, 5 and 3: in use,
        // chosen, and left to delete.
        if (!message_box_printf(GetResourceString(msg_datasets_some_in_use), in_use, n, n - in_use)) return;
    } else if (!message_box_printf(GetResourceString(msg_datasets_delete_question), names.back().c_str(), n - 1)) {
        return;
    }
    for (const std::string &name : names) file_delete(name.c_str(), 1);
    // The folder is read again instead of removing rows, so a file that could not be deleted shows
    // up once more.
    fill_run_file_list(page, model);
}

// Describes the current row of either list. A loaded run is described from memory; for any other
// run the header is read from its file, without loading the run's data.
void describe_selected_run(PelgorHandle page, int32_t list_id)
{
    PelgorHandle list = item(page, list_id);
    const int64_t row = SendMessageEmulation(list, lb_get_cur_sel, 0, 0);
    if (row < 0) {
        report(0, msg_box_error, "%s", GetResourceString(msg_datasets_no_run_chosen));
        return;
    }
    const std::string name = row_text(list, static_cast<int32_t>(row));
    const char *text = nullptr;
    const int loaded = find_loaded_run(name.c_str());
    // get_run and release_run form a pair: the text is built before the release, while the header
    // may still be read.
    if (tag_run_rec *r = loaded >= 0 ? get_run(loaded) : nullptr) {
        text = dataset_description(name.c_str(), &r->header, 0);
        release_run(r);
    } else {
        tag_run_header header{};
        const int file = open_run_file(name.c_str(), &header, 0, -1, file_kind_run_data_x);
        if (file < 0) {
            report(0, msg_box_error, GetResourceString(msg_datasets_header_unreadable), name.c_str());
            return;
        }
        // The info block has to be read while the file is open. A header without run info skips
        // the read and goes on with a null handle.
        tag_hblk_head **info = header.run_info ? read_run_header_block(file, 0, header.version) : nullptr;
        // In the file's header this field only tells that a block exists. dataset_description
        // takes it for a handle in memory, so it is replaced in both cases, with 0 when there is
        // no block.
        header.run_info = reinterpret_cast<uintptr_t>(info);
        file_close_handle(file);
        text = dataset_description(name.c_str(), &header, 0);
        // The block belongs to this method and is freed only after the description has copied its
        // texts.
        if (info) hblk_free(info);
    }
    report(0, msg_box_info, "%s", text);
}

struct item_box {
    PelgorHandle window = nullptr;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// An item's rectangle relative to the page's client area.
item_box box_of(PelgorHandle page, int32_t id)
{
    item_box b;
    b.window = item(page, id);
    // A missing item keeps a null window and a size of 0; place ignores it, and the sums in the
    // layout still work.
    if (!b.window) return b;
    PelgorRect r{};
    PelgorGetWindowRect(b.window, &r);
    // Only the corner is converted to client coordinates. Width and height are differences and are
    // the same in either system.
    PelgorPoint corner{r.left, r.top};
    PelgorScreenToClient(page, &corner);
    b.x = static_cast<int32_t>(corner.x);
    b.y = static_cast<int32_t>(corner.y);
    b.width = static_cast<int32_t>(r.right - r.left);
    b.height = static_cast<int32_t>(r.bottom - r.top);
    return b;
}

void place(const item_box &b, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Width and height are kept at 1 or more, because on a very small page the subtractions in the
    // layout can fall to 0 or below.
    if (b.window) PelgorSetWindowPos(b.window, nullptr, x, y, width > 0 ? width : 1, height > 0 ? height : 1, 0);
}

void layout_datasets_page(PelgorHandle page)
{
    PelgorRect client{};
    PelgorGetClientRect(page, &client);
    const auto width = static_cast<int32_t>(client.right), bottom = static_cast<int32_t>(client.bottom);
    const item_box load = box_of(page, datasets_item_load);
    // a is the right edge of the left column and b the left edge of the right one, with the load
    // button centred between them and 2 pixels free on each side. For width 400 and a button of
    // 60, a is 168, b is 232 and the button covers 170 to 230.
    const int32_t a = (width - load.width) / 2 - 2, b = (width + load.width) / 2 + 2;
    place(load, a + 2, load.y, load.width, load.height);
    // the middle column's buttons move with it, each at its own height
    for (int32_t id : {datasets_item_unload, datasets_item_describe}) {
        const item_box middle = box_of(page, id);
        place(middle, a + 2, middle.y, middle.width, middle.height);
    }

    const item_box del = box_of(page, datasets_item_delete);
    const int32_t row_top = bottom - del.height - 2;
    // Centred under the left column, which spans 0 to a. The list above it then takes the height
    // that remains, less a gap of 2.
    place(del, (a - del.width) / 2, row_top, del.width, del.height);
    const item_box available = box_of(page, datasets_item_available);
    place(available, available.x, available.y, a - available.x, row_top - 2 - available.y);

    const item_box spare = box_of(page, datasets_item_spare);
    const item_box browse = box_of(page, datasets_item_browse);
    int32_t browse_top = bottom - browse.height - 2;
    // The spare button may be absent from the template. With it, browse moves up one row: for
    // bottom 300 and two buttons 20 high, spare starts at 278 and browse at 256; without it browse
    // starts at 278.
    if (spare.window) {
        const int32_t spare_top = bottom - spare.height - 2;
        place(spare, (width + b - spare.width) / 2, spare_top, spare.width, spare.height);
        browse_top = spare_top - 2 - browse.height;
    }
    place(browse, (width + b - browse.width) / 2, browse_top, browse.width, browse.height);
    const item_box loaded = box_of(page, datasets_item_loaded);
    // Runs from b to 2 pixels before the page's right edge, and down to 2 pixels above the browse
    // button.
    place(loaded, b, loaded.y, width - b - 2, browse_top - 2 - loaded.y);
    const item_box describe = box_of(page, datasets_item_describe_loaded);
    place(describe, b, describe.y, describe.width, describe.height);
    PelgorInvalidateRect(page, nullptr, 1);
}

void browse_for_run(PelgorHandle page, model_hnd model)
{
    const char *chosen = prompt_file_name(GetResourceString(msg_datasets_browse_title), browse_file.c_str(), 0, 8, 0, 8,
                                          0, 0, file_extension_table[file_kind_run_data_x]);
    // No name means the prompt gave nothing; the lists and the remembered file stay as they are.
    if (!chosen || !*chosen) return;
    std::string name = chosen;
    add_display_run(model, display_run_if_new, name.c_str(), 0, 0);
    browse_file = name;
    fill_run_file_list(page, model);
}

void enable_lists(PelgorHandle page, int enable)
{
    PelgorEnableWindow(item(page, datasets_item_loaded), enable);
    PelgorEnableWindow(item(page, datasets_item_available), enable);
}

// Carries out one item's command. The result becomes the dialog procedure's reply: 1 for handled,
// 0 otherwise.
int64_t command(PelgorHandle page, model_hnd model, int32_t id, uint32_t notification)
{
    switch (id) {
    case datasets_item_available:
        if (notification != notify_double_click) return 0;
        // A double click takes the same path as the load button, by sending the page that button's
        // command.
        SendMessageEmulation(page, wm_command, datasets_item_load, 0);
        return 1;
    case datasets_item_describe: describe_selected_run(page, datasets_item_available); return 0;
    case datasets_item_unload: {
        tag_model_settings *s = settings_of(model);
        // The selection is cut to the number of display runs, so a list longer than the model's
        // own cannot ask for entries that do not exist.
        set_runs_from_list(model, display_runs_remove,
                           selected_rows(item(page, datasets_item_loaded), s ? display_run_count(s) : 0));
        fill_run_file_list(page, model);
        return 1;
    }
    case datasets_item_spare: return 1;
    case datasets_item_delete: {
        const std::vector<int32_t> rows = selected_rows(item(page, datasets_item_available), -1);
        if (!rows.empty()) delete_run_files(page, model, rows);
        return 1;
    }
    case datasets_item_loaded: {
        const std::vector<int32_t> rows = selected_rows(item(page, datasets_item_loaded), -1);
        if (notification == notify_selection_changed) {
            // Selecting rows is itself a command here: the chosen runs move to the front of the
            // display order.
            set_runs_from_list(model, display_runs_front, rows);
            return 1;
        }
        if (notification != notify_double_click) return 0;
        // Unloads only when row 0 alone is selected. Since a selection change has its run moved to
        // the front, the run just clicked is expected there.
        if (rows.size() == 1 && rows[0] == 0) SendMessageEmulation(page, wm_command, datasets_item_unload, 0);
        return 1;
    }
    case datasets_item_load: load_selected_runs(page, model); return 1;
    case datasets_item_describe_loaded: describe_selected_run(page, datasets_item_loaded); return 0;
    case datasets_item_browse: browse_for_run(page, model); return 1;
    default: return 0;
    }
}

// Both lists again: the display runs (through the engine, which fills the page) and the
// run files of the model folder that are not among them.
void list_runs(PelgorHandle page, model_hnd model)
{
    // This must come first: fill_run_file_list leaves out the display runs, so it needs the
    // recomputed list.
    set_display_runs(model, display_runs_recompute, nullptr, 0);
    fill_run_file_list(page, model);
}

}  // namespace

int64_t datasets_page_proc(PelgorHandle page, uint32_t message, uint64_t wparam, int64_t)
{
    switch (message) {
    case wm_init_dialog:
        // no dialog font configured is no reason to stop: the template's own font stays
        fit_dialog_to_font(page, 1);
        // Set before list_runs, because show_display_runs drops its call while no page is known.
        page_window = page;
        refresh_pending = false;
        list_runs(page, session_model());
        layout_datasets_page(page);
        return 1;
    case wm_size: layout_datasets_page(page); return 0;
    case wm_activate:
        // The low word is 0 when the window loses activation, which is no moment to refill.
        // Without a pending change the lists are still good.
        if ((wparam & 0xFFFF) == 0 || !refresh_pending) return 0;
        enable_lists(page, 1);
        list_runs(page, session_model());
        browse_file.clear();
        refresh_pending = false;
        return 0;
    case wm_command:
        // the control panel outlives the model: a command works on the model current now
        return command(page, session_model(), static_cast<int32_t>(wparam & 0xFFFF),
                       static_cast<uint32_t>((wparam >> 16) & 0xFFFF));
    case wm_destroy:
        // Compares first, so that a late destroy message of an earlier page cannot unregister a
        // newer one.
        if (page == page_window) page_window = nullptr;
        return 0;
    default: return 0;
    }
}

void show_display_runs(const char *const *names, int count, int active)
{
    // the worker waits, so its names stay valid while the main thread reads them
    if (!on_gui_thread()) {
        run_on_main_thread(request_show_display_runs, [&] { show_display_runs(names, count, active); });
        return;
    }
    if (!page_window) return;
    if (count < 0) {
        refresh_pending = true;
        enable_lists(page_window, 0);
        return;
    }
    PelgorHandle list = item(page_window, datasets_item_loaded);
    SendMessageEmulation(list, lb_reset_content, 0, 0);
    // A null name still gets an empty row, because later commands match row numbers to entries. A
    // null names array leaves the list empty.
    for (int i = 0; i < count && names; i++)
        SendMessageEmulation(list, lb_add_string, 0, reinterpret_cast<int64_t>(names[i] ? names[i] : ""));
    // Selects the active runs, which come first in the list. The high word is the last row and the
    // low word the first: active 3 gives 2 << 16, so rows 0 to 2.
    if (active > 0)
        SendMessageEmulation(list, lb_sel_item_range, 1, static_cast<int64_t>(active - 1) << 16);
}

int refresh_datasets_page()
{
    if (!on_gui_thread()) return run_on_main_thread(request_refresh_datasets, refresh_datasets_page);
    if (!page_window) return 0;
    fill_run_file_list(page_window, session_model());
    // Reports that a page is open, even if fill_run_file_list had reason to leave the list
    // untouched.
    return 1;
}

int is_dataset_name(model_hnd model, const char *name)
{
    tag_model_settings *s = settings_of(model);
    if (!s || !s->heap || !name) return 0;
    for (int i = 0; i < display_run_count(s) && i < max_display_runs; i++)
        if (strcasecmp(entry_name(s, i), name) == 0) return 1;
    return 0;
}

char *dataset_description(const char *name, const tag_run_header *header, int mode)
{
    // Collected in a string first and copied to scratch memory at the end, so the result does not
    // depend on the header or the info block any longer.
    std::string text;
    auto piece = [&text](int32_t message, const char *value) {
        char line[1200];
        snprintf(line, sizeof line, GetResourceString(message), value ? value : "");
        text += line;
    };
    if (mode == 0) piece(msg_dataset_describe_name, name);
    // The header's text may fill its field with no terminating zero, so at most 75 characters are
    // taken.
    if (header && (mode == 0 || mode == 1)) piece(msg_dataset_describe_text, std::string(header->text, strnlen(header->text, 75)).c_str());
    auto *info = header ? reinterpret_cast<tag_hblk_head **>(static_cast<uintptr_t>(header->run_info)) : nullptr;
    // word 2 of a block is its size in words
    if (info && hblk_ptr(info, 0)[2] > run_info_record_word + 1) {
        const uint32_t *texts = hblk_ptr(info, run_info_record_word);
        // An offset of 0 means that the block has no such text. The second text is also skipped
        // when it is present but empty.
        if ((mode == 0 || mode == 2) && texts[0]) piece(msg_dataset_describe_command, hblk_text(info, texts[0]));
        if ((mode == 0 || mode == 3) && texts[1] && *hblk_text(info, texts[1]))
            piece(msg_dataset_describe_note, hblk_text(info, texts[1]));
    }
    if (header && (mode == 0 || mode == 4) && header->kind != 'A' && header->payoff != 0) {
        char line[200];
        snprintf(line, sizeof line, GetResourceString(msg_dataset_describe_payoff), header->payoff);
        text += line;
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // The loop above removes however many line feeds the last message ended with, none included,
    // so adding one here always leaves exactly one.
    text += '\n';
    return scratch_strdup(text.c_str());
}

std::string tidy_run_file_list(const std::string &text)
{
    size_t start = 0;
    // Bytes from 0x80 up are never looked up in the class table; they count as part of a name and
    // end the skipping.
    while (start < text.size() && (text[start] == ',' || (static_cast<unsigned char>(text[start]) < 0x80 &&
                                                          (char_class_table[static_cast<unsigned char>(text[start])] & char_white))))
        start++;
    std::string tidy;
    // A comma is kept only after something other than a comma. From ", a,,b," the start moves to
    // the a, the second of the two commas is dropped and the last one is removed below, which
    // leaves "a,b".
    for (size_t i = start; i < text.size(); i++)
        if (text[i] != ',' || tidy.empty() || tidy.back() != ',') tidy += text[i];
    if (!tidy.empty() && tidy.back() == ',') tidy.pop_back();
    return tidy;
}

void edit_run_file_list_field(PelgorHandle field, int kind)
{
    struct chooser {
        int32_t title;
        int mask_low, mask_high, select_low, select_high, file_kind;
    };
    // Indexed by kind, so the rows must keep the order of the kinds given in the header.
    static const chooser choosers[] = {
        {msg_choose_run_files_title, 8, 0, 8, 0, file_kind_run_data_x},
        {msg_choose_command_files_title, 2097152, 0, 2097152, 0, file_kind_command_script},
        {msg_choose_change_files_title, 8576, 2, 128, 0, 3},
        {msg_choose_data_files_title, 8576, 2, 128, 0, 31},
    };
    if (!field || kind < 0 || kind > 3) return;
    const chooser &c = choosers[kind];
    const char *chosen = prompt_file_names_joined(GetResourceString(c.title), c.mask_low, c.mask_high, c.select_low,
                                                  c.select_high, nullptr, file_extension_table[c.file_kind]);
    // Commas go on both sides so that the new names cannot run into text before or after the
    // selection; the tidying then takes out those not needed.
    if (chosen && *chosen)
        SendMessageEmulation(field, em_replace_sel, 0, reinterpret_cast<int64_t>((std::string(",") + chosen + ",").c_str()));
    char text[field_chars + 1] = "";
    PelgorGetWindowText(field, text, sizeof text);
    // Runs after a cancelled choice too, so text typed by hand is tidied as well. The field is
    // written only if the text differs.
    const std::string tidy = tidy_run_file_list(text);
    if (tidy != text) PelgorSetWindowText(field, tidy.c_str());
}
