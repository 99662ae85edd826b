// Whole-file writes that replace their target only when complete: the new contents go to
// a temporary file in the target's folder (unnamed where the file system allows, so a
// kill leaves nothing behind) and are renamed over the target at the end, so a failed,
// stopped or killed write leaves the old file as it was. The target keeps its mode, and a
// symbolic link keeps pointing at the file it named, which is the one replaced. New files
// get mode 0666 as filtered by the umask. A writer holds its temporary locked until the
// rename; temporaries of the same target that a killed writer left are removed when the
// target is next written. A target that is a device, a pipe or a socket is written in place.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/runtime/write_failure.h"

struct tag_replacement {
    int fd = -1;         // the temporary, open for reading and writing
    std::string target;  // the file replaced at the end (a symbolic link resolved)
    std::string temp;    // the temporary's name; empty while it has none
};

// Whether path is a device, a pipe or a socket (through links too), which a write goes
// into where it is: a rename would put a plain file in its place.
bool written_in_place(const char *path);

// Opens the temporary for path (first removing the target's leftover temporaries that no
// writer holds and nobody has written to for a minute). named asks for a temporary with a name from the start
// (for writers that reopen it by name). 1, or 0 with errno set and nothing left behind.
int replacement_open(tag_replacement *r, const char *path, bool named);
// Makes sure the data is on disk, gives the temporary the target's mode (when the target
// exists) and renames it over the target. 1; or 0 with errno set, the target as it was
// and the temporary gone. Either way r->fd is closed.
int replacement_commit(tag_replacement *r);
// Closes and removes the temporary; the target is untouched.
void replacement_abort(tag_replacement *r);

// Writes n bytes as the whole new contents of path through a replacement. 1; or 0 with
// errno set (0 when a write set none), *failed (may be null) the step that failed, the
// target as it was and no temporary left.
int replace_file_contents(const char *path, const void *data, size_t n, write_step *failed);

// The target a write to path replaces: path itself, or the file a symbolic link at path
// leads to (also when that file does not exist yet).
std::string replacement_target(const char *path);

// Opens a new empty temporary in path's folder for writing, as replacement_open does.
// *temp_path (scratch memory) names it for opening it again, also when it is unnamed;
// the write ends with temp_file_replace or temp_file_discard. On failure returns null
// with errno set, leaves no file behind and reports nothing.
FILE *temp_file_open(const char *path, char **temp_path);

// Ends a write through temp_file_open once the stream is closed, as replacement_commit
// does: the data made durable, the mode of the file it replaces (when that exists) given,
// and the temporary renamed over replacement_target(path). 1; or 0 with errno set, the
// target as it was and the temporary gone.
int temp_file_replace(const char *temp_path, const char *path);
// Throws away a temporary of temp_file_open after a failed write.
void temp_file_discard(const char *temp_path);

// Gives the file existing the further name path (a hard link; no link is followed at path),
// replacing what path held only once the new name stands: linked under a temporary name
// in path's folder and renamed over path. 1; or 0 with errno set, path as it was and no
// temporary left.
int temp_file_link(const char *existing, const char *path);

// Creates a new private (0600) scratch file for path's name with random letters put in
// front of its extension ("mdl.tmp" gives "mdl-Xy3kQ8aZ.tmp" in the same folder), so that
// programs working in one folder never share it. The stream, with *name (scratch memory)
// set; or null with errno set and nothing left behind.
FILE *scratch_file_open(const char *path, char **name);

// Test hook: the nth system call of the functions above from now on (1 = the next) fails
// with the given errno; 0 turns it off. Lets tests fail each step of a replacement, the
// writes of replace_file_contents included.
// Returns how many calls the previous setting still had to go (0: it was reached).
int temp_file_fail_call(int n, int error);
