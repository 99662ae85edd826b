// Per-kind tables of on-sketch controls for the object panels.
#include "engine/sketch/control_kinds.h"

namespace {
// Answers what an object panel asks about a control kind: which groups apply, which caption and
// default text to use, and which actions to list. Each function is a separate switch on the kind,
// with no state beyond constant tables. Kinds 59 to 64 are handled as one range in the default
// branches of the property and caption switches, so a kind with its own case there is decided
// before the range is tested.
bool is_data_control(int kind) { return kind >= control_lookup_editor && kind <= control_check_list; }
}  // namespace

// Writes only the flags a kind decides; the rest keep the caller's values, so the defaults must be
// set before the call.
bool control_object_properties(int kind, int action, tag_control_properties *p)
{
    switch (kind) {
    case control_button:
        p->has_action = true;
        p->has_text = true;
        return true;
    case control_static_text:
        p->no_picture = true;
        p->has_action = false;
        p->has_target = false;
        p->has_text = true;
        return true;
    case control_text_box:
        p->no_picture = true;
        p->has_action = true;
        p->has_text = false;
        if (action == 1) p->has_target = false;
        return action == 0 || action == 1;
    case control_choice:
    case control_list_box:
        p->no_picture = true;
        // With action 0 the items are typed as text; with action 1 they come from a range, so the
        // text group is turned off.
        if (action == 0) p->has_text = true;
        else if (action == 1) p->has_text = false;
        return action == 0 || action == 1;
    case control_check_box:
    case control_radio_button:
        p->no_picture = true;
        p->has_text = true;
        return true;
    case control_group_box:
    case control_grid:
        p->no_picture = true;
        p->has_action = false;
        p->has_target = false;
        p->has_text = true;
        return true;
    default:
        // Kinds 65 and above end here too and return false with the flags untouched.
        if (!is_data_control(kind)) return false;
        p->no_picture = true;
        p->has_action = true;
        p->has_target = true;
        p->has_text = false;
        return true;
    }
}

int control_on_click_caption(int kind, int action, bool *internal)
{
    bool bad = false;
    int caption = caption_none;
    switch (kind) {
    case control_button:
    case control_bitmap_button: {
        // Indexed by action, 0 to 5. Previous and next (1 and 2) have no argument and so no
        // caption, yet are valid, which is why an error is reported separately from caption_none.
        static const int by_action[] = {caption_view, caption_none, caption_none, caption_file, caption_web, caption_target};
        if (action >= 0 && action <= 5) caption = by_action[action];
        else bad = true;
        break;
    }
    case control_text_box:
        // Action 1 is valid for a text box but has no caption; any other nonzero action is an
        // error.
        if (action == 0) caption = caption_variable;
        else bad = action != 1;
        break;
    case control_choice:
    case control_list_box:
        if (action == 0) caption = caption_item_variable;
        else if (action == 1) caption = caption_range;
        else bad = true;
        break;
    // The action is not tested here: these kinds give the variable caption whatever it is.
    case control_check_box:
    case control_radio_button:
    case control_reserved: caption = caption_variable; break;
    case control_static_text:
    case control_group_box:
    case control_grid: break;
    default: bad = !is_data_control(kind); break;
    }
    if (internal) *internal = bad;
    return bad ? caption_none : caption;
}

// An entry is the comment action plus 1, because the actions start at -1: view, action 0, is entry
// 1.
int comment_on_click_caption(int entry)
{
    switch (entry) {
    case 1: return caption_view;
    case 4: return caption_file;
    case 5: return caption_web;
    case 6: return caption_target;
    default: return caption_none;
    }
}

int control_default_text(int kind)
{
    switch (kind) {
    case control_button: return default_text_button;
    case control_static_text:
    case control_group_box: return default_text_static;
    case control_check_box: return default_text_check_box;
    case control_radio_button: return default_text_radio_button;
    case control_text_box:
    case control_choice:
    case control_list_box: return default_text_empty;
    // Kinds 58 to 70 without a case above start empty; below 50 or above 70 the kind is unknown.
    default: return kind >= control_grid && kind <= control_last_kind ? default_text_empty : default_text_unknown;
    }
}

// The position in the returned array is the action number, and the return value is its length. The
// arrays are static, so the caller must not free them.
int control_action_labels(int kind, const int **labels)
{
    static const int button[] = {action_label_view, action_label_previous, action_label_next, action_label_file,
                                 action_label_web};
    static const int text_box[] = {action_label_variable, action_label_run_name};
    static const int choice[] = {action_label_variable, action_label_range_items};
    static const int list_box[] = {action_label_variable, action_label_range_list};
    static const int bound[] = {action_label_variable};
    switch (kind) {
    case control_button: *labels = button; return 5;
    case control_text_box: *labels = text_box; return 2;
    case control_choice: *labels = choice; return 2;
    case control_list_box: *labels = list_box; return 2;
    case control_check_box:
    case control_radio_button: *labels = bound; return 1;
    default: *labels = nullptr; return 0;
    }
}
