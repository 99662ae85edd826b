// The workbench variable, the one variable that analysis tools and output windows work on:
// made from a typed or selected name with optional subscripts, remembered in a history,
// shown in the status bar.
#include <string>

#include <wx/arrstr.h>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/tidy_name.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/mainwindow/wxPelgorToolBar.h"

namespace {

uint32_t lookup(model_hnd model, const wxString &name)
{
    wxString bare = name;
    bare.Trim(true).Trim(false);
    if (bare.empty()) return 0;
    std::string text(bare.utf8_str());
    uint32_t sym = find_symbol(model, text.data(), 0);
    if (sym) return sym;
    // a quoted name is stored as the model file writes it
    if (char *written = normalize_name(text.data(), 0, 0)) {
        std::string again = written;
        sym = find_symbol(model, again.data(), 0);
    }
    return sym;
}

// A name as the user reads it: a quoted name without its quotes and escapes.
wxString unquoted(const wxString &text)
{
    if (text.length() < 2 || !text.StartsWith(wxS("\"")) || !text.EndsWith(wxS("\""))) return text;
    wxString inner = text.Mid(1, text.length() - 2), out;
    for (size_t i = 0; i < inner.length(); i++) {
        if (inner[i] == '\\' && i + 1 < inner.length()) i++;
        out += inner[i];
    }
    return out;
}

wxString symbol_text(model_hnd model, uint32_t sym)
{
    const char *name = symbol_name_text(model, sym);
    return name ? wxString::FromUTF8(name) : wxString();
}
}  // namespace

void wxPelgorTopWindow::SetWorkBenchVar(const wxString &typed, bool selectOnSketch)
{
    model_hnd model = m_part.model;
    if (!model) return;
    wxString text = tidy_name(typed);
    // name [element, element ...]: every part must name something of the model, else the
    // workbench stays as it was
    wxString name = text.BeforeFirst('['), subscripts;
    uint32_t sym = lookup(model, name);
    if (text.Contains(wxS("["))) {
        wxString inside = text.AfterFirst('[').BeforeLast(']');
        wxArrayString parts = wxSplit(inside, ',');
        for (wxString &part : parts) {
            part.Trim(true).Trim(false);
            uint32_t element = lookup(model, part);
            if (!element) sym = 0;
            else subscripts += (subscripts.empty() ? wxString() : wxString(wxS(","))) + symbol_text(model, element);
        }
    }
    if (sym) {
        m_workbenchSymbol = sym;
        m_workbench = symbol_text(model, sym);
        if (!subscripts.empty()) m_workbench += wxS("[") + subscripts + wxS("]");
        // the model's settings hold it too: a refresh of the model's state (a worker asks
        // for one as live mode starts) takes the workbench from there, and a save writes it
        if (tag_model_settings *settings = settings_of(model))
            set_settings_text(settings, &settings_lines(settings)->workbench_name, m_workbench.utf8_str(), 0);
    }
    RecordSelectionHistory();
    ShowWorkbenchInStatusBar();
    if (m_sketchWindow) {
        if (selectOnSketch && !m_workbench.empty()) {
            wxPelgorSketchPanel *panel = m_sketchWindow->GetSketchPanel();
            // a live run names its workbench variable at every end, many times a second:
            // with nothing selected the sketch shows nothing new and is not painted again
            const bool selected = !panel->IsSelectionEmpty();
            if (selected) panel->SelectionClear();
            panel->SelectionChanged(true);
            if (selected) panel->Refresh();
        }
    }
    UpdateTitle();
    // sticky analysis tools follow the workbench variable
    if (sym && m_analysisToolBar) m_analysisToolBar->OnWorkbenchVariableChanged(1);
}

void wxPelgorTopWindow::ShowWorkbenchInStatusBar()
{
    if (!m_sketchWindow) return;
    if (m_workbench.empty()) {
        m_sketchWindow->ShowWorkbenchVariable(GetMessageText(key_workbench_none));
        return;
    }
    wxString shown = unquoted(m_workbench.BeforeFirst('['));
    if (m_workbench.Contains(wxS("["))) shown += wxS("[") + m_workbench.AfterFirst('[');
    m_sketchWindow->ShowWorkbenchVariable(shown);
}
