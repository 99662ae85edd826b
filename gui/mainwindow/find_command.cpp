// Finding a variable on the sketch: the workbench variable or the selected one, searched
// from the object after the last hit through the shown view, then through the other views
// in turn, wrapping round to the first.
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "engine/model/symbol_table.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_records.h"

namespace {
// The first variable word of sym in view at or after index from; 0 when none. With
// primary_only, only words that stand for the variable itself (not its shadows) count.
int find_word(tag_sketch_view *view, uint32_t sym, int from, bool primary_only)
{
    if (!view || !sym) return 0;
    int next = view_record(view)->object_count;
    for (int i = from < 1 ? 1 : from; i < next; i++) {
        const tag_node_object *record = GetSketchNode(view, i);
        if (!record || record->kind != sketch_kind_variable || record->reference != sym) continue;
        if (primary_only && !(record->flags & 0x01)) return 0;
        return i;
    }
    return 0;
}

wxString symbol_text(model_hnd model, uint32_t sym)
{
    const char *name = symbol_name_text(model, sym);
    return name ? wxString::FromUTF8(name) : wxString();
}

void show_message(const wxString &text)
{
    wxMessageBox(text, wxS("Message"), wxOK | wxCENTRE);
}
}  // namespace

uint32_t wxPelgorTopWindow::SelectedVariableSymbol(int *word) const
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!m_part.model || !panel) return 0;
    std::set<int> selected = panel->GetSelection();
    tag_sketch_view *view = part_view(&m_part);
    if (selected.size() == 2) {
        // a valve with its flow word: the word is the variable
        for (auto it = selected.begin(); it != selected.end();)
            if (view_object_kind(view, *it) == sketch_kind_valve) it = selected.erase(it);
            else ++it;
    }
    if (selected.size() != 1) return 0;
    const tag_node_object *record = GetSketchNode(view, *selected.begin());
    if (!record || record->kind != sketch_kind_variable) return 0;
    if (word) *word = *selected.begin();
    return static_cast<uint32_t>(record->reference);
}

void wxPelgorTopWindow::FindVariableOnSketch(wxCommandEvent &event)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!m_part.model || !panel) return;
    const bool ctrl = wxGetKeyState(WXK_CONTROL);
    uint32_t sym = 0;
    if (event.GetId() == id_find_next) {
        sym = m_workbenchSymbol;
    } else if (event.GetId() == id_find_previous) {
        int word = 0;
        sym = SelectedVariableSymbol(&word);
        // the search goes on after the selected word
        if (sym) m_findAgainWordIndex = word + 1;
    }
    // finding by a typed name waits for the variable picker
    if (!sym) return;
    const wxString name = symbol_text(m_part.model, sym);

    // a search goes on from the last hit only while that hit is still what is selected
    if (m_findAgainWordIndex > 1 && !panel->GetSelection().count(m_findAgainWordIndex - 1)) m_findAgainWordIndex = 1;
    int hit = find_word(part_view(&m_part), sym, m_findAgainWordIndex, false);
    if (!hit) {
        const int start = m_part.view_index, count = model_head(m_part.model)->sketch_view_count;
        std::set<int> kept_selection = panel->GetSelection();
        const int kept_index = m_findAgainWordIndex;
        for (int v = (start + 1) % count; v != start && !hit; v = (v + 1) % count) {
            tag_sketch_view *other = sketch_view_at(m_part.model, v);
            if (!other || !view_record(other)->name[0] || view_record(other)->object_count <= 1) continue;
            if (!find_word(other, sym, 1, ctrl)) continue;
            SetCurrentView(v, true, true, true);
            hit = find_word(part_view(&m_part), sym, 1, false);
        }
        if (!hit) {
            // back at the view the search started on
            bool earlier = find_word(part_view(&m_part), sym, 1, false) != 0;
            panel->SelectionClear();
            for (int index : kept_selection) panel->SelectionAdd(index, false);
            panel->SelectionChanged(true);
            panel->Refresh();
            if (!earlier) m_findAgainWordIndex = kept_index;
            show_message(wxString::Format(GetMessageText(earlier ? key_find_only_earlier : key_find_not_found), name));
            return;
        }
    }
    m_findAgainWordIndex = hit + 1;
    panel->SelectionClear();
    panel->SelectionAdd(hit, false);
    panel->SelectionChanged(true);
    SetWorkBenchVar(name, false);
    const tag_node_object *record = GetSketchNode(part_view(&m_part), hit);
    panel->ResetVirtualSize();
    panel->ScrollToShowRect(wxRect(record->x - record->width, record->y - record->height, 2 * record->width,
                                   2 * record->height),
                            false);
    panel->Refresh();
}
