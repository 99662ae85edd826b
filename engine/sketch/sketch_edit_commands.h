// The model window's editing commands: the style bar's lists, colours and toggles, the
// selection, layout and delete commands, replacing text in names, and copying, cutting
// and pasting structure. The command switch (sketch_command.h) hands them here; what
// needs a window (a list, the colour chooser, the Delete question) comes through the
// window's entries (sketch_window.h), and a command whose entry is missing is refused.
#pragma once

#include <cstdint>

#include "engine/sketch/sketch_window.h"

// Command numbers of the style bar and the edit menu.
enum : int {
    face_command = 330,
    size_command = 331,
    font_colour_command = 332,
    line_colour_command = 333,
    arrow_colour_command = 334,
    bold_command = 335,
    italic_command = 336,
    underline_command = 337,
    strikeout_command = 338,
    line_kind_command = 339,
    shape_command = 340,
    text_position_command = 341,
    rescale_command = 345,
    select_visible_command = 346,
    delete_command = 348,
    send_to_back_command = 358,
    polarity_command = 364,
    replace_names_command = 432,
    copy_command = 489,
    paste_command = 490,
    cut_command = 491,
    view_font_command = 329,
    // the replies of the lists that answer later (the toolkit's lists)
    polarity_reply = 440,
    size_reply = 441,
    face_reply = 442,
};

// What the window's colour chooser answers when nothing was picked.
constexpr int32_t colour_choice_cancelled = -2;

// The lists' entries, in the order they are shown.
constexpr int font_size_count = 17;
extern const int font_sizes[font_size_count];
constexpr int line_kind_count = 13;
extern const int line_kind_codes[line_kind_count];
constexpr int shape_count = 11;
extern const int shape_codes[shape_count];
constexpr int text_position_count = 5;
constexpr int polarity_count = 7;
extern const char polarity_characters[polarity_count];  // the last, 0, is the blank entry

// 1 when the window takes a style command now: it has a model, is not protected, no run
// is active, and its name editor is open or something is selected. With nothing selected
// the user is asked whether the view's default font should change instead (on yes command
// 329 is sent); 0 then and on no.
int require_style_target(void *caller, tag_sketch_window *window);

// 1 when command is one of the commands here.
int is_sketch_edit_command(int command);

// Carries out command (is_sketch_edit_command) with the switch's result convention: 1
// handled (a refused precondition or a cancelled choice included), 0 when the window lacks
// an entry the command needs.
int sketch_edit_command(void *caller, tag_sketch_window *window, int command, int64_t parameter);

// 1 while a run is between its set-up and the end of its time loop.
int sketch_run_active();
