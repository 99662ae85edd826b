// The input/output object pane: the page of the object's kind, and the report of each change.
#include "gui/sketch/wxPelgorIOObjectProperties.h"

#include <wx/sizer.h>

#include "gui/sketch/object_pane_host.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorIOObjectProperties_Graph.h"
#include "gui/sketch/wxPelgorIOObjectProperties_Slider.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

// Hosts one settings page at a time and carries changes from it to the window. Populate drops the
// old page, notes the view and index, and builds the page that the record's kind asks for. The
// pages read the record through this pane, write it themselves and then call Changed. Closing, by
// whichever route, ends in ApplyAndClose, which saves before it tells the host.
wxPelgorIOObjectProperties::wxPelgorIOObjectProperties(wxPelgorObjectPaneHost *host) : m_topWindow(host) {}

bool wxPelgorIOObjectProperties::Create(wxWindow *parent, wxWindowID id, const wxPoint &position, const wxSize &size,
                                        long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxPanel::Create(parent, id, position, size, style, wxS("panel"))) return false;
    CreateControls();
    return true;
}

void wxPelgorIOObjectProperties::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    m_innerPanel = new wxPanel(this, wxID_ANY);
    m_innerPanel->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    top->Add(m_innerPanel, wxSizerFlags(1).Expand());
    SetSizer(top);
    // Escape arrives here too: BindEscapeToClose calls Close, which sends this close event and so
    // reaches ApplyAndClose.
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorIOObjectProperties::OnClose, this);
    Bind(wxEVT_DESTROY, &wxPelgorIOObjectProperties::OnDestroy, this);
    BindEscapeToClose(this);
}

model_hnd wxPelgorIOObjectProperties::GetModel() const { return m_sketchState ? m_sketchState->model : nullptr; }

// The record is looked up on each call, never cached, so undo or a moved record leaves no stale
// pointer here. Only a comment record with the reference flag counts; an index above 0xFFFF gives
// null.
tag_node_object *wxPelgorIOObjectProperties::GetObjectRecord() const
{
    if (!m_sketchState || m_objectIndex == no_sketch_object || m_objectIndex > 0xFFFF) return nullptr;
    tag_node_object *record = GetSketchNode(part_view(m_sketchState), static_cast<int>(m_objectIndex));
    return record && record->kind == sketch_kind_comment && (record->flags & node_flag_reference) ? record : nullptr;
}

void wxPelgorIOObjectProperties::RemovePages()
{
    for (wxWindow *page : {static_cast<wxWindow *>(m_graphPage), static_cast<wxWindow *>(m_sliderPage)}) {
        if (!page) continue;
        m_innerPanel->GetSizer()->Detach(page);
        page->Destroy();
    }
    m_graphPage = nullptr;
    m_sliderPage = nullptr;
}

void wxPelgorIOObjectProperties::Populate(tag_model_window_part *part, uint32_t index)
{
    // Goes before the new view and index are set: a page saves through these two fields, so an old
    // page must not outlive the switch.
    RemovePages();
    m_sketchState = part;
    m_objectIndex = index;
    const tag_node_object *record = GetObjectRecord();
    // Without a record, -1 matches no kind and the pane stays empty.
    PopulateSubDialogs(record ? record->label_position : -1);
    m_innerPanel->Layout();
    Layout();
    Fit();
    Refresh();
    Update();
}

uint32_t wxPelgorIOObjectProperties::Repopulate()
{
    Populate(m_sketchState, m_objectIndex);
    return GetObjectRecord() ? m_objectIndex : no_sketch_object;
}

void wxPelgorIOObjectProperties::PopulateSubDialogs(int kind)
{
    wxWindow *page = nullptr;
    if (kind == io_kind_slider) {
        m_sliderPage = new wxPelgorIOObjectProperties_Slider(this, m_innerPanel);
        m_sliderPage->Populate();
        page = m_sliderPage;
    } else if (kind == io_kind_custom_graph || kind == io_kind_tool_output) {
        m_graphPage = new wxPelgorIOObjectProperties_Graph(this, m_innerPanel);
        // Kind and mode are numbered differently: kind 1 gives mode 1, but kind 2 gives mode 0.
        m_graphPage->Populate(kind == io_kind_custom_graph ? 1 : 0, false);
        page = m_graphPage;
    }
    if (page) m_innerPanel->GetSizer()->Add(page, wxSizerFlags(1).Expand());
}

void wxPelgorIOObjectProperties::Changed()
{
    if (m_topWindow && GetObjectRecord()) m_topWindow->OnIOObjectPropertiesChanged(static_cast<int>(m_objectIndex));
}

void wxPelgorIOObjectProperties::ApplyAndClose()
{
    if (m_closing) return;
    if (m_sliderPage) m_sliderPage->SaveChanges();
    if (m_graphPage) m_graphPage->SaveChanges();
    // Set after the saves and before the host is called, so a field that loses the focus during
    // the teardown does not save again.
    m_closing = true;
    if (m_topWindow) m_topWindow->CloseObjectPane(property_pane_io_object, true);
}

void wxPelgorIOObjectProperties::OnClose(wxCloseEvent &) { ApplyAndClose(); }
