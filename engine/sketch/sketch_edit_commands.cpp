// The model window's style, selection, delete, rename and structure commands.
#include "engine/sketch/sketch_edit_commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/yfont.h"
#include "engine/sketch/name_replace.h"
#include "engine/sketch/sketch_command.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_styles.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_view.h"
#include "engine/sketch/structure_paste.h"

// Carries out the model window's edit commands. sketch_edit_command sends each number to its
// handler, and what it doesn't list goes to style_command, which checks for a target, lets the
// user choose, stores the choice in the style bar or in style_choices and applies it to the
// selection through a mask. Handlers return 1 once a command is dealt with, even if it was refused
// or cancelled, and 0 when the window lacks what the command needs. Commands that change the model
// test protection, a running simulation or the live simulation before they touch anything.
const int font_sizes[font_size_count] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 30, 36, 48, 60, 72};
// A row of the list shown to the user is an index into this table, and the code found there is
// what style_choices keeps. Reordering the rows changes the list but not the stored values.
const int line_kind_codes[line_kind_count] = {0, 2, 1, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25};
// Runs parallel to shape_texts: both must keep the same order and length, or a row would set
// another shape than it names.
const int shape_codes[shape_count] = {0, 64, 3, 8, 2, 6, 11, 9, 10, 5, 4};
// The closing 0 is the choice of no polarity, shown with a text from the language file instead of
// a character.
const char polarity_characters[polarity_count] = {'+', '-', 'S', 'O', 'Y', 'N', 0};

namespace {

// A run between its set-up and the end of its time loop.
constexpr uint8_t first_running_state = 5;
// At this protection level even copying is refused; lower non-zero levels already stop deleting,
// renaming and styling.
constexpr int protection_structure = 3;

const int shape_texts[shape_count] = {msg_shape_none,         msg_shape_by_type,     msg_shape_box,
                                      msg_shape_filled_box,   msg_shape_ellipse,     msg_shape_hexagon,
                                      msg_shape_diamond,      msg_shape_triangle_up, msg_shape_triangle_down,
                                      msg_shape_loop_one,     msg_shape_loop_other};
// The row number itself is stored as the text position, without a table of codes, so the order
// here fixes the stored values.
const int position_texts[text_position_count] = {msg_position_centre, msg_position_below, msg_position_left,
                                                 msg_position_above, msg_position_right};

// Object numbers start at 1, so loops run from 1 to below this count; without a view it is 0 and
// they do nothing.
int object_count(tag_sketch_view *view) { return view ? view_record(view)->object_count : 0; }

bool any_selected(tag_sketch_view *view)
{
    for (int i = 1; i < object_count(view); i++) {
        const unsigned char *o = view_object(view, i);
        if (o && o[2] && (o[3] & object_state_selected)) return true;
    }
    return false;
}

// Also true for a view without objects, so copy_selection asks any_selected first.
bool all_selected(tag_sketch_view *view)
{
    for (int i = 1; i < object_count(view); i++) {
        const unsigned char *o = view_object(view, i);
        if (o && o[2] && !(o[3] & object_state_selected)) return false;
    }
    return true;
}

void clear_selection(tag_sketch_view *view)
{
    for (int i = 1; i < object_count(view); i++)
        if (unsigned char *o = view_object(view, i)) o[3] &= static_cast<uint8_t>(~object_state_selected);
}

// Without an entry for it the edit goes ahead; otherwise the window may refuse to end its live
// simulation, and the command then stops without changing anything.
bool live_end_allows(tag_sketch_window *w)
{
    return !w->ops || !w->ops->end_live_simulation || w->ops->end_live_simulation(w, 1);
}

bool name_edit_open(tag_sketch_window *w) { return w->ops && w->ops->name_edit_open && w->ops->name_edit_open(w); }

void refresh_bar(tag_style_bar *bar)
{
    if (bar && bar->invalidate) bar->invalidate(bar);
}

// The values must be in the style bar or style_choices before this call; mask only names which of
// them the selection takes. The bar is redrawn afterwards.
void apply(tag_sketch_window *w, uint32_t mask)
{
    apply_style_to_selection(w, w->style_bar, mask);
    refresh_bar(w->style_bar);
}

// A list shown through the engine's pick-one list: the chosen index, or -1 (cancelled, or
// the toolkit's list, which answers later through the reply command).
int choose(int title, const std::vector<std::string> &texts, int selected)
{
    // The items only point into texts, which therefore has to outlive the call that shows the
    // list.
    std::vector<const char *> items;
    for (const std::string &text : texts) items.push_back(text.c_str());
    return choose_one_from_list(GetResourceString(title), items.data(), static_cast<int>(items.size()), selected);
}

// The -1 for a code missing from the table goes to the list as its selected row, so that no row is
// marked.
int index_of(const int *codes, int count, int code)
{
    for (int i = 0; i < count; i++)
        if (codes[i] == code) return i;
    return -1;
}

std::vector<std::string> message_texts(const int *messages, int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; i++) texts.emplace_back(GetResourceString(messages[i]));
    return texts;
}

void take_face(tag_sketch_window *w, const std::string &face)
{
    snprintf(w->style_bar->face, sizeof w->style_bar->face, "%s", face.c_str());
    apply(w, style_face);
}

// Larger sizes are cut to style_bar_max_size before the text is made, so the number, its text and
// the applied size agree.
void take_size(tag_sketch_window *w, int size)
{
    tag_style_bar *bar = w->style_bar;
    bar->size = size > style_bar_max_size ? style_bar_max_size : size;
    snprintf(bar->size_text, sizeof bar->size_text, "%2d", bar->size);
    apply(w, style_size);
}

void take_polarity(tag_sketch_window *w, int index)
{
    style_choices.polarity = static_cast<unsigned char>(polarity_characters[index]);
    apply(w, style_polarity);
}

// A negative reply means the user has yet to be asked; otherwise reply is the row chosen in a list
// shown earlier. The faces are fetched again in both cases, so a row is only right while
// font_faces returns the same order. The range check also drops a cancelled choice.
int face_list(tag_sketch_window *w, int64_t reply)
{
    if (!w->ops->font_faces) return 0;
    std::vector<std::string> faces = w->ops->font_faces(w);
    int chosen = static_cast<int>(reply);
    if (reply < 0) {
        int selected = -1;
        for (size_t i = 0; i < faces.size(); i++)
            if (faces[i] == w->style_bar->face) selected = static_cast<int>(i);
        chosen = choose(msg_face_list_title, faces, selected);
    }
    if (chosen >= 0 && chosen < static_cast<int>(faces.size())) take_face(w, faces[chosen]);
    return 1;
}

int size_list(tag_sketch_window *w)
{
    std::vector<std::string> texts;
    char text[8];
    for (int size : font_sizes) {
        snprintf(text, sizeof text, "%2d", size);
        texts.emplace_back(text);
    }
    int chosen = choose(msg_size_list_title, texts, index_of(font_sizes, font_size_count, w->style_bar->size));
    if (chosen >= 0) take_size(w, font_sizes[chosen]);
    return 1;
}

int colour_command(tag_sketch_window *w, int command)
{
    if (!w->ops->pick_colour) return 0;
    tag_style_bar *bar = w->style_bar;
    int32_t *colour = command == font_colour_command   ? &bar->font_colour
                      : command == line_colour_command ? &bar->line_colour
                                                       : &bar->arrow_colour;
    // The second argument is the distance from the font colour's command number and tells the
    // window which of the three colours is being picked.
    const int32_t chosen = w->ops->pick_colour(w, command - font_colour_command, *colour);
    if (chosen == colour_choice_cancelled) return 1;
    *colour = chosen;
    // The bar shows the new colour even when the name editor is open and nothing is applied to the
    // selection.
    refresh_bar(bar);
    // the name editor takes only a face and a size
    if (!name_edit_open(w))
        apply(w, command == font_colour_command   ? style_font_colour
                 : command == line_colour_command ? style_line_colour
                                                  : style_arrow_colour);
    return 1;
}

int style_bit_command(tag_sketch_window *w, int command)
{
    static const uint8_t bits[] = {style_bold, style_italic, style_underline, style_strikeout};
    // The four style commands must be numbered consecutively in the order of bits, since the
    // distance from bold_command is the index.
    const uint8_t bit = bits[command - bold_command];
    toggle_style_bit(w->style_bar, bit);
    apply(w, bit);
    return 1;
}

int choice_list(tag_sketch_window *w, int command)
{
    switch (command) {
    case line_kind_command: {
        std::vector<std::string> texts;
        for (int i = 0; i < line_kind_count; i++) {
            char text[64];
            // Rows are numbered from 1 while the table counts from 0: the first row reads 1 and
            // stands for line_kind_codes[0].
            snprintf(text, sizeof text, GetResourceString(msg_line_kind_entry), i + 1);
            texts.emplace_back(text);
        }
        int chosen = choose(msg_line_kind_list_title, texts,
                            index_of(line_kind_codes, line_kind_count, style_choices.line_kind));
        if (chosen < 0) return 1;
        style_choices.line_kind = line_kind_codes[chosen];
        apply(w, style_line_kind);
        return 1;
    }
    case shape_command: {
        int chosen = choose(msg_shape_list_title, message_texts(shape_texts, shape_count),
                            index_of(shape_codes, shape_count, style_choices.shape));
        if (chosen < 0) return 1;
        style_choices.shape = shape_codes[chosen];
        apply(w, style_shape);
        return 1;
    }
    case text_position_command: {
        int chosen = choose(msg_text_position_list_title, message_texts(position_texts, text_position_count),
                            style_choices.text_position);
        if (chosen < 0) return 1;
        style_choices.text_position = chosen;
        apply(w, style_text_position);
        return 1;
    }
    // Whatever number is not matched above ends up here, so a new style command needs its own case
    // in this switch or in style_command.
    default: {  // polarity
        std::vector<std::string> texts;
        int selected = -1;
        for (int i = 0; i < polarity_count; i++) {
            texts.emplace_back(polarity_characters[i] ? std::string(1, polarity_characters[i])
                                                      : std::string(GetResourceString(msg_polarity_none)));
            // Both sides are compared as unsigned char, the form in which take_polarity stores the
            // choice.
            if (static_cast<unsigned char>(polarity_characters[i]) == style_choices.polarity) selected = i;
        }
        int chosen = choose(msg_polarity_list_title, texts, selected);
        if (chosen >= 0) take_polarity(w, chosen);
        return 1;
    }
    }
}

int style_command(void *caller, tag_sketch_window *w, int command, int64_t parameter)
{
    // Handlers below read the style bar without testing it, so this check has to stay ahead of
    // them.
    if (!w->style_bar) return 0;
    // a reply completes a choice the style target was checked for already
    switch (command) {
    case face_reply: return face_list(w, parameter);
    case size_reply:
        // A cancelled list answers with a negative number, which the range check ignores along
        // with rows past the end.
        if (parameter >= 0 && parameter < font_size_count) take_size(w, font_sizes[parameter]);
        return 1;
    case polarity_reply:
        if (parameter >= 0 && parameter < polarity_count) take_polarity(w, static_cast<int>(parameter));
        return 1;
    default: break;
    }
    // A missing target still gives 1: the command has been answered, if only by a question to the
    // user.
    if (!require_style_target(caller, w)) return 1;
    switch (command) {
    case face_command: return face_list(w, -1);
    case size_command: return size_list(w);
    case font_colour_command: case line_colour_command: case arrow_colour_command: return colour_command(w, command);
    case bold_command: case italic_command: case underline_command: case strikeout_command:
        return style_bit_command(w, command);
    default: return choice_list(w, command);
    }
}

// The visible part of the window in sketch units.
int select_visible(tag_sketch_window *w)
{
    if (!w->ops->select_rectangle || !sketch_window_view(w)) return 0;
    // A zoom of 0 or less counts as 100 percent, which also keeps the division valid. At zoom 200,
    // scroll_x 300 and a client width of 800 give a rectangle from 150 to 550. The sums are made
    // in 64 bits so that scroll plus size can't overflow.
    const int64_t zoom = w->zoom > 0 ? w->zoom : 100;
    auto units = [zoom](int64_t pixels) { return static_cast<int32_t>(pixels * 100 / zoom); };
    w->ops->select_rectangle(w, units(w->scroll_x), units(w->scroll_y), units(int64_t{w->scroll_x} + w->client_width),
                             units(int64_t{w->scroll_y} + w->client_height));
    sketch_window_invalidate(w);
    return 1;
}

// The Delete question for the selection: 1 without a model, 0 while protected.
int delete_choice(tag_sketch_window *w)
{
    if (!model_head(w->model)) return 1;
    if (w->protection_level) return 0;
    // The -1 marks a window that can't ask the question; delete_command_run turns it into a 0
    // return.
    return w->ops->ask_delete_choice ? w->ops->ask_delete_choice(w) : -1;
}

int delete_command_run(tag_sketch_window *w)
{
    // The run is tested first, so a command refused because of it does not end the live
    // simulation.
    if (sketch_run_active() || !live_end_allows(w)) return 1;
    if (!any_selected(sketch_window_view(w))) return 1;
    const int choice = delete_choice(w);
    if (choice < 0) return 0;
    if (delete_selection(w, choice)) sketch_window_invalidate(w);
    return 1;
}

int rescale_command_run(tag_sketch_window *w)
{
    if (!w->ops->rescale) return 0;
    if (!live_end_allows(w) || !model_head(w->model)) return 1;
    w->ops->rescale(w);
    return 1;
}

// The variables of the selected words (background objects aside), each once.
std::vector<uint32_t> selected_variables(tag_sketch_view *view)
{
    std::vector<uint32_t> symbols;
    for (int i = 1; i < object_count(view); i++) {
        const unsigned char *o = view_object(view, i);
        // Background objects are passed over even when selected, so their variables keep their
        // names.
        if (!o || !(o[3] & object_state_selected) || (o[3] & object_state_background)) continue;
        uint32_t sym = word_symbol(view, i);
        bool known = false;
        for (uint32_t s : symbols) known = known || s == sym;
        // word_symbol gives 0 for anything but a variable word, and those are dropped here. A
        // variable shown by several selected words is listed once, at its first word.
        if (sym && !known) symbols.push_back(sym);
    }
    return symbols;
}

int replace_names_command_run(tag_sketch_window *w)
{
    if (!model_head(w->model) || w->protection_level || w->read_only) return 1;
    std::vector<uint32_t> symbols = selected_variables(sketch_window_view(w));
    if (symbols.empty()) {
        report(0, msg_box_error, "%s", GetResourceString(msg_no_variable_selected));
        return 1;
    }
    const char *answer = prompt_text_input(nullptr, GetResourceString(msg_replace_names_title), "", "");
    if (!answer) return 1;
    // The answer holds two strings back to back, each with its own end: for "rate" followed by
    // "ratio", strlen gives 4 and the replacement starts at offset 5.
    const std::string find = answer, replace = answer + strlen(answer) + 1;
    std::vector<std::string> before;
    // The old names must be read before the replacement runs, as undo needs them afterwards. Entry
    // i belongs to symbols[i].
    for (uint32_t sym : symbols) before.emplace_back(symbol_name_text(w->model, sym));
    tag_name_replace_counts counts;
    replace_in_variable_names(&w->edit, find, replace, &counts);
    if (!counts.renamed) return 1;
    // the renames are one step: each name change between two group markers
    if (w->ops->record_undo) {
        push_undo_entry(w, undo_group, 1);
        for (size_t i = 0; i < symbols.size(); i++) {
            const char *now = symbol_name_text(w->model, symbols[i]);
            // Variables whose name came out unchanged get no undo entry.
            if (!now || before[i] == now) continue;
            undo_set_names(push_undo_entry(w, undo_rename_variable, 1), symbols[i], before[i].c_str(), now);
        }
        push_undo_entry(w, undo_group, 1);
    }
    w->model_changed = w->view_changed = 1;
    load_sketch_window_view(w, w->view_index, 0, 1, 1);
    sketch_window_invalidate(w);
    return 1;
}

// Copy's steps 2 and 3: 1 when the cut may go on to delete.
bool copy_selection(tag_sketch_window *w)
{
    if (w->protection_level == protection_structure) {
        report(0, msg_box_error, "%s", GetResourceString(msg_structure_protected));
        return false;
    }
    // An object that copies itself completes the copy, so neither a picture nor the structure is
    // made, and a cut may still go on to delete it.
    if (w->ops->copy_single_object && w->ops->copy_single_object(w)) return true;
    if (!any_selected(sketch_window_view(w))) {
        report(0, msg_box_error, "%s", GetResourceString(msg_nothing_selected));
        return false;
    }
    // the picture: of the whole view when everything is selected, else of the selection
    if (w->ops->copy_picture) w->ops->copy_picture(w, all_selected(sketch_window_view(w)));
    // structure_kept is told only after the structure was really copied.
    if (copy_sketch_structure(&w->edit, w->view_index) && w->ops->structure_kept) w->ops->structure_kept(w);
    return true;
}

int cut_command_run(tag_sketch_window *w)
{
    if (!live_end_allows(w)) return 1;
    tag_sketch_view *view = sketch_window_view(w);
    // The question is skipped when nothing is selected, without a model, under protection or
    // during a run; the choice then stays 1.
    int choice = 1;
    if (any_selected(view) && model_head(w->model) && !w->protection_level && !sketch_run_active()) {
        if (!w->ops->ask_delete_choice) return 0;
        choice = w->ops->ask_delete_choice(w);
        // The question comes before the copy, so a cancelled cut leaves the copied structure and
        // the clipboard as they were.
        if (!choice) return 1;
    }
    if (!copy_selection(w)) return 1;
    // Only 2 and 3 are passed on as they are; any other answer that got this far becomes 1.
    if (delete_selection(w, choice == 2 || choice == 3 ? choice : 1)) sketch_window_invalidate(w);
    return 1;
}

int paste_command_run(tag_sketch_window *w)
{
    if (!live_end_allows(w) || sketch_run_active() || !kept_structure().model || !model_head(w->model)) return 1;
    tag_sketch_view *view = sketch_window_view(w);
    if (!view) return 1;
    // the model as it was, kept for undo only once the paste has happened
    model_hnd before = w->ops->record_undo && !w->preferences->toolkit_gui ? duplicate_model(w->model, 0) : nullptr;
    // what was selected before gives way to what comes in
    clear_selection(view);
    // Taken before the paste, this is the number the first new object will get. With a count of 8
    // before and 11 after, objects 8, 9 and 10 are the ones selected.
    const int first = object_count(view);
    if (!paste_sketch_structure(&w->edit, nullptr)) {
        // A failed paste gives the copy no undo entry, so it is freed here. The redraw is still
        // needed because the old selection is already cleared.
        if (before) free_model(before, 0);
        sketch_window_invalidate(w);
        return 1;
    }
    if (before) push_model_exchange_undo(w, undo_paste_objects, before);
    // Fetched again because the paste may have moved the views.
    view = sketch_window_view(w);
    for (int i = first; i < object_count(view); i++)
        if (unsigned char *o = view_object(view, i)) o[3] |= object_state_selected;
    if (w->ops->recheck) w->ops->recheck(w, 10);
    load_sketch_window_view(w, w->view_index, 0, 1, 1);
    // The remembered selection is reset and its bounds worked out anew, now that other objects are
    // selected.
    w->selection_state = 0;
    selection_bounds(w, 0);
    w->view_changed = w->model_changed = 1;
    sketch_window_invalidate(w);
    return 1;
}

}  // namespace

// Without a run context there is no run; states below first_running_state don't block edits.
int sketch_run_active() { return run_ctx && run_ctx->simulation_state >= first_running_state; }

int require_style_target(void *caller, tag_sketch_window *w)
{
    if (!w || !model_head(w->model) || w->protection_level || sketch_run_active()) return 0;
    // An open name editor is a target of its own, so an empty selection is no obstacle then.
    if (name_edit_open(w) || any_selected(sketch_window_view(w))) return 1;
    // With nothing selected the user is offered the view's font command instead. The result is 0
    // whatever the answer, because that command does its own work and the one asked for has
    // nothing to act on.
    if (message_box_printf("%s", GetResourceString(msg_style_no_selection)))
        dispatch_sketch_command(caller, w, view_font_command, sketch_command_from_engine);
    return 0;
}

// Keep these numbers in step with the commands handled below. sketch_edit_command does not consult
// this list itself, and an unknown number reaching it would fall through to the style handlers and
// end at the polarity list.
int is_sketch_edit_command(int command)
{
    switch (command) {
    case 315: case 354: case 426: case 427: case 428: case 429: case 431:
    case 330: case 331: case 332: case 333: case 334: case 335: case 336: case 337: case 338: case 339: case 340:
    case 341: case 345: case 346: case 348: case 358: case 363: case 364: case 373: case 375: case 376: case 377:
    case 378: case 379: case 380: case 381: case 382: case 432: case 440: case 441: case 442: case 489: case 490:
    case 491:
        return 1;
    default: return 0;
    }
}

int sketch_edit_command(void *caller, tag_sketch_window *w, int command, int64_t parameter)
{
    // the window's entries are read throughout: a window without them takes no command
    if (!w || !w->ops) return 0;
    switch (command) {
    case select_all_command: case select_structure_command: case select_words_command: case select_arrows_command:
    case select_levels_command: case select_flows_command: case select_shadows_command:
        select_objects_by_kind(w, command);
        return 1;
    case default_size_command: case align_left_command: case align_centres_command: case same_height_command:
    case same_width_command: case same_size_command: case align_right_command: case align_middles_command:
    case distribute_vertically_command: case distribute_horizontally_command:
        if (align_selection(w, command)) sketch_window_invalidate(w);
        return 1;
    case rescale_command: return rescale_command_run(w);
    case select_visible_command: return select_visible(w);
    case delete_command: return delete_command_run(w);
    case send_to_back_command:
        // The view is marked as changed and redrawn only when the order really changed.
        if (reorder_objects_with_undo(w, 1)) {
            w->view_changed = 1;
            sketch_window_invalidate(w);
        }
        return 1;
    case replace_names_command: return replace_names_command_run(w);
    // The result matters only to cut; for copy the command is done either way.
    case copy_command: copy_selection(w); return 1;
    case cut_command: return cut_command_run(w);
    case paste_command: return paste_command_run(w);
    default: return style_command(caller, w, command, parameter);
    }
}
