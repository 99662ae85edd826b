// Threads, recursive mutexes and event objects of the engine: run_in_thread hands long
// jobs from the main thread to a worker (one parked worker is reused), and threads wait
// for each other on event objects.
#pragma once

#include <pthread.h>
#include <cstdint>

// 1 when the mutex was taken, 0 when not within ms milliseconds (tries 10 ms apart,
// at least one try); ms = -1 waits without limit.
int lock_with_timeout(pthread_mutex_t *mutex, int ms);

// Takes mutex, waiting as long as it takes. On the main thread, while another thread holds
// it, the workers' requests to the main thread are served (serve_waiting_workers), so a
// holder that waits for the main thread goes on and lets the lock go: the main thread
// never waits without limit for a worker that waits for it.
void lock_serving_workers(pthread_mutex_t *mutex);

// 1 on success, 0 on failure. Every engine mutex is recursive.
int init_recursive_mutex(pthread_mutex_t *mutex);
int destroy_mutex(pthread_mutex_t *mutex);

// A condition, a recursive mutex and a waiting flag (1 not set, 0 set).
struct tag_event_object {
    pthread_cond_t condition;
    pthread_mutex_t mutex;
    int32_t waiting;
};

// A new event, not set; null when memory is exhausted.
tag_event_object *create_event();
// Destroys the condition and the mutex and frees the object; null is ignored.
void delete_event(tag_event_object *event);
void signal_event(tag_event_object *event);
void reset_event(tag_event_object *event);
// 1 when the event is (or was already) set, 0 when the time ran out; ms = 0 waits without limit.
int wait_event(tag_event_object *event, int ms);

typedef int (*engine_job_fn)(void *argument);
// Runs function(argument) on a worker when called on the main thread or with force set;
// otherwise calls it directly and returns its result. On the worker path: 1 when the job
// was handed over or its thread started, 0 when no thread could be made (reported).
// While the job runs the job count and the scratch hold count are raised. A job on a
// worker starts with the calling thread's text output channel and error place (text_path.h)
// and, when the caller is the main thread, gives back the part it changed when it ends:
// the main thread takes it with collect_handed_text.
//
// Who owns argument: neither run_in_thread nor the job ever frees it. A 0 may mean that
// the job ran and failed or that it never ran, and the caller cannot tell which, so a
// rule of "the job frees it" frees it twice on one of the roads. A record that must
// outlive the call (the worker path returns at once) is made in scratch memory: the hold
// count raised here keeps it until the job has ended. Otherwise pass a value cast to a
// pointer, an engine object that outlives the job, or storage of a caller that waits
// until the job has ended.
int run_in_thread(engine_job_fn function, void *argument, int force);

// On the main thread, takes into its text path what the jobs it handed have given back
// since the last call (elsewhere nothing). The main thread calls it where it learns that
// jobs are done or serves the workers: engine_job_running finding none, serving the request
// slots, stop_parked_worker once the workers are gone, and run_in_thread before it hands a
// job.
void collect_handed_text();

// The body of every worker thread; job is a record made by run_in_thread.
void *worker_thread_main(void *job);

// Ends the worker threads: waits up to ms milliseconds for the busy ones to finish their
// jobs, and ends the parked one (also one that parks meanwhile). 1 when no worker thread
// is left, 0 when one is still busy with a job.
int stop_parked_worker(int ms);

// True on the thread recorded as the engine's main thread.
bool on_main_thread();
