// Method A: the constants it varies, its simulations and the entry section of its file.
#include "engine/tools/sensitivity_to_all.h"

#include <string>

namespace {

std::string payoff_source;

}  // namespace

double sens_to_all_value(double base, int direction)
{
    if (base == 0) return direction < 0 ? -0.1 : 0.1;
    return base * (direction < 0 ? 0.9 : 1.1);
}

std::vector<int64_t> sens_to_all_slots(model_hnd, const std::vector<std::string> &) { return {}; }

int run_sensitivity_to_all(int) { return -1; }

void set_sensitivity_payoff_source(const char *name) { payoff_source = name ? name : ""; }
const char *sensitivity_payoff_source() { return payoff_source.c_str(); }
