// Temporary files beside a target and the rename that replaces the target with them.
#include "engine/runtime/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>

#include "engine/runtime/scratch.h"

namespace {

// The size from which a file replaced is let go off the committing thread.
constexpr off_t large_replaced_bytes = off_t{64} << 20;
// A temporary no writer holds is taken for a leftover only once it has been left alone
// this long: a named one is briefly unlocked while its writer reopens it by name.
constexpr time_t stale_after_seconds = 60;
constexpr int random_letters = 8;

std::atomic<int> fail_countdown{0};
std::atomic<int> fail_errno{0};

// True when the test hook says this call fails (errno is then set).
bool injected_failure()
{
    int n = fail_countdown.load();
    if (n <= 0) return false;
    if (fail_countdown.fetch_sub(1) != 1) return false;
    errno = fail_errno.load();
    return true;
}

std::string folder_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void sync_folder(const std::string &path)
{
    int folder = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

// A name in the target's folder that no other writer picks: the target's own name
// hidden behind a dot, and random letters.
std::string candidate_name(const std::string &target)
{
    static thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(getpid())};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? "." + target : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
    name += ".tmp-";
    for (int i = 0; i < random_letters; i++) name += letters[random() % (sizeof letters - 1)];
    return name;
}

// True when name is one that candidate_name gives for a target named base.
bool is_candidate_of(const char *name, const std::string &base)
{
    std::string front = "." + base + ".tmp-";
    if (strncmp(name, front.c_str(), front.size()) != 0) return false;
    const char *tail = name + front.size();
    if (strlen(tail) != random_letters) return false;
    for (const char *p = tail; *p; ++p)
        if (!isalnum(static_cast<unsigned char>(*p))) return false;
    return true;
}

// Removes the temporaries of target that a killed writer left behind: a writer holds an
// exclusive lock on its temporary from its making to its rename, so one that can be
// locked, and that nobody has written to for a while, has no writer any more.
void clear_stale_temporaries(const std::string &target)
{
    std::string folder = folder_of(target), base = base_of(target);
    DIR *listing = opendir(folder.c_str());
    if (!listing) return;
    time_t now = time(nullptr);
    while (struct dirent *entry = readdir(listing)) {
        if (!is_candidate_of(entry->d_name, base)) continue;
        int fd = openat(dirfd(listing), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime + stale_after_seconds <= now &&
            flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirfd(listing), entry->d_name, 0);
        close(fd);
    }
    closedir(listing);
}

// Creates a new file under an unused candidate name; fd or -1 with errno.
int create_named(const std::string &target, std::string &name)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        if (injected_failure()) return -1;
        name = candidate_name(target);
        // 0666: the kernel applies the umask, as for any new file
        int fd = open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) flock(fd, LOCK_EX);  // held until the rename: not a leftover
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

int temp_file_fail_call(int n, int error)
{
    fail_errno = error;
    int left = fail_countdown.exchange(n);
    return left > 0 ? left : 0;
}

std::string replacement_target(const char *path)
{
    std::string target = path;
    // Follow a chain of links (bounded, as the kernel bounds it) to the file they name.
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char link[PATH_MAX];
        ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n <= 0) break;
        link[n] = 0;
        target = link[0] == '/' ? std::string(link) : folder_of(target) + "/" + link;
    }
    return target;
}

bool written_in_place(const char *path)
{
    // A folder is none: it goes on to the rename, which refuses it.
    struct stat st;
    return stat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int replacement_open(tag_replacement *r, const char *path, bool named)
{
    r->fd = -1;
    r->temp.clear();
    // Asked of path, not of replacement_target's name: /dev/stdout into a pipe leads to a
    // /proc name that names no file.
    if (written_in_place(path)) {
        r->target = path;
        r->fd = open(path, O_WRONLY | O_CLOEXEC);
        return r->fd >= 0;
    }
    r->target = replacement_target(path);
    clear_stale_temporaries(r->target);
#ifdef O_TMPFILE
    // An unnamed file is given its name through /proc at the end: without /proc it could
    // never be put in place, so it is not made at all.
    if (!named && access("/proc/self/fd", X_OK) == 0 && !injected_failure()) {
        r->fd = open(folder_of(r->target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (r->fd >= 0) {
            // the lock goes with the file into the name it gets just before its rename
            flock(r->fd, LOCK_EX);
            return 1;
        }
        // The file system has no unnamed files (or the folder is missing): fall back.
    }
#endif
    r->fd = create_named(r->target, r->temp);
    if (r->fd < 0) {
        r->temp.clear();
        return 0;
    }
    return 1;
}

void replacement_abort(tag_replacement *r)
{
    int error = errno;
    if (r->fd >= 0) close(r->fd);
    r->fd = -1;
    if (!r->temp.empty()) unlink(r->temp.c_str());
    r->temp.clear();
    errno = error;
}

int replacement_commit(tag_replacement *r)
{
    if (r->fd < 0) {
        errno = EBADF;
        return 0;
    }
    struct stat own;
    if (fstat(r->fd, &own) == 0 && !S_ISREG(own.st_mode)) {
        // Written in place (a device or a pipe, which keep no data to make durable).
        int error = close(r->fd) == 0 ? 0 : errno;
        r->fd = -1;
        errno = error;
        return error == 0;
    }
    bool ok = !injected_failure() && fsync(r->fd) == 0;
    // The target keeps its permission bits; a new file keeps what the umask gave it.
    struct stat st;
    int replaced = -1;
    if (ok && stat(r->target.c_str(), &st) == 0) {
        ok = !injected_failure() && fchmod(r->fd, st.st_mode & 07777) == 0;
        // The kernel frees a file when its last name goes, which for hundreds of megabytes
        // takes a good part of a second: held open across the rename, a large file replaced
        // is let go on a thread of its own, and the commit does not wait for it.
        if (ok && st.st_size >= large_replaced_bytes) replaced = open(r->target.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (ok && r->temp.empty()) {
        // An unnamed file gets a name only now, under which it is renamed at once.
        std::string self = "/proc/self/fd/" + std::to_string(r->fd);
        std::string name;
        for (int attempt = 0; attempt < 100; attempt++) {
            name = candidate_name(r->target);
            if (injected_failure()) {
                ok = false;
                break;
            }
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                r->temp = name;
                break;
            }
            if (errno != EEXIST) {
                ok = false;
                break;
            }
        }
        if (r->temp.empty()) ok = false;
    }
    if (ok) ok = !injected_failure() && rename(r->temp.c_str(), r->target.c_str()) == 0;
    if (replaced >= 0) {
        if (ok) std::thread([replaced] { close(replaced); }).detach();
        else close(replaced);
    }
    if (!ok) {
        replacement_abort(r);
        return 0;
    }
    r->temp.clear();
    int error = 0;
    if (close(r->fd) != 0) error = errno;
    r->fd = -1;
    // The rename itself reaches the disk with the folder.
    sync_folder(r->target);
    errno = error;
    return 1;
}

int replace_file_contents(const char *path, const void *data, size_t n, write_step *failed)
{
    auto fail = [failed](write_step step) {
        if (failed) *failed = step;
        return 0;
    };
    tag_replacement r;
    if (!replacement_open(&r, path, false)) return fail(write_step::create);
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (size_t done = 0; done < n;) {
        ssize_t put = injected_failure() ? -1 : write(r.fd, bytes + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = 0;  // nothing written and no reason given
            replacement_abort(&r);
            return fail(write_step::write);
        }
        done += static_cast<size_t>(put);
    }
    if (!replacement_commit(&r)) return fail(write_step::commit);
    return 1;
}

int temp_file_link(const char *existing, const char *path)
{
    std::string target = path;
    clear_stale_temporaries(target);
    std::string name;
    for (int attempt = 0;; attempt++) {
        name = candidate_name(target);
        if (linkat(AT_FDCWD, existing, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        if (errno != EEXIST || attempt == 99) return 0;
    }
    bool ok = rename(name.c_str(), target.c_str()) == 0;
    int error = errno;
    // A rename between two names of one file does nothing, and leaves the temporary.
    unlink(name.c_str());
    if (!ok) {
        errno = error;
        return 0;
    }
    sync_folder(target);
    return 1;
}

namespace {

constexpr char proc_fd_prefix[] = "/proc/self/fd/";

// The descriptor an unnamed temporary's name stands for, or -1 for a named one.
int unnamed_descriptor(const char *temp_path)
{
    size_t n = sizeof proc_fd_prefix - 1;
    return strncmp(temp_path, proc_fd_prefix, n) == 0 ? atoi(temp_path + n) : -1;
}

}  // namespace

FILE *temp_file_open(const char *path, char **temp_path)
{
    tag_replacement r;
    if (!replacement_open(&r, path, false)) return nullptr;
    if (r.temp.empty()) {
        // An unnamed file lives while a descriptor holds it: a second one outlives the
        // stream, and its /proc name lets the writer open the file again.
        int keep = fcntl(r.fd, F_DUPFD_CLOEXEC, 0);
        if (keep < 0) {
            replacement_abort(&r);
            return nullptr;
        }
        *temp_path = scratch_strdup((proc_fd_prefix + std::to_string(keep)).c_str());
    } else {
        *temp_path = scratch_strdup(r.temp.c_str());
    }
    FILE *file = fdopen(r.fd, "w");
    if (!file) {
        int error = errno;
        replacement_abort(&r);
        temp_file_discard(*temp_path);
        errno = error;
    }
    return file;
}

int temp_file_replace(const char *temp_path, const char *path)
{
    tag_replacement r;
    r.target = replacement_target(path);
    r.fd = unnamed_descriptor(temp_path);
    if (r.fd < 0) {
        r.temp = temp_path;
        r.fd = open(temp_path, O_RDONLY | O_CLOEXEC);
        if (r.fd < 0) {
            replacement_abort(&r);
            return 0;
        }
    }
    return replacement_commit(&r);
}

void temp_file_discard(const char *temp_path)
{
    int fd = unnamed_descriptor(temp_path);
    if (fd >= 0) close(fd);
    else unlink(temp_path);
}

FILE *scratch_file_open(const char *path, char **name)
{
    std::string text = path;
    size_t slash = text.rfind('/');
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = text.size();
    std::string front = text.substr(0, dot) + "-", back = text.substr(dot);
    static thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(getpid())};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; attempt++) {
        if (injected_failure()) return nullptr;
        std::string candidate = front;
        for (int i = 0; i < 8; i++) candidate += letters[random() % (sizeof letters - 1)];
        candidate += back;
        // exclusive: never a file or link that someone else put there
        int fd = open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        FILE *file = fdopen(fd, "w");
        if (!file) {
            int error = errno;
            close(fd);
            unlink(candidate.c_str());
            errno = error;
            return nullptr;
        }
        *name = scratch_strdup(candidate.c_str());
        return file;
    }
    errno = EEXIST;
    return nullptr;
}
