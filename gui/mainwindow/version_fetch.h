// Fetching the version file: one short text over https on a worker thread, so no window
// waits for the network; the outcome is handed to the main thread, where alone the
// windows are touched. Workers still running when the program ends are stopped and
// joined then.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// How a fetch ended, as the check tells them apart: no reply at all says nothing (the
// address, the connection or the secure channel failed, as when the computer is offline);
// a reply without the file (an error status, a refused redirect, no bytes) is a failed
// check.
enum fetch_status { fetch_no_reply, fetch_failed, fetch_read };

struct tag_fetch_outcome {
    fetch_status status = fetch_no_reply;
    std::string text;  // fetch_read: the reply's first bytes (at most version_fetch_limit)
};

// Bytes of the reply kept; the line that matters is at its start.
constexpr size_t version_fetch_limit = 1023;

// What a worker runs to fetch address; it gives up soon after stop turns true.
using fetch_function = std::function<tag_fetch_outcome(const std::string &address, const std::atomic<bool> &stop)>;

class version_fetch {
public:
    // Starts fetching address on a worker. done runs on the main thread with the outcome,
    // unless cancel was called first.
    static std::shared_ptr<version_fetch> start(const std::string &address,
                                                std::function<void(const tag_fetch_outcome &)> done);
    // Main thread. done will not run; the worker stops soon.
    void cancel();
    ~version_fetch();

    struct state;

private:
    explicit version_fetch(std::shared_ptr<state> shared) : m_state(std::move(shared)) {}
    std::shared_ptr<state> m_state;
};

// The https fetch through libcurl: https only, redirects only to https, the server's
// certificate and name verified, no more than version_fetch_limit bytes kept, gives up
// after 20 s.
tag_fetch_outcome fetch_over_https(const std::string &address, const std::atomic<bool> &stop);

// Tests replace the network; null puts fetch_over_https back. The authorities they trust
// are set with set_https_authorities_for_test (gui/app_support/https_client.h).
void set_fetch_function_for_test(fetch_function fetch);
