// The log file "pelnil.err": the candidate folders (the user's own before any shared one),
// and the one routine that opens, nests, releases and creates it.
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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    case 3: {
        // the user's own folder, where the settings file is: no other user or session
        // writes there, as they all would in the shared temporary folder
        const char *value = getenv("PELGORHOME");
        if (!value || !value[0]) value = getenv("HOME");
        if (!value || !value[0]) return false;
        folder = value;
        add_slash(folder);
        return true;
    }
    case 4: {
        const char *program = engine_program_folder();
        if (!program || !program[0]) return false;
        folder = program;
        add_slash(folder);
        return true;
    }
    case 5: folder = "/tmp/"; return true;  // only when no folder of the user's works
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

// This program's hold on the log it created: a shared lock for as long as it runs. A
// program that starts while another holds the log appends to it instead of wiping it.
static int presence_fd = -1;

// True when anyone may create files in the folder of path (as in "/tmp/"): a file found
// there under the log's fixed name may have been planted by someone else.
static bool in_shared_folder(const char *path)
{
    std::string folder = path;
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IWOTH);
}

// Opens the log for appending without following a symbolic link in the last place of the
// path. In a shared folder only the user's own regular file, with no other name, is used,
// and a new one is made exclusively and private; elsewhere a new log gets 0666 under the
// umask. Null (errno set) when the file may not or cannot be used.
static FILE *open_for_writing(const char *path)
{
    bool shared = in_shared_folder(path);
    int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(path, flags);
    if (fd < 0 && errno == ENOENT) fd = open(path, flags | O_CREAT | O_EXCL, shared ? 0600 : 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    bool usable = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (usable && shared) usable = st.st_uid == geteuid() && st.st_nlink == 1;
    if (!usable) {
        close(fd);
        errno = EPERM;
        return nullptr;
    }
    FILE *file = fdopen(fd, "a");
    if (!file) close(fd);
    return file;
}

// Starts the log afresh for this program: emptied when no other running program holds
// it, else kept and added to. Either way this program holds it from now on.
static void take_presence(FILE *file)
{
    if (presence_fd >= 0) close(presence_fd);
    presence_fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    if (presence_fd < 0) return;
    if (flock(presence_fd, LOCK_EX | LOCK_NB) == 0) {
        if (ftruncate(fileno(file), 0) != 0) {
            // an old log that cannot be emptied is simply continued
        }
    }
    flock(presence_fd, LOCK_SH | LOCK_NB);
}

// The log opened for reading as log_file_read_lines opens it: no link followed, only a
// regular file, and in a shared folder only the user's own. Null when it may not be used.
static FILE *open_for_reading_file(const char *path)
{
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    bool usable = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (usable && in_shared_folder(path)) usable = st.st_uid == geteuid();
    FILE *file = usable ? fdopen(fd, "r") : nullptr;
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
    GV.log_file = open_for_reading_file(path);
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
    GV.log_file = open_for_writing(path);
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
        FILE *file = open_for_writing(path);
        if (file) {
            take_presence(file);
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

bool log_file_read_lines(std::vector<std::string> *lines)
{
    char path[log_path_size];
    log_file_path(path);
    FILE *file = open_for_reading_file(path);
    if (!file) return false;
    std::string line;
    for (int c; (c = fgetc(file)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        lines->push_back(line);
        line.clear();
    }
    // a last line without its line feed, as a write cut short leaves it
    if (!line.empty()) lines->push_back(line);
    fclose(file);
    return true;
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
