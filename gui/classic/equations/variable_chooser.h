// The classic variable chooser: the modal dialog that asks for one variable of the current
// model (a list, a name box that also takes wildcard filters, a category combo and an
// information line) and the same procedure as a page without OK, where a chosen name
// becomes the workbench variable.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

constexpr int32_t variable_chooser_template = 244;
constexpr int32_t variable_chooser_page_template = 243;

// The variable_chooser service of the classic windows. type: 1 or more (or its negative)
// lists the category of that symbol type, exactly that type when negative (the constants
// without the unchangeable ones), the group type fixing the list to the group
// category; 0 the category of the last opening. filter (may be null) starts the list
// filtered; initial (may be null) is put into the name box with its units and value
// below. The category and the filter given for this call are put back afterwards; what
// the user chose otherwise is offered again at the next opening. The chosen name in
// scratch memory, null when cancelled.
char *classic_variable_chooser(int reserved, const char *title, const char *filter, int type, int keep_mode,
                               int options, const char *initial);

// The procedures of the modal chooser and of the page form, which a control panel hosts
// modelessly: accepting there sets the workbench variable and never closes the page.
int64_t choose_variable_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t variable_chooser_page_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// Asks the page to fill its list again at its next activation (the model's variables
// changed); nothing when no page is open.
void refresh_variable_chooser_page();

// The information line of the variable the name control names: "Units: u" and, for a
// constant, "  Value: v"; empty for a text that names no variable. info_item 0: none.
// With range_items (the minimum, maximum and step fields) those take the variable's
// suggested range (suggested_variable_range); nothing changes in them for a text that
// names no variable.
void show_variable_info(winemu::PelgorHandle dialog, int32_t name_item, int32_t info_item, const int32_t *range_items);

struct tag_value_range {
    double minimum, maximum, step;
};
// The range offered for a variable (e may be null): 0 to 1 without a value, else the
// slider range around it (suggest_value_range); the variable's own minimum and maximum,
// where it has them, take their places; the step is its own increment when above 0, else
// a hundredth of the range.
tag_value_range suggested_variable_range(const tag_sym_entry *e, const double *value);
