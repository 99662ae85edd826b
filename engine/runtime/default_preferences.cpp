/*
 * Puts fixed start values into the preference record and into the session's fields for model text
 * and code-page conversion. Everything is written directly through the references that
 * session_preferences() and this_session() return; nothing is read from outside or reported back.
 * The slider colours have a function of their own, which the full reset calls, so they can also be
 * restored alone. A call overwrites what was set before, so stored settings have to be applied
 * after it. A field of the record that is not assigned here keeps its old value, so a new
 * preference needs a line here to get a default.
 */
#include "engine/runtime/default_preferences.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/runtime/session_record.h"

void reset_slider_colours()
{
    // Colours are packed with red in the lowest byte and blue in the third, which is why 0xFF0000
    // is blue. The other colours in this file follow the same order.
    session_preferences().slider_bar_colour = 0x808080;
    session_preferences().slider_track_colour = 0xC0C0C0;
    session_preferences().slider_knob_colour = 0xFF0000;         // blue
    session_preferences().slider_active_knob_colour = 0x0000FF;  // red
}

void set_default_preferences()
{
    tag_engine_preferences &p = session_preferences();
    const uint8_t new_gui[4] = {0, 1, 1, 0};
    memcpy(p.NewGui, new_gui, sizeof new_gui);
    // Read back from the array, so it must come after the copy above; with these values it is 1.
    p.toolkit_gui = p.NewGui[2];
    p.NewGui2[0] = 1;
    p.NewGui2[1] = 0;
    const int32_t toolbar1[4] = {0, 0, 0, 1};
    const int32_t toolbar2[4] = {0, 2, 0, 0};
    memcpy(p.layout_toolbar1, toolbar1, sizeof toolbar1);
    memcpy(p.layout_toolbar2, toolbar2, sizeof toolbar2);
    p.ShowAllWarnings = 0;
    // model text is written as UTF-8; a conversion starts from the table's first row
    this_session().model_text_utf8 = 1;
    this_session().convert_from_code_page = this_session().convert_to_code_page = 1;
    // The whole array is cleared first and single entries are set afterwards; the other way round
    // the clearing would wipe them.
    memset(p.print_options, 0, sizeof p.print_options);
    p.print_options[0] = p.print_options[1] = 1;
    memset(p.size_options, 0, sizeof p.size_options);
    p.print_dimensions[0] = p.print_dimensions[1] = 10.0f;
    const uint8_t graphics[4] = {0, 0, 0, 2};
    memcpy(p.graphics_options, graphics, sizeof graphics);
    p.xls_row_char = 'R';
    p.xls_column_char = 'C';
    p.xls_options[0] = 0;
    p.xls_options[1] = 2;
    memset(p.screen_opt2, 0, sizeof p.screen_opt2);
    p.screen_opt2[3] = 1;
    // Twelve colours, as many as there are markers below; a change in the number of curves has to
    // be made in both.
    const int32_t curves[12] = {0xFF0000, 0x0000FF, 0x008000, 0x808080, 0x000000, 0x000080,
                                0xFFFF00, 0x800080, 0x800000, 0x00FF00, 0xFF00FF, 0x008080};
    memcpy(p.curve_colours, curves, sizeof curves);
    // Exactly twelve characters are copied and no terminator, so this copy alone does not make the
    // field a C string.
    memcpy(p.curve_markers, "123456789ABC", 12);
    p.graph_axis_colour = 0x000000;
    p.graph_grid_colour = 0xC0C0C0;
    p.graph_background_colour = 0xFFFFFF;
    p.output_background_colour = 0xFFFFFF;
    p.shadow_word_colour = 0x808080;
    p.view_background_colour = 0xFFFFFF;
    p.view_outline_colour = 0x000000;
    // The value -1 is no packed colour; the colour text form writes it as "-1--1--1", no colour.
    p.view_fill_colour = -1;
    p.view_arrow_colour = 0xFF0000;  // blue
    p.view_second_arrow_colour = 0xC0C0C0;
    reset_slider_colours();
    const int32_t shapes[5] = {8, 8, 8, 3, 8};
    memcpy(p.variable_shapes, shapes, sizeof shapes);
    p.default_circle_size = 40;
    p.default_box_width = 80;
    p.default_box_height = 40;
    p.default_valve_width = 16;
    p.default_valve_height = 12;
    p.arrowhead_filled = 1;
    p.polarity_at_head = 1;
    p.polarity_offset = 14;
    p.arrowhead_width = 8;
    p.arrowhead_length = 14;
    p.min_window_width = 240;
    p.min_window_height = 144;
    // Bounded by the size of the field, so a longer face name would be cut and still be
    // terminated.
    snprintf(p.proportional_face, sizeof p.proportional_face, "%s", "Pelgor Sans");
    snprintf(p.fixed_face, sizeof p.fixed_face, "%s", "Courier");
    p.autobackup_minutes = 10;
    p.icon_size = 1;
    p.icon_labels = 1;
    p.use_old_icons = 0;
    p.option_4813 = 1;
    p.option_4788 = 0;
    p.quiet_messages_during_run = 0;
    p.silent_messages_during_run = 0;
    p.show_macro_internals = 0;
    p.use_centimetres = 0;
    p.new_run_position = 1;
    p.confirm_run_overwrite = 1;
    p.Show_underbar = 0;
    p.capitalise_names_by_type = 0;
}
