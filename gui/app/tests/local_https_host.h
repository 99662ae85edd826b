// A web host of a test program's own on 127.0.0.1: https with a certificate made for the
// test (python3 and openssl make them), which only the test trusts. It serves the files of
// its folder and keeps what is posted to it (see local_https_host.py). Started when made,
// ended with it or with the program.
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "engine/runtime/tests/test_support.h"

extern char **environ;

class local_https_host {
public:
    explicit local_https_host(const std::string &tag) : m_folder(tag)
    {
        const std::string cert = m_folder.file("cert.pem"), key = m_folder.file("key.pem");
        std::string made = test_support::command_output(
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
            " -keyout '" + key + "' -out '" + cert + "' 2>&1");
        m_served = m_folder.path() / "served";
        std::filesystem::create_directories(m_served);
        const std::string port_file = m_folder.file("port");
        const std::string script = std::string(PELGOR_SOURCE_DIR) + "/gui/app/tests/local_https_host.py";
        std::string served = m_served.string();
        const char *argv[] = {"python3", script.c_str(), served.c_str(), cert.c_str(), key.c_str(), port_file.c_str(),
                              nullptr};
        if (posix_spawnp(&m_pid, "python3", nullptr, nullptr, const_cast<char **>(argv), environ) != 0) m_pid = 0;
        for (int i = 0; i < 1000 && m_pid && !std::filesystem::exists(port_file); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(port_file) >> m_port;
        m_certificate = cert;
        EXPECT_GT(m_port, 0) << "no host: " << made;
    }
    ~local_https_host()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    local_https_host(const local_https_host &) = delete;
    local_https_host &operator=(const local_https_host &) = delete;

    // "127.0.0.1:port"
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    // The PEM file of its certificate, the one authority a test trusts.
    const std::string &certificate() const { return m_certificate; }
    // The folder it serves and answers from.
    const std::filesystem::path &served() const { return m_served; }

private:
    test_support::temp_folder m_folder;
    std::filesystem::path m_served;
    std::string m_certificate;
    pid_t m_pid = 0;
    int m_port = 0;
};
