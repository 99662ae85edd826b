// The model window's command dispatcher and its command switch.
#include "engine/sketch/sketch_command.h"

#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"

namespace {
// Runs on a worker: the record lives in scratch memory, which the job's hold keeps.
int run_command_job(void *argument)
{
    return sketch_command(static_cast<tag_sketch_command_rec *>(argument));
}

bool runs_on_worker(int32_t command)
{
    switch (command) {
    case 343: case 383: case 495: case 531: case 535: case 541: case 587: case 588: return true;
    default: return false;
    }
}

bool engine_busy()
{
    lock_with_timeout(&GV.counters_mutex, -1);
    bool busy = engine_preferences.worker_job_count != 0;
    pthread_mutex_unlock(&GV.counters_mutex);
    return busy;
}
}  // namespace

int sketch_command_is_ignored(int32_t command)
{
    if (command < first_sketch_command || command > last_sketch_command) return 1;
    struct {
        int32_t first, last;
    } const ignored[] = {{316, 321}, {325, 325}, {342, 344}, {347, 347}, {349, 353}, {355, 357},
                         {374, 374}, {383, 420}, {422, 423}, {437, 438}, {444, 486}, {493, 493},
                         {498, 530}, {533, 540}};
    for (const auto &range : ignored)
        if (command >= range.first && command <= range.last) return 1;
    return 0;
}

int sketch_command(tag_sketch_command_rec *record)
{
    if (!record) return 0;
    if (sketch_command_is_ignored(record->command)) return 1;
    // The actions of the remaining commands come with the model window's editing; until
    // then such a command is refused rather than reported as done.
    return 0;
}

int dispatch_sketch_command(void *caller, void *window, int32_t command, int64_t parameter)
{
    if (parameter != sketch_command_from_engine && engine_busy()) return 0;
    auto *record = static_cast<tag_sketch_command_rec *>(scratch_alloc(sizeof(tag_sketch_command_rec)));
    if (!record) return 0;
    *record = tag_sketch_command_rec{caller, window, command, parameter};
    if (runs_on_worker(command)) {
        // from the main thread the command goes to a worker; elsewhere it runs here
        return run_in_thread(run_command_job, record, 0);
    }
    return sketch_command(record);
}
