// The worker pool of sensitivity runs.
#include "engine/analysis/sensitivity_pool.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/report_capture.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/sim/fp_trap.h"
#include "engine/sim/worker_ctx.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/sensitivity_file.h"

namespace {

std::atomic<int> requested{0};

// How long the run's thread waits for a result before it looks at the stop request again.
constexpr auto stop_poll_interval = std::chrono::milliseconds(50);

// How far past the record being written the run file's space is reserved at a time.
constexpr int64_t reserve_step = int64_t{16} << 20;

// How far behind the records taken back the writeback waits for them to be on the disk,
// and then lets their pages go. The commit's fsync then finds only the last few megabytes
// left to write instead of the whole file, whose writing took most of a large run's
// commit. And every page the writer adds to the file is fresh memory the kernel must clear
// first; pages let go once written are taken again while still warm.
constexpr int64_t settle_lag = int64_t{16} << 20;

// The largest block of pages the page cache keeps a file's data in (a huge page).
constexpr int64_t largest_folio = int64_t{2} << 20;

// How much of the records the writeback waits for at a time. Between two waits it starts
// the records written meanwhile, so that the disk always has some to take and keeps up
// with the writer: a wait for all but the last settle_lag at once left the records written
// during it unstarted until it ended, and the disk idle the while.
constexpr int64_t settle_step = int64_t{4} << 20;

// The most threads that make the workers' contexts. A context's memory grows the malloc
// arena of the thread that makes it, and each growth takes the process's memory map for
// writing, which holds up the page faults of every other maker: 16 contexts took 9 to 20
// ms on 16 makers, 5 to 6 ms on 6 or 8.
constexpr size_t max_context_makers = 8;

// The record memory of all the jobs there can be at once: tens of megabytes for large
// records (77 MB on 16 workers for records of 2.4 MB). In pages of 4 KB each page cost a
// fault when a simulation first stored into it, and giving them back took the run's
// thread 8 to 10 ms between the last record and the commit; in the kernel's pages of 2 MB,
// where it has them, both are a few hundred times fewer.
struct tag_record_memory_free {
    size_t bytes;
    void operator()(double *p) const { munmap(p, bytes); }
};
using record_memory_ptr = std::unique_ptr<double[], tag_record_memory_free>;

// n_values doubles of fresh memory, zero, or null when there is none. Records of no values
// still get a pool, as they did from the heap.
record_memory_ptr record_memory_alloc(size_t n_values)
{
    if (n_values > SIZE_MAX / sizeof(double)) return record_memory_ptr(nullptr, {0});
    const size_t bytes = std::max<size_t>(n_values, 1) * sizeof(double);
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return record_memory_ptr(nullptr, {0});
    madvise(p, bytes, MADV_HUGEPAGE);  // advice: without large pages the memory works all the same
    return record_memory_ptr(static_cast<double *>(p), {bytes});
}

// One simulation handed out: the values it starts from, then its record and messages.
struct tag_sens_job {
    int64_t k = 0;
    std::vector<double> start;
    std::vector<double> constants;
    double *series_values = nullptr;  // its series rows, one behind the other, in the pool's record memory
    std::vector<double *> series;
    tag_sens_recording recording{};
    int64_t file_at = -1;  // where the pool's writer puts its record; -1 the run's thread writes it
    bool write_failed = false;
    std::vector<double> ended;  // the values the simulation ended with, when asked for
    std::vector<tag_kept_message> messages;
    int made = 0;
    bool faulted = false;
    bool done = false;
};

// The records' way to the disk, started from a thread of its own while the simulations
// run. Starting writeback has the caller map the blocks and build the requests of every
// page, which on the thread that writes every record, and so sets the pace of many
// workers, takes about a quarter of its time; waiting for the disk would stop it. Each
// record is started as soon as the writer wrote it (the run's thread may take it back
// later); the wait for the disk follows the records kept.
struct tag_writeback {
    std::mutex lock;
    std::condition_variable more;
    std::vector<std::pair<int64_t, int64_t>> written;  // records written, not yet started: offset, bytes
    int64_t written_to = 0;                            // the records taken back so far end here
    bool closing = false;
    bool failed = false;  // a write to the disk failed: the file must not be committed
};

struct tag_sens_pool {
    std::mutex lock;
    std::condition_variable work_ready;
    std::condition_variable job_done;
    std::deque<tag_sens_job *> queue;  // handed out, not yet taken by a worker
    std::condition_variable record_ready;
    std::deque<tag_sens_job *> finished;  // simulated, its record for the writer to write
    int descriptor = -1;                  // the run file's, for the writer
    tag_writeback *writeback = nullptr;   // where the writer leaves the records it wrote
    int file = -1;                        // its entry, for the writer's reserving
    int64_t reserved_to = -1;             // the writer's: the space reserved ends here; -1 no more reserving
    int64_t records_at = -1;              // where the first record goes
    bool closing = false;
    int32_t stop = 0;  // the workers' simulations read it (atomic builtins)
    const char *error_format = "";
    bool keep_ended = false;
    const tag_sens_header *header = nullptr;  // the run's: the size of a record
};

// The series rows of one job, and of all the jobs there can be at once (a finished job's
// buffers are reused, and no more than the window are handed out).
size_t record_values_of(const tag_sens_header *h)
{
    return (h->n_saves > 0 ? static_cast<size_t>(h->n_saves) : 1) * (h->n_series ? h->n_series : 1);
}

// Sample k's job, in a finished job's buffers when there is one: a record is as large as
// all its saves, and fresh memory for each would cost more than writing it. A new job
// takes the next slice of the pool's record memory (the jobs made so far in *n_made).
// That memory is not filled here: its pages are first touched by the simulations'
// stores, on the workers, and not by the run's thread one after the other.
std::unique_ptr<tag_sens_job> make_job(std::vector<std::unique_ptr<tag_sens_job>> *spare, int64_t k,
                                       const tag_sens_header *h, const double *values, int64_t n_slots,
                                       double *record_memory, size_t *n_made)
{
    std::unique_ptr<tag_sens_job> job;
    if (!spare->empty()) {
        job = std::move(spare->back());
        spare->pop_back();
    } else {
        job = std::make_unique<tag_sens_job>();
        job->series.resize(h->n_series ? h->n_series : 1);
        const size_t n_saves = h->n_saves > 0 ? static_cast<size_t>(h->n_saves) : 1;
        job->series_values = record_memory + (*n_made)++ * record_values_of(h);
        for (size_t s = 0; s < job->series.size(); s++) job->series[s] = job->series_values + s * n_saves;
    }
    job->k = k;
    job->start.assign(values, values + n_slots);
    // every save of the series is written by the simulation or filled in before the record
    // is written; the constants are set at the first save
    job->constants.assign(h->n_constants ? h->n_constants : 1, 0.0);
    job->recording = {0, 1, job->constants.data(), job->series.data()};
    job->messages.clear();
    job->file_at = -1;
    job->write_failed = false;
    job->made = 0;
    job->faulted = false;
    job->done = false;
    return job;
}

void worker_main(tag_sens_pool *pool, tag_run_ctx *rc)
{
    pthread_setname_np(pthread_self(), "sens worker");  // tells the workers apart in a profile
    run_ctx = rc;
    rc->worker_stop = &pool->stop;
    // the worker's own: they stay in its core's cache from one simulation to the next
    std::vector<double> staged(static_cast<size_t>(sens_staged_saves) * (pool->header->n_series ? pool->header->n_series : 1));
    for (;;) {
        tag_sens_job *job;
        {
            std::unique_lock<std::mutex> held(pool->lock);
            pool->work_ready.wait(held, [pool] { return pool->closing || !pool->queue.empty(); });
            if (pool->queue.empty()) break;
            job = pool->queue.front();
            pool->queue.pop_front();
        }
        int made = -1;
        bool faulted = false;
        if (!__atomic_load_n(&pool->stop, __ATOMIC_ACQUIRE)) {
            std::memcpy(rc->value_vector, job->start.data(), job->start.size() * sizeof(double));
            rc->sens_recording = &job->recording;
            job->recording.staged = staged.data();
            report_capture_to(&job->messages);
            made = sens_simulate_unwritten(pool->error_format, &faulted);
            job->recording.staged = nullptr;  // moved into the series: the record is whole
            if (made > 0 && job->file_at >= 0) sens_check_recorded(job->recording);
            report_capture_to(nullptr);
            rc->sens_recording = nullptr;
            if (pool->keep_ended && made >= 0) job->ended.assign(rc->value_vector, rc->value_vector + rc->n_slots);
        }
        const bool to_writer = made > 0 && job->file_at >= 0;
        {
            std::lock_guard<std::mutex> held(pool->lock);
            job->made = made;
            job->faulted = faulted;
            if (to_writer) pool->finished.push_back(job);
            else job->done = true;
        }
        if (to_writer) pool->record_ready.notify_one();
        else pool->job_done.notify_all();
    }
    run_ctx = &main_run_ctx;
}

// Writes all n bytes at offset at; false after a failed or short write.
bool write_all_at(int descriptor, const void *bytes, int64_t n, int64_t at)
{
    auto *p = static_cast<const uint8_t *>(bytes);
    while (n > 0) {
        ssize_t w = pwrite(descriptor, p, static_cast<size_t>(n), at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w, n -= w, at += w;
    }
    return true;
}

// Writes the records of the simulations in run order, each as soon as its simulation and
// those before it have ended, while the run's thread hands out and takes back (the file's
// writes go through one lock: one thread writes them all). In run order the file grows
// from front to back as the writing alone does, and the writeback, which waits for the
// records behind those taken back in run order, keeps up with it: written as they
// finished, up to two windows apart, the file still had hundreds of megabytes to go to the
// disk when the last record was written, and the run waited for them.
// It also reserves the records' space ahead of them, which takes the same lock: on the
// run's thread each reserving waited for the record being written, and stopped the handing
// out and taking back meanwhile. Once the workers are stopped no record is kept, and none
// is written.
void writer_main(tag_sens_pool *pool)
{
    pthread_setname_np(pthread_self(), "sens writer");
    const tag_sens_header *h = pool->header;
    const int64_t constants = 8 * int64_t{h->n_constants}, series = 8 * int64_t{h->n_series} * h->n_saves;
    const int64_t record_bytes = constants + series;
    int64_t next_at = pool->records_at;
    std::unique_lock<std::mutex> held(pool->lock);
    for (;;) {
        auto next = pool->finished.end();
        pool->record_ready.wait(held, [pool, &next, next_at] {
            next = std::find_if(pool->finished.begin(), pool->finished.end(),
                                [next_at](const tag_sens_job *j) { return j->file_at == next_at; });
            return pool->closing || next != pool->finished.end() ||
                   (!pool->finished.empty() && __atomic_load_n(&pool->stop, __ATOMIC_ACQUIRE));
        });
        if (pool->finished.empty()) break;
        if (next == pool->finished.end()) next = pool->finished.begin();  // stopped: none is written
        tag_sens_job *job = *next;
        pool->finished.erase(next);
        next_at = job->file_at + record_bytes;
        held.unlock();
        bool ok = true;
        if (!__atomic_load_n(&pool->stop, __ATOMIC_ACQUIRE)) {
            const int64_t record_end = job->file_at + record_bytes, reserved_to = pool->reserved_to;
            if (reserved_to >= 0 && record_end > reserved_to)
                pool->reserved_to = file_reserve(pool->file, reserved_to, record_end + reserve_step - reserved_to)
                                        ? record_end + reserve_step
                                        : -1;
            // a job's series lie one behind the other (make_job)
            ok = write_all_at(pool->descriptor, job->constants.data(), constants, job->file_at) &&
                 write_all_at(pool->descriptor, job->series_values, series, job->file_at + constants);
        }
        if (ok && !__atomic_load_n(&pool->stop, __ATOMIC_ACQUIRE)) {
            {
                std::lock_guard<std::mutex> told(pool->writeback->lock);
                pool->writeback->written.emplace_back(job->file_at, record_bytes);
            }
            pool->writeback->more.notify_one();
        }
        held.lock();
        job->write_failed = !ok;
        job->done = true;
        pool->job_done.notify_all();
    }
}

void writeback_main(tag_writeback *wb, int descriptor, int64_t records_at)
{
    pthread_setname_np(pthread_self(), "sens writeback");
    int64_t settled_to = records_at;
    std::vector<std::pair<int64_t, int64_t>> starting;
    std::unique_lock<std::mutex> held(wb->lock);
    for (;;) {
        wb->more.wait(held, [wb, &settled_to] {
            return wb->closing || !wb->written.empty() || wb->written_to - settle_lag > settled_to;
        });
        const int64_t to = wb->written_to;
        starting.swap(wb->written);
        if (starting.empty() && to - settle_lag <= settled_to) break;
        held.unlock();
        for (const auto &[at, n] : starting)
            sync_file_range(descriptor, at, n, SYNC_FILE_RANGE_WRITE);  // a start: the wait or the commit finds errors
        starting.clear();
        bool failed = false;
        if (to - settle_lag > settled_to) {
            const int64_t n = std::min(to - settle_lag - settled_to, settle_step);
            // A wait reports a failed write of the range once, to this call and not to
            // the commit's fsync after it: the failure is kept for the commit. (Short of
            // memory the call may not have waited, and the fsync still waits and tells.)
            constexpr unsigned waited =
                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
            failed = sync_file_range(descriptor, settled_to, n, waited) != 0 && errno != ENOMEM && errno != EINTR;
            // The page cache holds the file in folios of up to 2 MB, and the kernel lets go
            // only those wholly inside the range: the one across the start was left out the
            // time before, as it reached past the records then on the disk, so each range
            // reaches back far enough to take it now. Advice: a failure changes nothing.
            const int64_t from = std::max(records_at, settled_to - largest_folio);
            posix_fadvise(descriptor, from, settled_to + n - from, POSIX_FADV_DONTNEED);
            settled_to += n;
        }
        held.lock();
        wb->failed = wb->failed || failed;
    }
}

// Also wakes the writer, which may be waiting for a record that will now never come (its
// simulation was stopped inside): it then lets the finished ones go unwritten. Set under
// the lock, so that the writer cannot miss it between looking and waiting.
void stop_workers(tag_sens_pool *pool)
{
    {
        std::lock_guard<std::mutex> held(pool->lock);
        __atomic_store_n(&pool->stop, 1, __ATOMIC_RELEASE);
    }
    pool->record_ready.notify_one();
}

// Waits until the job is done. A new stop request met before the job is taken back is put
// to calls.stop_wanted (outside the lock: it may ask the user), as one thread would meet it
// during that simulation; when it ends the runs the workers stop and the job is not kept.
// (A stop that next confirmed already ends only the handing out: the simulations handed
// out before it are those one thread had made when it came, and they are kept.)
void wait_for(tag_sens_pool *pool, tag_sens_job *job, const tag_sens_pool_calls &calls, bool *ended)
{
    std::unique_lock<std::mutex> held(pool->lock);
    for (;;) {
        int stop = get_stop_request();
        if (!*ended && stop != stop_none && stop != stop_series) {
            held.unlock();
            if (calls.stop_wanted()) {
                *ended = true;
                stop_workers(pool);
            }
            held.lock();
        }
        if (job->done) return;
        pool->job_done.wait_for(held, stop_poll_interval);
    }
}

// The workers' run contexts, made side by side by up to max_context_makers threads: each
// copies the run's compiled sections, which one after the other took a good part of the
// pool's start. Empty, with the messages of the failure reported here, when one could not
// be made.
std::vector<tag_run_ctx *> make_worker_contexts(int n)
{
    const tag_run_ctx *from = run_ctx;
    std::vector<tag_run_ctx *> made(static_cast<size_t>(n), nullptr);
    std::vector<std::vector<tag_kept_message>> messages(static_cast<size_t>(n));
    std::vector<std::thread> makers;
    const size_t n_makers = std::min(made.size(), max_context_makers);
    for (size_t first = 0; first < n_makers; first++)
        makers.emplace_back([&, first] {
            for (size_t i = first; i < made.size(); i += n_makers) {
                report_capture_to(&messages[i]);
                made[i] = worker_ctx_make(from);
                report_capture_to(nullptr);
            }
        });
    for (std::thread &t : makers) t.join();
    if (std::find(made.begin(), made.end(), nullptr) != made.end()) {
        for (tag_run_ctx *rc : made) worker_ctx_free(rc);
        made.clear();
    }
    // after the freeing: a message may end the run
    for (const auto &kept : messages) report_kept_messages(kept);
    return made;
}

}  // namespace

void set_sensitivity_threads(int n) { requested = n > 0 ? n : 0; }

int sensitivity_threads()
{
    int n = requested;
    if (n > 0) return n;
    unsigned hw = std::thread::hardware_concurrency();
    return hw > 0 ? static_cast<int>(hw) : 1;
}

bool sens_pool_run(const tag_sens_pool_calls &calls, const char *error_line_format)
{
    tag_sens_state *st = sens_state();
    const int n_workers = sensitivity_threads();
    // Messages damped: a worker makes no range notes, which would need the run's order.
    if (!st->recording || !st->header || !st->constants ||
        message_quiet_level() == 0 || !worker_ctx_possible())
        return false;
    const size_t window = 2 * static_cast<size_t>(n_workers);
    // The record memory of every job at once, or no pool (the caller simulates as it can).
    record_memory_ptr record_memory = record_memory_alloc(window * record_values_of(st->header));
    if (!record_memory) return false;
    std::vector<tag_run_ctx *> contexts = make_worker_contexts(n_workers);
    if (contexts.empty()) return false;

    tag_sens_pool pool;
    pool.error_format = error_line_format;
    pool.keep_ended = static_cast<bool>(calls.ended);
    const tag_sens_header *h = st->header;
    pool.header = h;
    const int64_t n_slots = run_ctx->n_slots;
    // declared before the workers start, so that they outlive them however the loop ends
    std::deque<std::unique_ptr<tag_sens_job>> pending;  // in run order
    std::vector<std::unique_ptr<tag_sens_job>> spare;   // taken back, buffers to reuse
    std::vector<std::thread> threads;
    const int file = st->recording_file;
    tag_writeback writeback;
    std::thread writeback_thread, writer_thread;

    // Stops and joins the workers and the writeback however the loop is left (a message
    // it reports may throw the run's abort), then frees their contexts.
    struct pool_closer {
        tag_sens_pool &pool;
        std::vector<std::thread> &threads;
        std::vector<tag_run_ctx *> &contexts;
        tag_writeback &writeback;
        std::thread &writeback_thread;
        std::thread &writer_thread;
        bool closed = false;
        ~pool_closer() { close(); }
        void close()
        {
            if (closed) return;
            closed = true;
            stop_workers(&pool);
            {
                std::lock_guard<std::mutex> held(pool.lock);
                pool.closing = true;
            }
            pool.work_ready.notify_all();
            for (std::thread &t : threads) t.join();
            pool.record_ready.notify_one();
            if (writer_thread.joinable()) writer_thread.join();
            {
                std::lock_guard<std::mutex> held(writeback.lock);
                writeback.closing = true;
            }
            writeback.more.notify_one();
            if (writeback_thread.joinable()) writeback_thread.join();
            change_scratch_hold(-1);
            fp_trap_restore();
            for (tag_run_ctx *rc : contexts) worker_ctx_free(rc);
        }
    };
    fp_trap_install();        // the workers' floating-point traps land through it
    change_scratch_hold(1);   // the workers' display names live in scratch memory
    pool_closer closer{pool, threads, contexts, writeback, writeback_thread, writer_thread};
    // The records of a real file are written by the pool's writer in the order the
    // simulations finish, at their places (a record taken back sets how far the file holds
    // what it keeps), their space reserved ahead of the writing, which spares finding
    // blocks for each page written; their writeback runs on a thread of its own. The
    // records of other files are written by this thread in run order.
    const int64_t records_at = file_seek(file, 0, 1), record_bytes = sens_record_bytes();
    const bool real_file = records_at >= 0 && file_kind_of_entry(file) == file_entry_real;
    int64_t records_end = records_at;  // the end of the records taken back
    if (real_file) {
        pool.descriptor = file_descriptor(file);
        pool.writeback = &writeback;
        pool.file = file;
        pool.reserved_to = records_at;
        pool.records_at = records_at;
    }
    for (tag_run_ctx *rc : contexts) threads.emplace_back(worker_main, &pool, rc);
    if (real_file) {
        writer_thread = std::thread(writer_main, &pool);
        writeback.written_to = records_at;
        writeback_thread = std::thread(writeback_main, &writeback, file_descriptor(file), records_at);
    }

    size_t n_jobs_made = 0;
    int64_t next_k = 0;
    bool no_more = false, ended = false;
    for (;;) {
        while (!no_more && !ended && pending.size() < window) {
            if (!calls.next(next_k)) {
                no_more = true;
                break;
            }
            pending.push_back(
                make_job(&spare, next_k, h, run_ctx->value_vector, n_slots, record_memory.get(), &n_jobs_made));
            if (real_file) pending.back()->file_at = records_at + next_k * record_bytes;
            if (calls.taken) calls.taken(next_k);
            {
                std::lock_guard<std::mutex> held(pool.lock);
                pool.queue.push_back(pending.back().get());
            }
            pool.work_ready.notify_one();
            next_k++;
        }
        if (pending.empty()) break;
        tag_sens_job *front = pending.front().get();
        wait_for(&pool, front, calls, &ended);
        if (!ended) {
            report_kept_messages(front->messages);
            if (calls.ended && front->made >= 0) calls.ended(front->k, front->ended.data());
            int made = front->made;
            if (made > 0 && front->file_at < 0) {
                made = sens_write_recorded(front->recording) ? 1 : 0;
            } else if (made > 0 && front->write_failed) {
                st->write_failed = true;  // as a failed write on this thread leaves it
                made = 0;
            } else if (made > 0) {
                sens_keep_recorded_position(front->recording);
            }
            if (made > 0) records_end += record_bytes;
            if (made > 0 && writeback_thread.joinable()) {
                {
                    std::lock_guard<std::mutex> held(writeback.lock);
                    writeback.written_to = records_end;
                }
                writeback.more.notify_one();
            }
            if (!calls.done(front->k, made, front->faulted) || made <= 0) {
                ended = true;
                stop_workers(&pool);
            }
        }
        spare.push_back(std::move(pending.front()));
        pending.pop_front();
    }
    // The writer writes no more once the file is cut back to the records kept: those past
    // them (written before a run ahead of them failed or was stopped) and the space
    // reserved past the last record are given back.
    closer.close();
    if (writeback.failed) st->write_failed = true;  // as a failed write of a record leaves it
    if (real_file) {
        file_truncate(file, records_end);
        file_seek(file, records_end, 0);
    }
    return true;
}
