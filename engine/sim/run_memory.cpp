// Bounding the memory of a run's saved values: the limit, the estimate and the account.
#include "engine/sim/run_memory.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "engine/model/fp_control.h"
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/save_values.h"

namespace {

constexpr double megabyte = 1024.0 * 1024.0;
// A pool rounds every piece of the chain to 8 bytes.
constexpr double record_bytes = (sizeof(save_record) + 7) / 8 * 8;

uint64_t physical_memory()
{
    long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && page > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page) : 0;
}

}  // namespace

double run_save_count(double time, double final_time, double saveper, double time_step)
{
    // saves are taken at the ends of steps: never more than one a step
    double every = saveper > time_step ? saveper : time_step;
    if (!std::isfinite(time) || !std::isfinite(final_time) || !std::isfinite(every) || every <= 0)
        return HUGE_VAL;
    double span = final_time - time;
    return span > 0 ? std::floor(span / every) + 1 : 1;
}

double saved_values_bytes(double n_saves, int64_t n_saved)
{
    double n = static_cast<double>(n_saved);
    // every value may change at every save; eight records share one change map
    double per_save = 8 * n + std::ceil(n / 8) + record_bytes;
    // the writer expands one series at a time: its values, an expanded copy and a mask
    double writer = 8 * 2 + 1.0 / 8;
    return n_saves * (per_save + writer);
}

uint64_t run_memory_limit()
{
    int64_t mb = run_ctx->memory_limit_mb;
    if (mb > 0) return static_cast<uint64_t>(mb) * static_cast<uint64_t>(megabyte);
    return physical_memory() / 2;
}

bool fits_run_memory(double bytes)
{
    if (bytes <= static_cast<double>(run_memory_limit())) return true;
    mark_run_lacked_memory();
    return false;
}

int check_saved_values_memory()
{
    reset_saved_values_memory();
    int64_t n_saved = 0;
    for (int64_t s = 0; s < run_ctx->n_slots; s++)
        if (is_saved_type(run_ctx->save_types[s])) n_saved++;
    // the run's own figures may be anything: no trap while they are weighed
    uint32_t masks = fp_current_masks();
    fp_mask_exceptions();
    double saves = run_save_count(run_ctx->time, run_ctx->final_time, run_ctx->saveper, run_ctx->time_step);
    double bytes = saved_values_bytes(saves, n_saved);
    bool fits = fits_run_memory(bytes);
    std::string needed = std::isfinite(bytes) ? "about " + memory_size_text(bytes) : "an unbounded amount";
    std::string limit = memory_size_text(static_cast<double>(run_memory_limit()));
    char count[32];
    if (std::isfinite(saves)) snprintf(count, sizeof count, "%.0f", saves);
    else snprintf(count, sizeof count, "unbounded");
    fp_restore_masks(masks);
    if (fits) return 0;
    report(0, msg_box_error, GetResourceString(msg_run_memory_refused), needed.c_str(), limit.c_str(), count,
           run_ctx->time, run_ctx->final_time, run_ctx->saveper, static_cast<long long>(n_saved));
    return -1;
}

bool take_saved_values_memory(uint64_t bytes)
{
    if (run_ctx->saved_bytes + bytes > run_memory_limit()) {
        mark_run_lacked_memory();
        return false;
    }
    run_ctx->saved_bytes += bytes;
    return true;
}

void reset_saved_values_memory() { run_ctx->saved_bytes = 0; }

bool run_lacked_memory() { return run_ctx->lacked_memory != 0; }

void mark_run_lacked_memory() { run_ctx->lacked_memory = 1; }

void clear_run_lacked_memory() { run_ctx->lacked_memory = 0; }

std::string memory_size_text(double bytes)
{
    const char *units[] = {"bytes", "kB", "MB", "GB", "TB", "PB"};
    int u = 0;
    while (bytes >= 1024 && u < 5) {
        bytes /= 1024;
        u++;
    }
    char text[64];
    if (u == 0 || bytes >= 100) snprintf(text, sizeof text, "%.0f %s", bytes, units[u]);
    else snprintf(text, sizeof text, "%.1f %s", bytes, units[u]);
    return text;
}
