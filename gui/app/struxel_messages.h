// Message keys of the struxel browser: its tool bar, tree, library search and guide.
#pragma once

// Numbers the browser's texts from 103000 to 103017 without a gap, from the tool bar's commands
// through the library and guide notices to the tree's headings.
constexpr long key_struxel_insert = 103000;
constexpr long key_struxel_home = 103001;
constexpr long key_struxel_add_bookmark = 103002;
constexpr long key_struxel_remove_bookmark = 103003;
constexpr long key_struxel_bookmarks = 103004;
constexpr long key_struxel_entry_label = 103005;
constexpr long key_struxel_guide = 103006;
constexpr long key_struxel_no_guide = 103007;
constexpr long key_struxel_choose_library = 103008;
constexpr long key_struxel_not_found = 103009;
constexpr long key_struxel_cannot_load = 103010;
constexpr long key_struxel_tree = 103011;
// The headings run from 103012 to 103017, with the one for everything else last; a heading added
// after it takes a number outside that order.
constexpr long key_struxel_goal_seeking = 103012;
constexpr long key_struxel_growth = 103013;
constexpr long key_struxel_delays = 103014;
constexpr long key_struxel_stocks_flows = 103015;
constexpr long key_struxel_feedback_loops = 103016;
constexpr long key_struxel_other = 103017;
