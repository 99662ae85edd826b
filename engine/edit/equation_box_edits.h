// What the classic equation editor's keypad, function list and undo button do to one of
// its text boxes, without windows: the text each key inserts, the call form a listed
// function inserts, the one-step undo each box keeps in the edit block, and the bracket
// that matches another. The dialog reads a box into a tag_box_edit, calls these and
// writes the box back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A text box as the edit sees it: its text and its selection, byte offsets (start <= end).
struct tag_box_edit {
    std::string text;
    uint32_t sel_start = 0, sel_end = 0;
};

// The controls of the five boxes that keep an undo copy, by their index in the block's
// undo_text: equation, second equation, name, subscripts, exception list.
constexpr int equation_box_controls[5] = {1204, 1200, 1259, 1773, 1785};

// The undo index of a box's control id; -1 for any other control.
int equation_box_index(int control);

// The text a keypad control inserts; null for a control that is no key. The ":IGNORE:"
// key inserts only while the Plausor type is chosen (plausor_type).
const char *keypad_text(int control, bool plausor_type);

// The call form a function-list line inserts: the line's name (the text before its "(",
// blanks dropped, or the whole line) looked up in the run-time function table; a name that is no built-in
// gives the line unchanged with the caret after it. A built-in gives the name and, unless
// its argument count is 255, "(", its argument template with every brace made "_" (or,
// without a template, one comma fewer than its arguments), ")". *caret: after "(", after
// ")" with no argument, after the name with a count of 255.
std::string function_call_text(const std::string &line, size_t *caret);

// Replaces the selection of box (an undo index) with text and leaves an empty selection
// after it. The box's text and selection before the change become its undo copy in the
// block of slot (a handle value, as edited_block() holds), replacing an older copy. 1; 0
// without a block or for a box outside 0 to 4 (nothing changes then).
int replace_box_selection(intptr_t *slot, int box, tag_box_edit *edit, const char *text);

// Puts the box's undo copy back, and what the box held becomes the copy, so a second undo
// redoes. 1; 0 when the box has no copy (the caller passes the undo to the control).
int undo_box_edit(intptr_t *slot, int box, tag_box_edit *edit);

// Typing in a box ends its undo: the copy is freed.
void drop_box_undo(intptr_t *slot, int box);

// The index of the bracket matching the one at index ( ( ) [ ] { } ), counting the
// brackets of its pair between; -1 when the character is no bracket or none matches.
int find_matching_bracket(const std::string &text, int index);
