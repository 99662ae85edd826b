// Message keys of the live-mode menu of a slider on the sketch.
#pragma once

constexpr long key_live_menu_choose_element = 106050;
constexpr long key_live_menu_subscript_table = 106051;
constexpr long key_live_menu_slider_settings = 106052;
constexpr long key_live_menu_override = 106053;
