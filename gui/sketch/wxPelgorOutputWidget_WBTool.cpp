// The analysis tools' output place on the sketch.
#include "gui/sketch/wxPelgorOutputWidget_WBTool.h"

#include <wx/sizer.h>

// Keeps at most one native child window stretched over the widget: attaching places and sizes it
// once, and the size handler repeats that whenever the widget's own size changes.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorOutputWidget_WBTool, wxWindow);

wxPelgorOutputWidget_WBTool::wxPelgorOutputWidget_WBTool(wxWindow *parent, void *, const wxPoint &pos,
                                                         const wxSize &size, long style)
    : wxPelgorOutputWidget(parent, wxID_ANY, pos, size, style)
{
    // until the lock tool is taken, clicks select and move the object under it
    passMouseToParent = true;
    outputKind = output_tool_output;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_SIZE, &wxPelgorOutputWidget_WBTool::OnSize, this);
}

void wxPelgorOutputWidget_WBTool::AttachNativeWindow(wxWindow *parent, wxWindowID id, WXWidget nativeHandle)
{
    if (m_nativeWindow) {
        // The old window goes first and the pointer is cleared with it, so a size event cannot
        // reach a destroyed window.
        m_nativeWindow->Destroy();
        m_nativeWindow = nullptr;
    }
    m_nativeWindow = new wxNativeWindow(parent, id, nativeHandle);
    m_nativeWindow->Move(0, 0);
    m_nativeWindow->SetSize(GetSize());
    BindMouseEventsRecursively(m_nativeWindow, this);
}

void wxPelgorOutputWidget_WBTool::OnSize(wxSizeEvent &event)
{
    // Size events may come before anything has been attached.
    if (!m_nativeWindow) return;
    m_nativeWindow->Move(0, 0);
    m_nativeWindow->SetSize(event.GetSize());
}
