// The reserved list names of a sensitivity-to-all run ("<<SENSITIVITYTOALL>>.LST", ".YSC",
// ".YPD"): no files but lists the main window keeps. A reader that meets one takes the
// lines through the GUI's service and reads them as a line input over lines in memory,
// exactly as it reads a file. Without a main window the names are refused.
#pragma once

#include <string>
#include <vector>

enum reserved_list : int {
    reserved_save_list = 0,     // "<<SENSITIVITYTOALL>>.LST"
    reserved_control = 1,       // "<<SENSITIVITYTOALL>>.YSC"
    reserved_payoff = 2,        // "<<SENSITIVITYTOALL>>.YPD"
};

// The reserved name of a list.
const char *reserved_list_name(reserved_list which);
// True when name (enclosing double quotes ignored, case ignored) is that list's name.
bool is_reserved_list_name(const char *name, reserved_list which);

// The lines of a pushed reserved list; they must live until the input is popped.
struct tag_reserved_lines {
    std::vector<std::string> text;
    std::vector<char *> lines;
};
// Takes the list from the main window and makes its lines the current line input
// (pop_line_input ends it). 1 when pushed; 0 when no main window keeps the list (message,
// kind 5, naming the list), or the input stack is full. An empty list is pushed as one
// blank line.
int push_reserved_list_input(reserved_list which, tag_reserved_lines *keep);
