// What a classic model window knows of its sketch without any window: the model, the view
// it shows, zoom, scroll position, client size, extents, hit results and the marks that
// say what changed; loading a view into it; and the window's side as a table of callbacks,
// so that the commands and hit tests run (and are tested) without a window.
//
// The window shows a view of its model directly: edits go into the model's stored view,
// as in the toolkit sketch panel, and committing brings the stored zoom, view index and
// numbering up to date (commit_sketch_view, engine/files/sketch_window_files.h).
#pragma once

#include <pthread.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/sketch/sketch_edit.h"

struct tag_engine_preferences;
struct tag_sketch_window;
struct tag_style_bar;

constexpr int sketch_lock_wait_ms = 5000;

// The window's side. Every entry may be null: a display entry then does nothing, and a
// command that needs a missing entry is not available (the command is refused, 0).
struct tag_sketch_window_ops {
    // --- display (the model window fills these)
    void (*invalidate)(tag_sketch_window *window);
    // The scroll bars after the zoom, the scroll position or the extents changed; reset
    // asks for the range to be set again.
    void (*update_scrollbars)(tag_sketch_window *window, int reset);
    void (*update_title)(tag_sketch_window *window);
    // Makes the tool of action code current (0 the pointer).
    void (*set_tool)(tag_sketch_window *window, int action);
    // Closes the on-sketch input and output controls while they are live.
    void (*close_io_controls)(tag_sketch_window *window);
    void (*check_menu_item)(tag_sketch_window *window, int item, int checked, int enabled);
    // Accepts an open in-place name edit: 1 when one was open and accepted, else 0.
    int (*accept_name_edit)(tag_sketch_window *window);
    // Removes drag feedback and cancels a pending placement.
    void (*clear_feedback)(tag_sketch_window *window);
    // Closes the window with the save question: 0 closed, -1 kept open (cancelled).
    int (*close_window)(tag_sketch_window *window);
    // Documents the model with the external documentation tool: 1 done, 0 not.
    int (*document_model)(tag_sketch_window *window);
    // Shows (on 1) or stops showing (0) the reference-mode values on the sketch.
    void (*show_reference_values)(tag_sketch_window *window, int on);
    // Ends a live simulation before a command that changes the model: non-zero when the
    // command may go on (ask: tell the user why not). Without the entry commands go on.
    int (*end_live_simulation)(tag_sketch_window *window, int ask);

    // --- the model file (sketch_window_file_ops fills these)
    int (*commit_view)(tag_sketch_window *window, int mode, int flag);
    // Saves the model: ask_name forces the file-name dialog. 1 saved, 0 not.
    int (*save)(tag_sketch_window *window, int ask_name, int mode);
    // Reads the model file again into the window. 1, or 0 when it could not be read.
    int (*reload)(tag_sketch_window *window);
    // Checks the model after an edit (recheck_model_after_edit's modes): 1 a problem.
    int (*recheck)(tag_sketch_window *window, int mode);
    // Reform and clean of the model (mode 0 with its options dialog, 1 plain): 1 done.
    int (*reform)(tag_sketch_window *window, int mode);

    // --- the undo list
    // Records an undo step of kind (the undo list's kinds) before an edit of the view or
    // the model; kind -1 seals the step that is open. Without the entry nothing is kept.
    void (*record_undo)(tag_sketch_window *window, int kind);
    // Gives the open in-place name editor font (style bits not used): 1 when an editor was
    // open and took it, else 0.
    int (*restyle_name_edit)(tag_sketch_window *window, const yfont *font);

    // --- the editing commands' questions and choices
    // 1 while the in-place name editor is open.
    int (*name_edit_open)(tag_sketch_window *window);
    // The colour chooser over the bottom of the window for the font (which 0), line (1) or
    // arrow colour (2), current preselected: the colour, -1 for no colour, -2 cancelled.
    int32_t (*pick_colour)(tag_sketch_window *window, int which, int32_t current);
    // The font faces the window can draw, for the face list.
    std::vector<std::string> (*font_faces)(tag_sketch_window *window);
    // The Delete question on the selection: 0 cancelled, 1 from the sketch only, 2 with the
    // variables of the primary words, 3 with the variables of every selected word.
    int (*ask_delete_choice)(tag_sketch_window *window);
    // A single selected picture or input/output object copies itself: 1 when it did.
    int (*copy_single_object)(tag_sketch_window *window);
    // Selects what the rectangle (sketch units) covers on the layers shown, the selection
    // cleared first; the window's selection state follows.
    void (*select_rectangle)(tag_sketch_window *window, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Asks how the sketch is rescaled and rescales it as one undo step: 1 rescaled, 0
    // cancelled or refused.
    int (*rescale)(tag_sketch_window *window);
    // A structure was kept for pasting: the paste items of every window follow.
    void (*structure_kept)(tag_sketch_window *window);
    // Asks for the view's default font and colours; on OK records one undo step holding
    // the view and stores them. 0 cancelled, 1 accepted with the font's extent unchanged,
    // 2 accepted with a new size, style, colour or face.
    int (*choose_view_font)(tag_sketch_window *window);
    // Publishes the window's model through the publish dialog: 1 when a package was written.
    int (*publish)(tag_sketch_window *window);
    // Prints the view after the print set-up dialog: 1 printed, 0 cancelled or not printed.
    int (*print_view)(tag_sketch_window *window);
    // Puts a picture of the selection's area (whole: of the whole view) on the clipboard.
    void (*copy_picture)(tag_sketch_window *window, int whole);
};

struct tag_sketch_window {
    model_hnd model = nullptr;
    const tag_sketch_window_ops *ops = nullptr;
    // The preferences of the session the window works in, handed by the window's maker:
    // the sketch commands read the program's road, the sketch mode and the look of new
    // views and words there when they act, so a change the user makes shows at the next
    // one. Set before the window's first load or command.
    const tag_engine_preferences *preferences = nullptr;
    void *host = nullptr;  // the model window's own record
    std::string path;      // the model file, "" for a model without a name
    // The window's recursive paint lock (or null): loads, commits and reloads hold it for
    // their whole work, so that nothing paints a view while it changes; they give up
    // (doing nothing) when it is not had within sketch_lock_wait_ms.
    pthread_mutex_t *paint_lock = nullptr;

    // edit.view is the view shown (a view of the model; null before the first load);
    // edit.extents bound its objects and edit.zoom_mode is 1 while the view is fitted
    tag_sketch_edit edit;
    int32_t view_index = -1;
    int32_t zoom = 100;  // percent, 10 to 500
    int32_t scroll_x = 0, scroll_y = 0;
    int32_t client_width = 0, client_height = 0;
    int32_t layer = 0;        // current layer, 0 to 17
    int32_t action_code = 0;  // the current tool: 0 pointer, 4 arrow, 9 pointer with handles

    // hit-test results
    int32_t current_object = 0;  // object or arrow hit, 0 none
    int32_t hit_point = 0;       // point of the arrow hit, -1 its arrowhead
    int32_t handle_kind = 0;     // 0 none, 2, 3, 9, 10, 15 (sketch_hit_test.h)
    int32_t handle_x = 0, handle_y = 0;
    int32_t highlighted_object = 0;

    int32_t selection_state = 0;  // 2 once a find selected its word, 3 after select all
    // the selection's bounds (sketch units) and the point a move of it starts from
    int32_t selection_left = 0, selection_top = 0, selection_right = 0, selection_bottom = 0;
    int32_t selection_origin_x = 0, selection_origin_y = 0;
    int32_t last_selected = 0;  // the object a shift-click added last: alignment follows it
    uint32_t search_symbol = 0;   // the variable the last find looked for
    uint8_t view_changed = 0;     // the shown view was edited since the last commit
    uint8_t model_changed = 0;    // the model differs from its file
    uint8_t loading = 0;          // set while a view loads
    uint8_t load_created_word = 0;  // the last load gave a cause a word and an equation
    uint8_t protection_level = 0;   // 0 to 3; non-zero restricts editing
    uint8_t read_only = 0;
    uint8_t reference_values = 0;   // the sketch shows reference-mode values
    // The window's style bar (sketch_styles.h), owned by the window side; null without one,
    // and the style commands are then not available.
    tag_style_bar *style_bar = nullptr;
};

// Loads view index (-1: a new view with its default name) into the window. An index
// outside the views becomes 0; an unnamed (deleted) slot moves by step (+1, -1) while it
// stays inside, else the first named view is taken, else a new view is made. The view is
// brought in line with the equations (keep_selection keeps the objects' state bytes, else
// they are cleared), its extents and arrows worked out again and its stored zoom applied
// (view_zoom_fit fits it to the client size). reload 0 resets the scroll position and
// the scroll range, 1 keeps both. 1, or 0 without a model, when no view could be made or
// the paint lock was not had.
int load_sketch_window_view(tag_sketch_window *window, int index, int step, int reload, int keep_selection);

// Works out the window's extents again from every word, valve, comment and arrow point
// of the view shown. Objects keep their stored sizes; only one without a size of its own
// (sketch_object_needs_size) is sized, and arrow geometry is recomputed on the way.
void recompute_sketch_extents(tag_sketch_window *window);

// Takes and gives back the window's paint lock; 1 also without one, 0 after the wait.
int sketch_window_lock(tag_sketch_window *window);
void sketch_window_unlock(tag_sketch_window *window);

// The view shown, or null.
inline tag_sketch_view *sketch_window_view(tag_sketch_window *window) { return window ? window->edit.view : nullptr; }
// 1 when index names a view of the window's model.
int valid_view_index(tag_sketch_window *window, int index);

// Display helpers: call the entry when the window gives one.
void sketch_window_invalidate(tag_sketch_window *window);
void sketch_window_update_scrollbars(tag_sketch_window *window, int reset);
void sketch_window_update_title(tag_sketch_window *window);
void sketch_window_clear_feedback(tag_sketch_window *window);
// The window's commit, or 0 (nothing committed) without one.
int sketch_window_commit(tag_sketch_window *window, int mode, int flag);
