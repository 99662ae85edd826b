// A link opener that records each call in a file: while it lives, the program opens links
// and files through it (PELGOR_LINK_OPENER) instead of the desktop's opener.
#pragma once

#include <string>

class recording_opener {
public:
    // The opener's script and its record, in folder.
    explicit recording_opener(const std::string &folder);
    ~recording_opener();
    recording_opener(const recording_opener &) = delete;
    recording_opener &operator=(const recording_opener &) = delete;

    // What it was given, a line each; the opener runs on its own, so this waits a little
    // for the first line.
    std::string opened() const;

    std::string script, log;
};
