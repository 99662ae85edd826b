// A small form of the classic function list: every built-in function in one category.
#include "engine/classic/function_list_box.h"

#include <string>

#include "engine/model/builtin_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "winemu/controls.h"
#include "winemu/dialogs.h"

using namespace winemu;

namespace {
// Fills a dialog's category combo and function list from the built-in function table, and reads a
// list line back as text. The combo gets a single entry for all functions, so the list is filled
// without consulting the combo or the model argument. The list holds display lines rather than
// table rows, so a chosen function is identified by its text.
constexpr int32_t category_combo = 1208, function_list = 1207;
}

void fill_function_categories(PelgorHandle dialog)
{
    PelgorSendDlgItemMessage(dialog, category_combo, cb_reset_content, 0, 0);
    PelgorSendDlgItemMessage(dialog, category_combo, cb_add_string, 0,
                             reinterpret_cast<int64_t>(GetResourceString(msg_eqdlg_filter_all)));
    PelgorSendDlgItemMessage(dialog, category_combo, cb_set_cur_sel, 0, 0);
}

void fill_function_list(PelgorHandle dialog, model_hnd)
{
    PelgorSendDlgItemMessage(dialog, function_list, lb_reset_content, 0, 0);
    for (int row = 0; row < n_function_rows; row++) {
        const char *name = function_table_name(row);
        // Rows without a name are skipped, so a list index need not equal the table row.
        if (!name || !*name) continue;
        const char *args = function_table_args(row);
        std::string line = std::string(name) + " (" + (args ? args : "") + ") ";
        PelgorSendDlgItemMessage(dialog, function_list, lb_add_string, 0, reinterpret_cast<int64_t>(line.c_str()));
    }
}

std::string function_list_box_line(PelgorHandle dialog, int index)
{
    char text[512] = "";
    // A failed read and an empty line both come back as an empty string.
    if (PelgorListBoxGetText(PelgorGetDlgItem(dialog, function_list), index, text, sizeof text) <= 0) return "";
    return text;
}
