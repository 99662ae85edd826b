// Renaming the selected variables of a sketch view by replacing a piece of text in their
// names, without regard to case.
#pragma once

#include <string>

struct tag_sketch_edit;

// text with every occurrence of find (compared without regard to case, through the
// language file's case tables) replaced by replace, scanning on after each match. False,
// with *out untouched, when nothing matched or find is empty.
bool replace_text_nocase(const std::string &text, const std::string &find, const std::string &replace,
                         std::string *out);

struct tag_name_replace_counts {
    int renamed = 0;
    int skipped = 0;  // the new name belongs to another variable, or is no allowed name
};

// Renames each distinct variable shown by a selected, non-background word of the edit's
// view (Time and the control variables excepted) to replace_text_nocase of its name; a
// name without the text is left alone silently; a new name that is taken, empty, too long
// or a function's name is skipped and counted. Then reports the counts. With nothing
// selected reports that and returns 0; else 1. The caller refuses protected or read-only
// models, and groups the renames into one undo step.
int replace_in_variable_names(tag_sketch_edit *edit, const std::string &find, const std::string &replace,
                              tag_name_replace_counts *counts);
