// The floating options panel of one valve: the side of the valve its flow's name is shown
// on, and the valve's own colour (usable in the classic sketch only). Each change writes
// its own field at once with the undo point "Valve edit".
#pragma once

#include <wx/panel.h>

#include "gui/sketch/wxPelgorFloatingPropertiesPanelBase.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
struct tag_node_object;

class wxPelgorValveEditorDialog : public wxPanel, public wxPelgorFloatingPropertiesPanelBase {
public:
    explicit wxPelgorValveEditorDialog(wxPelgorObjectPaneHost *host);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &position, const wxSize &size, long style);

    // Points the panel at valve index of the shown view and fills the controls; the colour
    // row is usable only with colourEditing. Without a sketch state the pane closes; a
    // missing valve leaves the panel without one.
    void Populate(tag_model_window_part *part, uint32_t index, bool colourEditing);
    uint32_t Repopulate() override;
    void ClosePanel();

    void OnClose(wxCloseEvent &event) override;
    void OnDestroy(wxWindowDestroyEvent &) override {}
    void ApplyChanges() override {}

    void OnPosition(wxCommandEvent &event);
    void OnDefaultColour(wxCommandEvent &event);
    void OnColour(wxCommandEvent &event);
    void OnCloseButton(wxCommandEvent &event);
    void EnableWindows();

    uint32_t GetObjectIndex() const { return m_objectIndex; }
    wxChoice *GetPositionChoice() const { return m_positionChoice; }
    wxCheckBox *GetDefaultColourCheck() const { return m_defaultColourCheck; }
    wxButton *GetColourButton() const { return m_colourButton; }

private:
    void CreateControls();
    tag_node_object *Record();
    void Written();

    wxPelgorObjectPaneHost *m_topWindow;
    bool m_colourEditing = false;
    uint32_t m_objectIndex = no_sketch_object;
    tag_model_window_part *m_sketchState = nullptr;
    bool m_populating = false;
    wxStaticText *m_colourLabel = nullptr;
    wxCheckBox *m_defaultColourCheck = nullptr;
    wxButton *m_colourButton = nullptr;
    wxChoice *m_positionChoice = nullptr;
};
