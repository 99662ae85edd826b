// A buffer a thread keeps for itself (in its own thread_local record) must go when the
// thread ends, or every worker that parses, checks or reads lines leaves it behind.
#pragma once

// Makes Release run when the calling thread ends; the first call on a thread arranges it,
// later calls cost a check. Call it where the thread first allocates what Release frees.
template <void (*Release)()>
inline void release_at_thread_exit()
{
    struct releaser {
        ~releaser() { Release(); }
    };
    thread_local releaser on_exit;
    (void)on_exit;
}
