// The engine's publish dialog.
#include "gui/classic/dialogs/publish_dialog.h"
#include "engine/runtime/session_record.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gui/classic/shared/classic_file_prompt.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "engine/files/package_container.h"
#include "engine/files/prompt_names.h"
#include "engine/files/publish_defaults.h"
#include "engine/model/model_block.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/version_text.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Runs the modal dialog that gathers a publish record and has the package written from it.
// publish_model_command checks the current model, puts it in the shared state and opens the
// dialog; publish_dialog_proc then hands commands to the helpers. fill_publish_dialog turns a
// record into control contents and read_publish_dialog does the reverse, both for OK and for
// saving settings. The order of files ties the two together: package first, main file second, list
// entries after. update_publish_kind keeps captions, extensions and option boxes in step with the
// radios, using state.layout to tell a real change from a repeated click.
enum : int32_t {
    item_model_layout = 975,
    item_archive_layout = 976,
    item_data_layout = 1740,
    item_description = 977,
    item_check_4 = 978,
    item_add_files = 979,
    item_files = 980,
    item_remove_file = 981,
    item_browse_main = 982,
    item_main_file = 983,
    item_main_caption = 984,
    item_browse_package = 985,
    item_package_file = 986,
    item_restrict_b = 987,
    item_restrict_a = 988,
    item_use_password = 989,
    item_confirmation = 990,
    item_password = 991,
    item_option_2 = 992,
    item_option_1 = 993,
    item_mark_file = 994,
    item_option_3 = 995,
    item_option_5 = 996,
    item_option_4 = 997,
    item_option_6 = 998,
    item_include_settings = 1000,
    item_check_2 = 1001,
    item_check_3 = 1002,
    item_load_settings = 1745,
    item_save_settings = 1746,
};
constexpr uint32_t notify_changed = 768;
constexpr uint32_t notify_double_click = 2;
constexpr int file_kind_ycd = 11, file_kind_frm = 8, file_kind_package = 41, file_kind_archive = 42;
constexpr uint32_t box_yes_no_question = 0x24;
constexpr int answer_yes = 6;
constexpr int password_limit = 1023;

// The file prompts take their kinds as two 32-bit masks, and the kind number decides which one.
// Kind 39 gives 0 here and 1 << 7 from high_bit, so a kind passed through the wrong helper drops
// out of the mask without an error.
constexpr int bit(int kind) { return kind < 32 ? 1 << kind : 0; }
constexpr int high_bit(int kind) { return kind >= 32 ? 1 << (kind - 32) : 0; }

// The check boxes and the record's fields they give.
const std::pair<int32_t, int32_t tag_publish_settings::*> check_fields[] = {
    {item_option_1, &tag_publish_settings::option_1}, {item_option_2, &tag_publish_settings::option_2},
    {item_option_3, &tag_publish_settings::option_3}, {item_option_4, &tag_publish_settings::option_4},
    {item_option_5, &tag_publish_settings::option_5}, {item_option_6, &tag_publish_settings::option_6},
    {item_include_settings, &tag_publish_settings::include_settings},
    {item_check_2, &tag_publish_settings::check_2}, {item_check_3, &tag_publish_settings::check_3},
    {item_check_4, &tag_publish_settings::check_4},
};

// One state serves the whole process, so one publish dialog can run at a time.
// publish_model_command resets it before and after the dialog.
struct publish_dialog_state {
    PelgorHandle parent = nullptr;
    model_hnd model = nullptr;  // the model published, for the dialog's life
    int layout = -1;  // the layout laid out last: 1 model package, 0 archive or data, -1 none
    std::string model_file;  // "" for the remembered model path
} state;

std::string item_text(PelgorHandle dialog, int32_t item, int32_t limit = 4096)
{
    // The extra character leaves room for the terminator, and the zero fill yields "" when the
    // call writes nothing.
    std::vector<char> text(static_cast<size_t>(limit) + 1, '\0');
    PelgorGetDlgItemText(dialog, item, text.data(), limit + 1);
    return text.data();
}

bool checked(PelgorHandle dialog, int32_t item) { return PelgorIsDlgButtonChecked(dialog, item) == 1; }
void check(PelgorHandle dialog, int32_t item, bool on) { PelgorCheckDlgButton(dialog, item, on ? 1 : 0); }
void enable(PelgorHandle dialog, int32_t item, bool on) { PelgorEnableWindow(PelgorGetDlgItem(dialog, item), on ? 1 : 0); }

int64_t list_message(PelgorHandle dialog, uint32_t message, uint64_t wparam = 0, int64_t lparam = 0)
{
    return PelgorSendDlgItemMessage(dialog, item_files, message, wparam, lparam);
}
std::string list_entry(PelgorHandle dialog, int64_t index)
{
    std::vector<char> text(2048, '\0');
    // The message carries two values in one word: the index in the low 32 bits and the buffer size
    // in the high 32. Entry 3 is sent as 3 | (2048 << 32). The index must not be negative, as its
    // sign bits would overwrite the size.
    const uint64_t word = static_cast<uint64_t>(index) | (static_cast<uint64_t>(text.size()) << 32);
    if (list_message(dialog, lb_get_text, word, reinterpret_cast<int64_t>(text.data())) < 0) return "";
    return text.data();
}
// Returns copies, so callers may change the list box while they walk the result.
std::vector<std::string> list_entries(PelgorHandle dialog)
{
    std::vector<std::string> entries;
    const int64_t count = list_message(dialog, lb_get_count);
    for (int64_t i = 0; i < count; i++) entries.push_back(list_entry(dialog, i));
    return entries;
}
void add_entry(PelgorHandle dialog, const std::string &name)
{
    list_message(dialog, lb_add_string, 0, reinterpret_cast<int64_t>(name.c_str()));
}

// The kind the layout radios choose.
int chosen_kind(PelgorHandle dialog)
{
    if (checked(dialog, item_archive_layout)) return publish_kind_archive;
    if (checked(dialog, item_data_layout)) return publish_kind_data;
    return publish_kind_model;
}
// Archive and data packages share one extension kind; the record's kind field is what tells them
// apart.
int package_extension_kind(int kind) { return kind == publish_kind_model ? file_kind_package : file_kind_archive; }

// Decides by the file kind the name maps to. The '>' mark of a list entry is not removed here, so
// callers with list entries strip it first.
bool is_model_file(const std::string &name)
{
    int kind = file_kind_of(name.c_str(), -1);
    return kind == file_kind_model_text || kind == file_kind_binary_model;
}

std::string folder_of(const std::string &path)
{
    // The slash stays on the result: "a/b/c" gives "a/b/", and a name without a slash gives "".
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// An open or save prompt owned by the dialog; the name chosen or "" when cancelled.
std::string prompt(PelgorHandle dialog, int title, int mode, int mask_low, int mask_high, int select_low,
                   int select_high, const char *extension)
{
    char *chosen = classic_prompt_file_name(dialog, GetResourceString(title), nullptr, mode, mask_low, mask_high,
                                            select_low, select_high, nullptr, extension);
    // Cancelling yields a null pointer, which must not reach the std::string constructor.
    return chosen ? chosen : "";
}

// The chosen name joined to the model folder.
std::string in_model_folder(const std::string &name)
{
    char *full = expand_path(model_directory(), name.c_str());
    // When no expanded path comes back, the name is used as it was chosen.
    return full ? full : name;
}

// Mark box and Remove follow the list's selection.
void follow_selection(PelgorHandle dialog)
{
    // A negative index means that no entry is selected.
    const int64_t at = list_message(dialog, lb_get_cur_sel);
    enable(dialog, item_mark_file, at >= 0);
    enable(dialog, item_remove_file, at >= 0);
    // The mark has no storage of its own: it is a leading '>' in the entry's text. The index test
    // comes first so that list_entry is not asked for a negative index.
    check(dialog, item_mark_file, at >= 0 && list_entry(dialog, at).rfind('>', 0) == 0);
}

void remove_selected(PelgorHandle dialog)
{
    const int64_t at = list_message(dialog, lb_get_cur_sel);
    if (at < 0) return;
    list_message(dialog, lb_delete_string, static_cast<uint64_t>(at));
    const int64_t count = list_message(dialog, lb_get_count);
    // The selection stays at the same position, or moves to the new last entry when the last one
    // went. With three entries, removing index 2 leaves a count of 2 and selects index 1, while
    // removing index 0 selects 0 again. An emptied list gets no selection, and follow_selection
    // then switches the mark box and Remove off.
    if (count > 0) list_message(dialog, lb_set_cur_sel, static_cast<uint64_t>(at < count ? at : count - 1));
    follow_selection(dialog);
}

void mark_selected(PelgorHandle dialog)
{
    const int64_t at = list_message(dialog, lb_get_cur_sel);
    if (at < 0) return;
    std::string name = list_entry(dialog, at);
    // The old mark comes off before a new one is put on, so repeated clicks cannot build up ">>".
    if (name.rfind('>', 0) == 0) name.erase(0, 1);
    if (checked(dialog, item_mark_file)) name.insert(0, ">");
    // The entry's text is replaced by deleting it and inserting the new text at the same index.
    // The deletion loses the selection, so it is set again afterwards; without that the next click
    // on the mark box would find nothing selected.
    list_message(dialog, lb_delete_string, static_cast<uint64_t>(at));
    list_message(dialog, lb_insert_string, static_cast<uint64_t>(at), reinterpret_cast<int64_t>(name.c_str()));
    list_message(dialog, lb_set_cur_sel, static_cast<uint64_t>(at));
}

// Further files, each relative to the main file's folder when it lies in or below it,
// and never twice (a marked entry counts as its name).
void add_files(PelgorHandle dialog)
{
    constexpr int kinds_low = bit(1) | bit(2) | bit(3) | bit(5) | bit(6) | bit(7) | bit(11) | bit(12) | bit(14) |
                              bit(15) | bit(16) | bit(17) | bit(19) | bit(20) | bit(26);
    char **chosen = nullptr;
    const int count = prompt_file_names(GetResourceString(msg_gui_dlg_pub_add_files_title), kinds_low, high_bit(39),
                                        0, high_bit(39), nullptr, nullptr, &chosen);
    const std::string main = item_text(dialog, item_main_file);
    // The main file's name is expanded to a full path first, so that its folder can be compared
    // with the chosen paths. Without a main file, or when its path has no folder, names are listed
    // as they were chosen.
    const std::string folder = main.empty() ? std::string() : folder_of(in_model_folder(main));
    for (int i = 0; i < count && chosen; i++) {
        if (!chosen[i] || !*chosen[i]) continue;
        std::string name = chosen[i];
        if (!folder.empty()) name = path_is_below(folder.c_str(), chosen[i]);
        bool listed = false;
        // The list is read again for each chosen name, so a name that appears twice in one choice
        // is also caught: the first copy is already listed when the second is tested.
        for (const std::string &entry : list_entries(dialog))
            listed = listed || entry == name || entry == ">" + name;
        if (!listed) add_entry(dialog, name);
    }
}

void browse_main_file(PelgorHandle dialog)
{
    std::string name;
    // The radios decide which kinds the prompt offers. The data layout is tested first and the
    // model layout is what remains.
    if (checked(dialog, item_data_layout))
        name = prompt(dialog, msg_pubdlg_data_main_title, prompt_open, bit(11), high_bit(39), 0, high_bit(39), nullptr);
    else if (checked(dialog, item_archive_layout))
        name = prompt(dialog, msg_pubdlg_archive_main_title, prompt_open, bit(19) | bit(20), 0, 0, 0, "ycd");
    else
        name = prompt(dialog, msg_gui_dlg_pub_choose_model, prompt_open, bit(1) | bit(2), 0, 0, 0, "mdl");
    // A cancelled prompt leaves the field as it was.
    if (!name.empty()) PelgorSetDlgItemText(dialog, item_main_file, in_model_folder(name).c_str());
}

void browse_package_file(PelgorHandle dialog)
{
    std::string name;
    // Archive and data packages use the same prompt, in line with package_extension_kind.
    if (chosen_kind(dialog) == publish_kind_model)
        name = prompt(dialog, msg_gui_dlg_pub_choose_package, prompt_open, 0, high_bit(35), 0, 0, "ypmx");
    else
        name = prompt(dialog, msg_pubdlg_archive_title, prompt_open, 0, 0, 0, 0, "ypax");
    if (!name.empty()) PelgorSetDlgItemText(dialog, item_package_file, in_model_folder(name).c_str());
}

void load_settings(PelgorHandle dialog)
{
    const std::string path = prompt(dialog, msg_gui_dlg_pub_load_title, prompt_open, bit(22), 0, 0, 0, "frm");
    if (path.empty()) return;
    // The dialog is filled only after the record has been read, so an unreadable file leaves the
    // current entries in place.
    if (tag_publish_settings *record = read_publish_settings(in_model_folder(path).c_str()))
        fill_publish_dialog(dialog, record);
    else
        report(0, msg_box_error, "%s", GetResourceString(msg_pubdlg_settings_unreadable));
}

void save_settings(PelgorHandle dialog)
{
    // Reading the dialog comes before the prompt and applies the same checks as OK. A refused
    // password or a data package without its main file therefore ends the save before a file name
    // is asked for.
    tag_publish_settings *record = read_publish_dialog(dialog);
    if (!record) return;
    const std::string path = prompt(dialog, msg_gui_dlg_pub_save_title, prompt_save_confirm, bit(22), 0, 0, 0, "frm");
    if (path.empty()) return;
    if (!write_publish_settings(record, in_model_folder(path).c_str()))
        report(0, msg_box_error, "%s", GetResourceString(msg_pubdlg_settings_unwritten));
}

// The options' ties: the first needs the second and third, the second the third.
void tie_options(PelgorHandle dialog, int32_t item)
{
    // item is the box just clicked, and the ties are applied from its new state. Checking the
    // second option pulls in the third.
    if (item == item_option_2 && checked(dialog, item_option_2)) check(dialog, item_option_3, true);
    if (item == item_option_1 && checked(dialog, item_option_1)) {
        check(dialog, item_option_3, true);
        check(dialog, item_option_2, true);
    }
    // Clearing the third option takes away what the other two rest on, so both are cleared with
    // it.
    if (item == item_option_3 && !checked(dialog, item_option_3)) {
        check(dialog, item_option_1, false);
        check(dialog, item_option_2, false);
    }
}

std::string default_description()
{
    return version_string() + " Linux " + version_processor;
}

}  // namespace

void update_publish_kind(PelgorHandle dialog, int model_layout, const tag_publish_settings *record)
{
    // A negative argument starts afresh. With the layout reset to -1, the comparison below sees a
    // change and sets the option boxes, while the forget flag keeps the file names just filled in
    // from being converted.
    bool forget = model_layout < 0;
    if (forget) {
        state.layout = -1;
        model_layout = 1;
    }
    // Archive and data both count as layout 0, so switching between those two is no change.
    const bool changed = state.layout != model_layout;
    if (changed && !forget) {
        // An existing package name is kept and takes the extension of the new layout; an empty
        // field stays empty.
        const std::string package = item_text(dialog, item_package_file);
        if (!package.empty()) {
            const int kind = model_layout ? file_kind_package : file_kind_archive;
            PelgorSetDlgItemText(dialog, item_package_file, change_extension(package.c_str(), kind, 1));
        }
        const std::string main = item_text(dialog, item_main_file);
        // A model cannot remain the main file of an archive or data package, so it moves to the
        // top of the file list and the field is emptied for another choice. Going back to the
        // model layout does not move it out of the list again.
        if (!model_layout && is_model_file(main)) {
            list_message(dialog, lb_insert_string, 0, reinterpret_cast<int64_t>(main.c_str()));
            PelgorSetDlgItemText(dialog, item_main_file, "");
        }
    }
    int caption = msg_pubdlg_main_model;
    // The caption is set even when the layout is unchanged, because archive and data differ in it.
    // The radios must already show the new choice when this runs.
    if (!model_layout) caption = checked(dialog, item_archive_layout) ? msg_pubdlg_main_archive : msg_pubdlg_main_data;
    PelgorSetDlgItemText(dialog, item_main_caption, GetResourceString(caption));
    enable(dialog, item_main_file, !model_layout);
    enable(dialog, item_browse_main, !model_layout);
    // Leaving here keeps the option boxes as the user set them when only archive and data were
    // exchanged, or when the same radio was clicked again.
    if (!changed) return;
    // An option that the layout does not offer is switched off and cleared, so read_publish_dialog
    // stores 0 for it. One that is offered follows the record, or is checked when there is none.
    auto option = [&](int32_t item, int32_t value, bool available) {
        enable(dialog, item, available);
        check(dialog, item, available && (record ? value != 0 : true));
    };
    option(item_option_5, record ? record->option_5 : 1, true);
    option(item_option_1, record ? record->option_1 : 1, model_layout != 0);
    option(item_option_2, record ? record->option_2 : 1, model_layout != 0);
    option(item_option_6, record ? record->option_6 : 1, model_layout != 0);
    option(item_option_4, record ? record->option_4 : 1, true);
    option(item_option_3, record ? record->option_3 : 1, true);
    // Stored last, because the comparison above needs the previous layout.
    state.layout = model_layout;
}

void fill_publish_dialog(PelgorHandle dialog, const tag_publish_settings *record)
{
    const tag_publish_settings *shown = record;
    // The defaults supply the texts, files and kind only. The null record itself is passed on to
    // update_publish_kind, which then checks the available options whatever the default record
    // holds.
    if (!shown) {
        const char *path = state.model_file.empty() ? model_path_text(0) : state.model_file.c_str();
        shown = default_publish_settings(state.model, path, default_description().c_str());
    }
    // The dialog is first laid out as a model package and switched below if the record has another
    // kind.
    check(dialog, item_model_layout, true);
    check(dialog, item_archive_layout, false);
    check(dialog, item_data_layout, false);
    check(dialog, item_include_settings, shown->include_settings != 0);
    PelgorSetDlgItemText(dialog, item_description, shown->description ? shown->description : "");
    // File 0 is the package and file 1 the main file, the order in which read_publish_dialog adds
    // them. The list takes the files from 2 on.
    const char *package = publish_settings_file(shown, 0), *main = publish_settings_file(shown, 1);
    PelgorSetDlgItemText(dialog, item_package_file, package ? package : "");
    PelgorSetDlgItemText(dialog, item_main_file, main ? main : "");
    list_message(dialog, lb_reset_content);
    for (int i = 2; i < publish_settings_file_count(shown); i++) add_entry(dialog, publish_settings_file(shown, i));
    // Comes after the fields and the list are filled, as a following switch to layout 0 works on
    // their contents.
    update_publish_kind(dialog, -1, record);
    // For an archive or data record the layout runs from -1 to 1 and then to 0. The second step is
    // a real change, so it adapts the package extension, moves a model out of the main field and
    // sets the options again. The radios are changed first because the caption depends on them.
    if (shown->kind != publish_kind_model) {
        check(dialog, item_model_layout, false);
        check(dialog, shown->kind == publish_kind_data ? item_data_layout : item_archive_layout, true);
        update_publish_kind(dialog, 0, record);
    }
    follow_selection(dialog);
}

tag_publish_settings *read_publish_dialog(PelgorHandle dialog)
{
    // Fills a new record from the controls and returns early at the first check that fails, so
    // callers receive either a complete record or null.
    tag_publish_settings *record = new_publish_settings();
    record->use_password = checked(dialog, item_use_password) ? 1 : 0;
    // The two password fields count only while the box is checked; text left in them is otherwise
    // ignored. An empty password is refused even when both fields agree.
    if (record->use_password) {
        const std::string password = item_text(dialog, item_password, password_limit);
        if (password.empty() || password != item_text(dialog, item_confirmation, password_limit)) {
            report(0, msg_box_error, "%s", GetResourceString(msg_pubdlg_password_refused));
            return nullptr;
        }
        record->password = scratch_strdup(password.c_str());
    }
    // the package carries the extension of its kind, so that an archive is never named
    // as a model package
    record->kind = chosen_kind(dialog);
    const std::string package = item_text(dialog, item_package_file);
    // The order of these calls is the record's file order, which fill_publish_dialog relies on:
    // package, main file, then the list.
    publish_settings_add_file(record, change_extension(package.c_str(), package_extension_kind(record->kind), 1));
    const std::string main = item_text(dialog, item_main_file);
    publish_settings_add_file(record, main.c_str());
    bool model_listed = is_model_file(main);
    for (const std::string &entry : list_entries(dialog)) {
        // The entry is stored with its '>' mark, while the test for a model looks at the bare
        // name.
        publish_settings_add_file(record, entry.c_str());
        model_listed = model_listed || is_model_file(entry.rfind('>', 0) == 0 ? entry.substr(1) : entry);
    }
    if (record->kind == publish_kind_data && main.empty()) {
        PelgorMessageBox(GetResourceString(msg_pubdlg_data_needs_main), GetResourceString(msg_pubdlg_caption), 0);
        return nullptr;
    }
    // Asked only when neither the main file nor the list names a model. Yes returns to the dialog
    // to change the list, and any other answer goes on without a model.
    if (record->kind != publish_kind_model && !model_listed &&
        PelgorMessageBox(GetResourceString(msg_pubdlg_no_model_question), GetResourceString(msg_pubdlg_caption),
                         box_yes_no_question) == answer_yes)
        return nullptr;
    record->restrict_b = checked(dialog, item_restrict_b) ? 1 : 0;
    record->restrict_a = checked(dialog, item_restrict_a) ? 1 : 0;
    // Goes through the table of member pointers, so a further check box is read as soon as it has
    // a row there. Showing its value is separate work in fill_publish_dialog or
    // update_publish_kind.
    for (auto [item, field] : check_fields) record->*field = checked(dialog, item) ? 1 : 0;
    // The length is asked for first, so a description longer than item_text's default limit of
    // 4096 is not cut.
    const int64_t length = SendMessageEmulation(PelgorGetDlgItem(dialog, item_description), wm_get_text_length, 0, 0);
    record->description = scratch_strdup(item_text(dialog, item_description, static_cast<int32_t>(length)).c_str());
    return record;
}

int64_t publish_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        // without a configured dialog font the template's own stands
        fit_dialog_to_font(dialog, 0);
        fill_publish_dialog(dialog, nullptr);
        return 0;
    }
    if (message != wm_command) return 0;
    // The low 16 bits hold the control and the next 16 its notification. 0x030003DF splits into
    // item 991, the password field, and notification 768, a change of its text.
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    switch (item) {
    case 1:
        // The dialog closes only when the package was written. After a refused record or a failed
        // write it stays open with its entries intact.
        if (tag_publish_settings *record = read_publish_dialog(dialog); record && publish_package(record, session_preferences()))
            PelgorEndDialog(dialog, 1);
        break;
    case 2: PelgorEndDialog(dialog, 2); break;
    case item_model_layout:
    case item_archive_layout:
    // The null record means that a real change of layout checks all options the new layout offers,
    // replacing the user's earlier choices.
    case item_data_layout: update_publish_kind(dialog, checked(dialog, item_model_layout) ? 1 : 0, nullptr); break;
    case item_add_files: add_files(dialog); break;
    case item_files:
        if (notification == notify_double_click) remove_selected(dialog);
        else follow_selection(dialog);
        break;
    case item_remove_file: remove_selected(dialog); break;
    case item_browse_main: browse_main_file(dialog); break;
    case item_browse_package: browse_package_file(dialog); break;
    // typing a password means using one; moving through the field does not
    case item_password:
        if (notification == notify_changed) check(dialog, item_use_password, true);
        break;
    case item_option_1:
    case item_option_2:
    case item_option_3: tie_options(dialog, item); break;
    case item_mark_file: mark_selected(dialog); break;
    case item_load_settings: load_settings(dialog); break;
    case item_save_settings: save_settings(dialog); break;
    default: break;
    }
    return 0;
}

int publish_model_command(PelgorHandle parent, const char *model_file)
{
    // the command publishes the current model, whichever window asked
    model_hnd model = session_model();
    // Both refusals come before the state is touched and before a dialog appears.
    if (model_opened_from_package(model)) {
        report(0, msg_box_error, "%s", GetResourceString(msg_gui_dlg_pub_from_package));
        return 0;
    }
    if (!check_model_ready(model, 1)) return 0;
    // Starts from a blank state so that nothing from an earlier run, the layout above all, affects
    // this one.
    state = publish_dialog_state{};
    state.parent = parent ? parent : classic_main_window();
    state.model = model;
    state.model_file = model_file ? model_file : "";
    const int64_t result = PelgorDialogBox(publish_dialog_template, state.parent, publish_dialog_proc, 0);
    // Drops the model handle and path once the dialog has ended, as they are meant for its
    // lifetime only.
    state = publish_dialog_state{};
    // Cancelling ends the dialog with 2, which is turned into 0 here together with other results.
    return result == 1 ? 1 : 0;
}
