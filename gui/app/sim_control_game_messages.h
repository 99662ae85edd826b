// Message keys of the game launcher of the simulation control dialog.
#pragma once

constexpr long key_sim_control_game = 101002;
