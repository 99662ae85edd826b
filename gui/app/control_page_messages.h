// Message keys of the control panel's variables and datasets pages and of the
// selection-history pane.
#pragma once

// Gives fixed numbers to the texts of three parts of the control panel, so that window code asks
// for a text by name. The numbers are scattered, from 729 to 5880, and do not follow the order of
// the lines, so a neighbour's number plus one is no guide to a free one. There is no row macro
// here to join the keys to texts.
constexpr long key_vars_page = 2864;
constexpr long key_vl_constants = 3287;
constexpr long key_vl_unchangeable = 3920;
constexpr long key_vl_levels = 3650;
constexpr long key_vl_auxiliaries = 3665;
constexpr long key_vl_lookups = 2411;
constexpr long key_vl_exogenous = 3652;
constexpr long key_vl_data = 3668;
constexpr long key_vl_initials = 3671;
constexpr long key_vl_constraints = 3673;
constexpr long key_vl_test_inputs = 3674;
constexpr long key_vl_time_bases = 3672;
constexpr long key_vl_fvars = 3930;
constexpr long key_vl_unplaced = 3653;
constexpr long key_vl_gaming = 2412;
constexpr long key_vl_filter = 3907;
constexpr long key_vl_element = 3909;
constexpr long key_vl_pick_hint = 3913;
constexpr long key_vl_find_hint = 3914;
constexpr long key_vl_types_hint = 3654;
constexpr long key_vl_group = 3675;
constexpr long key_vl_all_groups = 3937;
constexpr long key_vl_list_filter = 4524;
// The three outcomes of one save run on from each other: 5878 the title, 5879 the failure, 5880
// the success.
constexpr long key_vl_save_title = 5878;
constexpr long key_vl_save_failed = 5879;
constexpr long key_vl_saved = 5880;
constexpr long key_ds_available = 3721;
constexpr long key_ds_loaded = 3040;
constexpr long key_ds_load = 3723;
constexpr long key_ds_unload = 3724;
constexpr long key_ds_move_top = 5335;
constexpr long key_ds_move_up = 3725;
constexpr long key_ds_move_down = 3726;
constexpr long key_ds_move_bottom = 5336;
constexpr long key_ds_sort_up = 5342;
constexpr long key_ds_sort_down = 5343;
constexpr long key_ds_delete = 3727;
constexpr long key_ds_refresh = 3722;
constexpr long key_ds_position = 4796;
constexpr long key_ds_first = 729;
constexpr long key_ds_last = 730;
// Separate from key_ds_first: 3732 and 729 are different texts.
constexpr long key_ds_choose_first = 3732;
constexpr long key_ds_delete_question = 3733;
constexpr long key_ds_open_title = 1153;
