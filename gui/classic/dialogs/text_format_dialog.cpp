// The text format and reform-and-clean dialogs: two procedures over one template whose
// two radio groups and two code-page lists mean UTF-8 or not and the equation layout in
// the first, reform or keep and the clean mode in the second.
#include "gui/classic/dialogs/text_format_dialog.h"

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/main/model_window_save.h"
#include "engine/files/model_reform.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/code_pages.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/session/session.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

enum : int32_t {
    item_first_yes = 1008,   // UTF-8 / reform
    item_first_no = 1010,    // another code page / keep
    item_second_0 = 1009,    // layout or clean mode 0
    item_second_1 = 1012,
    item_second_2 = 1011,
    item_source = 1737,
    item_target = 1738,
    item_unused = 1938,
    item_first_group = 1939,
    item_second_group = 1940,
};

// The model the running dialog shows and writes to, set by its opener for the dialog's
// life: both dialogs are modal, so one runs at a time.
model_hnd shown_model = nullptr;

// The texts one procedure gives the shared layout.
struct layout_texts {
    int caption, first_group, first_yes, first_no, second_group, second_0, second_1, second_2;
};
constexpr layout_texts text_format_texts{msg_text_format_title,    msg_text_format_encoding, msg_text_format_utf8,
                                         msg_text_format_other,    msg_text_format_layout,   msg_text_format_as_typed,
                                         msg_text_format_parsed,   msg_text_format_compact};
constexpr layout_texts reform_texts{msg_reform_options_title, msg_reform_options_equations, msg_reform_options_reform,
                                    msg_reform_options_keep,  msg_reform_options_comments,  msg_reform_options_clean_0,
                                    msg_reform_options_clean_1, msg_reform_options_clean_2};

// Fills the shared layout: the texts, the first group by yes, the second by its value
// (0, 1 or 2; anything else counts as 0), both code-page lists at their first row.
void show_choices(PelgorHandle dialog, const layout_texts &texts, bool yes, int second)
{
    fit_dialog_to_font(dialog, 0);
    PelgorSetWindowText(dialog, GetResourceString(texts.caption));
    const int32_t items[] = {item_first_group, item_first_yes, item_first_no, item_second_group,
                             item_second_0,    item_second_1,  item_second_2};
    const int labels[] = {texts.first_group,  texts.first_yes, texts.first_no, texts.second_group,
                          texts.second_0,     texts.second_1,  texts.second_2};
    for (size_t i = 0; i < std::size(items); i++) PelgorSetDlgItemText(dialog, items[i], GetResourceString(labels[i]));
    PelgorCheckDlgButton(dialog, yes ? item_first_yes : item_first_no, 1);
    PelgorCheckDlgButton(dialog, second == 1 ? item_second_1 : second == 2 ? item_second_2 : item_second_0, 1);
    for (int32_t list : {item_source, item_target}) {
        PelgorSendDlgItemMessage(dialog, list, lb_reset_content, 0, 0);
        for (int row = 1; row <= n_code_pages; row++)
            PelgorSendDlgItemMessage(dialog, list, lb_add_string, 0, reinterpret_cast<int64_t>(code_page_name(row)));
        PelgorSendDlgItemMessage(dialog, list, lb_set_cur_sel, 0, 0);
    }
    if (PelgorHandle unused = PelgorGetDlgItem(dialog, item_unused)) PelgorShowWindow(unused, 0);
}

int chosen_second(PelgorHandle dialog)
{
    if (PelgorIsDlgButtonChecked(dialog, item_second_2) == 1) return 2;
    return PelgorIsDlgButtonChecked(dialog, item_second_1) == 1 ? 1 : 0;
}

// The chosen row of a code-page list counted from 1; the first row when none is chosen.
int chosen_row(PelgorHandle dialog, int32_t list)
{
    const int64_t row = PelgorSendDlgItemMessage(dialog, list, lb_get_cur_sel, 0, 0);
    return row >= 0 && row < n_code_pages ? static_cast<int>(row) + 1 : 1;
}

int64_t end_on_command(PelgorHandle dialog, uint64_t wparam, void (*accept)(PelgorHandle))
{
    switch (wparam & 0xFFFF) {
    case 1:
        accept(dialog);
        PelgorEndDialog(dialog, 1);
        return 1;
    case 2:
        PelgorEndDialog(dialog, 0);
        return 1;
    default: return 0;
    }
}

void accept_text_format(PelgorHandle dialog)
{
    const int8_t layout = static_cast<int8_t>(chosen_second(dialog));
    session_set_text_format(PelgorIsDlgButtonChecked(dialog, item_first_yes) == 1, layout,
                            static_cast<int8_t>(chosen_row(dialog, item_source)), static_cast<int8_t>(chosen_row(dialog, item_target)));
    if (!model_head(shown_model)) return;
    // the settings keep the layout as their equation text mode; UTF-8 is the engine's own
    if (tag_model_settings *s = settings_of(shown_model)) settings_lines(s)->equation_text_mode = layout;
    mark_model_changed(shown_model);
}

void accept_reform_options(PelgorHandle dialog)
{
    reform_options.order = PelgorIsDlgButtonChecked(dialog, item_first_yes) == 1 ? 1 : 0;
    reform_options.form = static_cast<uint8_t>(chosen_second(dialog));
    reform_options.source_encoding = static_cast<uint8_t>(chosen_row(dialog, item_source));
    reform_options.target_encoding = static_cast<uint8_t>(chosen_row(dialog, item_target));
    if (!model_head(shown_model)) return;
    if (tag_model_settings *s = settings_of(shown_model)) {
        settings_lines(s)->reform_option_1 = reform_options.order;
        settings_lines(s)->reform_option_2 = reform_options.form;
    }
    mark_model_changed(shown_model);
}

}  // namespace

int64_t text_format_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        bool utf8 = true;
        int layout = 0;
        if (model_head(shown_model)) {
            utf8 = session_text_format().utf8;
            if (tag_model_settings *s = settings_of(shown_model)) layout = settings_lines(s)->equation_text_mode;
        }
        show_choices(dialog, text_format_texts, utf8, layout);
        return 1;
    }
    return message == wm_command ? end_on_command(dialog, wparam, accept_text_format) : 0;
}

int64_t reform_clean_options_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        bool reform = true;
        int clean = 0;
        if (tag_model_settings *s = model_head(shown_model) ? settings_of(shown_model) : nullptr) {
            reform = settings_lines(s)->reform_option_1 != 0;
            clean = settings_lines(s)->reform_option_2;
        }
        show_choices(dialog, reform_texts, reform, clean);
        return 1;
    }
    return message == wm_command ? end_on_command(dialog, wparam, accept_reform_options) : 0;
}

namespace {
int run_for_model(model_hnd model, PelgorDialogProc procedure)
{
    shown_model = model;
    const int64_t answer = PelgorDialogBox(text_format_template, nullptr, procedure, 0);
    shown_model = nullptr;
    return answer == 1 ? 1 : 0;
}
}  // namespace

int text_format_dialog(model_hnd model) { return run_for_model(model, text_format_dialog_proc); }

int classic_reform_clean_options_dialog(model_hnd model)
{
    return run_for_model(model, reform_clean_options_dialog_proc);
}
