// Message keys of the model-test (Plausor) panel and of the waits of its runs.
#pragma once

// Numbers the panel's texts from 95001 to 95020 without a gap: first its headings, buttons and
// filters, then the three texts for a run in progress.
constexpr long key_plausor_title = 95001;
constexpr long key_plausor_tests_group = 95002;
constexpr long key_plausor_run_group = 95003;
constexpr long key_plausor_check = 95004;
constexpr long key_plausor_run_one = 95005;
constexpr long key_plausor_run_all = 95006;
constexpr long key_plausor_close = 95007;
constexpr long key_plausor_first_filter = 95008;
constexpr long key_plausor_second_filter = 95009;
constexpr long key_plausor_show = 95010;
constexpr long key_plausor_show_all = 95011;
constexpr long key_plausor_show_failed = 95012;
constexpr long key_plausor_show_none = 95013;
constexpr long key_plausor_show_default = 95014;
constexpr long key_plausor_any = 95015;
constexpr long key_plausor_all_inputs = 95016;
constexpr long key_plausor_no_inputs = 95017;
// Testing all, testing and simulating are separate texts, so a wait can tell a full run from a
// single test and from the simulation.
constexpr long key_plausor_testing_all = 95018;
constexpr long key_plausor_testing = 95019;
constexpr long key_plausor_simulating = 95020;
