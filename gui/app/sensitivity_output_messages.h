// Message keys of the sensitivity run's spread: its two commands, their notices and the
// labels of the sensitivity graph.
#pragma once

constexpr long key_spread_graph_menu = 60300;
constexpr long key_spread_stats_menu = 60301;
constexpr long key_spread_no_run = 60302;
constexpr long key_spread_no_variable = 60303;
constexpr long key_spread_band = 60304;
constexpr long key_spread_median = 60306;
constexpr long key_spread_graph_title = 60307;
constexpr long key_spread_not_recorded = 60308;
