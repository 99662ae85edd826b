// The log file "pelnil.err": the candidate folders, and the one routine that opens,
// nests, releases and creates it.
//
// States: closed, count 0 -(op 2, 1 or -1)-> open, count 1 -(op 1)-> count n + 1
//         -(op 0)-> ... count 0 -> closed.
// The folder index only moves forward, so once a folder has worked it stays in use.
#include "engine/runtime/log_file.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

// The settings file's base name with "ini" replaced by "err".
static const char log_file_name[] = "pelnil.err";
constexpr int last_folder_index = 7;  // the bare name in the current directory

static int hold_count = 0;
static int folder_index = 0;

// Serialises the count and the stream between threads that report at once. Never held
// while a message is shown or reported, since reporting opens the log again.
static std::mutex control_mutex;

// Set while this thread reports that the log cannot be opened: the report's own attempt
// to append must not try (and fail, and report) again.
static thread_local bool reporting_open_failure = false;

static void show_internal(const char *text)
{
    // shown in a box without writing the log: the log itself is what failed
    deliver_message(0, msg_box_internal, "Program", text);
}

static bool ends_with_slash(const std::string &text) { return !text.empty() && text.back() == '/'; }

static void add_slash(std::string &folder)
{
    if (!ends_with_slash(folder)) folder += '/';
}

// The folder of candidate `index`, false when it gives none.
static bool candidate_folder(int index, std::string &folder)
{
    folder.clear();
    switch (index) {
    case 0: {
        const char *value = getenv("PELGORERROR");
        if (!value || !value[0]) return false;
        folder = value;
        add_slash(folder);
        return true;
    }
    case 3: folder = "/tmp/"; return true;
    case 4: {
        const char *program = engine_program_folder();
        if (!program || !program[0]) return false;
        folder = program;
        add_slash(folder);
        return true;
    }
    case 5: {
        const char *value = getenv("PELGORHOME");
        if (!value || !value[0]) value = getenv("HOME");
        if (!value || !value[0]) value = "/home";
        folder = value;
        add_slash(folder);
        return true;
    }
    case last_folder_index: return true;
    default: return false;
    }
}

static void log_file_path_locked(char *buffer)
{
    std::string folder;
    for (;;) {
        // a folder too long for the buffer would give a cut, different path: skip it
        if (candidate_folder(folder_index, folder) && folder.size() + sizeof log_file_name <= log_path_size) break;
        if (folder_index >= last_folder_index) {
            folder.clear();
            break;
        }
        folder_index++;
    }
    snprintf(buffer, log_path_size, "%s%s", folder.c_str(), log_file_name);
}

void log_file_path(char *buffer)
{
    std::lock_guard<std::mutex> hold(control_mutex);
    log_file_path_locked(buffer);
}

static void report_open_failure(const char *path)
{
    struct failure_guard {
        failure_guard() { reporting_open_failure = true; }
        ~failure_guard() { reporting_open_failure = false; }
    } guard;
    report(0, msg_box_error, GetResourceString(msg_cannot_open_log), path);
}

static void write_header(FILE *file)
{
    time_t now = time(nullptr);
    struct tm local;
    char when[64] = "";
    if (localtime_r(&now, &local)) strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y", &local);
    fprintf(file, GetResourceString(msg_log_header), "Pelgor\xC2\xAE Nilo", "", "9.4.0 x64", when);
    fflush(file);
}

// Opens for writing without following a symbolic link in the last place of the path:
// the log may live in "/tmp/", where anyone can plant a link under its fixed name.
static FILE *open_for_writing(const char *path, bool append)
{
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd = open(path, flags, 0644);
    if (fd < 0) return nullptr;
    FILE *file = fdopen(fd, append ? "a" : "w");
    if (!file) close(fd);
    return file;
}

static void open_for_reading()
{
    std::unique_lock<std::mutex> hold(control_mutex);
    if (GV.log_file || hold_count != 0) {
        hold.unlock();
        show_internal("OE2132R");
        return;
    }
    char path[log_path_size];
    log_file_path_locked(path);
    GV.log_file = fopen(path, "r");
    hold_count = 1;  // also when the open failed: the reader releases with operation 0
}

static void release_hold()
{
    std::unique_lock<std::mutex> hold(control_mutex);
    // a hold left by a failed open for reading is released as well, or the log would
    // stay unusable for the rest of the session
    if (hold_count <= 0) {
        hold.unlock();
        show_internal("OE2132B");
        return;
    }
    if (--hold_count == 0 && GV.log_file) {
        fclose(GV.log_file);
        GV.log_file = nullptr;
    }
}

static void open_for_appending()
{
    if (reporting_open_failure) return;
    std::unique_lock<std::mutex> hold(control_mutex);
    if (GV.log_file && hold_count == 0) {
        hold.unlock();
        show_internal("Cannot open Pelgor error log file. Is file open in another application or locked?");
        return;
    }
    if (hold_count > 0) {
        // a hold left by a failed open for reading gives no stream: nothing to raise
        if (GV.log_file) hold_count++;
        return;
    }
    char path[log_path_size];
    log_file_path_locked(path);
    GV.log_file = open_for_writing(path, true);
    if (GV.log_file) {
        hold_count = 1;
        return;
    }
    // the count is back at 0 before the report, which may end a run and never return
    hold.unlock();
    report_open_failure(path);
}

static void create_anew()
{
    std::unique_lock<std::mutex> hold(control_mutex);
    if (GV.log_file || hold_count != 0) {
        hold.unlock();
        show_internal("Error opening Pelgor log file.");
        return;
    }
    char path[log_path_size];
    for (;;) {
        log_file_path_locked(path);
        unlink(path);  // a file only: a folder of that name is left alone and the open fails
        FILE *file = open_for_writing(path, false);
        if (file) {
            write_header(file);
            GV.log_file = file;
            hold_count = 1;
            return;
        }
        if (folder_index >= last_folder_index) break;
        folder_index++;
    }
    hold.unlock();
    report_open_failure(path);
}

void log_file_control(int operation)
{
    switch (operation) {
    case log_open_read: open_for_reading(); break;
    case log_release: release_hold(); break;
    case log_append: open_for_appending(); break;
    case log_create: create_anew(); break;
    default: break;
    }
}

int log_file_hold_count()
{
    std::lock_guard<std::mutex> hold(control_mutex);
    return hold_count;
}

int log_folder_index()
{
    std::lock_guard<std::mutex> hold(control_mutex);
    return folder_index;
}

void log_file_reset_folder()
{
    std::lock_guard<std::mutex> hold(control_mutex);
    if (!GV.log_file && hold_count == 0) folder_index = 0;
}
