// Recursive mutexes taken with a time-out. (Event objects and workers come with the thread layer.)
#include "engine/runtime/sync.h"

#include <ctime>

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
