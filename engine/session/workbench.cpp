// Setting and showing the workbench variable, and the variable picker's lists.
#include "engine/session/workbench.h"
#include "engine/runtime/gui_services.h"

#include <cstring>
#include <string>

#include "engine/model/display_names.h"
#include "engine/model/model_services.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/subscript_ranges.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"
#include "engine/runtime/utf8_text.h"
#include "engine/runtime/var_list.h"

// Resolves a piece of text to a symbol and makes it the model's workbench variable, or answers
// with a list of variable names instead. set_workbench_variable_from_text writes the workbench
// record first and then calls format_workbench_variable, which reads that record back for the
// title and the log line. The listing functions walk the ordered symbols with for_each_symbol,
// gather matches in a scratch array and hand them to show_variable_names, which filters them and
// remembers the result. The log window and its rectangle live in file-level variables, so the
// setting, opening and closing paths all see the same state.
const tag_picker_category picker_categories[n_picker_categories] = {
    {-1, 2211},      {LEVEL, 371},       {AUXILIARY, 368},  {EXG, 377},          {INITIAL, 370},
    {CONSTANT, 369}, {LOOKUP, 372},      {GROUP, 2515},     {FVAR, 3842},        {CONSTRAINT, 3843},
    {TEST_INPUT, 3844}, {TIME_BASE, 381}, {GAMING_VAR, 2095}, {131, 3845},       {STRING_VARIABLE, 380},
    {-2, 3846},      {-3, 2514},         {-4, 3847}};

namespace {

// A working bit in the symbols' own flags, meaningful only within one listing of category -1 or
// -2. It is not cleared afterwards, so each such listing has to clear it before relying on it.
constexpr uint16_t flag_listed = 0x0010;

// Null until the first show_variable_names call; the count below belongs to this array and both
// are replaced together.
char **last_names = nullptr;
int n_last_names = 0;

// Null means that the log is closed; opening, closing, toggling and setting the variable all
// decide by this.
void *log_window = nullptr;
// the first opening finds its own free place beside the other output windows
int log_rect[4] = {-1, -1, 300, 400};

struct tag_kind_set {
    const int *codes;
    size_t n;
    bool untyped;  // code 0 symbols with a name belong too
};

// The trailing 0 is a member like the others and not an end mark, so symbols of type 0 can become
// the workbench variable too. FVAR and GROUP are absent, which sends them to the listing branches.
constexpr int settable[] = {LEVEL, AUXILIARY, EXG, DATA_RAW, CONSTANT, UNCHANGABLE_CONSTANT, INITIAL,
                            LOOKUP, CONSTRAINT, TEST_INPUT, TIME_BASE, STRING_VARIABLE, 0};
constexpr int range_users[] = {LEVEL, AUXILIARY, EXG, DATA_RAW, CONSTANT, UNCHANGABLE_CONSTANT, INITIAL, LOOKUP, 0};
constexpr int group_members[] = {LEVEL, AUXILIARY, EXG, DATA_RAW, CONSTANT, UNCHANGABLE_CONSTANT,
                                 INITIAL, LOOKUP, CONSTRAINT, TEST_INPUT, 0};
// Type 0 is not in this table; find_variables_matching admits it with a test of its own, as it
// does FVAR on request.
constexpr int matchable[] = {CONSTANT, UNCHANGABLE_CONSTANT, LEVEL, AUXILIARY, EXG, DATA_RAW,
                             INITIAL, LOOKUP, CONSTRAINT, TEST_INPUT, TIME_BASE};
constexpr int all_variables[] = {CONSTANT, UNCHANGABLE_CONSTANT, LEVEL, AUXILIARY, EXG, DATA_RAW, INITIAL, LOOKUP};
constexpr int user_kinds[] = {AUXILIARY, LEVEL, INITIAL, CONSTANT, UNCHANGABLE_CONSTANT, EXG, LOOKUP, FVAR};

// N comes from the array itself, so the whole table is compared, including a 0 at its end. Passing
// a pointer instead of an array would not compile.
template <size_t N>
bool kind_in(const int (&codes)[N], int type)
{
    for (int c : codes)
        if (c == type) return true;
    return false;
}

// Live symbols of the ordered list, in order; emptied entries are passed over.
template <typename F>
void for_each_symbol(model_hnd model, F f)
{
    // A model without a head or without an ordered list simply yields no calls, so callers end up
    // with a count of 0.
    tag_model_block *m = model_head(model);
    if (!m || !m->sorted_symbols) return;
    for (int32_t i = 0; i < m->symbol_count; ++i) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
        if (!e || !e->name || e->type == sym_type_emptied) continue;
        f(sym, e);
    }
}

// Room for one entry per symbol of the ordered list. for_each_symbol calls its function at most
// once per entry, so a caller that adds at most one symbol per call cannot overrun it. An empty
// model still gets one element.
uint32_t *symbol_array(model_hnd model)
{
    int32_t n = model_head(model)->symbol_count;
    return static_cast<uint32_t *>(scratch_alloc(static_cast<size_t>(n > 0 ? n : 1) * sizeof(uint32_t)));
}

// A range without a record or without a family counts as its own family, so the result can be
// compared with a range symbol directly.
uint32_t range_family(model_hnd model, uint32_t range)
{
    const tag_range_rec *r = symbol_range_record(model, range);
    return r && r->family ? r->family : range;
}

// Replaces the range by its family before comparing, so asking for a subrange lists the variables
// whose dimensions name the family. When nothing uses it, a message appears and the list shown
// before stays as it was.
int list_range_users(model_hnd model, uint32_t range)
{
    uint32_t family = range_family(model, range);
    uint32_t *list = symbol_array(model);
    int n = 0;
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (!kind_in(range_users, e->type)) return;
        const tag_sub_rec *s = symbol_sub_record(model, sym);
        if (!s) return;
        for (int d = 0; d < s->n_dims && d < 8; ++d)
            if (s->ranges[d] == family) {
                list[n++] = sym;
                // Leaving at the first hit keeps a variable with the same family in two dimensions
                // from being listed twice, which the array size also depends on.
                return;
            }
    });
    if (n) show_variable_names(model, list, n, 1);
    else report(0, msg_box_error, GetResourceString(msg_range_unused), symbol_display_name(model, range, 1));
    return n;
}

}  // namespace

void set_workbench(model_hnd model, uint32_t sym)
{
    tag_workbench_fields *wb = model_workbench(model);
    if (!wb) return;
    // Clearing everything first drops the selection of the previous variable; a symbol without
    // subscripts then returns below with a selection count of 0.
    std::memset(wb, 0, sizeof *wb);
    wb->sym_off = sym;
    const tag_sub_rec *s = symbol_sub_record(model, sym);
    if (!s) return;
    for (int d = 0; d < s->n_dims && d < var_ref_max_selection; ++d) wb->selection[d] = s->ranges[d];
    wb->n_selection = s->n_dims > var_ref_max_selection ? var_ref_max_selection : s->n_dims;
}

int shown_variable_names(char ***names)
{
    if (names) *names = last_names;
    return n_last_names;
}

// Filter value 1 shows every symbol, other values drop those flagged sym_flag_delete, and 2 also
// drops those flagged sym_flag_redefine. Callers return the number they gathered, so fewer names
// than that may appear.
void show_variable_names(model_hnd model, const uint32_t *symbols, int count, int reset_scroll)
{
    int filter = session_preferences().variable_list_filter;
    char **names = scratch_array<char *>(static_cast<size_t>(count > 0 ? count : 1));
    int n = 0;
    for (int i = 0; i < count; ++i) {
        uint16_t flags = sym_entry(model, symbols[i])->flags;
        if (filter != 1 && (flags & sym_flag_delete)) continue;
        if (filter == 2 && (flags & sym_flag_redefine)) continue;
        names[n++] = symbol_display_name(model, symbols[i], 1);
    }
    last_names = names;
    n_last_names = n;
    variable_list_show(names, n, reset_scroll);
}

// A symbol belongs either through its group field or through a :GROUP option whose text equals the
// group's name. Nothing is shown here; the caller decides what to do with an empty result.
int collect_group_members(model_hnd model, uint32_t group_sym, uint32_t **list)
{
    *list = symbol_array(model);
    char key_name[] = ":GROUP";
    uint32_t key = find_symbol(model, key_name, 0);
    std::string group_name = symbol_name_text(model, group_sym);
    int n = 0;
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (!kind_in(group_members, e->type)) return;
        bool member = e->group == group_sym;
        // Follows the chain of option records until a match or a link of 0. If the model has no
        // :GROUP symbol, key is 0 and the chain is not walked at all.
        for (uint32_t opt = e->options; !member && key && opt;) {
            // an option record: key symbol, comment-pool text, next record
            const uint32_t *rec = hblk_ptr(model_head(model)->record_pool, opt);
            if (rec[0] == key && rec[1]) member = group_name == display_name_text(model, rec[1], 1);
            opt = rec[2];
        }
        if (member) (*list)[n++] = sym;
    });
    return n;
}

// An empty pattern returns 0 without a message, even when quiet is 0. Without a match the names
// shown before stay in place.
int find_variables_matching(model_hnd model, const char *pattern, int include_ranges, int quiet)
{
    if (!model || !pattern || !*pattern) return 0;
    char *folded = fold_case(scratch_strdup(pattern));
    // Blanks stand for underscores in the comparison, so "birth_r*" is matched as "birth r*".
    for (char *p = folded; *p; ++p)
        if (*p == '_') *p = ' ';
    uint32_t *list = symbol_array(model);
    int n = 0;
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (!kind_in(matchable, e->type) && !(include_ranges && e->type == FVAR) && e->type != 0) return;
        const char *name = symbol_name_text(model, sym);
        if (!name || !*name) return;
        // The opening quote of a quoted name is passed over unless the pattern itself starts with
        // one, so users need not type it.
        if (*name == '"' && *folded != '"') ++name;
        if (wildcard_match(name, folded)) list[n++] = sym;
    });
    if (n) show_variable_names(model, list, n, 1);
    else if (!quiet) report(0, msg_box_error, GetResourceString(msg_no_match), pattern);
    return n;
}

// Unlike the pattern search, this also shows an empty result, which clears the previous names, and
// it leaves the scroll position alone.
int list_variables_of_category(model_hnd model, int index, int strict)
{
    if (!model || index < 0 || index >= n_picker_categories) return 0;
    int code = picker_categories[index].code;
    uint32_t *list = symbol_array(model);
    int n = 0;
    // Code -3 takes the symbols flagged sym_flag_supplementary; -4 takes those with no uses that
    // are neither flagged so nor one of the control names.
    if (code == -4 || code == -3) {
        static const char *const control[] = {"Time", "INITIAL TIME", "FINAL TIME", "TIME STEP", "SAVEPER"};
        for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
            if (!kind_in(user_kinds, e->type)) return;
            // Only a range that is its own family passes; one that points to another family is
            // left out.
            if (e->type == FVAR && range_family(model, sym) != sym) return;
            bool marked = (e->flags & sym_flag_supplementary) != 0;
            if (code == -3) {
                if (marked) list[n++] = sym;
                return;
            }
            if (marked || e->uses) return;
            const char *name = symbol_name_text(model, sym);
            for (const char *c : control)
                if (compare_nocase(name, c) == 0) return;
            list[n++] = sym;
        });
    } else if (code == -1 || code == -2) {
        // Marks left by an earlier -2 listing would hide variables here, so they go before the new
        // marks are set. For -1 nothing is marked afterwards and the later test excludes no
        // symbol.
        for_each_symbol(model, [&](uint32_t, tag_sym_entry *e) { e->flags &= static_cast<uint16_t>(~flag_listed); });
        if (code == -2) mark_variables_on_views(model, flag_listed);
        for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
            if (e->flags & flag_listed) return;
            if (kind_in(all_variables, e->type) || e->type == 0) list[n++] = sym;
        });
    } else {
        const bool with_unchangeables = code == CONSTANT && !strict;
        for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
            if (e->type == code || (with_unchangeables && e->type == UNCHANGABLE_CONSTANT)) list[n++] = sym;
        });
    }
    show_variable_names(model, list, n, 0);
    return n;
}

// Works on the current model, whichever model the caller has in mind. A variable with two
// positions, the second unset, reads like "name[range,?]".
char *format_workbench_variable(int mode)
{
    model_hnd model = current_model();
    tag_workbench_fields *wb = model ? model_workbench(model) : nullptr;
    if (!wb || !wb->sym_off) return scratch_strdup("");
    int form = mode >= 0 ? 1 : 0;
    std::string text = symbol_display_name(model, wb->sym_off, form);
    // The stored count is limited to 0 through var_ref_max_selection, so the loop stays inside the
    // selection array.
    int n_sel = wb->n_selection < 0 ? 0 : wb->n_selection > var_ref_max_selection ? var_ref_max_selection : wb->n_selection;
    if (n_sel > 0) {
        text += "[";
        for (int i = 0; i < n_sel; ++i) {
            if (i) text += ",";
            text += wb->selection[i] ? symbol_display_name(model, wb->selection[i], form) : "?";
        }
        text += "]";
    }
    char *result = scratch_strdup(text.c_str());
    if (mode > 0 || (mode < 0 && mode != -1)) update_main_window_title(result);
    return result;
}

// Tries the text as a settable symbol, then in mode 1 as a range, then as a group. Because a range
// or group returns the number of its variables, 0 can also mean that it has none, after a message
// has said so.
int set_workbench_variable_from_text(const char *text, int start, int end, int mode, int no_view_check,
                                     int normalise, char *name_out)
{
    if (!text || start < 0) return 0;
    int length = static_cast<int>(strlen(text));
    // A negative or too large end becomes the text length: for "Stock" both -1 and 99 give 5.
    if (end < 0 || end > length) end = length;
    if (start >= end || !text[start]) return 0;
    if (text[start] == '(' && text[end - 1] == ')') {
        ++start;
        --end;
    }
    // Tested again because the parentheses may have held nothing: "()" moves start and end both to
    // 1.
    if (start >= end) return 0;
    // one spare byte in front for the normaliser
    char *copy = static_cast<char *>(scratch_alloc(static_cast<size_t>(end - start) + 2)) + 1;
    std::memcpy(copy, text + start, static_cast<size_t>(end - start));
    char *name = copy;
    // Names that begin with "." or "#" are passed on as typed, even when normalising was asked
    // for.
    bool clean = normalise && *name != '.' && *name != '#';
    // With the toolkit GUI active the name goes straight to it: no view check takes place, and
    // neither the workbench record nor the log is touched here. This is also the only path that
    // fills name_out.
    if (toolkit_gui_active()) {
        if (clean && !(name = normalize_name(name, 0, 1))) return 0;
        if (name_out) snprintf(name_out, workbench_name_max, "%s", name);
        newgui_set_workbench_variable(name);
        return 1;
    }
    model_hnd model = current_model();
    if (!model) return 0;
    // A refusal returns before anything has changed; the selection flags are cleared only once the
    // change is allowed.
    if (!no_view_check) {
        if (!sketch_view_change_allowed()) return 0;
        clear_view_selection_flags();
    }
    // one pair of enclosing angle brackets or parentheses goes; that is done before the
    // name is cleaned, which would otherwise quote the brackets into the name
    if (*name == '<' || *name == '(') {
        ++name;
        size_t n = strlen(name);
        if (n && (name[n - 1] == '>' || name[n - 1] == ')')) name[n - 1] = 0;
    }
    if (clean && !(name = normalize_name(name, 0, 1))) return 0;
    name = scratch_strdup(name);
    tag_var_ref ref{};
    char *looked_up = name;
    // Only the name part of a cleanly scanned reference is used. Subscripts in the text do not
    // narrow the selection, since set_workbench fills it with the symbol's whole ranges.
    if (scan_var_name(name, &ref, 0, 0) && ref.name && !ref.error) looked_up = ref.name;
    else if (ref.cursor) looked_up = ref.cursor;

    bool set = false;
    uint32_t sym = *looked_up ? find_symbol(model, looked_up, 0) : 0;
    if (sym) {
        int type = sym_entry(model, sym)->type;
        if (kind_in(settable, type)) {
            set_workbench(model, sym);
            set = true;
        } else if (mode == 1 && type == FVAR) {
            return list_range_users(model, sym);
        }
    }
    if (!set && *looked_up) {
        // Groups are looked up under a name with a leading dot, so "policy" and ".policy" find the
        // same one.
        std::string dotted = *looked_up == '.' ? looked_up : std::string(".") + looked_up;
        char *group_name = scratch_strdup(dotted.c_str());
        uint32_t group = find_symbol(model, group_name, 0);
        if (group && sym_entry(model, group)->type == GROUP) {
            uint32_t *members = nullptr;
            int n = collect_group_members(model, group, &members);
            if (n) show_variable_names(model, members, n, 1);
            else report(0, msg_box_error, GetResourceString(msg_group_empty), symbol_display_name(model, group, 1));
            return n;
        }
    }
    // Text that matched nothing leaves the record, the title and the log untouched.
    if (!set) return 1;
    char *line = format_workbench_variable(mode);
    if (log_window) workbench_log_append(log_window, line);
    // re-running open tool outputs belongs to the tool layer, which is not built yet
    return 1;
}

// While the log is open the call only refreshes it and ignores the given rectangle. When it is
// closed and show is 0, the rectangle is still remembered for the next opening.
void open_workbench_log(int show, int x, int y, int width, int height)
{
    if (log_window) {
        workbench_log_refresh(log_window);
        return;
    }
    const int given[4] = {x, y, width, height};
    for (int i = 0; i < 4; ++i)
        if (given[i] != -1) log_rect[i] = given[i];
    if (!show) return;
    log_window = workbench_log_create(GetResourceString(msg_workbench_log_title), log_rect[0], log_rect[1], log_rect[2],
                                      log_rect[3]);
    // the log starts from the variable the user works on now, not from an empty page
    const char *current = format_workbench_variable(0);
    if (log_window && current && *current) workbench_log_append(log_window, current);
}

void toggle_listing_window()
{
    if (log_window) close_workbench_log(log_window);
    else open_workbench_log(1, -1, -1, -1, -1);
}

// The rectangle is read before the window is freed, since it cannot be asked for afterwards.
// Clearing log_window makes the next opening create a new window instead of refreshing a freed
// one.
void close_workbench_log(void *window)
{
    if (!window) return;
    workbench_log_rectangle(window, &log_rect[0], &log_rect[1], &log_rect[2], &log_rect[3]);
    if (window == log_window) log_window = nullptr;
    workbench_log_free(window);
}
