// The comment editor and input/output object panes of the main window, and what a
// comment's link asks of the window: opening a model, simulating into a run data file.
#include "gui/tool_windows/wxPelgorToolBarEditor.h"
#include "gui/output/wxPelgorCustomGraphControlPanelPane.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/comment_messages.h"
#include "gui/sketch/wxPelgorCommentEditor.h"
#include "gui/sketch/wxPelgorIOObjectProperties.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

#include "gui/app_support/gui_text.h"

bool wxPelgorTopWindow::OpenLinkedModel(const wxString &path) { return OpenModelFileRequest(path, false); }

// The path travels only through the run name box, because the event handed to OnSimulate carries
// nothing but its type. The box must therefore be set first, and it keeps the path afterwards.
void wxPelgorTopWindow::SimulateIntoRunFile(const wxString &path)
{
    SetRunNameBoxText(path);
    wxCommandEvent event(wxEVT_MENU);
    OnSimulate(event);
}

// Does nothing without an open model and a sketch. The index is cast to unsigned, so it must name
// an existing object: -1 would reach Populate as 4294967295.
void wxPelgorTopWindow::ShowCommentEditorPane(int index, bool new_object)
{
    if (!m_part.model || !GetSketchPanel()) return;
    MakeShownModelCurrent();
    auto *panel = FloatingOptionsPaneCommon<wxPelgorCommentEditor>(property_pane_comment, wxSize(500, 300));
    panel->Populate(&m_part, static_cast<uint32_t>(index), new_object);
    RevealObjectPane(property_pane_comment, false);
    // Focus is set last, once the pane has been filled and revealed, so that typing goes straight
    // into the comment's text.
    panel->GetTextBox()->SetFocus();
}

void wxPelgorTopWindow::ShowIOObjectPropertiesPane(int index)
{
    if (!m_part.model || !GetSketchPanel()) return;
    MakeShownModelCurrent();
    auto *panel = FloatingOptionsPaneCommon<wxPelgorIOObjectProperties>(property_pane_io_object, wxSize(600, 350));
    panel->Populate(&m_part, static_cast<uint32_t>(index));
    RevealObjectPane(property_pane_io_object, true);
}

// A read-only view is left untouched and gets no undo point. Otherwise the undo point comes last,
// after the object and its embedded graph have been brought up to date.
void wxPelgorTopWindow::OnIOObjectPropertiesChanged(int index)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!panel || IsReadOnlyView()) return;
    panel->RefreshObject(index);
    panel->CreateEmbeddedGraphs(1, index);
    URPoint(GetMessageText(key_cmt_undo_io_change), 1, -1);
}

void wxPelgorTopWindow::FillAnalysisToolChoice(wxItemContainer *choice)
{
    wxPelgorToolBarEditor::PopulateCurrentTools_Analysis(choice);
}

void wxPelgorTopWindow::EditCustomGraphDefinition(const wxString &name, wxWindow *parent)
{
    // When the edit returns false, the embedded graphs are left as they are.
    if (!m_part.model || !edit_custom_graph_definition(this, parent, name, false)) return;
    // the objects that show a custom graph show the edited one
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        // Passes -1 where a change to one object passes its index, since several objects may show
        // the edited graph.
        panel->CreateEmbeddedGraphs(1, -1);
        panel->Refresh();
    }
}
