// Message keys of the optimization road: its work-in-progress window, the set-up's
// button that starts it and the status note of what it found.
#pragma once

constexpr long key_optim_wip_title = 5389;
constexpr long key_optim_wip_text = 3282;
constexpr long key_optim2_wip_title = 5519;
constexpr long key_optim2_wip_text = 5520;
constexpr long key_optimize_button = 160920;
constexpr long key_optim_result_status = 160921;
