// What the object panels need to know per kind of on-sketch control: which of their
// control groups apply, the caption in front of the on-click argument, the text a new
// control starts with and the actions a control offers.
#pragma once

enum {
    control_button = 50,
    control_static_text = 51,
    control_text_box = 52,
    control_choice = 53,
    control_list_box = 54,
    control_check_box = 55,
    control_radio_button = 56,
    control_group_box = 57,
    control_grid = 58,
    control_lookup_editor = 59,
    control_date_picker = 60,
    control_calendar = 61,
    control_hyperlink = 62,
    control_gauge = 63,
    control_check_list = 64,
    control_reserved = 65,
    control_bitmap_button = 66,
    control_last_kind = 70,
};

// Which groups of an object panel apply to a control. The caller sets the defaults
// (no_picture false, the others true) and control_object_properties changes them.
struct tag_control_properties {
    bool no_picture = false;
    bool has_action = true;
    bool has_target = true;
    bool has_text = true;
};

// Changes the flags that kind and action decide. False for an action outside the kind's
// list or a kind outside 50 to 64 (an internal error): a text box then still takes
// no_picture, has_action and not has_text, a choice or list box no_picture; others nothing.
bool control_object_properties(int kind, int action, tag_control_properties *properties);

// The caption in front of the on-click argument.
enum on_click_caption {
    caption_none,
    caption_view,       // the view to show
    caption_file,       // the file to open
    caption_web,        // the web address to open
    caption_target,     // the target to reach
    caption_variable,   // the variable a control is bound to
    caption_item_variable,  // the variable that receives the chosen item's position
    caption_range,      // the subscript range whose elements are the items
};
// The caption for kind and action; caption_none with *internal set for an action outside
// the kind's row or a kind without captions (internal may be null).
int control_on_click_caption(int kind, int action, bool *internal);
// The caption of a comment's on-click entry (0 none, 1 view, 2 previous, 3 next, 4 file,
// 5 web, 6 target).
int comment_on_click_caption(int entry);

// The text a new control starts with.
enum control_default_text {
    default_text_empty,
    default_text_button,
    default_text_static,  // static text and group box
    default_text_check_box,
    default_text_radio_button,
    default_text_unknown,  // an unknown kind (an internal error)
};
int control_default_text(int kind);

// The actions a control offers, as on_click_action_... labels, in action order; 0 for a
// kind without actions.
enum on_click_action_label {
    action_label_view,
    action_label_previous,
    action_label_next,
    action_label_file,
    action_label_web,
    action_label_variable,
    action_label_run_name,
    action_label_range_items,
    action_label_range_list,
};
int control_action_labels(int kind, const int **labels);
