// The model window record: an output record of kind '+' whose extra part is the sketch
// state of one window (model, view, zoom, names, option bytes). The toolkit GUI makes it
// when the engine hands a model to a window and frees it when the window lets the model go.
#pragma once

#include <cstdint>

#include "gui/classic/outputs/output_record.h"
#include "engine/model/model_block.h"
#include "engine/sketch/sketch_zoom.h"

struct tag_sketch_state {
    void *owned_block;         // the tooltip value record, malloc'ed on first use; freed on close
    model_hnd model;           // set at creation; an undo that exchanges models changes it
    int32_t view_index;        // view loaded into the window, -1 none
    int32_t initial_view;      // view to load first, from the model's settings
    int32_t extent_left, extent_top, extent_right, extent_bottom;
    int32_t client_width, client_height;
    uint32_t dir_text;         // word offsets in the record's store, 0 none
    uint32_t file_text;
    int64_t zoom;              // percent, 10 to 500
    uint8_t in_use;
    uint8_t ready;             // the first view is loaded
    uint8_t drawing_enabled;
    uint8_t zoom_mode;         // the zoom follows the window size
    uint8_t is_mdl_file;
    uint8_t library_window;    // never changes after creation
    uint8_t model_option;      // copied from the model at creation
    uint8_t lock_level;        // non-zero restricts editing of the sketch
    uint8_t read_only;         // the window may not save its model
    uint8_t title_pending;     // the title is brought up to date at the next refresh

    // What the sketch painter and the selection read besides the view; all 0 at creation.
    struct tag_sketch_view *view;  // the working copy shown; null: the model's view at view_index
    int32_t scroll_x, scroll_y;    // pixels of the zoomed drawing
    int32_t selection_x1, selection_y1, selection_x2, selection_y2;  // sketch units
    int32_t last_mouse_x, last_mouse_y;
    int16_t current_object;        // the object under the mouse, 0 none
    int16_t highlighted_object;    // drawn with its resize handle, 0 none
    int8_t action_code;            // current tool action (0 pointer, 4 arrow, 7 equations, 9 handles), -1 none
    uint8_t selection_state;       // 0 none, 1 by rectangle, 2 after a search, 3 by a command
    uint8_t current_layer;         // 0 to 17
    uint8_t font_flag;             // fonts keep their size at every zoom
    uint8_t drawing_suspended;

    // The classic window's own parts (zero in the toolkit GUI, which keeps its own).
    int32_t scroll_min_x, scroll_max_x, scroll_min_y, scroll_max_y;  // scroll steps
    int32_t tool, tool_kind, palette_tool;
    void *sketch_child;          // window handles, 0 none
    void *palette_window;
    void *tool_bar_window;
    void *toolbar_window;
    void *status_window;
    void *edit_box;
    // The in-place editor over the sketch (sketch_name_editor.h opens it, sketch_name_entry.h
    // closes it): open exactly while edit_font is set.
    void *edit_font;             // font handle made for the box, owned; 0 while closed
    double *edit_value;          // the number the box edits, null while it edits a name
    int64_t edit_slot;           // the value slot edited, -1 for a name
    // what the box names: the word it renames, the valve whose flow it names, 0 a new word
    // at the anchor (kept apart from current_object, which the mouse moves on meanwhile)
    int16_t edit_object;
    int32_t anchor_x, anchor_y;  // sketch units: where a new word goes; a connector's moving end
    uint32_t workbench_symbol;   // the variable the prompt chose, 0 none
    uint16_t edit_box_width, edit_box_height;
    uint8_t title_stale;         // the status fields are brought up to date when the box closes
    uint8_t edit_closing;        // the box is being closed: its focus loss commits nothing
    void *edit_menu, *view_menu, *layout_menu;
    // The model or a view changed since the model was opened or last saved: set through
    // mark_model_window_changed, cleared by a successful save_model_window alone, read
    // through model_window_changed (model_window_save.h).
    uint8_t unsaved;
    uint8_t scroll_frozen;
    uint8_t hide_level;
    // What the sketch's view commands work on (model_window_view.h); owned, freed by
    // close_sketch_window.
    struct tag_sketch_window *sketch;

    // The sketch mouse (sketch_mouse.h): what the last press prepared and what a drag or a
    // connector being drawn is doing. All 0 at creation.
    int32_t arrow_point;         // the arrow point under the press, -1 the arrow's handle
    int32_t resize_handle;       // the handle code under the press, 0 none
    int32_t one_shot_tool;       // palette entry + 1 to go back to after one placement, 0 none
    int32_t cursor_index;        // the sketch cursor table's entry shown now
    int32_t pointer_x, pointer_y;  // the last mouse point, window pixels
    uint8_t drag_mode;           // 0 none, 1 connector, 2 arrow point, 3 arrow handle, 4 re-attach
    uint8_t band_active;         // a selection band is being dragged
    uint8_t moving_object;       // the current word's outline follows the mouse
    uint16_t last_selected;      // the object a shift-click added last, 0 none
    uint16_t autoscroll_dirs;    // bit 1 left, 2 right, 4 up, 8 down
    // The connector being drawn: an arrow record (tail = its source, head = the point
    // chosen for a valve) with room for its points and the moving end after them.
    alignas(4) unsigned char connector[16 + 4 * 21];
};

constexpr int64_t sketch_zoom_default = 100;

// Steps of creation every GUI shares: a busy record of kind '+' with in_use set, zoom 100,
// the settings' first view, zoom and option bytes read, and the names stored. path (may be
// null or empty) is the model's file path; title names a window without a path; library
// non-zero keeps path unresolved as the file name. model may be null (no settings read).
// Running out of memory is fatal in the allocator.
classic_window_rec *make_model_window_record(model_hnd model, const char *path, const char *title, int library);

// The sketch state of record, or null when record is not a model window.
tag_sketch_state *model_window_state(classic_window_rec *record);

// A stored name of the record ("" for none): dir_text or file_text.
const char *model_window_text(classic_window_rec *record, uint32_t off);

// Frees what the record owns (its store, the owned block, the sketch window, the record)
// and with free_model set the model too. 1; null or a record of another kind is left
// alone (still 1).
int close_sketch_window(classic_window_rec *record, int free_model_too);
