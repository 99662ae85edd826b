// Recursive mutexes taken with a time-out, event objects (a condition with a waiting
// flag), and run_in_thread with its parked worker thread.
#include "engine/runtime/sync.h"

#include "engine/runtime/gv.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_path.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <new>
#include <tuple>

int lock_with_timeout(pthread_mutex_t *mutex, int ms)
{
    if (ms == -1) return pthread_mutex_lock(mutex) == 0;
    int tries = ms / 10;
    for (;;) {
        if (pthread_mutex_trylock(mutex) == 0) return 1;
        if (--tries < 1) return 0;
        timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

void lock_serving_workers(pthread_mutex_t *mutex)
{
    if (!on_main_thread()) {
        pthread_mutex_lock(mutex);
        return;
    }
    while (pthread_mutex_trylock(mutex) != 0) {
        gui_services.serve_waiting_workers();
        timespec pause{0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

int init_recursive_mutex(pthread_mutex_t *mutex)
{
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0) return 0;
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    int ok = pthread_mutex_init(mutex, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
    return ok;
}

int destroy_mutex(pthread_mutex_t *) { return 1; }

bool on_main_thread() { return pthread_equal(pthread_self(), GV.main_thread) != 0; }

// ---------------------------------------------------------------- event objects

tag_event_object *create_event()
{
    auto *event = new (std::nothrow) tag_event_object;
    if (!event) return nullptr;
    // Timed waits use the monotonic clock so that a change of the wall clock cannot
    // stretch or cut them.
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    int ok = pthread_cond_init(&event->condition, &attr) == 0;
    pthread_condattr_destroy(&attr);
    if (!ok) {
        delete event;
        return nullptr;
    }
    if (!init_recursive_mutex(&event->mutex)) {
        pthread_cond_destroy(&event->condition);
        delete event;
        return nullptr;
    }
    event->waiting = 1;
    return event;
}

void delete_event(tag_event_object *event)
{
    if (!event) return;
    pthread_cond_destroy(&event->condition);
    destroy_mutex(&event->mutex);
    pthread_mutex_destroy(&event->mutex);
    delete event;
}

void signal_event(tag_event_object *event)
{
    lock_with_timeout(&event->mutex, -1);
    event->waiting = 0;
    pthread_cond_broadcast(&event->condition);
    pthread_mutex_unlock(&event->mutex);
}

void reset_event(tag_event_object *event)
{
    lock_with_timeout(&event->mutex, -1);
    event->waiting = 1;
    pthread_mutex_unlock(&event->mutex);
}

int wait_event(tag_event_object *event, int ms)
{
    if (ms == 0) {
        lock_with_timeout(&event->mutex, -1);
        // Loop: a wake-up without a signal must not count as the event being set.
        while (event->waiting) pthread_cond_wait(&event->condition, &event->mutex);
        pthread_mutex_unlock(&event->mutex);
        return 1;
    }
    if (!lock_with_timeout(&event->mutex, ms)) return 0;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += (long)(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    int rc = 0;
    while (event->waiting && rc != ETIMEDOUT)
        rc = pthread_cond_timedwait(&event->condition, &event->mutex, &deadline);
    int set = event->waiting == 0;
    pthread_mutex_unlock(&event->mutex);
    return set;
}

// ---------------------------------------------------------------- worker threads

namespace {

// What run_in_thread hands to a worker. The worker owns the record and frees it once it
// has taken the function and argument out.
struct tag_worker_job {
    engine_job_fn function;
    void *argument;
    tag_session *session;        // the handing thread's: the job works in it
    uint8_t show_every_message;  // the handing thread's, for the job's own messages
    tag_handed_text text;        // the handing thread's output channel and error place
    // the job gives back what it changed of them: to the main thread, which collects it; a
    // worker hander, which may end before its job, gets nothing back
    bool gives_back;
};

constexpr size_t worker_stack_bytes = 33554432;  // long model checks recurse deeply

void raise_counts()
{
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.worker_job_count++;
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.hold_count++;
    pthread_mutex_unlock(&GV.counters_mutex);
    pthread_mutex_unlock(&GV.counters_mutex);
}

// Lowers the job and hold counts, and the worker-thread count when worker is set.
void lower_counts(bool worker)
{
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.worker_job_count--;
    GV.hold_count--;
    if (worker) GV.worker_thread_count--;
    pthread_mutex_unlock(&GV.counters_mutex);
}

// ---- the give-back of a job handed by the main thread
//
// The main thread goes on using its own text path while its job runs (every run_in_thread
// returns at once), so the worker never writes it: it leaves what it gives back here, and
// the main thread takes it at a point of its own (collect_handed_text). A later job's part
// replaces an earlier one's not yet collected, as the later job ended later.
struct tag_give_back {
    std::mutex mutex;
    std::atomic<bool> waiting{false};  // something to collect: spares the lock when nothing is
    bool channel = false;
    bool place = false;
    tag_handed_text text{};
};
tag_give_back give_back;

// The two parts of a handed text, each given back whole: the output channel, and the error
// place. (One list of the fields for comparing and for copying.)
template <typename T>
auto channel_fields(T &t)
{
    return std::tie(t.output_printf, t.output_indent, t.output_width, t.docprint_spacing, t.docprint_line_tag, t.output);
}
template <typename T>
auto place_fields(T &t)
{
    return std::tie(t.err_line, t.err_symbol);
}

// Leaves the part the job changed (the channel, the error place or both) for the main
// thread. A part the job leaves as it got it is not given back, so a job that restores the
// channel around its own output, as every writer does, gives back nothing of it.
void leave_give_back(const tag_handed_text &handed, const tag_handed_text &now)
{
    bool channel = channel_fields(now) != channel_fields(handed);
    bool place = place_fields(now) != place_fields(handed);
    if (!channel && !place) return;
    std::lock_guard<std::mutex> lock(give_back.mutex);
    if (channel) {
        give_back.channel = true;
        channel_fields(give_back.text) = channel_fields(now);
    }
    if (place) {
        give_back.place = true;
        place_fields(give_back.text) = place_fields(now);
    }
    give_back.waiting.store(true);
}

// The job works in its hander's session, writes through its hander's channel and reports at
// its hander's error place, and gives back to a main-thread hander the part it changed.
void run_job(tag_worker_job *job)
{
    engine_job_fn function = job->function;
    void *argument = job->argument;
    thread_session = job->session;
    set_show_every_message(job->show_every_message);
    tag_handed_text handed = job->text;
    bool gives_back = job->gives_back;
    delete job;
    static_cast<tag_handed_text &>(text_path) = handed;
    function(argument);
    if (gives_back) leave_give_back(handed, text_path);
    thread_session = nullptr;
}

}  // namespace

void collect_handed_text()
{
    if (!give_back.waiting.load() || !on_main_thread()) return;
    std::lock_guard<std::mutex> lock(give_back.mutex);
    if (give_back.channel) channel_fields(text_path) = channel_fields(give_back.text);
    if (give_back.place) place_fields(text_path) = place_fields(give_back.text);
    give_back.channel = give_back.place = false;
    give_back.waiting.store(false);
}

int run_in_thread(engine_job_fn function, void *argument, int force)
{
    raise_counts();
    bool on_main = on_main_thread();
    collect_handed_text();  // the new job starts from what the ended ones gave back
    if (!on_main && !force) {
        int result = function(argument);
        lower_counts(false);
        return result;
    }

    auto *job = new (std::nothrow) tag_worker_job{function, argument, &this_session(),
                                                 show_every_message(), text_path, on_main};
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.worker_thread_count++;
    // The parked worker's state changes only under the engine lock, so that a job is
    // never handed to a worker that is just ending or already busy.
    if (job && on_main && GV.worker_state == 1) {
        GV.worker_state = 2;
        GV.handed_job = job;
        signal_event(GV.worker_park_event);
        pthread_mutex_unlock(&GV.counters_mutex);
        return 1;
    }
    pthread_mutex_unlock(&GV.counters_mutex);

    bool started = false;
    if (job) {
        pthread_attr_t attr;
        pthread_t thread;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, worker_stack_bytes);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        started = pthread_create(&thread, &attr, worker_thread_main, job) == 0;
        pthread_attr_destroy(&attr);
    }
    if (!started) {
        delete job;
        report(0, 10, "TSFAIL");
        lower_counts(true);
        return 0;
    }
    return 1;
}

void *worker_thread_main(void *job)
{
    run_job(static_cast<tag_worker_job *>(job));

    lock_with_timeout(&GV.counters_mutex, -1);
    bool park = GV.worker_state == 0 && GV.worker_park_event != nullptr;
    if (park) GV.worker_state = 2;  // claimed: a second ending thread must not park too
    pthread_mutex_unlock(&GV.counters_mutex);
    if (!park) {
        clear_status_line();
        lower_counts(true);
        return nullptr;
    }

    // This thread is now the parked worker: it waits for jobs until handed a null one.
    for (;;) {
        clear_status_line();
        lock_with_timeout(&GV.counters_mutex, -1);
        GV.worker_job_count--;
        GV.hold_count--;
        GV.worker_thread_count--;
        GV.worker_state = 1;
        pthread_mutex_unlock(&GV.counters_mutex);

        wait_event(GV.worker_park_event, 0);

        lock_with_timeout(&GV.counters_mutex, -1);
        auto *next = static_cast<tag_worker_job *>(GV.handed_job);
        GV.handed_job = nullptr;
        reset_event(GV.worker_park_event);
        if (!next) {
            GV.worker_state = 0;
            pthread_mutex_unlock(&GV.counters_mutex);
            return nullptr;
        }
        pthread_mutex_unlock(&GV.counters_mutex);
        run_job(next);
    }
}

int stop_parked_worker(int ms)
{
    // A worker busy with a job parks once the job is done (when none is parked yet), so
    // the wait goes on until no worker thread is left: each time one parks it is handed
    // the null job. The worker sets the state to 0 as the last thing it does with the
    // event, so the event may be destroyed once the state is 0 and no thread is busy.
    for (int waited = 0;; waited += 1) {
        lock_with_timeout(&GV.counters_mutex, -1);
        if (GV.worker_state == 1) {
            GV.worker_state = 2;
            GV.handed_job = nullptr;
            signal_event(GV.worker_park_event);
        }
        bool gone = GV.worker_state == 0 && GV.worker_thread_count == 0;
        pthread_mutex_unlock(&GV.counters_mutex);
        if (gone) {
            collect_handed_text();
            return 1;
        }
        if (waited >= ms) return 0;
        timespec pause{0, 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}
