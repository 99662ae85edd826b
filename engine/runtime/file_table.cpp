// The file table: real files, package members and in-memory files behind one index, and
// the registry of in-memory files and members sorted by name.
#include "engine/runtime/file_table.h"
#include "engine/runtime/session_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "engine/runtime/file_kinds.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"
#include "engine/runtime/system_reason.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/sync.h"

namespace {

// Serves reads, writes and seeks through integer indexes, where an open entry stands for a disk
// descriptor, a masked byte range inside the package, or a heap buffer. file_open looks the
// expanded name up in a sorted registry first and turns to the disk only when the name is not
// there. A memory file's buffer is known to its registry record and to the entries open on it, so
// code that moves or frees the buffer must update them all. Members share one package descriptor,
// and package_entry remembers whose position it stands at. Closing a written memory file publishes
// its size in the record.
constexpr int table_step = 10;
constexpr int index_step = 10;
// First capacity of a new memory file, and the smallest growth step that write_memory takes for a
// short write that is large next to the buffer.
constexpr int64_t memory_file_start = 8192;
// Longest piece write_member handles at once when its transfer buffer is too small, which keeps
// that buffer from growing with the caller's data.
constexpr int64_t transfer_piece = 32768;
constexpr int copy_block = 512;
// Upper bound for a single read or write call. Linux moves less than 2 GiB per call, so read_all
// and write_all loop over larger requests.
constexpr int64_t io_piece = 0x3FFFFFFF;
// A registry record is a tag_file_head, one byte for the written flag, then the name with its
// terminator, which starts here.
constexpr uint32_t record_name_at = sizeof(tag_file_head) + 1;

// Number of reads and seeks until one fails; 0 means that none is made to fail.
std::atomic<int> fail_countdown{0};
std::atomic<int> fail_errno{0};

// True when the test hook says this read or seek fails (errno is then set).
bool injected_failure()
{
    int left = fail_countdown.load();
    while (left > 0) {
        // Only the call that takes the count from 1 to 0 fails: with 3 set, two calls pass and the
        // third fails. A lost exchange reloads left, so concurrent callers each use up their own
        // step.
        if (fail_countdown.compare_exchange_strong(left, left - 1)) {
            if (left != 1) return false;
            errno = fail_errno.load();
            return true;
        }
    }
    return false;
}

// Keeps the reason of the entry's first failed system call for file_error.
void note_failure(tag_file_table_entry *e)
{
    // Later failures don't overwrite the first. EIO stands in when errno is 0, because an error of
    // 0 means that nothing failed.
    if (!e->error) e->error = errno ? errno : EIO;
}

off_t seek_descriptor(int descriptor, int64_t offset, int whence)
{
    if (injected_failure()) return -1;
    return lseek(descriptor, offset, whence);
}


tag_file_table_head *table()
{
    if (!GV.file_table) return nullptr;
    // GV.file_table points at the first entry, and the head lies directly in front of it in the
    // same block, so one head's size back is the start of the allocation.
    return reinterpret_cast<tag_file_table_head *>(GV.file_table) - 1;
}

tag_file_table_head *table_made()
{
    if (!GV.file_table) grow_file_table();
    return table();
}

// The pointer holds only until the table grows, since grow_file_table may move the block. Keep the
// index across calls that can take a new entry, and ask again.
tag_file_table_entry *entry_at(int index)
{
    tag_file_table_head *t = table();
    if (!t || index < 0 || index >= t->n_entries) return nullptr;
    return GV.file_table + index;
}

// Unlike entry_at, this also refuses a free slot, so an index used after its file was closed gives
// null until the slot is taken again.
tag_file_table_entry *open_entry(int index)
{
    tag_file_table_entry *e = entry_at(index);
    return e && e->in_use ? e : nullptr;
}

// --- registry access (pointers valid until the next registry allocation) ---

uint8_t *record_at(uint32_t off) { return hblk_bytes(table()->registry, off); }
const char *record_name(uint32_t off) { return (const char *)record_at(off) + record_name_at; }
uint32_t *index_slots() { return hblk_ptr(table()->registry, table()->index_off); }

// Returns a copy, which stays usable when a later allocation moves the registry. Changes reach the
// record only through set_record_head.
tag_file_head record_head(uint32_t off)
{
    tag_file_head head;
    memcpy(&head, record_at(off), sizeof head);
    return head;
}

void set_record_head(uint32_t off, const tag_file_head &head) { memcpy(record_at(off), &head, sizeof head); }

// Position of the expanded name in the sorted index, or -1; *insert gets where it belongs.
int find_expanded(const char *name, int *insert)
{
    tag_file_table_head *t = table();
    // Without a table the range is empty, so the result is -1 with insert position 0.
    int lo = 0, hi = t ? t->n_registered : 0;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        int c = strcmp(record_name(index_slots()[mid]), name);
        if (c == 0) {
            if (insert) *insert = mid;
            return mid;
        }
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    // Here lo is the first slot whose name sorts after the wanted one. With "/a", "/c", "/e" and a
    // search for "/d", the steps are mid 1, lo 2, mid 2, hi 2, so the new name belongs at 2.
    if (insert) *insert = lo;
    return -1;
}

uint32_t register_expanded(const char *name, int written)
{
    tag_file_table_head *t = table_made();
    int position;
    // Registering a name twice returns the existing record, and its written flag stays as it was.
    if (find_expanded(name, &position) >= 0) return index_slots()[position];

    if (t->n_registered == t->index_capacity) {
        int capacity = t->index_capacity + index_step;
        // The index is itself a registry block of 4-byte record offsets. It grows by 10 slots, and
        // index_slots() is asked again after this allocation because the old address may no longer
        // hold.
        uint32_t off = hblk_heap_alloc(t->registry, capacity * 4, 1, 0);
        if (t->index_off) {
            memcpy(hblk_ptr(t->registry, off), index_slots(), t->n_registered * 4);
            hblk_heap_free(t->registry, t->index_off);
        }
        t->index_off = off;
        t->index_capacity = capacity;
    }
    size_t length = strlen(name);
    // Allocated before the slots pointer below is fetched, as this call can move the index.
    uint32_t off = hblk_heap_alloc(t->registry, record_name_at + length + 1, 1, 0);
    uint8_t *record = record_at(off);
    record[sizeof(tag_file_head)] = written ? 1 : 0;
    memcpy(record + record_name_at, name, length + 1);

    uint32_t *slots = index_slots();
    // Opens a gap at position to keep the names sorted. With 3 names and position 2, one slot
    // moves up.
    memmove(slots + position + 1, slots + position, (t->n_registered - position) * 4);
    slots[position] = off;
    ++t->n_registered;
    return off;
}

// Open entries of the record see the record's buffer again (after it moved or went).
void share_record_buffer(uint32_t record_off, uint8_t *buffer, int keep_index)
{
    tag_file_table_head *t = table();
    for (int i = 0; i < t->n_entries; ++i) {
        tag_file_table_entry *e = GV.file_table + i;
        // keep_index is the entry whose own fields the caller has already updated; -1 spares none.
        if (!e->in_use || i == keep_index || e->record_off != record_off) continue;
        if (e->head.kind != file_entry_memory) continue;
        e->head.buffer = e->data = buffer;
        if (!buffer) {
            // With the buffer gone, the entry reads as an empty file and takes no more writes.
            // Clearing record_off keeps its later close from touching the freed record.
            e->head.size = e->capacity = e->position = 0;
            e->writable = 0;
            e->record_off = 0;
        }
    }
}

int take_free_entry()
{
    tag_file_table_head *t = table_made();
    int index = 0;
    while (index < t->n_entries && GV.file_table[index].in_use) ++index;
    if (index == t->n_entries) {
        grow_file_table();
        // Growing can move the block, so the head is fetched again. Indexes already handed out
        // stay valid, as new entries are added at the end.
        t = table();
    }
    tag_file_table_entry *e = GV.file_table + index;
    // Clears what the slot's last user left, such as its position, error and record_off. The
    // descriptor becomes -1 because 0 is a valid one.
    memset(e, 0, sizeof *e);
    e->in_use = 1;
    e->descriptor = -1;
    return index;
}

// Clears the slot only. Closing the descriptor or giving up the buffer is the caller's task and
// must come first.
void free_entry(int index)
{
    if (tag_file_table_entry *e = entry_at(index)) memset(e, 0, sizeof *e);
}

void apply_mask(uint8_t *data, int64_t n, int64_t position, const uint8_t mask[4])
{
    // The mask byte depends on the position within the member, not within the buffer, so data may
    // be read in other pieces than it was written in. At position 6 the first byte uses mask[2].
    // XOR undoes itself, so reading and writing share this function.
    for (int64_t i = 0; i < n; ++i) data[i] ^= mask[(position + i) % 4];
}

// Puts the package descriptor at the entry's position when another entry moved it.
int place_package_descriptor(int index, tag_file_table_entry *e)
{
    tag_file_table_head *t = table();
    // The descriptor has a single offset for all members. While the same entry goes on, its own
    // reads and writes have left the offset in place and the seek is saved.
    if (t->package_entry == index) return 1;
    // A member that starts at 4096 and stands at position 100 needs package offset 4196.
    if (seek_descriptor(e->descriptor, e->head.member_offset + e->position, SEEK_SET) < 0) {
        note_failure(e);
        return 0;
    }
    t->package_entry = index;
    return 1;
}

int run_of(const char *name)
{
    return engine_services.find_loaded_run(name);
}

void unload_run_of(const char *name)
{
    int run = run_of(name);
    if (run >= 0) engine_services.unload_run(run);
}

bool disk_file_exists(const char *expanded) { return access(expanded, F_OK) == 0; }

// Takes the in-memory data out of the record at position (the caller frees the buffer)
// and drops the registration.
tag_file_head take_memory_file(int position)
{
    uint32_t off = index_slots()[position];
    tag_file_head head = record_head(off);
    // The record loses its buffer address before unregister_file runs, since that function frees
    // whatever buffer the record names. The returned head is then the data's only owner.
    tag_file_head emptied = head;
    emptied.buffer = nullptr;
    set_record_head(off, emptied);
    unregister_file(position);
    return head;
}

int64_t write_memory(tag_file_table_entry *e, int index, const void *buffer, int64_t n)
{
    // A memory entry opened for reading has writable 0, so a write to it stores nothing and
    // returns 0.
    if (!e->writable || !e->data) return 0;
    if (n <= 0) return n < 0 ? 0 : n;
    int64_t end = e->position + n;
    if (end > e->capacity) {
        int64_t capacity = e->capacity;
        while (end > capacity) {
            // Grows until the write fits. From 8192 bytes, a 100-byte append at the end adds half
            // and gives 12288; a 5000-byte one exceeds that half and adds 8192, giving 16384.
            // Writes of 8192 bytes or more that exceed half the capacity add their own length.
            if (n > capacity / 2 && n < memory_file_start) capacity += memory_file_start;
            else if (n > capacity / 2) capacity += n;
            else capacity += capacity / 2;
        }
        e->head.buffer = e->data = (uint8_t *)sized_realloc(e->data, capacity);
        e->capacity = capacity;
        // The record and other readers must never keep the old address.
        if (e->record_off) {
            tag_file_head head = record_head(e->record_off);
            head.buffer = e->head.buffer;
            set_record_head(e->record_off, head);
            share_record_buffer(e->record_off, e->head.buffer, index);
        }
    }
    // A seek may have gone past the end. The bytes between are zeroed, as old buffer contents
    // would otherwise become file data: size 100 and position 150 clear 50 bytes.
    if (e->position > e->head.size) memset(e->data + e->head.size, 0, e->position - e->head.size);
    memcpy(e->data + e->position, buffer, n);
    e->position = end;
    if (end > e->head.size) e->head.size = end;
    return n;
}

int64_t write_member(tag_file_table_entry *e, int index, const void *buffer, int64_t n)
{
    if (n < 1) return n;
    tag_file_table_head *t = table();
    if (n > (int64_t)t->transfer_capacity) {
        if (n > transfer_piece) {
            int64_t done = 0;
            // A long write goes out in pieces through the same function: 70000 bytes as 32768,
            // 32768 and 4464. A short piece ends the loop, and the result says how much was
            // written.
            while (done < n) {
                int64_t piece = n - done < transfer_piece ? n - done : transfer_piece;
                int64_t got = write_member(e, index, (const uint8_t *)buffer + done, piece);
                if (got != piece) return done + (got > 0 ? got : 0);
                done += got;
                e = entry_at(index);
            }
            return done;
        }
        // The transfer buffer stays in the registry for the next write. Its old contents aren't
        // needed, so it is freed before the larger one is made; the 250 spare bytes let slightly
        // longer writes reuse it.
        if (t->transfer_off) hblk_heap_free(t->registry, t->transfer_off);
        t->transfer_off = hblk_heap_alloc(t->registry, (uint32_t)n + 250, 1, 0);
        t->transfer_capacity = (uint32_t)n + 250;
    }
    uint8_t *transfer = hblk_bytes(t->registry, t->transfer_off);
    // Masking happens in this copy because the caller's buffer must stay unchanged.
    memcpy(transfer, buffer, n);
    apply_mask(transfer, n, e->position, e->head.mask);
    if (!place_package_descriptor(index, e)) return 0;
    int64_t written = write_all(e->descriptor, transfer, n);
    if (written < 0) {
        // After a failed write the descriptor's offset is uncertain; -1 makes the next access
        // seek.
        t->package_entry = -1;
        return 0;
    }
    e->position += written;
    if (e->position > e->head.size) e->head.size = e->position;
    return written;
}

// Entries writing a temporary that replaces its target at file_commit, by index. Runs
// write on worker threads, so the map has a lock of its own.
std::map<int, tag_replacement> pending_replacements;
std::mutex pending_lock;

// The replacement an entry is writing, taken out of the map; false when it has none.
bool take_replacement(int index, tag_replacement &r)
{
    std::lock_guard<std::mutex> hold(pending_lock);
    auto found = pending_replacements.find(index);
    if (found == pending_replacements.end()) return false;
    // Moving the replacement out and erasing it gives it one owner, so it is either committed or
    // aborted, not both.
    r = std::move(found->second);
    pending_replacements.erase(found);
    return true;
}

// Creates (or empties) the disk file of an expanded name: index or -1.
int create_disk_file(const char *expanded)
{
    int index = take_free_entry();
    // 0666 as the umask filters it: a data file is never executable
    int fd = open(expanded, O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        free_entry(index);
        return -1;
    }
    tag_file_table_entry *e = entry_at(index);
    e->head.kind = file_entry_real;
    e->descriptor = fd;
    return index;
}

// Copies the open index src into the open index dst in blocks. 1 when every byte went.
int copy_between(int src, int dst)
{
    uint8_t block[copy_block];
    // Reading 0 bytes is the end and means success. On a failure the bytes copied so far stay in
    // dst.
    for (;;) {
        int64_t got = file_read(src, block, copy_block);
        if (got < 0) return 0;
        if (got == 0) return 1;
        if (file_write(dst, block, got) != got) return 0;
    }
}


// Every entry point below takes the table's lock, on whichever thread: workers write run
// files and read models while the main thread reads settings and texts, and the table is
// one per process (its entries move when it grows, the registry is shared). The lock is
// recursive, as entry points call each other. The main thread waits for it serving the
// workers (lock_serving_workers), since a worker may hold it while it asks the main
// thread a question (a file to replace, a write that failed). An open entry's index is
// its opener's: only the table's bookkeeping is shared.
pthread_mutex_t table_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

// Holds the lock for the enclosing scope, so early returns release it too. Copying is ruled out
// because a second guard would unlock more often than it locked.
struct table_guard {
    table_guard() { lock_serving_workers(&table_mutex); }
    ~table_guard() { pthread_mutex_unlock(&table_mutex); }
    table_guard(const table_guard &) = delete;
    table_guard &operator=(const table_guard &) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------------------

void grow_file_table()
{
    table_guard table_held;
    tag_file_table_head *t = table();
    if (!t) {
        // Head and entries are one allocation, so both move together when the table grows by 10
        // entries.
        size_t bytes = sizeof(tag_file_table_head) + table_step * sizeof(tag_file_table_entry);
        t = (tag_file_table_head *)sized_alloc(bytes);
        t->registry = hblk_heap_create(0, 0, 0);
        // No package is open yet, and no entry owns its position; 0 would be valid in both places.
        t->package_descriptor = -1;
        t->package_entry = -1;
        t->n_entries = table_step;
    } else {
        int n = t->n_entries + table_step;
        t = (tag_file_table_head *)sized_realloc(t, sizeof(tag_file_table_head) + n * sizeof(tag_file_table_entry));
        t->n_entries = n;
    }
    GV.file_table = reinterpret_cast<tag_file_table_entry *>(t + 1);
}

int file_open(const char *name, int flags)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (!expanded) return -1;
    int index = take_free_entry();
    tag_file_table_entry *e = entry_at(index);
    bool writing = (flags & O_ACCMODE) != O_RDONLY;

    // The registry comes before the disk: a registered name hides a disk file of the same name.
    int position = find_expanded(expanded, nullptr);
    if (position >= 0) {
        uint32_t off = index_slots()[position];
        e->head = record_head(off);
        e->record_off = off;
        if (e->head.kind == file_entry_memory) {
            e->data = e->head.buffer;
            if (writing) {
                e->writable = 1;
                // The record gives the data's size but no spare room, so the first write past the
                // end makes the buffer grow.
                e->capacity = e->head.size;
            }
            return index;
        }
        if (e->head.kind == file_entry_member && !writing) {
            e->descriptor = table()->package_descriptor;
            e->position = 0;
            // An earlier user of this slot may have left its index as the package's owner. Without
            // the reset, place_package_descriptor would skip the seek and the new member would
            // read from the old one's position.
            if (table()->package_entry == index) table()->package_entry = -1;
            return index;
        }
        free_entry(index);
        errno = ENOENT;  // a name the registry holds, but as nothing that can be read
        return -1;
    }
    int fd = open(expanded, flags, 0666);
    if (fd < 0) {
        const int error = errno;  // the caller says the system's reason
        free_entry(index);
        errno = error;
        return -1;
    }
    e = entry_at(index);
    e->head.kind = file_entry_real;
    e->descriptor = fd;
    return index;
}

int file_create(const char *name, int, int in_memory)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (!expanded) return -1;
    if (in_memory && find_expanded(expanded, nullptr) >= 0) {
        int index = file_open(expanded, O_RDWR);
        if (index >= 0) {
            tag_file_table_entry *e = entry_at(index);
            if (e->head.kind == file_entry_memory && e->head.size != 0) {
                // Reuses the existing buffer with the old size as capacity. The record keeps the
                // old size until commit_memory_file stores the new one.
                e->head.size = 0;
                return index;
            }
            // An empty memory file, or an entry that isn't a memory file, isn't reused; it is
            // closed, and the name is created afresh below.
            file_close_handle(index);
        }
    }
    // Mode 1 unloads a run using this name, drops the registration and removes the disk file. A
    // registration left behind would hide the new disk file from file_open.
    file_delete(expanded, 1);
    if (!in_memory) return create_disk_file(expanded);
    int index = take_free_entry();
    tag_file_table_entry *e = entry_at(index);
    e->head.kind = file_entry_memory;
    e->capacity = memory_file_start;
    e->head.buffer = e->data = (uint8_t *)sized_alloc(memory_file_start);
    e->writable = 1;
    uint32_t off = register_expanded(expanded, 0);
    e = entry_at(index);
    e->record_off = off;
    // The record gets the buffer's address at once, so a second open finds the same data. Its size
    // there stays 0 until the writer commits.
    set_record_head(off, e->head);
    return index;
}

int file_create_new(const char *name)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    // A registered name counts as existing, even when the disk has no such file.
    if (!expanded || (table() && find_expanded(expanded, nullptr) >= 0)) return -1;
    // O_EXCL joins the existence check and the creation in one step, so of two programs creating
    // the same name only one succeeds.
    int fd = open(expanded, O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return -1;
    int index = take_free_entry();
    tag_file_table_entry *e = entry_at(index);
    e->head.kind = file_entry_real;
    e->descriptor = fd;
    return index;
}

int file_create_replacing(const char *name, int in_memory)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (!expanded) return -1;
    // Only an unregistered disk file gets a temporary. A memory file or a registered name has no
    // disk target to protect, so file_create handles it.
    if (in_memory || (table() && find_expanded(expanded, nullptr) >= 0)) return file_create(name, 0, in_memory);
    unload_run_of(expanded);  // as when the file is created anew
    tag_replacement r;
    if (!replacement_open(&r, expanded, false)) return -1;
    int index = take_free_entry();
    tag_file_table_entry *e = entry_at(index);
    e->head.kind = file_entry_real;
    e->descriptor = r.fd;
    std::lock_guard<std::mutex> hold(pending_lock);
    // The entry writes to the temporary. What becomes of it is settled by file_commit, or by
    // file_close_handle, which throws it away.
    pending_replacements[index] = std::move(r);
    return index;
}

int file_commit(int index)
{
    table_guard table_held;
    tag_replacement r;
    // An entry without a replacement is simply closed, so callers can commit whichever kind
    // file_create_replacing gave them.
    if (!take_replacement(index, r)) return file_close_handle(index);
    // The slot was released before the commit, so the temporary is discarded and the target stays
    // as it was.
    if (!open_entry(index)) {
        replacement_abort(&r);
        return 0;
    }
    // Frees only the slot; the descriptor is still held by r for replacement_commit.
    free_entry(index);
    return replacement_commit(&r);
}

int64_t file_read(int index, void *buffer, int64_t n)
{
    table_guard table_held;
    tag_file_table_entry *e = open_entry(index);
    if (!e || n < 0) return -1;
    switch (e->head.kind) {
    case file_entry_real: {
        int64_t got = read_all(e->descriptor, buffer, n);
        if (got < 0) note_failure(e);
        return got;
    }
    case file_entry_member:
    case file_entry_member_written: {
        // Stops at the member's end, since the package's next bytes belong to something else. With
        // size 1000 and position 900, a request for 512 bytes returns 100.
        int64_t left = e->head.size - e->position;
        if (n > left) n = left;
        if (n <= 0) return 0;
        if (!place_package_descriptor(index, e)) return -1;
        int64_t got = read_all(e->descriptor, buffer, n);
        if (got < 0) {
            note_failure(e);
            table()->package_entry = -1;
            return -1;
        }
        apply_mask((uint8_t *)buffer, got, e->position, e->head.mask);
        e->position += got;
        return got;
    }
    case file_entry_memory: {
        int64_t left = e->head.size - e->position;
        if (n > left) n = left;
        if (n <= 0 || !e->data) return 0;
        memcpy(buffer, e->data + e->position, n);
        e->position += n;
        return n;
    }
    }
    return -1;
}

int64_t file_write(int index, const void *buffer, int64_t n)
{
    table_guard table_held;
    tag_file_table_entry *e = open_entry(index);
    if (!e) return 0;
    switch (e->head.kind) {
    case file_entry_real: {
        int64_t written = write_all(e->descriptor, buffer, n);
        // A failed write gives 0, although part of the data may already be in the file. Callers
        // compare the result with n.
        return written < 0 ? 0 : written;
    }
    case file_entry_memory:
        return write_memory(e, index, buffer, n);
    case file_entry_member_written:
        return write_member(e, index, buffer, n);
    }
    return 0;
}

int64_t file_seek(int index, int64_t offset, int whence)
{
    table_guard table_held;
    tag_file_table_entry *e = open_entry(index);
    if (!e) return -1;
    if (e->head.kind == file_entry_real) {
        static const int system_whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
        if (whence < 0 || whence > 2) return -1;
        off_t at = seek_descriptor(e->descriptor, offset, system_whence[whence]);
        // EINVAL means an impossible target, such as one before the start. That is the caller's
        // mistake, not a file failure, so file_error doesn't report it.
        if (at < 0 && errno != EINVAL) note_failure(e);
        return at;
    }
    int64_t base;
    switch (whence) {
    case 0: base = 0; break;
    case 1: base = e->position; break;
    case 2: base = e->head.size; break;
    default: return -1;
    }
    int64_t target = base + offset;
    // Memory files and members stop at 0: from the end of a 100-byte file, an offset of -150 gives
    // 0. A real file fails such a seek instead.
    if (target < 0) target = 0;
    if (e->head.kind == file_entry_memory) {
        // A writable memory file may stand past its end, as write_memory fills the gap. A reader
        // is held at the end.
        if (!e->writable && target > e->head.size) target = e->head.size;
        e->position = target;
        return target;
    }
    if (target > e->head.size) target = e->head.size;
    e->position = target;
    // This entry may already own the descriptor, and place_package_descriptor would then skip the
    // seek although the position has just changed.
    table()->package_entry = -1;
    if (!place_package_descriptor(index, e)) return -1;
    return target;
}

int file_truncate(int index, int64_t length)
{
    table_guard table_held;
    tag_file_table_entry *e = open_entry(index);
    if (!e) return -1;
    if (e->head.kind == file_entry_real) return ftruncate(e->descriptor, length) == 0 ? 0 : -1;
    if (e->head.kind == file_entry_member_written && length > e->head.size) {
        static const uint8_t zeros[128] = {};
        file_seek(index, 0, 2);
        // Appends zeros until the member has the wanted length: from 100 to 300 takes pieces of
        // 128 and 72. The size is read anew each round because file_write advances it.
        while (entry_at(index)->head.size < length) {
            int64_t piece = length - entry_at(index)->head.size;
            if (piece > 128) piece = 128;
            if (file_write(index, zeros, piece) != piece) break;
        }
    }
    return -1;
}

// Starts writing the range's changed pages to disk without waiting for them, so it gives no
// guarantee that the data has arrived.
void file_start_writeback(int index, int64_t offset, int64_t n)
{
    table_guard table_held;
    tag_file_table_entry *e = open_entry(index);
    if (e && e->head.kind == file_entry_real && offset >= 0 && n > 0)
        sync_file_range(e->descriptor, offset, n, SYNC_FILE_RANGE_WRITE);  // advice: a failure changes nothing
}

int file_reserve(int index, int64_t offset, int64_t n)
{
    table_guard table_held;
    tag_file_table_entry *e = open_entry(index);
    if (!e || e->head.kind != file_entry_real || offset < 0 || n <= 0) return 0;
    // Reserves disk blocks but leaves the visible file size alone. 0 can simply mean that the file
    // system doesn't support this, and writing still works without it.
    return fallocate(e->descriptor, FALLOC_FL_KEEP_SIZE, offset, n) == 0 ? 1 : 0;
}

int file_close_handle(int index)
{
    table_guard table_held;
    tag_file_table_entry *e = open_entry(index);
    if (!e) return 0;
    int result = 1;
    tag_replacement r;
    switch (e->head.kind) {
    case file_entry_real:
        // Closed without file_commit: the write was not finished, the target stays.
        if (take_replacement(index, r)) replacement_abort(&r);
        else result = close(e->descriptor) == 0 ? 1 : 0;
        break;
    case file_entry_member_written:
        // The descriptor is left at the package's end for whatever is written next. As that moves
        // the shared offset, package_entry is reset below.
        lseek(e->descriptor, 0, SEEK_END);
        table()->package_entry = -1;
        return 1;  // the package writer releases the entry
    case file_entry_memory:
        // The buffer isn't freed here: it belongs to the registry record, so the contents can be
        // opened again by name.
        commit_memory_file(index);
        break;
    }
    // A member opened for reading gives up only its slot, because its descriptor is the package's
    // and stays open for the others.
    free_entry(index);
    return result;
}

uint32_t file_kind_of_entry(int index)
{
    table_guard table_held;
    tag_file_table_entry *e = entry_at(index);
    return e ? e->head.kind : 0;
}

int file_descriptor(int index)
{
    table_guard table_held;
    tag_file_table_entry *e = entry_at(index);
    return e ? e->descriptor : -1;
}

int file_entry_in_use(int index)
{
    table_guard table_held;
    tag_file_table_entry *e = entry_at(index);
    return e ? e->in_use : 0;
}

void file_begin_member(int index, int64_t offset, const uint8_t key[4])
{
    table_guard table_held;
    tag_file_table_entry *e = entry_at(index);
    if (!e) return;
    // The entry keeps its descriptor; from now on writes are masked, and positions count from the
    // member's offset.
    e->head.kind = file_entry_member_written;
    e->head.member_offset = offset;
    e->head.size = 0;
    memcpy(e->head.mask, key, 4);
}

void file_set_member_key(int index, const uint8_t key[4])
{
    table_guard table_held;
    if (tag_file_table_entry *e = entry_at(index)) memcpy(e->head.mask, key, 4);
}

// Makes the entry a plain file again: writes go out unmasked at the descriptor's current offset,
// and file_close_handle closes the descriptor.
void file_end_member(int index)
{
    table_guard table_held;
    tag_file_table_entry *e = entry_at(index);
    if (!e) return;
    e->head.kind = file_entry_real;
    e->head.member_offset = 0;
}

int64_t file_member_size(int index)
{
    table_guard table_held;
    tag_file_table_entry *e = entry_at(index);
    return e ? e->head.size : 0;
}

// Clears the slot without closing its descriptor. A member being written needs this, since
// file_close_handle leaves its slot in use.
void file_release_entry(int index)
{
    table_guard table_held;
    free_entry(index);
}

// Returns 3 for a package member, 2 for another registered name, 1 for a disk file and 0 for none.
// With real_only set, the registry isn't asked.
int file_exists(const char *name, int real_only)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (!expanded) return 0;
    if (!real_only && table()) {
        int position = find_expanded(expanded, nullptr);
        if (position >= 0) return record_head(index_slots()[position]).kind == file_entry_member ? 3 : 2;
    }
    return disk_file_exists(expanded) ? 1 : 0;
}

// Mode -2 only drops the registration and refuses while a run data file is loaded; mode -1 deletes
// the disk file but keeps the registration; other modes do both. Except in mode -2, a loaded run
// of that name is unloaded first.
int file_delete(const char *name, int mode)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (!expanded) return 0;
    if (is_run_data_path(expanded)) {
        int run = run_of(expanded);
        if (run >= 0) {
            if (mode == -2) return 0;
            engine_services.unload_run(run);
        }
    }
    int position = table() ? find_expanded(expanded, nullptr) : -1;
    if (position >= 0 && mode != -1) unregister_file(position);
    if (mode == -2) return position >= 0 ? 1 : 0;

    if (remove(expanded) == 0) return 1;
    if (!disk_file_exists(expanded)) return 0;
    remove(expanded);
    return disk_file_exists(expanded) ? 0 : 1;
}

// Works on the disk only; a registration under the old name stays there.
int file_rename(const char *old_name, const char *new_name)
{
    table_guard table_held;
    char *from = expand_path(nullptr, old_name);
    char *to = expand_path(nullptr, new_name);
    if (!from || !to) return 0;
    return rename(from, to) == 0 ? 1 : 0;
}

int file_backup(const char *name)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (!expanded) return 0;
    std::string backup = std::string(expanded) + ".bak";
    // link fails when the new name exists, so an older backup has to go first.
    remove(backup.c_str());
    // A second name (or a copy) rather than a move: the file keeps its name until the
    // caller puts the new one there, so no moment leaves the name empty.
    if (link(expanded, backup.c_str()) == 0) return 1;
    // There is no file to back up, so a copy would fail as well. Other link errors, such as a file
    // system without hard links, lead to the copy below. After a successful link both names are
    // one file: writing into it in place would change the backup too, so the new contents must
    // come as a new file.
    if (errno == ENOENT) return 0;
    return file_copy_data(expanded, backup.c_str(), -1) == 1 ? 1 : 0;
}

int file_copy_data(const char *source, const char *destination, int index)
{
    table_guard table_held;
    char *from = nullptr, *to = nullptr;
    join_path(nullptr, source, nullptr, nullptr, &from);
    if (!from) return 0;
    if (destination) {
        join_path(nullptr, destination, nullptr, nullptr, &to);
        if (!to) return 0;
        // file_create deletes its target first, which here would be the source itself.
        if (strcmp(from, to) == 0) return -1;
    }
    int src = file_open(from, O_RDONLY);
    if (src < 0) return 0;
    int dst = to ? file_create(to, 0, 0) : index;
    if (dst < 0) {
        file_close_handle(src);
        return 0;
    }
    int ok = copy_between(src, dst);
    file_close_handle(src);
    // A destination passed as an index stays open, so the caller can go on writing after the
    // copied data.
    if (to) file_close_handle(dst);
    return ok;
}

// Asking has effects: a loaded run of this name is unloaded, and a registered name that isn't a
// member loses its registration and any memory data. Call it only when the file is really about to
// be written.
int file_can_write(const char *name)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (!expanded) return 0;
    int position = table() ? find_expanded(expanded, nullptr) : -1;
    if (position >= 0) {
        if (record_head(index_slots()[position]).kind == file_entry_member) {
            errno = 0;  // refused by the package, not by the system
            return 0;
        }
        unload_run_of(expanded);
        unregister_file(position);
        return 1;
    }
    unload_run_of(expanded);
    // Opened without O_CREAT or O_TRUNC, so an existing file keeps its contents and a missing one
    // isn't created.
    int fd = open(expanded, O_RDWR);
    if (fd >= 0) {
        close(fd);
        return 1;
    }
    if (errno != ENOENT) return 0;
    // A new file: the folder must take one. The trial is a temporary of its own, never the
    // name itself, which another program may be creating or replacing at the same moment:
    // a trial file there could stop that program or remove the file it just wrote.
    tag_replacement trial;
    if (!replacement_open(&trial, expanded, false)) return 0;
    replacement_abort(&trial);
    return 1;
}

int file_same_content(const char *name)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (!expanded || !table() || find_expanded(expanded, nullptr) < 0) return 0;
    int fd = open(expanded, O_RDONLY);
    if (fd < 0) return 0;
    // Both opens use the same name: the plain open above reads the disk, while file_open finds the
    // registered version.
    int index = file_open(expanded, O_RDONLY);
    struct stat st;
    int same = index >= 0 && fstat(fd, &st) == 0 && st.st_size == entry_at(index)->head.size;
    while (same) {
        uint8_t a[copy_block], b[copy_block];
        int64_t got = file_read(index, a, copy_block);
        if (got <= 0) {
            // The registered data has ended, so the disk file must end here too; one more byte
            // from it means a difference.
            same = got == 0 && read(fd, b, 1) == 0;
            break;
        }
        same = read_all(fd, b, got) == got && memcmp(a, b, got) == 0;
        if (same) continue;
    }
    if (index >= 0) file_close_handle(index);
    close(fd);
    return same ? 1 : 0;
}

// Puts a registered file on disk and returns its path. For an unregistered name, mode -1 gives
// null and other modes return the path without checking the disk. If a disk file is in the way,
// mode -1 backs it up, a positive mode asks before replacing it, and mode 0 lets it win.
char *file_materialize(const char *name, int mode)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (!expanded) return nullptr;
    int position = table() ? find_expanded(expanded, nullptr) : -1;
    if (position < 0) return mode == -1 ? nullptr : expanded;

    if (disk_file_exists(expanded)) {
        if (mode == -1) {
            // With identical contents nothing is written, and the registration stays.
            if (file_same_content(expanded)) return expanded;
            if (!file_backup(expanded)) return nullptr;
        } else if (mode > 0 && message_box_printf(GetResourceString(msg_replace_disk_file), expanded)) {
            if (remove(expanded) != 0) {
                int error = errno;
                report(0, 8, GetResourceString(msg_cannot_replace), expanded, system_reason(error));
                return nullptr;
            }
        } else {
            // The disk version wins, so the registered one and its data are dropped.
            unregister_file(position);
            return expanded;
        }
    }

    // Keep the data, drop the registration, then write the data to disk.
    tag_file_head head = take_memory_file(position);
    const char *target = expanded;
    int out = file_create(target, 0, 0);
    int error = out < 0 ? errno : 0;  // the system's reason of the last failure
    // When the folder doesn't take the file, the model's folder is tried with the same base name.
    // Mode -1 promises the original place and so skips this.
    if (out < 0 && mode != -1) {
        const char *folder = model_directory();
        char *other = folder ? expand_path(folder, path_basename(expanded)) : nullptr;
        if (other && strcmp(other, expanded) != 0) {
            bool go = true;
            if (disk_file_exists(other)) {
                // Mode 0 replaces a file there without asking; other modes need a yes.
                go = mode == 0 || message_box_printf(GetResourceString(msg_replace_disk_file), other);
                if (go && remove(other) != 0) {
                    go = false;
                    error = errno;
                }
            }
            if (go) {
                out = file_create(other, 0, 0);
                target = other;
                if (out < 0) error = errno;
            }
        }
    }
    if (out < 0) {
        report(0, 8, GetResourceString(msg_cannot_create_file), target, system_reason(error));
        // The buffer has belonged to this function since take_memory_file, so every way out from
        // there has to free it.
        sized_free(head.buffer);
        return nullptr;
    }
    int64_t done = 0;
    while (done < head.size) {
        int64_t piece = head.size - done < copy_block ? head.size - done : copy_block;
        errno = 0;
        if (file_write(out, head.buffer + done, piece) != piece) {
            error = errno;
            break;
        }
        done += piece;
    }
    file_close_handle(out);
    sized_free(head.buffer);
    if (done < head.size) {
        report(0, 8, GetResourceString(msg_cannot_write_file), target, system_reason(error));
        return nullptr;
    }
    return scratch_strdup(target);
}

// An index of 0 or more writes that one registry position, -1 writes all memory files, and -2
// drops them all without writing. The result counts the files written; an index that names no
// memory file gives -1.
int flush_memory_files(int index)
{
    table_guard table_held;
    tag_file_table_head *t = table();
    if (!t) return index >= 0 ? -1 : 0;
    int first = 0, last = t->n_registered - 1;
    if (index >= 0) {
        if (index > last || record_head(index_slots()[index]).kind != file_entry_memory) return -1;
        first = last = index;
    }
    int written = 0;
    // Goes from last to first because take_memory_file removes the slot: taking position 2 of 3
    // leaves positions 0 and 1 where they were.
    for (int position = last; position >= first; --position) {
        if (record_head(index_slots()[position]).kind != file_entry_memory) continue;
        // Copied because the record that holds the name is freed before the name is used for the
        // last time.
        char *name = scratch_strdup(record_name(index_slots()[position]));
        int run = run_of(name);
        // A loaded run lets go of the file before its buffer is taken away, and opens it again
        // from disk at the end. If that fails, the run is unloaded.
        if (run >= 0) engine_services.close_run_file(run);
        tag_file_head head = take_memory_file(position);
        if (index != -2) {
            // Not file_create: its delete would unload the run whose file is being rewritten.
            errno = 0;
            int out = create_disk_file(name);
            bool ok = out >= 0 && file_write(out, head.buffer, head.size) == head.size;
            int error = ok ? 0 : errno;
            // Closing can report an error that the writes did not, so the file counts as written
            // only when the close succeeds as well.
            if (out >= 0 && !file_close_handle(out) && ok) {
                ok = false;
                error = errno;
            }
            if (ok) ++written;
            else report(0, 8, GetResourceString(msg_cannot_write_file), name, system_reason(error));
        }
        sized_free(head.buffer);
        if (run >= 0) {
            if (!engine_services.reopen_run_file(run)) engine_services.unload_run(run);
        }
    }
    return written;
}

int list_registered_files(int kind, char ***out)
{
    table_guard table_held;
    tag_file_table_head *t = table();
    if (out) *out = nullptr;
    if (!t) return 0;
    char *folder = current_directory();
    size_t folder_length = strlen(folder);
    char **list = nullptr;
    int count = 0, capacity = 0;
    for (int i = 0; i < t->n_registered; ++i) {
        const char *name = record_name(index_slots()[i]);
        // Keeps only files directly in the current folder: with "/m/", "/m/a.ydf" stays and
        // "/m/b/a.ydf" goes. The folder text must end in a slash, or the remaining name would
        // start with one and be left out.
        if (strncmp(name, folder, folder_length) != 0 || strchr(name + folder_length, '/')) continue;
        if (file_kind_of(name, -1) != kind) continue;
        if (out) {
            // The list grows 20 places at a time by copying into a new scratch array. Without out,
            // the names are only counted.
            if (count == capacity) {
                capacity += 20;
                char **grown = scratch_array<char *>(capacity);
                if (!grown) break;
                if (count) memcpy(grown, list, count * sizeof(char *));
                list = grown;
            }
            list[count] = change_extension(name + folder_length, file_kind_none, 1);
        }
        ++count;
    }
    if (out) *out = list;
    return count;
}

int find_registered_file(const char *name, int *insert_position)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    if (insert_position) *insert_position = 0;
    if (!expanded || !table()) return -1;
    return find_expanded(expanded, insert_position);
}

uint32_t register_file(const char *name, int written)
{
    table_guard table_held;
    char *expanded = expand_path(nullptr, name);
    return expanded ? register_expanded(expanded, written) : 0;
}

void unregister_file(int position)
{
    table_guard table_held;
    tag_file_table_head *t = table();
    if (!t || position < 0 || position >= t->n_registered) return;
    uint32_t off = index_slots()[position];
    tag_file_head head = record_head(off);
    if (head.kind == file_entry_memory) {
        // Open entries must lose the address before the buffer is freed, or their next read would
        // use freed memory.
        share_record_buffer(off, nullptr, -1);
        sized_free(head.buffer);
    }
    // The heap may give this offset to a later record; an entry still holding it would then act on
    // the wrong file.
    for (int i = 0; i < t->n_entries; ++i)
        if (GV.file_table[i].record_off == off) GV.file_table[i].record_off = 0;
    hblk_heap_free(t->registry, off);
    uint32_t *slots = index_slots();
    // Closes the gap: of 4 names, removing position 1 moves two slots down.
    memmove(slots + position, slots + position + 1, (t->n_registered - position - 1) * 4);
    --t->n_registered;
}

int commit_memory_file(int index)
{
    table_guard table_held;
    tag_file_table_entry *e = open_entry(index);
    // Readers have nothing to publish, so a read-only entry leaves the record as it is.
    if (!e || e->head.kind != file_entry_memory || !e->writable) return 1;
    // Gives back the unused room: 300 bytes in an 8192-byte buffer shrink to 300. An empty file
    // keeps its buffer.
    if (e->head.size > 0 && e->data) {
        e->head.buffer = e->data = (uint8_t *)sized_realloc(e->data, e->head.size);
        e->capacity = e->head.size;
    }
    if (e->record_off) {
        // Only now does the record learn the final size, so a file_open before this point sees the
        // earlier one.
        set_record_head(e->record_off, e->head);
        share_record_buffer(e->record_off, e->head.buffer, index);
    }
    return 1;
}

void close_file_table()
{
    table_guard table_held;
    tag_file_table_head *t = table();
    if (!t) return;
    // Entries still open would keep their descriptors, and an unfinished replacement its
    // temporary, after the table that knew them is gone.
    for (int i = 0; i < t->n_entries; ++i) {
        tag_file_table_entry *e = GV.file_table + i;
        if (!e->in_use) continue;
        // members read or write through the package descriptor, closed below
        if (e->head.kind == file_entry_real || e->head.kind == file_entry_memory) file_close_handle(i);
        else free_entry(i);
    }
    while (t->n_registered > 0) unregister_file(t->n_registered - 1);
    if (t->package_descriptor >= 0) close(t->package_descriptor);
    // The registry goes after its records, because unregister_file works inside it. With
    // GV.file_table null, the next table_made starts a new table.
    hblk_free(t->registry);
    sized_free(t);
    GV.file_table = nullptr;
}

int file_record_get_head(uint32_t record_off, tag_file_head *head)
{
    table_guard table_held;
    // Offset 0 means that there is no record, as in entries that were never registered.
    if (!table() || !record_off) return 0;
    *head = record_head(record_off);
    return 1;
}

int file_record_set_head(uint32_t record_off, const tag_file_head *head)
{
    table_guard table_held;
    if (!table() || !record_off) return 0;
    set_record_head(record_off, *head);
    return 1;
}

int file_table_package_descriptor()
{
    table_guard table_held;
    tag_file_table_head *t = table();
    return t ? t->package_descriptor : -1;
}

void file_table_set_package_descriptor(int descriptor)
{
    table_guard table_held;
    tag_file_table_head *t = table_made();
    t->package_descriptor = descriptor;
    // The new descriptor stands at no entry's position. Members already open keep the descriptor
    // they were opened with, and the previous one isn't closed here.
    t->package_entry = -1;
}

FILE *file_fopen(const char *name, const char *mode)
{
    table_guard table_held;
    if (!name || !mode) return nullptr;
    // Also drops a registration of that name, which would otherwise hide the new disk file from
    // file_open. The stream itself has no table entry, and other modes go straight to the disk.
    if (mode[0] == 'w') file_delete(name, 1);
    char *expanded = expand_path(nullptr, name);
    return expanded ? fopen(expanded, mode) : nullptr;
}

void file_fclose(FILE *stream)
{
    if (stream) fclose(stream);
}

// A result below n means the end of the file. A failure gives -1 even when earlier pieces had
// arrived, and a call interrupted by a signal is repeated.
int64_t read_all(int descriptor, void *buffer, int64_t n)
{
    int64_t done = 0;
    while (done < n) {
        int64_t piece = n - done < io_piece ? n - done : io_piece;
        ssize_t got = injected_failure() ? -1 : read(descriptor, (uint8_t *)buffer + done, piece);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

// Gives the errno of the first failed read or seek. The entry forgets it when closed, so ask
// before closing.
int file_error(int index)
{
    table_guard table_held;
    tag_file_table_entry *e = open_entry(index);
    return e ? e->error : 0;
}

int file_table_fail_call(int n, int error)
{
    // Stored before the countdown, so a thread that reaches the failing call finds the right
    // errno.
    fail_errno = error;
    // Returns how many calls the previous setting had left: 5 set and 2 calls made gives 3, and 0
    // means that it had fired or was never set.
    int left = fail_countdown.exchange(n);
    return left > 0 ? left : 0;
}

// A short write isn't an error: the loop offers the rest again, and a full disk then shows as a
// failed call with its errno. Unlike read_all, this doesn't count towards file_table_fail_call.
int64_t write_all(int descriptor, const void *buffer, int64_t n)
{
    int64_t done = 0;
    while (done < n) {
        int64_t piece = n - done < io_piece ? n - done : io_piece;
        ssize_t put = write(descriptor, (const uint8_t *)buffer + done, piece);
        if (put < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += put;
    }
    return done;
}

int open_model_package(const char *path)
{
    return engine_services.open_package(path, nullptr, nullptr, nullptr) ? 1 : 0;
}

int write_model_package(const char *path)
{
    return engine_services.publish_from_settings_file(path, session_preferences());
}

int close_model_package(int only_if_kind_a)
{
    return engine_services.close_package(only_if_kind_a);
}
