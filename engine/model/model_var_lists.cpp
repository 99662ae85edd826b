// Variable lists and trees built from a model: element names, tool variable lists,
// causes and uses trees, their sorting by value slot and their filtering by kind.
#include "engine/model/model_var_lists.h"

#include <climits>
#include <cstring>
#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/utf8_text.h"
#include "engine/runtime/var_list.h"


// Where the settings record keeps the workbench variable and its subscript selection.
constexpr size_t workbench_fields_offset = 1600;
// The workbench fields are reached by a cast into the settings record, not through a declared
// member, so this check is what keeps them from running into spell_words. A field added to
// tag_workbench_fields that makes them overlap stops the build here.
static_assert(workbench_fields_offset + sizeof(tag_workbench_fields) <= offsetof(tag_model_settings, spell_words));

// The collection list of the tree being built and the variable it is built for: one tree
// is built at a time, so this is process-wide like the parser state.
static struct {
    tag_var_node *first;
    tag_var_node *last;
    // collect_symbol leaves this symbol out, so a variable is not listed among its own direct
    // causes.
    uint32_t root_sym;
} collection;

// Wraps one text as a names array with a count of 1, the form the expansion functions hand back.
// The text is copied, so the result does not depend on the caller's buffer.
static char **single_name(const char *text)
{
    char **names = scratch_array<char *>(1);
    names[0] = scratch_strdup(text);
    return names;
}

// The result points into the model's own settings record, so a write through it changes the
// model's selection. Functions that borrow the selection therefore copy the whole struct first and
// put it back afterwards. Null when there is no model or it has no settings.
tag_workbench_fields *model_workbench(model_hnd model)
{
    tag_model_block *mb = model_head(model);
    if (!mb || !mb->settings) return nullptr;
    return reinterpret_cast<tag_workbench_fields *>(reinterpret_cast<unsigned char *>(mb->settings) +
                                                    workbench_fields_offset);
}

// Gives -1 for a missing symbol, which keeps it apart from type 0, a symbol whose type is not set
// yet.
static int symbol_type(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    return e ? e->type : -1;
}

// --- subscript ranges ---

static void add_unique(std::vector<uint32_t> &list, uint32_t sym)
{
    // The first occurrence wins, so an element that is reached both directly and through a
    // sub-range keeps its earliest position in the definition order.
    for (uint32_t s : list)
        if (s == sym) return;
    list.push_back(sym);
}

// True for a subscript range: its type says so, or (before the model check has set the
// types) its first equation is a range definition.
static bool is_range(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return false;
    if (e->type == FVAR) return true;
    // Only type 0 falls through to the equation test; a symbol that already has another type is
    // settled as no range. An equation offset of 0 means there is no definition to look at.
    if (e->type != 0 || !e->first_equation) return false;
    const tag_expr_node *top = skip_ignored_nodes(equation_nodes(model, e->first_equation));
    return top && expr_node_code(top) == FVAR;
}

// The elements of a range in definition order, from its first equation: element names,
// numbered runs (a1-a5) and sub-ranges, which contribute their own elements.
static void collect_range_elements(model_hnd model, uint32_t range, std::vector<uint32_t> &out, int depth)
{
    // The depth limit ends the recursion when sub-ranges contain each other: the first call runs
    // at depth 0 and a nested one beyond depth 8 adds nothing.
    tag_sym_entry *e = sym_entry(model, range);
    if (!e || depth > 8 || !is_range(model, range)) return;
    const tag_expr_node *top = skip_ignored_nodes(equation_nodes(model, e->first_equation));
    if (!top || expr_node_code(top) != FVAR) return;
    // a mapped range lists its elements under the MAP node; the targets after it are not
    // its elements
    const tag_expr_node *list = node_next(top);
    if (list && expr_node_code(list) == MAP) list = node_child(list);
    for (const tag_expr_node *n = list; n; n = node_next(n)) {
        int code = expr_node_code(n);
        // A range that names itself in its own list is passed over instead of being entered again.
        if (code == NAME && n->payload != range) {
            if (is_range(model, n->payload)) collect_range_elements(model, n->payload, out, depth + 1);
            else add_unique(out, n->payload);
        } else if (code == NAMERANGE) {
            const tag_expr_node *a = node_child(n);
            const tag_expr_node *b = a ? node_next(a) : nullptr;
            uint32_t *run = nullptr;
            // Both ends of the run must be present; otherwise the count stays 0 and the node adds
            // nothing. A run from a1 to a5 yields the symbols of the numbered names, each added at
            // most once.
            int count = a && b ? add_numbered_names(model, a->payload, b->payload, &run) : 0;
            for (int i = 0; i < count; i++) add_unique(out, run[i]);
        }
    }
}

// True when the selection entry sel belongs to the range of a dimension whose elements
// are dim_elements: the range itself, one of its elements or a sub-range of it.
static bool in_range_family(model_hnd model, uint32_t sel, uint32_t dim_range,
                            const std::vector<uint32_t> &dim_elements)
{
    if (!sel) return false;
    if (sel == dim_range) return true;
    auto holds = [&](uint32_t s) {
        for (uint32_t d : dim_elements)
            if (d == s) return true;
        return false;
    };
    if (!is_range(model, sel)) return holds(sel);
    std::vector<uint32_t> sub;
    collect_range_elements(model, sel, sub, 0);
    // Without this test a sub-range with no elements would pass the loop below, which only looks
    // for an element that is missing from the dimension.
    if (sub.empty()) return false;
    for (uint32_t s : sub)
        if (!holds(s)) return false;
    return true;
}

// The one name of the first element whose value slot a checked model uses; 0 when none.
static int32_t first_used_slot_name(model_hnd model, uint32_t sym, char ***names)
{
    // The fallback of expand_subscript_elements when the selection leaves no element. It needs a
    // model that passed its check, since slot numbers and slot_types are only used in that state.
    tag_model_block *mb = model_head(model);
    tag_sym_entry *e = sym_entry(model, sym);
    tag_sub_rec *rec = symbol_sub_record(model, sym);
    if (!mb->check_passed || !mb->slot_types || !e || !rec) return 0;
    // Slots of levels and auxiliaries together bound the index into slot_types. With first_slot 10
    // and three elements the loop tries 10, 11 and 12, and stops at the first one outside the
    // bound.
    int64_t n_slots = static_cast<int64_t>(mb->level_slot_count + mb->aux_slot_count);
    for (uint32_t k = 0; k < rec->element_count; k++) {
        int64_t slot = e->first_slot + k;
        if (slot < 0 || slot >= n_slots) break;
        if (mb->slot_types[slot]) {
            *names = single_name(slot_display_name(model, slot));
            return 1;
        }
    }
    return 0;
}

// Builds the element names of a variable, one dimension at a time: the workbench selection picks a
// range or an element for each dimension, and var_element_names combines the lists. Mode 0 keeps
// only elements flagged as selected, mode 1 keeps all elements of the choice, and mode 2 also
// widens a single selected element to its whole dimension. A symbol without a subscript record
// gives 0 and null names; one without dimensions gives its plain name.
int32_t expand_subscript_elements(model_hnd model, uint32_t sym_off, char ***names, int mode)
{
    *names = nullptr;
    tag_sub_rec *rec = symbol_sub_record(model, sym_off);
    if (!rec) return 0;
    // Copied because symbol_display_name is called again for each element before this text is
    // used.
    char *display = scratch_strdup(symbol_display_name(model, sym_off, 0));
    int n_dims = rec->n_dims > 8 ? 8 : rec->n_dims;
    if (n_dims <= 0) {
        *names = single_name(display);
        return 1;
    }
    uint32_t ranges[8];
    for (int d = 0; d < n_dims; d++) ranges[d] = symbol_sub_record(model, sym_off)->ranges[d];

    tag_workbench_fields *wb = model_workbench(model);
    int n_sel = wb ? wb->n_selection : 0;
    // A count outside the selection array is treated as no selection, which also keeps the index
    // into used within its size.
    if (n_sel < 0 || n_sel > var_ref_max_selection) n_sel = 0;
    // Each selection entry serves one dimension only. For x[r,r] with the selection a1, a2, both
    // in r, the first dimension takes a1 and marks it used, so the second goes on to a2; without
    // the marks both would take a1.
    bool used[var_ref_max_selection] = {};

    tag_dim_elements dims[8];
    for (int d = 0; d < n_dims; d++) {
        std::vector<uint32_t> own;
        collect_range_elements(model, ranges[d], own, 0);
        // A dimension that no selection entry fits keeps its full range.
        uint32_t chosen = ranges[d];
        for (int i = 0; i < n_sel; i++) {
            if (!used[i] && in_range_family(model, wb->selection[i], ranges[d], own)) {
                used[i] = true;
                chosen = wb->selection[i];
                break;
            }
        }
        std::vector<uint32_t> elements;
        // A chosen single element stands alone, except in mode 2, where it opens up to the
        // elements of the dimension. A chosen sub-range contributes just its own elements.
        if (!is_range(model, chosen)) {
            if (mode == 2) elements = own;
            else elements.push_back(chosen);
        } else if (chosen == ranges[d]) {
            elements = own;
        } else {
            collect_range_elements(model, chosen, elements, 0);
        }
        // The extra entry keeps the request above zero when the dimension has no elements. Entries
        // past count are not filled, so readers must go by count.
        const char **texts = scratch_array<const char *>(elements.size() + 1);
        uint32_t count = 0;
        for (uint32_t el : elements) {
            tag_sym_entry *ee = sym_entry(model, el);
            if (!ee || (mode == 0 && !(ee->flags & sym_flag_element_selected))) continue;
            texts[count++] = scratch_strdup(symbol_display_name(model, el, 0));
        }
        dims[d].names = texts;
        dims[d].count = count;
    }
    int32_t n = var_element_names(display, dims, n_dims, names);
    // When the combination gives no name, for example because no element is flagged in mode 0, a
    // checked model still offers the first element whose slot is in use.
    if (n == 0) n = first_used_slot_name(model, sym_off, names);
    return n;
}

// Empties the selection for the duration of one call, so that no dimension is narrowed by what the
// user chose, sub-ranges included. Mode 2 alone would not do this, because it widens single
// elements but leaves a chosen sub-range in force.
int32_t expand_all_subscript_elements(model_hnd model, uint32_t sym_off, char ***names)
{
    tag_workbench_fields *wb = model_workbench(model);
    if (!wb) return expand_subscript_elements(model, sym_off, names, 2);
    // The whole record is saved and then written back through a fresh model_workbench call, so the
    // user's selection survives the expansion.
    tag_workbench_fields saved = *wb;
    wb->n_selection = 0;
    int32_t n = expand_subscript_elements(model, sym_off, names, 2);
    *model_workbench(model) = saved;
    return n;
}

// The position is zero-based in definition order with sub-ranges opened up: in a range defined as
// a1-a3 the element a3 is at 2. A symbol that is no range and an element that is not in it both
// give -1.
int32_t range_element_position(model_hnd model, uint32_t range, uint32_t element)
{
    if (!is_range(model, range)) return -1;
    std::vector<uint32_t> elements;
    collect_range_elements(model, range, elements, 0);
    for (size_t i = 0; i < elements.size(); i++)
        if (elements[i] == element) return static_cast<int32_t>(i);
    return -1;
}

// Unlike collect_range_elements, which gives nothing for a range defined by an equivalence, this
// follows the equivalence to the other range and lists that one's elements.
std::vector<uint32_t> range_definition_elements(model_hnd model, uint32_t range)
{
    std::vector<uint32_t> elements;
    // a chain of equivalences ends at a range with a definition; a cycle ends empty
    for (int depth = 0; depth <= 8 && is_range(model, range); depth++) {
        const tag_expr_node *top = skip_ignored_nodes(equation_nodes(model, sym_entry(model, range)->first_equation));
        const tag_expr_node *target = top && expr_node_code(top) == EQUIVALENCE ? node_next(top) : nullptr;
        // No equivalence target means this range has a definition of its own, so its elements are
        // the answer and the chain ends.
        if (!target) {
            collect_range_elements(model, range, elements, 0);
            break;
        }
        // A target that is not a plain name, or is the range itself, leads nowhere and leaves the
        // list empty.
        if (expr_node_code(target) != NAME || target->payload == range) break;
        range = target->payload;
    }
    return elements;
}

// Turns a typed reference such as x[a1,r] into element names by placing its subscripts in the
// workbench selection and running expand_subscript_elements. Whenever the text cannot be matched
// to a variable and its dimensions it is handed back unchanged as the single name, so the caller
// still has something to show. The parsed form is used if given; otherwise text is scanned here.
int32_t expand_variable_reference(model_hnd model, tag_var_ref *parsed, const char *text, char ***names,
                                  int mode)
{
    tag_var_ref record;
    if (!parsed) {
        memset(&record, 0, sizeof record);
        parsed = scan_var_name(scratch_strdup(text), &record, 0, 0);
        if (!parsed || parsed->error || !parsed->name) {
            *names = single_name(text);
            return 1;
        }
    }
    char *name = scratch_strdup(parsed->name ? parsed->name : "");
    uint32_t sym = find_symbol(model, name, 0);
    if (parsed->subscript_count <= 0) {
        // Without subscripts only mode 2 expands the variable; in the other modes the bare name
        // stands for itself.
        if (mode == 2 && sym) return expand_subscript_elements(model, sym, names, 2);
        *names = single_name(text);
        return 1;
    }
    tag_sub_rec *rec = symbol_sub_record(model, sym);
    tag_workbench_fields *wb = model_workbench(model);
    // The typed subscripts must match the variable's dimensions one for one, because they are
    // assigned to dimensions through the selection. The workbench record is needed as the place to
    // put them.
    if (!sym || !rec || !wb || rec->n_dims != parsed->subscript_count) {
        *names = single_name(text);
        return 1;
    }
    uint32_t typed[var_ref_max_selection];
    for (int i = 0; i < parsed->subscript_count; i++) {
        typed[i] = find_symbol(model, scratch_strdup(parsed->subscripts[i]), 0);
        // A subscript has to be an element or a range. Testing all of them before the workbench is
        // changed means these early returns have nothing to restore.
        if (symbol_type(model, typed[i]) != FCONST && !is_range(model, typed[i])) {
            *names = single_name(text);
            return 1;
        }
    }
    tag_workbench_fields saved = *wb;
    wb->sym_off = sym;
    wb->n_selection = parsed->subscript_count;
    for (int i = 0; i < parsed->subscript_count; i++) wb->selection[i] = typed[i];
    // Mode 2 is passed on as 1 here: a typed x[a1] must stay that one element, and mode 2 would
    // widen it to the whole dimension.
    int32_t n = expand_subscript_elements(model, sym, names, mode == 0 ? 0 : 1);
    *model_workbench(model) = saved;
    return n;
}

// --- tool variable lists ---

static void set_workbench_names(model_hnd model, tag_var_node *root)
{
    // Fills the root from the workbench variable when a list has no lines of its own. The name
    // fields are cleared before the symbol is tested, so an invalid variable leaves no names of an
    // earlier list behind.
    tag_workbench_fields *wb = model_workbench(model);
    uint32_t sym = wb ? wb->sym_off : 0;
    root->sym_off = sym;
    root->element_names = nullptr;
    root->n_elements = 0;
    if (!sym_entry(model, sym)) return;
    char **names = nullptr;
    int32_t n = expand_subscript_elements(model, sym, &names, 0);
    root->element_names = names;
    root->n_elements = n > 0 ? static_cast<uint32_t>(n) : 0;
}

// Lists the element names of the chosen variables as a node list. Mode 3 takes every symbol of a
// listed kind, while modes 4 and 5 take those that mark_view_symbols has marked. Other modes mark
// nothing, so they end at the workbench variable, as does any list without lines. The root is
// created when the caller passes none, and is replaced by the new list on success.
int32_t list_tool_variables(model_hnd model, tag_var_node **root, int mode, const char **title,
                            const uint8_t *kinds)
{
    if (!*root) *root = var_node_new(0, nullptr);
    tag_model_block *mb = model_head(model);
    if (!mb) return 0;
    // Marks left by earlier work would otherwise count as selected in the loop below.
    clear_symbol_flags(model, sym_flag_tool_mark);
    if ((mode == 4 || mode == 5) && mark_view_symbols(model, mode == 4) == 0) {
        set_workbench_names(model, *root);
        return 0;
    }
    // The names are printed to memory as lines, which var_list_from_lines then turns into nodes.
    set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    int32_t n_lines = 0;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name) continue;
        if (mode != 3 && !(e->flags & sym_flag_tool_mark)) continue;
        if (!var_type_listed(e->type, kinds)) continue;
        char **names = nullptr;
        int32_t n = expand_subscript_elements(model, sym, &names, 1);
        for (int32_t k = 0; k < n; k++) {
            // The tag is set before the line is printed so that the line carries the symbol it
            // came from.
            text_path.docprint_line_tag = sym;
            docprintf("%s\n", names[k]);
            n_lines++;
        }
    }
    tag_var_node *lines = n_lines ? var_list_from_lines(output_lines()) : nullptr;
    if (!lines) {
        set_workbench_names(model, *root);
        return static_cast<int32_t>((*root)->n_elements);
    }
    *root = lines;
    // The title is written only for a list made from lines; with the workbench fallback the
    // caller's value stays as it was.
    if (title)
        *title = GetResourceString(mode == 4 ? msg_title_selected_variables
                                   : mode == 5 ? msg_title_view_variables
                                               : msg_title_all_variables);
    return n_lines;
}

// A null name stands for the workbench variable. An unknown variable is reported and gives 0, with
// the three outputs left unset.
int variable_name_pair(model_hnd model, const char *name, char **buffer, char **first, char ***list)
{
    uint32_t sym = 0;
    if (name) {
        sym = find_symbol(model, scratch_strdup(name), 0);
    } else {
        tag_workbench_fields *wb = model_workbench(model);
        sym = wb ? wb->sym_off : 0;
    }
    if (!sym_entry(model, sym)) {
        report(0, msg_box_error, GetResourceString(msg_unknown_variable), name ? name : "");
        return 0;
    }
    const char *display = symbol_display_name(model, sym, 0);
    size_t len = strlen(display);
    // Room for two one-byte texts and two copies of the name with their terminators. For a name of
    // 3 characters that is 10 bytes: the copies start at 2 and 6, and the last terminator is at 9.
    char *text = static_cast<char *>(scratch_alloc(2 * len + 4));
    // two empty texts, then the name twice
    memcpy(text + 2, display, len + 1);
    memcpy(text + 3 + len, display, len + 1);
    char **names = scratch_array<char *>(2);
    names[0] = text + 2;
    names[1] = text + 3 + len;
    *buffer = text;
    *first = text + 1;
    *list = names;
    return 1;
}

// --- sorting by value slot ---

struct tag_resolved {
    // The variable kind, which decides the group a record is sorted into.
    int type;
    int64_t slot;
};

static bool resolve_record(model_hnd model, const tag_var_node *rec, tag_resolved *out)
{
    // A record with text names a particular element, so its slot is looked up by that name. A
    // record without text stands for the whole variable and takes the variable's first slot.
    if (rec->text) {
        int64_t slot = 0;
        int type = var_slot_from_name(model, scratch_strdup(rec->text), nullptr, &slot, 0, 0);
        if (!type) return false;
        *out = {type, slot};
        return true;
    }
    tag_sym_entry *e = sym_entry(model, rec->sym_off);
    if (!e) return false;
    *out = {e->type, e->first_slot};
    return true;
}

// Shell sort by slot, gaps halving from half the group's size.
static void shell_sort(std::vector<tag_var_node *> &group)
{
    size_t n = group.size();
    // A group of 5 is passed over with gaps 2 and 1. The last pass always has gap 1, which is what
    // completes the order; records with equal slots may change places in the wider passes.
    for (size_t gap = n / 2; gap > 0; gap /= 2) {
        for (size_t i = gap; i < n; i++) {
            tag_var_node *v = group[i];
            size_t j = i;
            for (; j >= gap && group[j - gap]->slot > v->slot; j -= gap) group[j] = group[j - gap];
            group[j] = v;
        }
    }
}

// One record per slot: a later record replaces the one before unless it is marked repeated.
static void reduce_same_slots(std::vector<tag_var_node *> &group)
{
    std::vector<tag_var_node *> out;
    for (tag_var_node *rec : group) {
        if (!out.empty() && out.back()->slot == rec->slot) {
            // A record that is not repeated thus wins over repeated ones of the same slot,
            // whichever comes first. This matters for trees, because the level builders go on only
            // below children that are not repeated.
            if (!rec->repeated) out.back() = rec;
            continue;
        }
        out.push_back(rec);
    }
    group.swap(out);
}

// Orders a list by value slot: ordinary variables first, then string variables, test inputs and
// constraints in arrival order, then lookups by slot. Records with the same slot are reduced to
// one, and those whose slot occurs in exclude are left out. The nodes are relinked, not copied, so
// the caller must go on with the returned head, which is null when nothing remains.
tag_var_node *sort_var_list(model_hnd model, tag_var_node *list, tag_var_node *exclude)
{
    if (!list || !list->next) return list;
    std::vector<tag_resolved> resolved;
    for (tag_var_node *rec = list; rec; rec = rec->next) {
        tag_resolved r;
        // All records are resolved before any is changed, so a name that cannot be found returns
        // the list in its original order.
        if (!resolve_record(model, rec, &r)) return list;
        resolved.push_back(r);
    }
    std::vector<int64_t> excluded;
    int filter = 0;
    for (tag_var_node *rec = exclude; rec; rec = rec->next) {
        tag_resolved r;
        if (!resolve_record(model, rec, &r)) return list;
        excluded.push_back(r.slot);
        // The kind of the last excluded record decides which group is filtered. If it is a lookup
        // with slot 3, a lookup at 3 is dropped while an ordinary variable at 3 stays, as the same
        // number in the two groups does not mean the same thing.
        filter = r.type;
    }
    auto is_excluded = [&](int64_t slot) {
        for (int64_t s : excluded)
            if (s == slot) return true;
        return false;
    };

    std::vector<tag_var_node *> front, back_fixed, back_lookups;
    size_t i = 0;
    for (tag_var_node *rec = list; rec; rec = rec->next, i++) {
        const tag_resolved &r = resolved[i];
        rec->slot = r.slot;
        // These kinds are not sorted by their own slots. The keys made here differ from each
        // other, so reduce_same_slots does not merge any of these records.
        if (r.type == STRING_VARIABLE || r.type == TEST_INPUT || r.type == CONSTRAINT) {
            // negative keys in arrival order keep them ahead of the lookups and in order
            rec->slot = INT64_MIN / 2 + static_cast<int64_t>(back_fixed.size());
            back_fixed.push_back(rec);
        } else if (r.type == LOOKUP) {
            if (filter == LOOKUP && is_excluded(r.slot)) continue;
            back_lookups.push_back(rec);
        } else {
            if (filter != 0 && filter != LOOKUP && is_excluded(r.slot)) continue;
            front.push_back(rec);
        }
    }
    std::vector<tag_var_node *> back = back_fixed;
    back.insert(back.end(), back_lookups.begin(), back_lookups.end());
    shell_sort(front);
    shell_sort(back);
    reduce_same_slots(front);
    reduce_same_slots(back);
    front.insert(front.end(), back.begin(), back.end());
    if (front.empty()) return nullptr;
    // The links are rebuilt from the sorted order, which also cuts out the records that were
    // dropped.
    for (size_t k = 0; k + 1 < front.size(); k++) front[k]->next = front[k + 1];
    front.back()->next = nullptr;
    return front.front();
}

void sort_var_tree(model_hnd model, tag_var_node *root)
{
    if (!root) return;
    // The children are sorted first because this may change the head and drop records; the
    // recursion then visits only the ones that remain.
    root->children = sort_var_list(model, root->children, nullptr);
    for (tag_var_node *child = root->children; child; child = child->next) sort_var_tree(model, child);
}

// --- filtering by kind ---

static bool record_listed(model_hnd model, const tag_var_node *rec, const uint8_t *kinds)
{
    if (!rec->sym_off) return true;  // a text line without a variable stays
    tag_sym_entry *e = sym_entry(model, rec->sym_off);
    return e && var_type_listed(e->type, kinds);
}

// Removes records of unlisted kinds from the tree and moves their children up into the gap,
// keeping the order. If the root has an unlisted child A with children B and C, it ends with B and
// C in A's place. The root itself is not tested.
void flatten_var_tree(model_hnd model, tag_var_node *root, const uint8_t *kinds)
{
    if (!root) return;
    // The lower levels are filtered first, so the children that replace a dropped record have
    // already been through the filter.
    for (tag_var_node *child = root->children; child; child = child->next) flatten_var_tree(model, child, kinds);
    tag_var_node *head = nullptr, **tail = &head;
    tag_var_node *rec = root->children;
    while (rec) {
        tag_var_node *next = rec->next;
        if (record_listed(model, rec, kinds)) {
            *tail = rec;
            tail = &rec->next;
        } else if (rec->children) {
            tag_var_node *kids = rec->children;
            // Marks the records that hang under a different parent than the one they were built
            // for.
            for (tag_var_node *k = kids; k; k = k->next) k->spliced = 1;
            if (!record_listed(model, kids, kinds)) kids = kids->next;  // its own children go with it
            *tail = kids;
            while (*tail) tail = &(*tail)->next;
        }
        rec = next;
    }
    *tail = nullptr;
    root->children = head;
}

// --- causes and uses ---

static void collect_symbol(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    // Expects reset_collection to have set the root symbol before the walk.
    if (!e || sym == collection.root_sym) return;
    tag_var_node *rec = var_node_new(sym, nullptr);
    // The flag outlives this level: the first meeting of a symbol in the tree sets it and later
    // ones become repeated records. The level builders do not clear it, so it has to be cleared
    // before a new tree is begun.
    if (e->flags & sym_flag_in_tree) rec->repeated = 1;
    e->flags |= sym_flag_in_tree;
    if (collection.last) collection.last->next = rec;
    else collection.first = rec;
    collection.last = rec;
}

// Only the pointers are dropped; the records already belong to the node that took them, and the
// symbols keep their flags.
static void reset_collection(uint32_t root_sym)
{
    collection.first = collection.last = nullptr;
    collection.root_sym = root_sym;
}

// Walks node and, when siblings is set, the chain that follows it.
static void walk_used(model_hnd model, const tag_expr_node *n, bool siblings, tag_causes_walk walk)
{
    // In the switch, break goes on to the next node of the chain, while return ends the chain at
    // this node.
    while (n) {
        int code = expr_node_code(n);
        switch (code) {
        case NAME:
        case SNLIST:
            collect_symbol(model, n->payload);
            break;
        case VARIABLE:
        case LOOKUP_MNAME:
            collect_symbol(model, n->payload);
            return;
        case MACROCALL:
            // When macro internals are wanted and the macro state is above 2, the called macro's
            // symbol stands for the call and the rest of the chain is not walked. Otherwise the
            // call itself adds nothing and the walk continues with the nodes after it.
            if (walk.macro_internals && model_head(model)->macro_state > 2) {
                collect_symbol(model, n->payload);
                return;
            }
            break;
        case INTEG: case ACTIVE_INIT: case MATERIAL_DELAY: case INFORMATION_DELAY: case FIXED_DELAY:
        case SAMPLE_IF_TRUE: case SINTEG: case SIMULTANEOUS:
            // the child chain is the first argument ("a - b" is the chain MINUS(a), b);
            // the arguments after it follow the node
            if (walk.rates) walk_used(model, node_child(n), true, walk);
            if (walk.initials) walk_used(model, node_next(n), true, walk);
            return;
        case INITIAL:
            if (walk.initials) walk_used(model, node_child(n), true, walk);
            break;
        case VIGNORE:
            walk_used(model, skip_ignored_nodes(node_child(n)), true, walk);
            break;
        case EXCEPT:
            walk_used(model, node_child(n), true, walk);
            return;
        default:
            // Only codes below first_leaf_code have a child chain; the payload of a leaf must not
            // be read as one.
            if (code < first_leaf_code) walk_used(model, node_child(n), true, walk);
            break;
        }
        if (!siblings) return;
        n = node_next(n);
    }
}

// Appends to the current collection, so several equations of one variable can be walked into the
// same list after a single reset_collection.
void mark_used_symbols(model_hnd model, const tag_expr_node *node, tag_causes_walk walk)
{
    if (!node || !model_head(model)) return;
    walk_used(model, node, true, walk);
}

static tag_var_node *last_of(tag_var_node *list)
{
    while (list && list->next) list = list->next;
    return list;
}

// Adds one level of causes at the given depth. A depth above 1 only goes down through children
// that already exist, so a tree is built by calling this with 1, then 2, and so on. Repeated
// children are not expanded, which keeps feedback loops from growing the tree without end.
void build_causes_level(model_hnd model, tag_var_node *node, int depth, tag_causes_walk walk)
{
    if (!node) return;
    if (depth > 1) {
        for (tag_var_node *child = node->children; child; child = child->next)
            if (!child->repeated) build_causes_level(model, child, depth - 1, walk);
        return;
    }
    reset_collection(node->sym_off);
    tag_sym_entry *e = sym_entry(model, node->sym_off);
    for (uint32_t eq = e ? e->first_equation : 0; eq; eq = equation_record(model, eq)->next)
        mark_used_symbols(model, equation_nodes(model, eq), walk);
    // The list is taken over before the loop below, because the nested calls there reset the
    // shared collection.
    node->children = collection.first;
    while (!walk.macro_internals) {
        tag_var_node **link = &node->children;
        while (*link && !(sym_entry(model, (*link)->sym_off)->flags & sym_flag_pass_through)) link = &(*link)->next;
        if (!*link) break;
        // A pass-through variable is unlinked and its own causes are added at the end of the list.
        // If x uses h and y, and h is pass-through and uses a, the children of x become y and a.
        // The search starts again from the head after each one.
        tag_var_node *hidden = *link;
        *link = hidden->next;
        tag_sym_entry *he = sym_entry(model, hidden->sym_off);
        // The mark is on while a variable is being expanded. Meeting it again means pass-through
        // variables form a loop, and the record is then simply left out.
        if (he->flags & sym_flag_tool_mark) continue;
        he->flags |= sym_flag_tool_mark;
        tag_var_node tmp = {};
        tmp.sym_off = hidden->sym_off;
        build_causes_level(model, &tmp, 1, walk);
        sym_entry(model, hidden->sym_off)->flags &= ~sym_flag_tool_mark;
        if (tag_var_node *tail = last_of(node->children)) tail->next = tmp.children;
        else node->children = tmp.children;
    }
}

// The use list of a checked model: a count followed by symbol offsets; null when none.
static const uint32_t *user_list(model_hnd model, uint32_t sym, uint32_t *count)
{
    tag_model_block *mb = model_head(model);
    tag_sym_entry *e = sym_entry(model, sym);
    *count = 0;
    if (!mb || !e || !mb->uses_block || !e->uses) return nullptr;
    uint64_t off = e->uses;
    // The offset and the count are both checked against the words in use before the list is handed
    // out. With 100 words in use and a list at 90, the count may be at most 9, for the words 91 to
    // 99.
    uint32_t used_words = (*mb->uses_block)->curind;
    if (off >= used_words) return nullptr;
    const uint32_t *list = hblk_ptr(mb->uses_block, static_cast<uint32_t>(off));
    if (list[0] > used_words - off - 1) return nullptr;
    *count = list[0];
    return list + 1;
}

static tag_var_node *users_of(model_hnd model, uint32_t sym)
{
    tag_var_node *head = nullptr, **tail = &head;
    uint32_t count;
    const uint32_t *users = user_list(model, sym, &count);
    for (uint32_t i = 0; i < count; i++) {
        uint32_t u = users[i];
        tag_sym_entry *ue = sym_entry(model, u);
        if (!ue) continue;
        tag_var_node *rec = var_node_new(u, nullptr);
        // The same tree-wide marking as in collect_symbol, so build_uses_level also expands a
        // variable only at its first appearance.
        if (ue->flags & sym_flag_in_tree) rec->repeated = 1;
        else ue->flags |= sym_flag_in_tree;
        *tail = rec;
        tail = &rec->next;
    }
    return head;
}

bool macro_internals_shown() { return session_preferences().show_macro_internals != 0; }

// The counterpart of build_causes_level for the uses list, also called once per depth from 1
// upwards. Pass-through users are replaced by their own users, here in place: if h and y use x,
// and a and b use h, the list becomes a, b, y.
void build_uses_level(model_hnd model, tag_var_node *node, int depth, bool macro_internals)
{
    if (!node) return;
    if (depth > 1) {
        for (tag_var_node *child = node->children; child; child = child->next)
            if (!child->repeated) build_uses_level(model, child, depth - 1, macro_internals);
        return;
    }
    reset_collection(node->sym_off);
    node->children = users_of(model, node->sym_off);
    if (macro_internals) return;
    tag_var_node **link = &node->children;
    while (*link) {
        tag_var_node *child = *link;
        tag_sym_entry *ce = sym_entry(model, child->sym_off);
        // A pass-through variable that is already being expanded stays in this list for now; the
        // call that is expanding it filters it out of the result.
        if (!(ce->flags & sym_flag_pass_through) || (ce->flags & sym_flag_tool_mark)) {
            link = &child->next;
            continue;
        }
        ce->flags |= sym_flag_tool_mark;
        tag_var_node tmp = {};
        tmp.sym_off = child->sym_off;
        build_uses_level(model, &tmp, 1, macro_internals);
        sym_entry(model, child->sym_off)->flags &= ~sym_flag_tool_mark;
        tag_var_node *repl = nullptr, **rtail = &repl;
        for (tag_var_node *u = tmp.children; u; u = u->next) {
            // What is still pass-through after the nested call was met on a loop of such
            // variables, so it is dropped instead of being expanded again.
            if (sym_entry(model, u->sym_off)->flags & sym_flag_pass_through) continue;
            *rtail = u;
            rtail = &u->next;
        }
        *rtail = child->next;
        *link = repl ? repl : child->next;
        if (repl) link = rtail;  // the replacements are settled; go on behind them
    }
}

void list_equation_units(model_hnd model, const tag_expr_node *equation)
{
    const tag_expr_node *top = skip_ignored_nodes(equation);
    // The head must have children, the first of them a leaf that names the variable on the left
    // side; anything else prints nothing.
    if (!model_head(model) || !top || expr_node_is_leaf(top)) return;
    const tag_expr_node *lhs = node_child(top);
    if (!lhs || !expr_node_is_leaf(lhs)) return;
    uint32_t lhs_sym = lhs->payload;
    if (!sym_entry(model, lhs_sym)) return;
    // collect_symbol tells first from repeated meetings by the in-tree flag, so flags left from an
    // earlier tree would suppress lines here.
    clear_symbol_flags(model, sym_flag_in_tree | sym_flag_tool_mark);
    auto print_line = [&](uint32_t sym) {
        docprintf("%s  -->  ", symbol_display_name(model, sym, 0));
        write_units(model, sym_entry(model, sym)->units);
        docprintf("\n");
    };
    print_line(lhs_sym);
    reset_collection(lhs_sym);
    sym_entry(model, lhs_sym)->flags |= sym_flag_in_tree;
    // every argument counts here, whatever a causes tree would show
    mark_used_symbols(model, top, tag_causes_walk{true, true, macro_internals_shown()});
    for (tag_var_node *rec = collection.first; rec; rec = rec->next)
        if (!rec->repeated) print_line(rec->sym_off);
}
