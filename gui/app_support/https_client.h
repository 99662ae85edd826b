// The program's https requests through libcurl: the library started once for the program's
// life, and the options every request takes, with the certificate authorities tests trust.
#pragma once

#include <string>

#include <curl/curl.h>

// Starts libcurl's global state once; it ends at the program's end, after every object
// made after this first call (so a holder of requests calls it in its constructor).
void https_library_start();

// https only (redirects too), the server's certificate and name verified, no signals, the
// program's agent, 10 s to connect and timeout_seconds in all, for address.
void https_request_options(CURL *curl, const std::string &address, long timeout_seconds);

// Tests that talk to a server of their own trust only the certificate authorities of the
// PEM file path (verification stays on); empty: the system's authorities again.
void set_https_authorities_for_test(const std::string &path);
