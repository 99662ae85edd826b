// What following a comment's link may do. A view link switches at once; a model file opens
// in the program; everything that leaves the program (a file for the desktop's opener, a
// web address, a simulation into a run data file) is asked for first. Texts naming no
// existing file, programs (an execute bit) and desktop launchers are refused, never run,
// and web addresses only pass with http, https or mailto.
#pragma once

#include <set>
#include <string>

enum link_verdict {
    link_open_model,       // open the file as the model (no question: it stays in the program)
    link_ask_simulate,     // ask, then simulate into the run data file
    link_ask_open_file,    // ask, then hand the file to the desktop's opener
    link_ask_open_web,     // ask, then hand the address to the desktop's opener
    link_refuse_missing,   // no such file, or no plain file
    link_refuse_program,   // an execute bit or a launcher file
    link_refuse_scheme,    // a web address of another scheme
};

struct tag_link_decision {
    int verdict = link_refuse_missing;
    std::string target;  // the resolved path, or the address as it will be opened
};

// Decides a file link (web false) or a web link. A relative path is taken below
// model_folder (empty: the working folder). An argument holding "://" or starting with
// "mailto:" is always treated as an address.
tag_link_decision decide_link(const std::string &argument, bool web, const std::string &model_folder);

// The command that opens files and addresses on the desktop: the opener the environment
// names (named_link_opener), else xdg-open.
std::string link_opener_command();

// Targets the user agreed to open while one model is open: a new model forgets them.
class tag_link_approvals {
public:
    bool approved(const void *model, const std::string &target);
    void approve(const void *model, const std::string &target);
    void forget() { m_targets.clear(), m_model = nullptr; }

private:
    const void *m_model = nullptr;
    std::set<std::string> m_targets;
};
