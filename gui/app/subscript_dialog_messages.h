// Message keys of the subscript dialogs: the equation subscripts selection, the element
// combination picker and the subscripted value editor (texts msg_gui_subdlg_... in
// messages.tsv). PELGOR_SUBSCRIPT_DIALOG_MESSAGE_ROWS joins them in the message key table.
#pragma once

// The equation subscripts selection.
constexpr long key_subdlg_equation_title = 5822;
constexpr long key_subdlg_equation_group = 5823;
constexpr long key_subdlg_position = 5885;
constexpr long key_subdlg_heading = 5890;
constexpr long key_subdlg_exceptions = 62706;
constexpr long key_subdlg_add_exception = 62707;
constexpr long key_subdlg_delete_exceptions = 62708;
// The element combination picker.
constexpr long key_subdlg_combination_group = 4574;
// The subscripted value editor.
constexpr long key_subdlg_filter_group = 4349;
constexpr long key_subdlg_values_group = 4350;
constexpr long key_subdlg_all_rows = 62711;  // the filter entry every row matches

#define PELGOR_SUBSCRIPT_DIALOG_MESSAGE_ROWS \
    {msg_gui_subdlg_equation_title, key_subdlg_equation_title}, \
    {msg_gui_subdlg_equation_group, key_subdlg_equation_group}, \
    {msg_gui_subdlg_position, key_subdlg_position}, \
    {msg_gui_subdlg_heading, key_subdlg_heading}, \
    {msg_gui_subdlg_exceptions, key_subdlg_exceptions}, \
    {msg_gui_subdlg_add_exception, key_subdlg_add_exception}, \
    {msg_gui_subdlg_delete_exceptions, key_subdlg_delete_exceptions}, \
    {msg_gui_subdlg_combination_group, key_subdlg_combination_group}, \
    {msg_gui_subdlg_filter_group, key_subdlg_filter_group}, \
    {msg_gui_subdlg_values_group, key_subdlg_values_group}, \
    {msg_gui_subdlg_all_rows, key_subdlg_all_rows}
