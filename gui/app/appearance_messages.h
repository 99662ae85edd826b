// Message keys of the appearance window that sets the look of every selected sketch object
// at once (texts msg_gui_ap_... in messages.tsv). PELGOR_APPEARANCE_MESSAGE_ROWS joins them
// in the message key table; the shape, position, line-style and polarity labels it shares
// with the object panels keep their own keys.
#pragma once

constexpr long key_ap_unchanged = 62630;
constexpr long key_ap_words = 62631;
constexpr long key_ap_arrows = 62632;
constexpr long key_ap_font = 62633;
constexpr long key_ap_border = 62634;
constexpr long key_ap_fill = 62635;
constexpr long key_ap_no_shape = 62636;
// Polarity entries: each stands for its first character.
constexpr long key_ap_same = 62637;
constexpr long key_ap_opposite = 62638;
constexpr long key_ap_unknown = 62639;
constexpr long key_ap_uncertain = 62640;
constexpr long key_ap_undo = 62641;
constexpr long key_ap_arrow_colour = 62642;

#define PELGOR_APPEARANCE_MESSAGE_ROWS \
    {msg_gui_ap_unchanged, key_ap_unchanged}, {msg_gui_ap_words, key_ap_words}, \
    {msg_gui_ap_arrows, key_ap_arrows}, {msg_gui_ap_font, key_ap_font}, {msg_gui_ap_border, key_ap_border}, \
    {msg_gui_ap_fill, key_ap_fill}, {msg_gui_ap_no_shape, key_ap_no_shape}, {msg_gui_ap_same, key_ap_same}, \
    {msg_gui_ap_opposite, key_ap_opposite}, {msg_gui_ap_unknown, key_ap_unknown}, \
    {msg_gui_ap_uncertain, key_ap_uncertain}, {msg_gui_ap_undo, key_ap_undo}, \
    {msg_gui_ap_arrow_colour, key_ap_arrow_colour}
