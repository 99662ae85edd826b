// The engine's one log file "pelnil.err": choosing its folder and opening, nesting and
// closing it. The open stream is GV.log_file; others write to it while they hold it.
#pragma once

#include <string>
#include <vector>

constexpr int log_path_size = 1025;

// Log file operations of log_file_control.
constexpr int log_open_read = -1;
constexpr int log_release = 0;
constexpr int log_append = 1;
constexpr int log_create = 2;

// Writes the full log path for the current folder index into buffer (log_path_size
// bytes). Candidates that give no folder move the index on; it never goes back.
void log_file_path(char *buffer);

// -1 open for reading, 0 release one hold, 1 open for appending (nests), 2 create anew
// with a header line; any other value does nothing. Callers test GV.log_file afterwards.
// A failed append or create reports message 2019 with kind 8 (which aborts an armed run)
// after the hold count has been put back, so the log stays usable afterwards.
void log_file_control(int operation);

// Appends the lines of the log file, as it stands on disk, to lines, each without its
// line end; false when there is no log to read. The file is read apart from the engine's
// own stream, so a thread that writes the log meanwhile goes on undisturbed. In a folder
// anyone may write to, only the user's own regular file is read.
bool log_file_read_lines(std::vector<std::string> *lines);

// Current hold count and folder index, for diagnostics and tests.
int log_file_hold_count();
int log_folder_index();
// Starts the folder search again at index 0; only while the file is closed (tests).
void log_file_reset_folder();
