// A link opener that records each call in a file.
#include "gui/test_support/recording_opener.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include <wx/app.h>
#include <wx/utils.h>

// Puts a shell script in the place of the link opener: the constructor writes it and names it in
// the environment, the script appends its first argument to the log, and opened() reads that log.
recording_opener::recording_opener(const std::string &folder) : script(folder + "/opener.sh"), log(folder + "/opened.txt")
{
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
    chmod(script.c_str(), 0755);
    setenv("PELGOR_LINK_OPENER", script.c_str(), 1);
}

recording_opener::~recording_opener() { unsetenv("PELGOR_LINK_OPENER"); }

std::string recording_opener::opened() const
{
    // About two seconds of polling at most; a log not yet made reads as empty.
    for (int i = 0; i < 100; i++) {
        std::ifstream in(log);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!all.empty() || i == 99) return all;
        wxMilliSleep(20);
        wxTheApp->Yield();
    }
    return std::string();
}
