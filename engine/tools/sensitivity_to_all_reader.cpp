// Reading a sensitivity-to-all run back: its entry section and one simulation's series.
#include "engine/tools/sensitivity_to_all.h"

int read_sensitivity_to_all(int, tag_sens_to_all_table *out)
{
    *out = {};
    return -1;
}

int64_t get_sensitivity_series(int, int, const char *, double *, int64_t) { return -1; }
