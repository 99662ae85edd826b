// Message keys of the on-sketch controls and the input/output tool's list.
#pragma once

// Numbers the kinds of control from 108000 to 108014 in one run, followed by an undo text and a
// command that are not kinds.
constexpr long key_ctl_button = 108000;
constexpr long key_ctl_static_text = 108001;
constexpr long key_ctl_text_box = 108002;
constexpr long key_ctl_choice = 108003;
constexpr long key_ctl_list_box = 108004;
constexpr long key_ctl_check_box = 108005;
constexpr long key_ctl_radio_button = 108006;
constexpr long key_ctl_group_box = 108007;
constexpr long key_ctl_grid = 108008;
constexpr long key_ctl_lookup_editor = 108009;
constexpr long key_ctl_date_picker = 108010;
constexpr long key_ctl_calendar = 108011;
constexpr long key_ctl_hyperlink = 108012;
constexpr long key_ctl_gauge = 108013;
constexpr long key_ctl_check_list = 108014;
// The run of kinds ends at 108014, so a loop over the kinds must stop before this key.
constexpr long key_undo_io_object = 108015;
constexpr long key_io_set_default_tool = 108016;
