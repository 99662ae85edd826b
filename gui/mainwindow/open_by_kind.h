// Opening a file from inside the program (the project pane, a sketch's file link): run data
// files become datasets of the current model, or stop being one; model files of every form
// open in the main window; any other file goes to the desktop's opener, but only after the
// user agreed, and never a program or a desktop launcher.
#pragma once

#include <functional>
#include <string>

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxPelgorTopWindow;
class wxWindow;

enum open_road {
    open_road_dataset,  // a run data file: loaded as a dataset, or removed again
    open_road_model,    // a model, packaged model or XMILE file: opened in the window
    open_road_desktop,  // anything else: the desktop's opener, after the question
};

// The road of path by its extension (case does not count). Without a current model every
// file takes the desktop road.
int open_road_of(const std::string &path, bool has_model);

void OpenFileByType(const wxString &path, wxPelgorTopWindow *window);

// Loads path as a dataset of model, or removes it when it already is one.
void ToggleDatasetFile(const std::string &path, model_hnd model, wxPelgorTopWindow *window, wxWindow *parent);
