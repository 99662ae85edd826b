// The message of a file write that failed: what was written, the step of the write that
// failed and the system's reason, so that a refused folder, a full disk and a failed
// rename each say which it was.
#pragma once

// The steps of writing a file, each named by its own message.
enum class write_step {
    read,    // reading what the file holds, to merge into it
    create,  // making the new file (the temporary beside a replaced one)
    write,   // writing the contents
    seek,    // moving to a place within the file
    commit,  // making the new file durable and putting it in place of the old one
};

// Reports (subkind 0, kind) that what was written could not be, because step failed with
// the errno value error (0: the system gave none). The subject is a format and its
// arguments: "%s" and the file's name, or a text naming the kind of file and its name.
void report_write_failure(int kind, write_step step, int error, const char *subject, ...)
    __attribute__((format(printf, 4, 5)));
