// Where an analysis tool's output goes while a sketch runs the tool for one of its output
// objects: the sketch panel (the target), the variable text of the object and its index.
// Set only for the one synchronous tool run, on the main thread; null at all other times,
// when output goes to windows of its own.
#pragma once

#include <wx/string.h>

class wxWindow;
class wxPelgorOutputWidget;
class SetWorkBenchVarCallbackClass;

// What a tool's output code asks of the sketch that embeds it.
class wxPelgorEmbeddingTarget {
public:
    virtual ~wxPelgorEmbeddingTarget() = default;
    // Parent of the embedded widget.
    virtual wxWindow *EmbeddingParent() = 0;
    virtual SetWorkBenchVarCallbackClass *EmbeddingWorkbench() = 0;
    virtual double EmbeddingZoom() = 0;
    // Whether a new embedded widget hands its mouse events to the sketch (every tool but
    // the lock tool).
    virtual bool EmbeddingPassesMouse() = 0;
    // The display run whose series follow the live run, -1 outside live mode.
    virtual int EmbeddingLiveRun() = 0;
    // The registry key under which the live series of the target's widgets are kept.
    virtual const void *EmbeddingOwner() = 0;
    // Takes widget as the window of object index (replacing any there) and places it.
    virtual void AdoptEmbeddedWidget(int index, wxPelgorOutputWidget *widget) = 0;
};

void set_current_tool_output_window(wxPelgorEmbeddingTarget *target);
wxPelgorEmbeddingTarget *current_tool_output_window();
void set_current_tool_output_title(const wxString &title);
void current_tool_output_title(wxString &title);
void set_current_tool_output_kind(int index);
int current_tool_output_kind();

// Sets the three values for its life and clears the target at its end.
class tool_output_target_scope {
public:
    tool_output_target_scope(wxPelgorEmbeddingTarget *target, const wxString &title, int index)
    {
        set_current_tool_output_window(target);
        set_current_tool_output_title(title);
        set_current_tool_output_kind(index);
    }
    ~tool_output_target_scope() { set_current_tool_output_window(nullptr); }
    tool_output_target_scope(const tool_output_target_scope &) = delete;
    tool_output_target_scope &operator=(const tool_output_target_scope &) = delete;
};
