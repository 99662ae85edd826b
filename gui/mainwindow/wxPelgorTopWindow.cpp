// The main window: frame, menu bar, model attachment, closing and the title.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <cstring>

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "engine/files/model_file_open.h"
#include "engine/files/model_state.h"
#include "engine/files/model_text_file.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/gv.h"
#include "gui/app/gui_messages.h"
#include "gui/app/gui_text.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/model_settings_rewrite.h"
#include "gui/app/resource_archive.h"

namespace {
constexpr int status_fields = 2;
constexpr int path_bytes = 1025;
}  // namespace

wxPelgorTopWindow *wxPelgorTopWindow::s_openTarget = nullptr;

wxPelgorTopWindow::wxPelgorTopWindow()
    : wxFrame(nullptr, wxID_ANY, GetMessageText(key_caption), wxDefaultPosition,
              wxGetClientDisplayRect().GetSize() * 3 / 4)
{
    SetIcon(LoadArchiveIcon(wxS("pelgor_icon.svg")));
    BuildMenuBar();
    CreateStatusBar(status_fields);
    m_sketchWindow = new wxPelgorSketchWindow(this, this);
    m_sketchWindow->ShowWorkbenchVariable(GetMessageText(key_workbench_none));
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_sketchWindow, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorTopWindow::OnClose, this);
    BindMenuCommands();
    Maximize(true);
}

wxPelgorTopWindow::~wxPelgorTopWindow()
{
    if (m_part.model) CloseModel(nullptr);
}

void wxPelgorTopWindow::RefreshSketch()
{
    if (m_sketchWindow) m_sketchWindow->GetSketchPanel()->Refresh();
}

bool wxPelgorTopWindow::OpenModelFile(const wxString &path)
{
    if (m_part.model && !CloseModel(nullptr)) return false;
    if (!path.empty() && !wxFileName::FileExists(path)) {
        wxMessageBox(wxString::Format(GetMessageText(key_no_such_model), path), GetMessageText(key_caption),
                     wxOK | wxCENTRE, this);
    }
    bool from_file = !path.empty() && wxFileName::FileExists(path);
    char buffer[path_bytes] = {};
    wxString absolute = from_file ? wxFileName(path).GetAbsolutePath() : wxString();
    strncpy(buffer, absolute.utf8_str(), sizeof buffer - 1);
    // With windows the engine hands the opened model to this window itself.
    s_openTarget = this;
    model_hnd model = open_model_file(from_file ? 1 : 0, 0, buffer, nullptr);
    if (!model && from_file) {
        buffer[0] = 0;
        model = open_model_file(0, 0, buffer, nullptr);  // an empty model instead
        from_file = false;
    }
    s_openTarget = nullptr;
    if (!model) return false;
    if (m_part.model != model) AttachModel(model, from_file ? absolute : wxString());
    return true;
}

void wxPelgorTopWindow::AttachModel(model_hnd model, const wxString &path)
{
    if (m_part.model && m_part.model != model) CloseModel(nullptr);
    m_modelPath = path;
    // the current model belongs to this window: the engine never frees it
    if (GV.current_model != model) set_current_model(model, this, 0, nullptr, path.empty() ? nullptr : static_cast<const char *>(path.utf8_str()));
    load_working_view(&m_part, model, 0);
    m_part.sketch_ready = true;
    wxPelgorSketchPanel *panel = m_sketchWindow->GetSketchPanel();
    panel->ClearDrawingCaches();
    m_sketchWindow->ReloadViewList();
    panel->ResetVirtualSize();
    UpdateTitle();
}

void wxPelgorTopWindow::SwitchToView(int index)
{
    if (!m_part.model) return;
    load_working_view(&m_part, m_part.model, index);
    m_part.sketch_ready = true;
    m_sketchWindow->GetSketchPanel()->ClearDrawingCaches();
    m_sketchWindow->GetSketchPanel()->ResetVirtualSize();
}

void wxPelgorTopWindow::SetHideLevel(int level)
{
    if (!m_part.model || level < 0 || level > 17) return;
    m_part.hide_level = level;
    m_sketchWindow->SetHideLevelChoice(level);
    m_sketchWindow->GetSketchPanel()->Refresh();
}

bool wxPelgorTopWindow::CloseModel(wxCloseEvent *event)
{
    if (m_runMode != 0) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE);
        if (event) event->Veto();
        return false;
    }
    model_hnd model = m_part.model;
    if (!model) return true;
    if (!m_modelPath.empty()) rewrite_model_settings_section(model, m_modelPath.utf8_str());
    m_part = tag_model_window_part{};
    if (GV.current_model == model) GV.current_model = nullptr;
    free_model(model, 0);
    m_modelPath.clear();
    if (m_sketchWindow) m_sketchWindow->GetSketchPanel()->ClearDrawingCaches();
    return true;
}

void wxPelgorTopWindow::OnClose(wxCloseEvent &event)
{
    if (!CloseModel(&event)) return;
    Destroy();
}

void wxPelgorTopWindow::OnOpenCommand(wxCommandEvent &)
{
    wxFileDialog dialog(this, GetMessageText(key_open).BeforeFirst('\t'), wxString(), wxString(),
                        GetMessageText(key_model_file_filter), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) OpenModelFile(dialog.GetPath());
}

void wxPelgorTopWindow::OnNewCommand(wxCommandEvent &)
{
    if (m_part.model && !CloseModel(nullptr)) return;
    OpenModelFile(wxString());
}

bool wxPelgorTopWindow::SaveModel(bool save_as)
{
    if (!m_part.model) return false;
    wxString path = m_modelPath;
    if (save_as || path.empty()) {
        wxString filter = GetMessageText(key_filter_model_text) + wxS(" (*.mdl)|*.mdl");
        wxString start = path.empty() ? wxString(wxS("untitled.mdl")) : wxFileName(path).GetFullName();
        wxFileDialog dialog(this, GetMessageText(key_save_as_title), path.empty() ? wxGetCwd() : wxFileName(path).GetPath(),
                            start, filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return false;
        wxFileName chosen(dialog.GetPath());
        if (!chosen.GetExt().IsSameAs(wxS("mdl"), false)) chosen.SetFullName(chosen.GetFullName() + wxS(".mdl"));
        path = chosen.GetFullPath();
    }
    // the engine writes through a temporary file and keeps the old file when it fails
    if (write_model_text(m_part.model, path.utf8_str(), 0, 0, 0) != 1) return false;
    m_modelPath = path;
    UpdateTitle();
    return true;
}

void wxPelgorTopWindow::UpdateTitle()
{
    wxString name = m_modelPath.empty() ? GetMessageText(key_untitled) : wxFileName(m_modelPath).GetFullName();
    wxString version = GetMessageText(key_caption) + wxS(" ");
    wxString title = version + wxString::Format(GetMessageText(key_title), name, IsModified() ? wxS("*") : wxS(""), wxS(""));
    CallAfter([this, title]() { SetTitle(title); });
}
