// The interface of every floating panel that edits one sketch object: its close and destroy
// events, the Escape key closing it, reattaching it after an undo, and storing an object's
// text line with a redraw.
#pragma once

#include <cstdint>

#include <wx/event.h>

#include "gui/sketch/object_pane_host.h"

class wxWindow;
class wxCloseEvent;
class wxWindowDestroyEvent;
struct tag_node_object;

class wxPelgorFloatingPropertiesPanelBase {
public:
    virtual ~wxPelgorFloatingPropertiesPanelBase();

    // Bound to the panel's own wxEVT_CLOSE_WINDOW and wxEVT_DESTROY.
    virtual void OnClose(wxCloseEvent &event) = 0;
    virtual void OnDestroy(wxWindowDestroyEvent &event) = 0;
    // Writes into the object the edits the panel holds back and has not written yet.
    virtual void ApplyChanges() = 0;
    // Fills the panel again from its object after an undo or a redo: the object's index, or
    // no_sketch_object when the panel holds none (the object is gone).
    virtual uint32_t Repopulate() { return no_sketch_object; }

    // Escape in window or any of its children closes window (a close request it may veto);
    // a null window undoes an earlier binding, so that Escape reaches the controls again.
    void BindEscapeToClose(wxWindow *window);
    void OnEscapeKey(wxKeyEvent &event);
    wxWindow *GetEscapeWindow() const { return m_escapeWindow; }

    // Stores text as the text line of object index of the shown view and redraws the object.
    // The record at its present place; null, after telling the user, when the text is too
    // long for a record (the object is then unchanged), or when there is no such object.
    static tag_node_object *SetObjectText(wxPelgorObjectPaneHost *host, tag_model_window_part *part,
                                          uint16_t index, const char *text);

private:
    wxWindow *m_escapeWindow = nullptr;
};
