// The workbench variable (the variable, with a subscript selection, that the analysis tools
// work on): setting it from typed or clicked text, its text form for titles and settings,
// the log of workbench variables, and the lists that fill the classic variable picker.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

constexpr int workbench_name_max = 1024;
constexpr int n_picker_categories = 18;

// One category of the variable picker: the symbol type it lists (negative codes are the
// special lists) and its label message.
struct tag_picker_category {
    int code;
    int label;
};
extern const tag_picker_category picker_categories[n_picker_categories];

// Sets the current model's workbench variable from text[start, end) (end -1: to the text's
// end). Mode 1 lets a subscript range list its variables; negative modes come from the
// engine itself and re-run no tools. name_out (workbench_name_max bytes, may be null)
// receives the name handed to the toolkit GUI. 0 when the text yields no name or the view
// refuses the change; the number listed for a range or group; otherwise 1, also when no
// such variable exists (nothing changes then).
int set_workbench_variable_from_text(const char *text, int start, int end, int mode, int no_view_check,
                                     int normalise, char *name_out);

// Makes sym the model's whole workbench variable: every subscript position selects its
// whole range (at most the selection's room). Nothing when the model has no workbench
// record.
void set_workbench(model_hnd model, uint32_t sym);

// "name[sel,...]" of the current model's workbench variable in scratch memory ("?" for an
// unset position); "" when there is none. Display form 1 for modes >= 0, 0 for negative
// ones. Modes above 0 and negative modes other than -1 also retitle the main window.
char *format_workbench_variable(int mode);

// Lists, over the model's ordered symbol list, the variables of picker category index
// (see picker_categories); the number listed, 0 for a bad index. The constant category
// also lists the unchangeable constants unless strict asks for exactly its type.
int list_variables_of_category(model_hnd model, int index, int strict = 0);
// Lists the variables whose names match the wildcard pattern ("*", "?", case folded,
// "_" as blank); with include_ranges also subscript ranges. The number listed; none gives
// message 1946 unless quiet.
int find_variables_matching(model_hnd model, const char *pattern, int include_ranges, int quiet);
// The members of the group in symbol-list order into *list (scratch); their number.
int collect_group_members(model_hnd model, uint32_t group_sym, uint32_t **list);
// Hands the display names of symbols, filtered by the variable list filter, to the
// classic variable list; count 0 empties it.
void show_variable_names(model_hnd model, const uint32_t *symbols, int count, int reset_scroll);

// The names that show_variable_names handed on last (scratch texts), and their number.
int shown_variable_names(char ***names);

// The workbench log window: open (created only with show), remember its rectangle (-1
// keeps a value), refresh when open; closing remembers its size and place.
void open_workbench_log(int show, int x, int y, int width, int height);
void close_workbench_log(void *window);
// The workbench log window at its remembered place, or closed when it is open.
void toggle_listing_window();
