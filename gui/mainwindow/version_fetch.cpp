// Fetching the version file on a worker thread.
#include "gui/mainwindow/version_fetch.h"

#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <wx/app.h>

#include "gui/app_support/https_client.h"

// Shared by the handle, the worker, the list of workers and a queued result call; the shared_ptr
// keeps it alive until the last of them lets go.
struct version_fetch::state {
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::mutex lock;  // guards done against cancel
    std::function<void(const tag_fetch_outcome &)> done;
};

namespace {

std::mutex fetch_function_lock;
fetch_function test_fetch;

fetch_function current_fetch()
{
    // Returns a copy, so a fetch under way keeps its function when another one is set.
    std::lock_guard<std::mutex> hold(fetch_function_lock);
    return test_fetch ? test_fetch : fetch_function(fetch_over_https);
}

// The workers of the program's life. Made at the first fetch, after libcurl's own start,
// so that it goes at exit before libcurl's and the TLS library's clean-up.
class fetch_workers {
public:
    fetch_workers() { https_library_start(); }
    ~fetch_workers()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // All are told to stop before the first join, so the waits overlap instead of adding up.
        // Each thread must be joined, as destroying a joinable one ends the program.
        for (auto &w : m_workers) w.second->stop = true;
        for (auto &w : m_workers) w.first.join();
    }
    void add(std::thread worker, std::shared_ptr<version_fetch::state> shared)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // the finished ones are joined on the way: each fetch starts from a click or a start
        for (size_t i = 0; i < m_workers.size();) {
            // finished is the last thing a worker sets, so this join hardly waits. After the erase
            // the next entry sits at i, which therefore stays.
            if (m_workers[i].second->finished) {
                m_workers[i].first.join();
                m_workers.erase(m_workers.begin() + static_cast<long>(i));
            } else {
                i++;
            }
        }
        m_workers.emplace_back(std::move(worker), std::move(shared));
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<std::thread, std::shared_ptr<version_fetch::state>>> m_workers;
};

fetch_workers &workers()
{
    static fetch_workers all;
    return all;
}

struct reply {
    std::string text;
    const std::atomic<bool> *stop;
};

// libcurl takes a count other than the one it offered as a write error and ends the transfer. With
// 10 bytes of room and 30 offered, 10 are kept and 0 is returned. The text never exceeds the
// limit, so room cannot wrap below zero.
size_t keep_bytes(char *data, size_t size, size_t count, void *user)
{
    auto *r = static_cast<reply *>(user);
    size_t n = size * count;
    size_t room = version_fetch_limit - r->text.size();
    r->text.append(data, n < room ? n : room);
    // enough read: ending the transfer here is no failure (see fetch_over_https)
    return n <= room ? n : 0;
}

// A nonzero result makes libcurl abort the transfer; this is how stop reaches a running request.
int check_stop(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<reply *>(user)->stop->load() ? 1 : 0;
}

}  // namespace

tag_fetch_outcome fetch_over_https(const std::string &address, const std::atomic<bool> &stop)
{
    tag_fetch_outcome outcome;
    CURL *curl = curl_easy_init();
    if (!curl) return outcome;
    reply r{std::string(), &stop};
    https_request_options(curl, address, 20L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // A status of 400 or more becomes an error, so an error page is not taken for the version
    // file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep_bytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r);
    // libcurl calls check_stop only while its progress reports are switched on.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, check_stop);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &r);
    CURLcode code = curl_easy_perform(curl);
    long response = 0;  // 0: no server answered
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    curl_easy_cleanup(curl);
    // A write error counts as success only when keep_bytes caused it by filling the text to the
    // limit.
    bool full = code == CURLE_WRITE_ERROR && r.text.size() == version_fetch_limit;
    if ((code == CURLE_OK || full) && !r.text.empty()) {
        outcome.status = fetch_read;
        outcome.text = std::move(r.text);
    } else if (code == CURLE_OK || response != 0) {
        // A server answered but gave nothing usable, an empty reply included. Without any answer
        // the outcome keeps its initial status.
        outcome.status = fetch_failed;
    }
    return outcome;
}

void set_fetch_function_for_test(fetch_function fetch)
{
    std::lock_guard<std::mutex> hold(fetch_function_lock);
    // An empty function brings fetch_over_https back.
    test_fetch = std::move(fetch);
}

std::shared_ptr<version_fetch> version_fetch::start(const std::string &address,
                                                    std::function<void(const tag_fetch_outcome &)> done)
{
    auto shared = std::make_shared<state>();
    shared->done = std::move(done);
    fetch_function fetch = current_fetch();
    // Comes before the thread is made: the first call starts the library, which must be ready when
    // the worker uses it.
    fetch_workers &all = workers();
    std::thread worker([shared, fetch, address]() {
        tag_fetch_outcome outcome = fetch(address, shared->stop);
        {
            // Held over both the test and the posting, so cancel falls either before them or after
            // them.
            std::lock_guard<std::mutex> hold(shared->lock);
            // a cancelled or stopped fetch posts nothing: its window may be gone, and so
            // may the application at the program's end
            if (shared->done && !shared->stop && wxTheApp) {
                wxTheApp->CallAfter([shared, outcome]() {
                    std::function<void(const tag_fetch_outcome &)> done;
                    {
                        // done is read again because cancel may have come since the posting. It is
                        // called outside the lock, so it may itself call cancel without a
                        // deadlock.
                        std::lock_guard<std::mutex> hold(shared->lock);
                        done = shared->done;
                    }
                    if (done) done(outcome);
                });
            }
        }
        shared->finished = true;
    });
    all.add(std::move(worker), shared);
    return std::shared_ptr<version_fetch>(new version_fetch(shared));
}

// Does not wait for the worker. Called on the GUI thread, it guarantees that done will not start
// afterwards.
void version_fetch::cancel()
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->done = nullptr;
    m_state->stop = true;
}

// Dropping the last handle cancels the fetch, so the caller must keep the pointer from start until
// the result arrives.
version_fetch::~version_fetch() { cancel(); }
