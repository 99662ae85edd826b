// The libcurl start and the common options of an https request.
#include "gui/app_support/https_client.h"

#include <mutex>

#include "engine/runtime/version_text.h"

namespace {

std::mutex authorities_lock;
std::string test_authorities;  // under authorities_lock

struct curl_library {
    curl_library() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~curl_library() { curl_global_cleanup(); }
};

}  // namespace

// A function's static object is built once even when several threads make the first call together,
// and its destructor pairs the global cleanup with the start.
void https_library_start() { static curl_library library; }

void https_request_options(CURL *curl, const std::string &address, long timeout_seconds)
{
    // libcurl copies every text option, so the temporaries may go
    std::string authorities;
    {
        // The path is copied under the lock, so a change made meanwhile cannot disturb the string
        // while libcurl reads it.
        std::lock_guard<std::mutex> hold(authorities_lock);
        authorities = test_authorities;
    }
    // With no test path the option is left alone and libcurl keeps its default authorities.
    if (!authorities.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, authorities.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Keeps libcurl from using signals for timeouts, which matters when requests run on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    // This limit covers the whole transfer, connecting included, so a value of 5 ends a request
    // before the 10 second connect limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout_seconds);
    const std::string agent = std::string("Pelgor/") + version_number;
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
}

void set_https_authorities_for_test(const std::string &path)
{
    std::lock_guard<std::mutex> hold(authorities_lock);
    test_authorities = path;
}
