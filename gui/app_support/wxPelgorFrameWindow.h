// A frame window with a docking-kit tool bar made when first needed, whose tools take
// their pictures from the art provider; the toolkit can make it by its class name.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/frame.h>

class wxPelgorFrameWindow : public wxFrame {
public:
    // What a tool runs: a member of the frame (a derived frame casts its own members).
    using ToolHandler = void (wxPelgorFrameWindow::*)(wxEvent &);

    wxPelgorFrameWindow() = default;
    wxPelgorFrameWindow(wxWindow *parent, wxWindowID id, const wxString &title)
    {
        Create(parent, id, title);
    }
    ~wxPelgorFrameWindow() override;

    // Makes the tool bar once, as a child of the frame: plain background and an overflow
    // button, with text labels when the "IconLabels_NG" preference is 1.
    void EnsureToolBar();
    // Adds a normal tool (the tool bar made first when there is none): its picture is the
    // art provider's artId for tool bars at the sketch icon size, or bitmap when artId is
    // empty. handler runs for the tool's command and for a left press with its id.
    void AddTool(int id, const wxString &label, const wxBitmap &bitmap, const wxString &shortHelp,
                 const wxString &artId, ToolHandler handler);
    // Null until EnsureToolBar or AddTool.
    wxAuiToolBar *GetAuiToolBar() const { return m_toolBar; }

private:
    wxAuiToolBar *m_toolBar = nullptr;  // a child window: the frame destroys it

    wxDECLARE_DYNAMIC_CLASS(wxPelgorFrameWindow);
};
