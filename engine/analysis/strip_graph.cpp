// The Strip Graph tool: its variables, their pages and each page's curves, ranges and
// constant values, read from the display runs.
#include "engine/analysis/strip_graph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/axis_scale.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/tool_graph_requests.h"
#include "engine/runtime/var_list.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/session/value_caches.h"
#include "engine/analysis/graph_tool.h"
#include "engine/analysis/var_uses.h"

namespace {

// Run values are floats, so the marker is narrowed once here; the tests against it further down
// are exact single-precision comparisons.
constexpr float missing = static_cast<float>(missing_value);

std::string without_extension(const char *name)
{
    std::string s = name ? name : "";
    size_t dot = s.rfind('.');
    // The dot counts as an extension only when no slash follows it: "base.dat" becomes "base",
    // while "set.2/base" is kept whole. A null name has already become the empty string.
    if (dot != std::string::npos && s.find('/', dot) == std::string::npos) s.resize(dot);
    return s;
}

// A head record of the workbench variable with its element names.
tag_var_node *workbench_node(model_hnd model, uint32_t wb)
{
    tag_var_node *head = var_node_new(wb, nullptr);
    char **names = nullptr;
    int32_t n = expand_subscript_elements(model, wb, &names, 1);
    // The node takes the array pointer itself, not a copy of the names. A failed or empty
    // expansion leaves n_elements at 0, and node_texts then falls back to the variable's name.
    head->element_names = names;
    head->n_elements = n > 0 ? static_cast<uint32_t>(n) : 0;
    return head;
}

// The workbench variable's elements, then the variables their equations use.
int32_t causes_list(model_hnd model, uint32_t wb, const tag_strip_graph_settings *s, tag_var_node **head)
{
    char **names = nullptr;
    int32_t n = expand_subscript_elements(model, wb, &names, 1);
    if (n <= 0) return 0;
    // The list is built by printing: the lines go to memory, are read back as nodes, and output is
    // then sent to nowhere before the first return that can follow.
    set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    // The workbench variable's own lines must be printed before any cause, because the split below
    // finds them by position alone.
    for (int32_t i = 0; i < n; i++) {
        text_path.docprint_line_tag = wb;
        docprintf("%s\n", names[i]);
    }
    for (int32_t i = 0; i < n; i++) document_variable_uses(model, names[i], s->causes_flag_1, s->causes_flag_2);
    tag_var_node *lines = var_list_from_lines(output_lines());
    set_output_destination(512, 512, 0, output_to_nowhere, nullptr, nullptr);
    if (!lines) return 0;
    // The first n lines are the workbench variable's own.
    tag_var_node *own_last = lines;
    // The walk takes n - 1 steps from the first node, so with three elements it stops on the
    // third. It ends early if fewer nodes came back than lines were printed.
    for (int32_t i = 1; i < n && own_last->next; i++) own_last = own_last->next;
    tag_var_node *causes = own_last->next;
    own_last->next = nullptr;
    // The causes are cut off and hung below the first node as children, since sorting and
    // flattening must leave the workbench variable's own lines at the front. The result is then
    // joined on again after own_last, and the child link is cleared so that no node is reached
    // twice.
    if (causes) {
        lines->children = sort_var_list(model, causes, lines);
        flatten_var_tree(model, lines, s->kind_filter);
        own_last->next = lines->children;
        lines->children = nullptr;
    }
    *head = lines;
    // The count covers the workbench variable's elements only, although the list may be longer;
    // callers use it as a sign of success and walk the list itself.
    return n;
}

// The workbench variable, then the variables that use it, by value slot.
int32_t uses_list(model_hnd model, uint32_t wb, const tag_strip_graph_settings *s, tag_var_node **head)
{
    tag_var_node *node = workbench_node(model, wb);
    build_uses_level(model, node, 1, macro_internals_shown());
    // Each user gets its own element names, so a subscripted variable later yields one strip or
    // constant for each element instead of a single entry.
    for (tag_var_node *child = node->children; child; child = child->next) {
        char **names = nullptr;
        int32_t k = expand_subscript_elements(model, child->sym_off, &names, 1);
        child->element_names = names;
        child->n_elements = k > 0 ? static_cast<uint32_t>(k) : 0;
    }
    if (node->children) {
        // Flattening can change which nodes stand side by side, so the children are sorted once
        // before it and again after it.
        node->children = sort_var_list(model, node->children, nullptr);
        flatten_var_tree(model, node, s->kind_filter);
        node->children = sort_var_list(model, node->children, nullptr);
        // The finished children become the followers of the workbench node, turning the tree into
        // the plain next-linked list that the page builder walks.
        node->next = node->children;
        node->children = nullptr;
    }
    *head = node;
    return static_cast<int32_t>(node->n_elements);
}

// Both the count and the array are needed. strip_graph_counts uses the same test, which keeps its
// totals equal to the number of texts node_texts adds.
bool has_element_names(const tag_var_node *node) { return node->n_elements > 0 && node->element_names; }

// The page's element texts of one node: its element names, or its name when it has none.
void node_texts(model_hnd model, const tag_var_node *node, std::vector<std::string> *out)
{
    if (has_element_names(node)) {
        // A null element name still adds an empty text, so the number of entries stays at
        // n_elements.
        for (uint32_t k = 0; k < node->n_elements; k++)
            out->emplace_back(node->element_names[k] ? node->element_names[k] : "");
    } else {
        out->emplace_back(node->text ? node->text : symbol_display_name(model, node->sym_off, 1));
    }
}

std::string comment_of(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !e->comment) return "";
    // The text is copied to scratch memory first, so collapse_spaces is handed the copy and not
    // the model's own text.
    char *text = scratch_strdup(model_text_at(model, e->comment, 0));
    return text ? collapse_spaces(text) : "";
}

// One class of the list (time strips, constants or lookups): names and comments.
struct tag_strip_class {
    // The two lists run in step, comments[i] belonging to names[i]. Entries are not removed when
    // placed: taken is the index of the next one to hand out. Any shortening of names must
    // therefore come before the first take, or left() would wrap below zero.
    std::vector<std::string> names, comments;
    size_t taken = 0;
    size_t left() const { return names.size() - taken; }
};

// Moves the next count entries of the class onto the page's lists.
void take(tag_strip_class *c, size_t count, std::vector<std::string> *names, std::vector<std::string> *comments,
          bool with_comments)
{
    // A request for more than remains is cut to what is left, so the indexing below stays inside
    // both lists.
    count = std::min(count, c->left());
    for (size_t i = 0; i < count; i++, c->taken++) {
        names->push_back(c->names[c->taken]);
        // Without comments the page's comment list stays empty; it is not filled with blanks.
        if (with_comments) comments->push_back(c->comments[c->taken]);
    }
}

// Where a node of the list goes: 0 time strips, 1 constants, 2 lookups; -1 not shown.
int strip_kind_of(model_hnd model, const tag_strip_graph_settings *s, const tag_var_node *node)
{
    const tag_sym_entry *e = sym_entry(model, node->sym_off);
    // A symbol without an entry gets type 0, which falls through to -1 and is not shown.
    const int type = e ? e->type : 0;
    if (type >= 1 && type <= 21) return 0;
    // Constants and lookups are shown only with x axis mode 0; the other modes keep the time
    // strips alone.
    if (s->x_axis_mode != 0) return -1;
    if (type >= 22 && type <= 25) return 1;
    return type == LOOKUP ? 2 : -1;
}

// The next share of left items over pages pages still to come.
size_t share(size_t left, int32_t pages) { return pages <= 1 ? left : std::min(left, (left - 1) / pages + 1); }

bool live_strip_type(int type)
{
    // These are the time strip types of strip_kind_of less the three excluded here, whose strips
    // keep the points read when the page was filled.
    return type > 0 && type < 22 && type != EXG && type != EXG_DYNAMIC && type != DATA_EQ;
}

// Strip i's y range and its lines at 0 and at 1, as marks (graph_mark_... bits) ask.
void set_strip_range(tag_strip_page *page, size_t i, double lo, double hi, uint8_t marks)
{
    page->y_min[i] = static_cast<float>(lo);
    page->y_max[i] = static_cast<float>(hi);
    // A mark is made only when its value lies strictly inside the range. That also proves hi > lo,
    // so the divisions below cannot be by zero.
    const bool zero = (marks & graph_mark_zero) && lo < 0 && 0 < hi, one = (marks & graph_mark_one) && lo < 1 && 1 < hi;
    // Positions are ten-thousandths of the strip's height measured down from the top, and 0 means
    // no mark. For a range of -50 to 150 the zero line is at 150 / 200 * 10000 = 7500 and the line
    // at 1 is at 7450.
    page->zero_marks[i] = zero ? static_cast<int16_t>(hi / (hi - lo) * 10000) : 0;
    page->one_marks[i] = one ? static_cast<int16_t>((hi - 1) / (hi - lo) * 10000) : 0;
}

// The plot points of a series scaled over old_min to old_max, moved to stand for the same
// values over new_min to new_max (a range that holds the old one).
void move_onto_range(tag_strip_series *series, float old_min, float old_max, float new_min, float new_max)
{
    const double old_span = static_cast<double>(old_max) - old_min, new_span = static_cast<double>(new_max) - new_min;
    // Without a positive span on both sides there is no scale to convert by, and the points are
    // left as they are.
    if (!(old_span > 0) || !(new_span > 0)) return;
    for (uint16_t &y : series->y) {
        // The plotted y is turned back into a value and then placed on the new range. A point at
        // 5000 on 0 to 100 stands for 50; on 0 to 200 it moves to (200 - 50) / 200 * 10000 = 7500.
        // The clamp keeps rounding inside 0 to 10000 before the narrowing to 16 bits.
        const double v = old_max - y / 10000.0 * old_span;
        y = static_cast<uint16_t>(std::clamp(std::lround((new_max - v) / new_span * 10000), 0L, 10000L));
    }
}

}  // namespace

// The caller must test both the count and *head. *label is written only when choices 3 to 5 supply
// a title, so the caller's preset label survives in the other cases.
int32_t strip_graph_variables(model_hnd model, const tag_strip_graph_settings *s, tag_var_node **head,
                              const char **label)
{
    *head = nullptr;
    tag_workbench_fields *wb = model_workbench(model);
    if (!model_head(model) || !s) return 0;
    // Marks left on the symbols by an earlier list are cleared before a new one is built.
    clear_symbol_flags(model, sym_flag_tool_mark | sym_flag_in_tree);
    int32_t count = 0;
    // Zero stands for no workbench variable, also when its offset no longer leads to a symbol.
    // Choices 0, 1 and the default then give an empty list.
    uint32_t wb_sym = wb && sym_entry(model, wb->sym_off) ? wb->sym_off : 0;
    switch (s->variable_choice) {
    case 0:
        if (wb_sym) count = causes_list(model, wb_sym, s, head);
        break;
    case 1:
        if (wb_sym) count = uses_list(model, wb_sym, s, head);
        break;
    case 3:
    case 4:
    case 5: {
        const char *title = nullptr;
        count = list_tool_variables(model, head, s->variable_choice, &title, s->kind_filter);
        // Without a variable of its own the list is the workbench variable alone.
        if (count > 0 && title && *title) *label = title;
        if (count == 0 && *head) count = static_cast<int32_t>((*head)->n_elements);
        break;
    }
    default:
        if (wb_sym) {
            *head = workbench_node(model, wb_sym);
            count = static_cast<int32_t>((*head)->n_elements);
        }
        break;
    }
    return count;
}

// Counts without building any texts: an element-bearing node counts once for each element, any
// other shown node once. Null settings give zeros, because the loop then starts at null.
tag_strip_counts strip_graph_counts(model_hnd model, const tag_strip_graph_settings *s, const tag_var_node *head)
{
    tag_strip_counts n{};
    // The order of these pointers must follow the kind numbers 0, 1 and 2 of strip_kind_of.
    int32_t *of_kind[] = {&n.strips, &n.constants, &n.lookups};
    for (const tag_var_node *node = s ? head : nullptr; node; node = node->next)
        if (const int kind = strip_kind_of(model, s, node); kind >= 0)
            *of_kind[kind] += has_element_names(node) ? static_cast<int32_t>(node->n_elements) : 1;
    return n;
}

tag_strip_plan strip_graph_plan(int32_t nT, int32_t nK, int32_t nL, int32_t nR, int32_t strips_per_page,
                                const tag_strip_fit &fit)
{
    // At least one strip a page, since the page counts divide by this.
    int32_t per_page = std::max(strips_per_page, 1);
    tag_strip_plan plan{};
    // Rounds up: 7 lookups at 3 a page give (7 + 2) / 3 = 3 pages, and no lookups give none.
    plan.lookup_pages = (nL + per_page - 1) / per_page;
    // A page too small for one constant still takes one.
    int32_t line = std::max(fit.text_height + 4, 1) * std::max((nR + 1) / 2, 1);
    // Each constant needs one row for every two runs, rounded up. With a text height of 16 and 3
    // runs a constant takes 20 * 2 = 40; an area of 1000 holds 25 of them, and 25 / 0.6 gives 41 a
    // page.
    plan.constants_per_page = std::max(static_cast<int32_t>((fit.area_height / line) / 0.6), 1);
    // Strips are spread over pages when the drawing would be scaled below 0.6 or when there are
    // more of them than one page takes.
    plan.paged = fit.vertical_scale < 0.6 || nT > per_page;
    if (plan.paged) {
        plan.time_pages = (nT + per_page - 1) / per_page;
        // 100 constants at 41 a page give 99 / 41 + 1 = 3 pages. The test for none is needed
        // because the formula alone would still yield one page.
        plan.constant_pages = nK > 0 ? (nK - 1) / plan.constants_per_page + 1 : 0;
    } else {
        // Everything shares one time page; lookups alone make none.
        plan.time_pages = nT > 0 || nK > 0 ? 1 : 0;
        // Zero constant pages beside a time page is how the builder learns that the constants
        // belong on that time page.
        plan.constant_pages = 0;
    }
    return plan;
}

tag_strip_fit strip_graph_headless_fit(const tag_strip_graph_settings *s)
{
    // The 1000 x 1000 request of a drawing without a window, at 96 dots per inch.
    int size = s && s->text_fonts[0].size > 0 ? s->text_fonts[0].size : 12;
    // Points become pixels, rounded up: size 12 gives 16, and size 10 gives 14 (13.33 rounded up).
    // With a scale of 1.0 only the number of strips can make the plan paged.
    return tag_strip_fit{1.0, 1000, (size * 96 + 71) / 72};
}

// Sorts the list into three classes, plans the pages, then deals the entries out and fills each
// page as it is made. Pages are appended to out and their number is returned. A cancelled question
// returns 0 before any page is added.
int32_t build_strip_graph_pages(model_hnd model, const tag_strip_graph_settings *s, tag_graph_options *options,
                                const char *tool_title, tag_var_node *head, const char *label,
                                const tag_strip_fit &fit, tag_strip_graph_pages *out)
{
    tag_model_settings *ms = settings_of(model);
    if (!ms || !s || !options || !head || !out) return 0;
    if (!head->text && head->n_elements > 0 && head->element_names) head->text = head->element_names[0];
    std::string title = std::string(label ? label : "") + ": " + (tool_title ? tool_title : "");

    tag_strip_class strips, constants, lookups;
    tag_strip_class *of_kind[] = {&strips, &constants, &lookups};
    for (const tag_var_node *node = head; node; node = node->next) {
        const int kind = strip_kind_of(model, s, node);
        if (kind < 0) continue;
        tag_strip_class *c = of_kind[kind];
        node_texts(model, node, &c->names);
        std::string comment = s->show_comments ? comment_of(model, node->sym_off) : "";
        // The resize gives this node's comment to just the entries that node_texts has added;
        // earlier ones keep theirs. A variable of three elements thus gets three copies, and the
        // two lists stay equally long.
        c->comments.resize(c->names.size(), comment);
    }
    int32_t nT = static_cast<int32_t>(strips.names.size()), nK = static_cast<int32_t>(constants.names.size());
    int32_t nL = static_cast<int32_t>(lookups.names.size());
    int32_t nR = display_run_count(ms);
    int32_t per_page = std::max(s->strips_per_page, 1);
    tag_strip_plan plan = strip_graph_plan(nT, nK, nL, nR, per_page, fit);
    int32_t pT = plan.time_pages, pK = plan.constant_pages, pL = plan.lookup_pages;
    // The question is asked only for a paged plan, and a page limit below 1 counts as 1.
    if (plan.paged && pT + pK + pL > std::max(s->max_pages, 1)) {
        int answer = ask_yes_no_cancel(GetResourceString(msg_strip_graph_pages), pT + pK + pL);
        // A negative answer cancels, zero keeps the first page of each kind, and a positive one
        // makes all the pages.
        if (answer < 0) return 0;
        if (answer == 0) {
            // Only the first page of each kind.
            pT = std::min(pT, 1);
            pK = std::min(pK, 1);
            pL = std::min(pL, 1);
            // The lists are cut as well as the page counts, because the last page of a kind takes
            // everything that is left and would otherwise receive the whole class.
            strips.names.resize(std::min<size_t>(strips.names.size(), per_page));
            constants.names.resize(std::min<size_t>(constants.names.size(), plan.constants_per_page));
            lookups.names.resize(std::min<size_t>(lookups.names.size(), per_page));
        }
    }

    int32_t made = 0, lookups_taken = 0;
    while (pT > 0 || pK > 0 || pL > 0) {
        // Constant pages with nothing left to show are dropped, and the test is then repeated so
        // that no empty page is appended.
        if (constants.left() == 0) pK = 0;
        if (pT == 0 && pK == 0 && pL == 0) break;
        out->pages.emplace_back();
        // This reference holds only until the next page is appended, so all work on the page is
        // finished within this pass of the loop.
        tag_strip_page &page = out->pages.back();
        page.title = title;
        page.plot_style = s->plot_style;
        page.show_comments = s->show_comments;
        page.x_axis_mode = s->x_axis_mode;
        page.strip_width = s->strip_width;
        page.strip_height = s->strip_height;
        memcpy(page.fonts, s->text_fonts, sizeof page.fonts);
        if (pT > 0 || pK > 0) {
            // Constants share a time page only when they all fit on it; else they follow
            // the strips on pages of their own.
            if (constants.left() > 0 && (pK == 0 || pT == 0)) {
                // share rounds up over the pages still to come, which spreads the entries evenly:
                // 100 constants over 3 pages go as 34, 33 and 33.
                size_t c = pK <= 1 ? constants.left() : share(constants.left(), pK);
                take(&constants, c, &page.constant_names, &page.constant_comments, s->show_comments);
                if (pK > 0) pK--;
            }
            if (pT > 0) {
                if (strips.left() > 0)
                    take(&strips, share(strips.left(), pT), &page.strip_names, &page.strip_comments, s->show_comments);
                // This comes after the constants' test above, so in a paged plan the constants
                // begin on the page after the last strips.
                pT--;
            }
            // The names must be on the page by now, as filling sizes its arrays by them. The 0
            // marks a time page.
            fill_strip_graph_page(model, &page, options, 0);
        } else {
            size_t before = lookups.taken;
            take(&lookups, share(lookups.left(), pL), &page.strip_names, &page.strip_comments, s->show_comments);
            // The running total is at least 1 once a lookup has been placed, and that non-zero
            // value tells fill_strip_graph_page to read lookups.
            lookups_taken += static_cast<int32_t>(lookups.taken - before);
            pL--;
            fill_strip_graph_page(model, &page, options, lookups_taken);
        }
        made++;
    }
    return made;
}

// Expects the page's names, plot style and x axis mode to be set, and works out the rest from the
// display runs. Strip data is laid out by strip and then run, at i * nR + r. Without model
// settings or options the page is left untouched.
void fill_strip_graph_page(model_hnd model, tag_strip_page *page, tag_graph_options *options, int lookup_page)
{
    tag_model_settings *ms = settings_of(model);
    if (!ms || !options) return;
    const bool lookups = lookup_page != 0;
    const bool live = options->live != 0;
    if (!lookups) {
        const uint32_t time = model_time_symbol(model);
        // The run readers below and update_strip_graph_live both pass this name as the x variable,
        // so it is set before any series is read.
        page->x_name = symbol_display_name(model, time, 0);
        page->x_label = symbol_label_text(model, nullptr, time, 0);
    } else {
        page->x_label = page->strip_names.size() == 1 ? "-X-" : GetResourceString(msg_strip_graph_lookup_x);
    }
    // Painting divides by the divisions: none counts as one.
    page->x_divisions = static_cast<int16_t>(std::clamp(options->grid_divisions_x, 1, 20));
    page->y_divisions = static_cast<int16_t>(std::clamp(options->grid_divisions_y, 1, 20));
    page->x_label_kind = 0;
    page->y_log_base = 0;
    double start = settings_value<double>(ms, settings_axis_start_byte);
    double end = settings_value<double>(ms, settings_axis_end_byte);
    if (!lookups) {
        // The page keeps displayed times, whereas the gap limit and the time marker are worked out
        // from the undisplayed start and end.
        page->x_min = static_cast<float>(graph_displayed_time(model, start));
        page->x_max = static_cast<float>(graph_displayed_time(model, end));
        // A time axis not set up yet still gets a span to scale over.
        if (!(page->x_max > page->x_min)) page->x_max = page->x_min + 1;
        float gap = options->gap_limit;
        // A gap of practically nothing sets no limit. The limit is in ten-thousandths of the axis:
        // 5 on an axis from 0 to 100 gives 500, capped at 32767 to fit 16 bits.
        if (gap > 0.0001f && end > start)
            page->gap_limit =
                static_cast<int16_t>(std::min(32767.0, static_cast<double>(gap * 10000.0f) / (end - start)));
        double marked = settings_value<double>(ms, settings_current_time_byte);
        // The marker uses the same ten-thousandths, so time 25 on 0 to 100 is stored as 2500.
        // Times on or outside the ends set no marker.
        if ((options->marks & graph_mark_time) && start < marked && marked < end)
            page->time_marker = static_cast<int16_t>((marked - start) / (end - start) * 10000);
        // Comes last because it needs the final x range and the divisions already held to 1 to 20.
        page->date_labels = graph_date_labels(model, page->x_min, page->x_max, page->x_divisions);
    }

    int32_t nR = display_run_count(ms);
    const char *run_names[max_display_runs] = {};
    char kinds[max_display_runs] = {};
    collect_display_run_names(model, 1, run_names, kinds);
    std::vector<int> index(nR > 0 ? nR : 0);
    page->run_names.clear();
    for (int32_t r = 0; r < nR; r++) {
        index[r] = display_run_entry(ms, r)->run_index;
        page->run_names.push_back(without_extension(run_names[r]));
    }

    size_t nT = page->strip_names.size();
    if (nT > 0) {
        page->y_min.assign(nT, 0);
        page->y_max.assign(nT, 100);
        page->y_dragged.assign(nT, 0);
        page->zero_marks.assign(nT, 0);
        page->one_marks.assign(nT, 0);
        page->series.assign(nT * nR, tag_strip_series{});
        // The list stays empty on a page that is not live, which makes update_strip_graph_live
        // return at once.
        if (live) page->live_slots.assign(nT * nR, 0);
        std::vector<int64_t> room(nR);
        int64_t largest = 2;
        for (int32_t r = 0; r < nR; r++) {
            room[r] = lookups ? run_series_length(index[r]) : std::max<int64_t>(2, run_time_count(index[r]));
            // At least two places for each run, because a single value may be widened into a
            // two-point line below.
            room[r] = std::max<int64_t>(room[r], 2);
            largest = std::max(largest, room[r]);
        }
        std::vector<std::vector<float>> times(nR), values(nR);
        for (int32_t r = 0; r < nR; r++) {
            times[r].resize(2 * room[r]);
            values[r].resize(2 * room[r]);
        }
        // One pair of work arrays, sized for the longest run, serves every strip and run; the
        // finished points are copied out at their true length.
        std::vector<uint16_t> work_x(2 * largest + 2), work_y(2 * largest + 2);
        std::vector<int64_t> count(nR);
        std::vector<double> first(nR), last(nR);
        int live_run = sketch_values.current_loaded_run;
        for (size_t i = 0; i < nT; i++) {
            const char *name = page->strip_names[i].c_str();
            double x_lo = FLT_MAX, x_hi = -FLT_MAX;
            for (int32_t r = 0; r < nR; r++) {
                float *t = times[r].data(), *v = values[r].data();
                double f = 0, l = 0;
                int64_t c = 0;
                if (lookups) {
                    c = read_run_lookup(name, index[r], t, v, 2 * room[r]);
                    if (c > 0) {
                        // The first and last points serve as the ends of the x range, which relies
                        // on the points being in ascending x.
                        f = t[0];
                        l = t[c - 1];
                        x_lo = std::min(x_lo, f);
                        x_hi = std::max(x_hi, l);
                    }
                } else if (run_kind(index[r]) == 'A') {
                    c = get_run_values(name, page->x_name.c_str(), index[r], v, t, &f, &l);
                } else {
                    c = get_run_series(name, page->x_name.c_str(), index[r], v, t, &f, &l, nullptr);
                    // A variable with no series in this run may still have a constant there; it
                    // becomes one point at the left end of the axis.
                    if (c <= 0 && get_run_constant(name, index[r], &v[0])) {
                        t[0] = page->x_min;
                        f = l = page->x_min;
                        c = 1;
                    }
                }
                // Only the run now loaded can be refreshed, so the other runs keep slot 0. The
                // slot is stored plus one, since 0 already means not live.
                if (!lookups && live && index[r] == live_run) {
                    int64_t slot = 0;
                    if (live_strip_type(var_slot_from_name(model, name, nullptr, &slot, 0, 0)))
                        page->live_slots[i * nR + r] = slot + 1;
                }
                // Other plot styles keep the single point.
                if (c == 1 && page->plot_style == 0) {
                    // A single value is a level line across the strip.
                    v[1] = v[0];
                    t[0] = page->x_min;
                    t[1] = page->x_max;
                    f = page->x_min;
                    l = page->x_max;
                    c = 2;
                }
                // A negative count from a reader is treated as no data.
                count[r] = std::max<int64_t>(c, 0);
                first[r] = f;
                last[r] = l;
            }
            if (lookups) {
                // Each lookup strip is drawn over its own x values.
                if (x_lo == FLT_MAX) x_lo = 0, x_hi = 1;
                // A lookup with a single x of 5 gets the range 5 to 6. The page's x range is
                // overwritten for each lookup strip, so its points must be scaled in this same
                // pass.
                if (!(x_hi > x_lo)) x_hi = x_lo + 1;
                page->x_min = static_cast<float>(x_lo);
                page->x_max = static_cast<float>(x_hi);
            }
            double lo = FLT_MAX, hi = -FLT_MAX;
            // A range the user dragged out scales the first strip; the others, their data.
            if (graph_options_take_zoom(options, &lo, &hi)) {
                page->y_dragged[i] = 1;
            } else {
                for (int32_t r = 0; r < nR; r++) {
                    // When the whole series lies within the axis the time test can be skipped for
                    // each point. Otherwise points off the axis are left out, so that they do not
                    // stretch the y range of what is visible.
                    bool all = (first[r] >= page->x_min && last[r] <= page->x_max) || page->x_axis_mode != 0 || lookups;
                    for (int64_t p = 0; p < count[r]; p++) {
                        float v = values[r][p], t = times[r][p];
                        if (v == missing || (!all && (t < page->x_min || t > page->x_max))) continue;
                        lo = std::min<double>(lo, v);
                        hi = std::max<double>(hi, v);
                    }
                }
                // No present value was found in any run, so the strip falls back to 0 to 100.
                if (lo == FLT_MAX) {
                    lo = 0;
                    hi = 100;
                    page->y_log_base = 0;
                } else if (lo == hi || (!options->exact_range && page->y_divisions > 1)) {
                    // A flat series comes here even when exact ranges are asked for, because equal
                    // bounds leave no span to scale by.
                    double a = lo, b = hi;
                    nice_axis_range(&a, &b, lo, hi);
                    lo = a;
                    hi = b;
                }
            }
            if (!(hi > lo)) hi = lo + 1;  // a dragged range of nothing
            set_strip_range(page, i, lo, hi, options->marks);
            for (int32_t r = 0; r < nR; r++) {
                // A run without data keeps the empty series assigned above, so its place in the
                // layout remains.
                if (count[r] <= 0) continue;
                int32_t k = scale_series_range(times[r].data(), values[r].data(), static_cast<int32_t>(count[r]),
                                               work_x.data(), work_y.data(), page->plot_style,
                                               static_cast<int32_t>(work_x.size()), page->x_min, page->x_max, lo, hi);
                if (k <= 0) continue;
                tag_strip_series &series = page->series[i * nR + r];
                series.x.assign(work_x.begin(), work_x.begin() + k);
                series.y.assign(work_y.begin(), work_y.begin() + k);
                if (!page->live_slots.empty() && page->live_slots[i * nR + r] != 0) {
                    // A live series gets room to grow: 300 plotted points give a capacity of 600.
                    // A live series that yields no points here keeps its initial capacity, and a
                    // capacity of 0 makes the live update clear it.
                    series.capacity = 2 * k;
                    series.x.reserve(series.capacity);
                    series.y.reserve(series.capacity);
                }
            }
        }
    }
    size_t nK = page->constant_names.size();
    // Each place starts as missing and is replaced only when the run really holds the constant, so
    // painting can tell absence from a value of zero.
    page->constant_values.assign(nK * nR, missing);
    for (size_t k = 0; k < nK; k++)
        for (int32_t r = 0; r < nR; r++) {
            float v = missing;
            if (get_run_constant(page->constant_names[k].c_str(), index[r], &v)) page->constant_values[k * nR + r] = v;
        }
}

// Re-reads the live runs strip by strip, widens the strip's range if needed, then scales the live
// points over it. The result is 1 when the page has any live series, even if no points could be
// read, and 0 otherwise.
int update_strip_graph_live(tag_strip_page *page, int live_state, const tag_graph_options &options)
{
    if (!page || live_state == 0 || page->live_slots.empty()) return 0;
    size_t nR = page->run_names.size();
    size_t nT = page->strip_names.size();
    // All indexing below relies on these sizes, so a page whose lists do not match is left alone.
    if (page->live_slots.size() < nT * nR || page->series.size() < nT * nR || page->y_min.size() < nT) return 0;
    int dataset = sketch_values.current_display_run;
    int refreshed = 0;
    struct live_read {
        float *times, *values;
        int32_t count;
    };
    // The reads are kept for a second use: the range must be settled over all live runs before any
    // of their points can be scaled.
    std::vector<live_read> read(nR);
    for (size_t i = 0; i < nT; i++) {
        double lo = FLT_MAX, hi = -FLT_MAX;
        for (size_t r = 0; r < nR; r++) {
            // Cleared for every strip, so that a run that is not live here does not carry over the
            // previous strip's pointers.
            read[r] = live_read{nullptr, nullptr, 0};
            int64_t slot = page->live_slots[i * nR + r];
            if (slot == 0) continue;
            refreshed = 1;
            live_read &in = read[r];
            // Takes off the one that was added when the slot was stored.
            in.count = get_var_series(slot - 1, &in.times, &in.values, -1, dataset, page->x_name.c_str());
            if (in.count <= 0 || !in.times || !in.values) continue;
            for (int32_t p = 0; p < in.count; p++) {
                float v = in.values[p], t = in.times[p];
                if (v == missing || t < page->x_min || t > page->x_max) continue;
                lo = std::min<double>(lo, v);
                hi = std::max<double>(hi, v);
            }
        }
        // A range the user dragged out is kept, even when live values leave it.
        bool dragged = i < page->y_dragged.size() && page->y_dragged[i];
        // lo <= hi fails when no present point was found, since both still hold their starting
        // values. The range only ever grows: with 0 to 100 shown and a live value of 130 it
        // becomes 0 to 130 before any rounding.
        if (!dragged && lo <= hi && (lo < page->y_min[i] || hi > page->y_max[i])) {
            // the live run left the strip: a range that holds it and what was shown before
            double a = std::min<double>(lo, page->y_min[i]), b = std::max<double>(hi, page->y_max[i]);
            if (!options.exact_range && page->y_divisions > 1) nice_axis_range(&a, &b, a, b);
            // The old bounds must be saved before set_strip_range overwrites them, because the
            // points of the other runs are not read again but converted from the old range to the
            // new.
            const float old_min = page->y_min[i], old_max = page->y_max[i];
            set_strip_range(page, i, a, b, options.marks);
            for (size_t r = 0; r < nR; r++)
                if (page->live_slots[i * nR + r] == 0)
                    move_onto_range(&page->series[i * nR + r], old_min, old_max, page->y_min[i], page->y_max[i]);
        }
        for (size_t r = 0; r < nR; r++) {
            if (page->live_slots[i * nR + r] == 0) continue;
            tag_strip_series &series = page->series[i * nR + r];
            const live_read &in = read[r];
            // Stale points are removed, so a live run without data shows nothing.
            if (series.capacity <= 0 || in.count <= 0 || !in.times || !in.values) {
                series.x.clear();
                series.y.clear();
                continue;
            }
            // The scaler writes through raw pointers, so the vectors are opened to full capacity
            // first and cut back to the points actually produced afterwards.
            series.x.resize(series.capacity);
            series.y.resize(series.capacity);
            int32_t k = scale_series_range(in.times, in.values, in.count, series.x.data(), series.y.data(),
                                           page->plot_style, series.capacity, page->x_min, page->x_max,
                                           page->y_min[i], page->y_max[i]);
            series.x.resize(k > 0 ? k : 0);
            series.y.resize(series.x.size());
        }
    }
    return refreshed;
}

// Offers the graph to the GUI first and builds pages itself only when that is declined. The
// finished pages replace the tool's previous output.
void run_strip_graph_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session)
{
    auto *s = static_cast<const tag_strip_graph_settings *>(tool_settings(tool));
    if (!tool_record(tool) || !s || !model_head(model)) return;
    tag_engine_preferences &preferences = session.preferences;
    tag_graph_options options = graph_options_of(preferences, session.live_state);
    // The toolkit GUI shows the strips in windows of its own when it is there.
    tag_strip_graph_request request{};
    request.model = model;
    request.list_mode = s->variable_choice;
    request.max_windows = s->max_pages;
    request.per_window = s->strips_per_page;
    request.show_markers = s->plot_style != 0;
    request.black_and_white = screen_black_and_white(options.screen_colours);
    request.patterns = screen_patterns(options.screen_colours);
    request.font = &s->text_fonts[0];
    request.list_initial = s->causes_flag_1 != 0;
    request.list_dynamic = s->causes_flag_2 != 0;
    // The filter is copied as raw bytes, so a change of size on either side must stop the build.
    static_assert(sizeof request.kind_filter == sizeof s->kind_filter);
    memcpy(request.kind_filter, s->kind_filter, sizeof request.kind_filter);
    // The settings hold tenths: a stored width of 35 is passed on as 3.5.
    request.strip_width = static_cast<float>(s->strip_width) / 10.0f;
    request.strip_height = static_cast<float>(s->strip_height) / 10.0f;
    request.settings = s;
    request.tool_title = tool_name(tool);
    if (newgui_create_tool_graphs(&request)) return;
    const char *names[max_display_runs] = {};
    char kinds[max_display_runs] = {};
    // The label starts as the first display run's name.
    std::string first_run = collect_display_run_names(model, 1, names, kinds) > 0 ? without_extension(names[0]) : "";
    // label points into first_run, which must therefore live until the pages are built.
    const char *label = first_run.c_str();
    tag_var_node *head = nullptr;
    if (strip_graph_variables(model, s, &head, &label) <= 0 || !head) return;
    // With no display runs there is nothing to draw. The return comes before the pages are
    // allocated, so nothing needs freeing.
    if (collect_display_run_names(model, 0, names, kinds) <= 0) return;
    auto *pages = new tag_strip_graph_pages{};
    tag_strip_fit fit = strip_graph_headless_fit(s);
    // The result is not tested: a cancelled question leaves an empty set of pages, which still
    // replaces the old output.
    build_strip_graph_pages(model, s, &options, tool_name(tool), head, label, fit, pages);
    // options is a local copy, so what became of the zoom request during the build has to be
    // carried back to the preferences.
    graph_options_settle_zoom(options, &preferences);
    // Without windows the pages stay with the tool until its next run.
    tag_tool_rec *t = tool_record(tool);
    // The tool owns its output. The cast gives delete the real type, so the page vectors are
    // destroyed too; on a first run with a null output the delete does nothing.
    delete static_cast<tag_strip_graph_pages *>(t->output);
    t->output = pages;
}
