// The on-sketch controls of the panel's shown view: one widget per control object, made,
// placed at the zoom, shown by hide level, enabled by tool and selected with the sketch
// each time the panel paints, and told when a record or a value changes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gui/sketch/model_window_part.h"

class wxPelgorSketchPanel;
class wxPelgorSketchGUIObject;

class wxPelgorSketchControls {
public:
    explicit wxPelgorSketchControls(wxPelgorSketchPanel *panel) : m_panel(panel) {}

    // Brings the widgets in line with the shown view: widgets of objects that are gone or
    // changed kind go, new control objects get one, every widget takes its object's place,
    // hide level, the tool's enabled state and the selection. Called before each paint.
    void Sync();
    // Destroys every widget (the model or the view changes under the panel).
    void DestroyAll();
    // Live mode or a game starts or ends, or the run name changed: bindings made anew.
    void PrepareAll();
    // Object index's record was changed by a pane or the text editor.
    void PropertiesChanged(int index);
    // A control wrote slot: the others bound to it show the value.
    void NotifyGUIControlsOfChange(int index, int64_t slot, double value);
    wxPelgorSketchGUIObject *Find(int index) const;
    const std::map<int, wxPelgorSketchGUIObject *> &GetWidgets() const { return m_widgets; }

private:
    // What of a record a widget shows, apart from place and size: a change re-applies it.
    static std::string Signature(const struct tag_node_object *record);

    wxPelgorSketchPanel *m_panel;
    std::map<int, wxPelgorSketchGUIObject *> m_widgets;
    std::map<int, std::string> m_signatures;
    model_hnd m_model = nullptr;
    int m_view = -1;
    bool m_syncing = false;
};
