// The worker pool of sensitivity runs.
#include "engine/tools/sensitivity_pool.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<int> requested{0};

}  // namespace

void set_sensitivity_threads(int n) { requested = n > 0 ? n : 0; }

int sensitivity_threads()
{
    // Reads the atomic once into a local, so the value tested is the value returned even if
    // another thread changes it.
    int n = requested;
    if (n > 0) return n;
    unsigned hw = std::thread::hardware_concurrency();
    return hw > 0 ? static_cast<int>(hw) : 1;
}
