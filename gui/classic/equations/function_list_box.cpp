// The classic equation editor's function list and its category combo.
#include "gui/classic/equations/function_list_box.h"

#include "engine/model/function_list.h"
#include "engine/runtime/language_file.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"

using namespace winemu;

namespace {

// Fills a combo with function categories and a list box with the chosen category's lines, and
// reads single lines back. The combo must be filled first, because the list takes its category
// from the combo's selection and stores it in function_category_index, where the next combo fill
// finds it again. A null dialog makes each function do nothing or return an empty string.
enum : int32_t {
    item_function_list = 1207,
    item_categories = 1208,
};

}  // namespace

void fill_function_categories(PelgorHandle dialog)
{
    if (!dialog) return;
    PelgorSendDlgItemMessage(dialog, item_categories, cb_reset_content, 0, 0);
    for (int message : function_category_messages)
        PelgorSendDlgItemMessage(dialog, item_categories, cb_add_string, 0,
                                 reinterpret_cast<int64_t>(GetResourceString(message)));
    // A stored index outside 0 to n_function_categories - 1 falls back to the first category.
    int index = function_category_index < 0 || function_category_index >= n_function_categories ? 0
                                                                                             : function_category_index;
    PelgorSendDlgItemMessage(dialog, item_categories, cb_set_cur_sel, static_cast<uint64_t>(index), 0);
}

void fill_function_list(PelgorHandle dialog, model_hnd model)
{
    if (!dialog) return;
    PelgorSendDlgItemMessage(dialog, item_function_list, lb_reset_content, 0, 0);
    int64_t chosen = PelgorSendDlgItemMessage(dialog, item_categories, cb_get_cur_sel, 0, 0);
    // A negative result means nothing is selected and counts as category 0. The index is stored
    // before the lines are fetched, since that call receives nothing but the model.
    function_category_index = chosen < 0 ? 0 : static_cast<int32_t>(chosen);
    for (const std::string &line : current_function_lines(model))
        PelgorSendDlgItemMessage(dialog, item_function_list, lb_add_string, 0, reinterpret_cast<int64_t>(line.c_str()));
}

std::string function_list_box_line(PelgorHandle dialog, int index)
{
    PelgorHandle list = dialog ? PelgorGetDlgItem(dialog, item_function_list) : nullptr;
    if (!list || index < 0) return {};
    int64_t length = PelgorListBoxGetTextLen(list, index);
    if (length < 0) return {};
    // One extra character leaves room for the terminating null, which the later resize drops.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    PelgorListBoxGetText(list, index, text.data(), static_cast<uint32_t>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}
