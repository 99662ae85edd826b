// The documentation tool: a separate program the user names once (the "LumadocPath"
// setting) and that is then started on the model's file. Any executable file is accepted;
// it gets the model path as its one argument, with no shell between, and the program's
// working folder stays as it was.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// The stored tool, or empty.
wxString documentation_tool_path();
void set_documentation_tool_path(const wxString &path);

// Starts the tool on modelPath; asks to locate it first when none is set or it is gone (it
// then starts at the next command). False when nothing was started.
bool run_documentation_tool(const wxString &modelPath, wxWindow *parent);
// Asks for the tool and stores it; false when the user gave none or a file that cannot run.
bool locate_documentation_tool(wxWindow *parent);

// Tests answer here: a question with "yes", the file choice with a path, boxes with anything.
void SetDocumentationToolAnswersForTest(std::function<wxString(const wxString &)> answer);
