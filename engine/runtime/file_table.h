// The file table: every engine file access goes through a small integer index that may
// stand for a real file, a member of the open packaged model, a member being written into
// a package, or an in-memory file. Names of in-memory files and members are kept in a
// registry sorted by name, consulted before the disk. The operations mean what the POSIX
// calls of the same shape mean, so callers need not know which kind of file they hold.
//
// Table (one sized block; GV.file_table points at entry 0 and the header
// lies directly in front of it):
//   tag_file_table_head | tag_file_table_entry x n_entries (10 at first, growing by 10)
//
// Registry (a heap handle block of kind 'C'), records addressed by word offset:
//   0    tag_file_head (48 bytes, the head an entry copies in and out)
//   48   u8 flag: set when the record was registered as written
//   49   the expanded file name, NUL-terminated
// The sorted index is a chunk of u32 record offsets in byte order of the names; it grows
// by 10 slots. The transfer buffer for package writes is another chunk of the registry.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/runtime/paths.h"

struct tag_hblk_head;

// Entry kinds.
constexpr uint32_t file_entry_real = 0;
constexpr uint32_t file_entry_member = 1;          // member of the open package, read-only
constexpr uint32_t file_entry_member_written = 2;  // member being written into a package
constexpr uint32_t file_entry_memory = 3;          // in-memory file

// The part of an entry that is copied between the entry and its registry record.
struct tag_file_head {
    uint32_t kind;
    int64_t member_offset;  // kinds 1, 2: first byte of the member in the package file
    int64_t size;           // kinds 1 to 3: length of the data
    int64_t reserved;       // carried for the package code
    uint8_t *buffer;        // kind 3: the sized block holding the data
    uint8_t mask[4];        // kinds 1, 2: byte p of a member is xor-ed with mask[p % 4]
};

struct tag_file_table_entry {
    tag_file_head head;
    uint8_t *data;        // kind 3: the buffer while open
    uint32_t record_off;  // registry record, 0 for none
    int64_t capacity;     // kind 3 opened for writing: bytes allocated
    int64_t position;     // kinds 1 to 3
    uint8_t in_use;
    uint8_t writable;     // kind 3
    int32_t descriptor;   // kind 0: the file; kinds 1, 2: the package file
    int32_t error;        // errno of the first read or seek the system failed, or 0
};

struct tag_file_table_head {
    tag_hblk_head **registry;
    uint32_t index_off;           // sorted index of record offsets
    uint32_t transfer_off;        // package write buffer inside the registry
    uint32_t transfer_capacity;   // bytes
    int32_t n_registered;
    int32_t index_capacity;
    int32_t package_descriptor;   // -1 while no package is open
    int32_t n_entries;
    int32_t package_entry;        // entry whose position the package descriptor reflects
};

// Creates the table (10 zeroed entries, a new registry, no package) or grows it by 10.
void grow_file_table();

// Index of the opened file, or -1 with errno set (no message: callers report, with the
// system's reason).
int file_open(const char *name, int flags);
// Creates a file for reading and writing: in memory (registered under its name) or on
// disk, replacing any file of that name. Index or -1.
int file_create(const char *name, int ignored, int in_memory);
// Creates a disk file that does not exist yet (no name of the registry either), so that
// two programs picking the same free name never share the file. Index or -1 (errno set).
int file_create_new(const char *name);
// Like file_create for a disk file, except that the data goes to a new temporary in the
// file's folder and replaces the file only at file_commit; until then the old file stays
// as it was, and closing the index (file_close_handle) throws the data away. In-memory
// files and registered names are created as file_create does. Index or -1 (errno set).
int file_create_replacing(const char *name, int in_memory);
// Finishes the write of an index from file_create_replacing: the data is made durable and
// renamed over the file. Any other index is just
// closed. 1; 0 with errno set when the file could not be replaced (it is then unchanged).
int file_commit(int index);
// Bytes read; 0 at the end; -1 on a read error of a real file or a bad index.
int64_t file_read(int index, void *buffer, int64_t n);
// The errno of the first read or seek of the open index that the system failed (a seek
// to a negative offset is the caller's, not counted), or 0: a reader that found its data
// short tells by it a failed read (whose reason it says) from a damaged file.
int file_error(int index);
// Test hook: the nth read or seek system call of the file table from now on (1 = the
// next) fails with the given errno; 0 turns it off. Returns how many calls the previous
// setting still had to go (0: it was reached).
int file_table_fail_call(int n, int error);
// Bytes written; 0 when the entry may not be written.
int64_t file_write(int index, const void *buffer, int64_t n);
// whence 0 start, 1 current, 2 end. New position, or -1.
int64_t file_seek(int index, int64_t offset, int whence);
// 0 on success; -1 on failure and for every kind but a real file (nothing changes).
int file_truncate(int index, int64_t length);
// Starts writing n bytes from offset of a real file to the disk without waiting, so that
// a later commit of a large file has less left to wait for. Does nothing for the other
// kinds; nothing to report (the commit finds any error).
void file_start_writeback(int index, int64_t offset, int64_t n);
// Reserves disk space for n bytes from offset of a real file without changing its length,
// so that writing them later need not find blocks one page at a time. Advice: 1 when
// reserved, 0 when not (other kinds, a file system that does not reserve, no space), and
// nothing else changes. Space reserved past the end the file reaches is freed by
// file_truncate to its length.
int file_reserve(int index, int64_t offset, int64_t n);
// 1 on success, 0 on failure or for an index that is not open.
int file_close_handle(int index);

uint32_t file_kind_of_entry(int index);
int file_descriptor(int index);
int file_entry_in_use(int index);
// Marks the entry free without closing anything.
void file_release_entry(int index);

// A package's members are written through one real file's entry. file_begin_member turns the
// entry at index into a member written scrambled with key from offset on, size 0;
// file_set_member_key changes only the key; file_end_member makes it a plain real file again.
// file_member_size is the bytes written to the member so far (0 for an index not open).
void file_begin_member(int index, int64_t offset, const uint8_t key[4]);
void file_set_member_key(int index, const uint8_t key[4]);
void file_end_member(int index);
int64_t file_member_size(int index);

// 0 none; 1 on disk; 2 in-memory file or member being written; 3 member of the open
// package. real_only looks at the disk alone.
int file_exists(const char *name, int real_only);
// mode 1 normal; -1 keeps the registration; -2 drops only the registration (1 when the
// name was registered, else 0) and never touches the disk. 1 when deleted.
int file_delete(const char *name, int mode);
// Disk rename, 1 on success.
int file_rename(const char *old_name, const char *new_name);
// Copies source to destination (or into the open index when destination is null), both
// resolved against the model folder: 1 copied, 0 failed, -1 same name.
int file_copy_data(const char *source, const char *destination, int index);
// Keeps name as name + ".bak" (a second name for the file, or a copy), removing an older
// backup first; the file stays under its name for the caller to replace. 1 on success.
int file_backup(const char *name);
// 1 when the file can be opened for writing, or a new file can be made in its folder (the
// name itself is never created for the trial). 0 with errno set to the system's reason, 0
// for a member of the open package.
int file_can_write(const char *name);
// Writes a registered file out to disk (mode 0: a disk file wins; > 0 ask before
// replacing it; -1 keep an identical disk file, else back it up). The path written or
// kept, or null.
char *file_materialize(const char *name, int mode);
// 1 when the registered file and the disk file of that name hold the same bytes.
int file_same_content(const char *name);
// index -1 writes every in-memory file to disk, -2 discards them all, n >= 0 writes the
// one at position n of the sorted index (-1 when that is not an in-memory file). The
// files written are unregistered. Number of files written.
int flush_memory_files(int index);
// Names (without extension) of registered files lying directly in the working directory
// whose extension is of the given kind; *out (may be null) receives a scratch array.
int list_registered_files(int kind, char ***out);
// Position in the sorted index, or -1; *insert_position (may be null) receives where the
// name would go.
int find_registered_file(const char *name, int *insert_position);
// Record offset of name, registering it when new (an existing record is reused).
uint32_t register_file(const char *name, int written);
// Drops the record at that position of the sorted index; an in-memory file's data goes
// with it, and open entries of it lose their data.
void unregister_file(int position);
// Writes an in-memory entry's head back into its record (shrinking the buffer to the
// data). 1.
int commit_memory_file(int index);
// Closes every entry still open (an unfinished replacement is thrown away), drops every
// registration, closes the package descriptor, frees registry and table.
void close_file_table();

// For the package code: the head of a registry record, and the package descriptor.
int file_record_get_head(uint32_t record_off, tag_file_head *head);
int file_record_set_head(uint32_t record_off, const tag_file_head *head);
int file_table_package_descriptor();
void file_table_set_package_descriptor(int descriptor);

// C stream of the expanded name; a mode starting with "w" first deletes the file (and an
// in-memory file of that name).
FILE *file_fopen(const char *name, const char *mode);
void file_fclose(FILE *stream);

// Transfer in pieces of at most 0x3FFFFFFF bytes until done; read_all stops at the end of
// the file. Bytes transferred, -1 on error.
int64_t read_all(int descriptor, void *buffer, int64_t n);
int64_t write_all(int descriptor, const void *buffer, int64_t n);

// Packaged models, through the package services (without them refused with a message, 0):
// open_model_package opens the package at path (1 when its model member is registered);
// write_model_package publishes from the PublishSettings file at path (1 when written);
// close_model_package closes the open package (with only_if_kind_a set only an archive; 0
// when that refuses), 1 otherwise.
int open_model_package(const char *path);
int write_model_package(const char *path);
int close_model_package(int only_if_kind_a);
