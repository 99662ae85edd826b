// The floating properties pane of one input/output object: a slider (its slider page), a
// custom graph or table, or an analysis tool's output (its graph page). The pages write the
// object's settings at once; each real change is one undo point "IO Object property change".
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/panel.h>

#include "engine/model/model_block.h"

#include "gui/sketch/wxPelgorFloatingPropertiesPanelBase.h"

class wxPelgorIOObjectProperties_Graph;
class wxPelgorIOObjectProperties_Slider;
struct tag_model_window_part;
struct tag_node_object;

// IO kinds of input/output objects (the text position byte of their comment record).
enum { io_kind_slider = 0, io_kind_custom_graph = 1, io_kind_tool_output = 2, io_kind_slider_array = 3 };

class wxPelgorIOObjectProperties : public wxPanel, public wxPelgorFloatingPropertiesPanelBase {
public:
    explicit wxPelgorIOObjectProperties(wxPelgorObjectPaneHost *host);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &position, const wxSize &size, long style);

    // Points the pane at object index of the shown view: the page of its kind replaces the
    // one shown (kind 3 and others show none).
    void Populate(tag_model_window_part *part, uint32_t index);
    uint32_t Repopulate() override;

    // The pages write at once and report each change themselves: nothing is held back.
    void ApplyChanges() override {}
    void OnClose(wxCloseEvent &event) override;
    void OnDestroy(wxWindowDestroyEvent &) override {}
    // The close buttons of the pages, Escape and a close request: the field being typed in is
    // saved first (once), then the pane closes after the asking handler.
    void ApplyAndClose();
    // Set once the pane closes: the pages save nothing more when their fields lose the focus.
    bool IsClosing() const { return m_closing; }
    // A page changed the record: the window tells the sketch and records the undo point.
    void Changed();

    wxPelgorObjectPaneHost *GetTopWindow() const { return m_topWindow; }
    model_hnd GetModel() const;
    tag_node_object *GetObjectRecord() const;
    tag_model_window_part *GetSketchState() const { return m_sketchState; }
    uint32_t GetObjectIndex() const { return m_objectIndex; }
    wxPelgorIOObjectProperties_Graph *GetGraphPage() const { return m_graphPage; }
    wxPelgorIOObjectProperties_Slider *GetSliderPage() const { return m_sliderPage; }

private:
    void CreateControls();
    void RemovePages();
    void PopulateSubDialogs(int kind);

    wxPelgorObjectPaneHost *m_topWindow;
    wxPanel *m_innerPanel = nullptr;
    wxPelgorIOObjectProperties_Graph *m_graphPage = nullptr;
    wxPelgorIOObjectProperties_Slider *m_sliderPage = nullptr;
    tag_model_window_part *m_sketchState = nullptr;
    uint32_t m_objectIndex = no_sketch_object;
    bool m_closing = false;
};

