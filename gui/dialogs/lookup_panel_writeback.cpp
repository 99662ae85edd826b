// Where the lookup editor panel's points go after each change: nowhere (the text modes),
// the live run, the model's lookup table with the set-up's pending points, or the model's
// current reference-mode set; and the lookup's definition text.
#include <cstring>
#include <string>

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "engine/files/refmode_store.h"
#include "engine/model/constant_values.h"
#include "engine/model/lookup_edit.h"
#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/report.h"
#include "engine/runtime/utf8_text.h"
#include "engine/session/session.h"
#include "engine/analysis/lookup_edit_entry.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/dialogs/wxPelgorLookupEditorHost.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"

// The mode alone decides where an edit goes. The live, set-up and picker modes pass through the
// engine's edit buffer at each change, while the engine and text modes leave the points in the
// panel until their host asks for them.
void wxPelgorLookupEditorPanel::OnPointsChanged()
{
    switch (mode) {
    case lookup_mode_equation:
        if (onEquationPointsChanged) onEquationPointsChanged();  // the editor's page stores the text
        break;
    case lookup_mode_engine:
    case lookup_mode_text:
        break;  // the host takes the points when it is done
    case lookup_mode_live:
        // The call after this one is handed no points, so the edit buffer has to hold them first.
        CopyPointsToEngine();
        apply_live_lookup(1, session_live_state());
        break;
    case lookup_mode_setup:
    case lookup_mode_picker:
        WriteToEngineLookup();
        break;
    case lookup_mode_refmode:
        StoreReferenceMode();
        break;
    default:
        break;  // an on-sketch control keeps its edits to itself
    }
}

// Fills the engine's edit buffer from the panel. When the buffer cannot be made large enough it
// returns before the count, the points or the labels are written.
void wxPelgorLookupEditorPanel::CopyPointsToEngine()
{
    const int32_t n = static_cast<int32_t>(points.size());
    if (n > lookup_edit.capacity && lookup_edit_resize(n, nullptr, nullptr) != 0) return;
    // Reached when the capacity already suffices but nothing is allocated, as with no points at
    // all: 0 is not above a capacity of 0, so the first test does not allocate.
    if (!lookup_edit.points && lookup_edit_resize(lookup_edit_min_capacity, nullptr, nullptr) != 0) return;
    lookup_edit.count = n;
    for (int32_t i = 0; i < n; i++) {
        lookup_edit.points[i] = points[static_cast<size_t>(i)].x;
        // One array holds both halves, with the y values starting at the capacity and not at the
        // count. With a capacity of 100 and 3 points, x is at 0 to 2 and y at 100 to 102. The
        // capacity is read after resizing, since that may change it.
        lookup_edit.points[lookup_edit.capacity + i] = points[static_cast<size_t>(i)].y;
    }
    // Label 0 is the description, 1 the x axis and 2 the y axis. A panel without a description
    // field leaves label 0 as it is.
    if (descriptionText) set_lookup_edit_label(descriptionText->GetValue().utf8_str(), 0);
    set_lookup_edit_label(graph->GetXAxisLabel().utf8_str(), 1);
    set_lookup_edit_label(graph->GetYAxisLabel().utf8_str(), 2);
    ReadRangeFields();
}

void wxPelgorLookupEditorPanel::WriteToEngineLookup()
{
    wxString full = GetFullName();
    CopyPointsToEngine();
    std::string name(full.utf8_str());
    // The scanner takes writable text, so it gets a copy of its own; the untouched name is still
    // needed for the search and for the report.
    std::string scan = name;
    tag_var_ref ref{};
    int64_t slot = 0;
    int type = model && scan_var_name(scan.data(), &ref, 0, 0) ? var_slot_from_name(model, name.c_str(), nullptr, &slot, 0, 0)
                                                                : 0;
    // With no model, or a name that cannot be scanned, the type is 0 and ends here too. By then
    // the edit buffer already holds the new points, but the model's table and the pending points
    // are unchanged.
    if (type != LOOKUP) {
        report(0, msg_box_error, "Lost Lookup %s", name.c_str());
        return;
    }
    if (lookup_edit.record) lookup_edit.record->lookup_index = slot;
    install_lookup_from_edit(session_model(), slot, session_live_state());
    if (owner) owner->SetPendingLookupPoints(slot, points);
}

// Works only on a live panel with a run table present. The engine loads the lookup into the edit
// buffer again, and the panel is refilled from there; the undo history is emptied because its
// steps belong to the discarded edits.
void wxPelgorLookupEditorPanel::OnReset()
{
    if (!live || !run_ctx->drevlism_start_tab_hndl) return;
    std::string full(GetFullName().utf8_str());
    edit_lookup(full.c_str(), 2, model, session_live_state());
    history.clear();
    historyIndex = 0;
    graph->SetLookupName(GetFullName());
    // The capacity goes along with the count because the y values are found at that offset in the
    // points.
    SetLookupData(lookup_edit.name, lookup_edit.record ? lookup_edit.record->labels : nullptr, lookup_edit.count,
                  lookup_edit.points, lookup_edit.capacity, lookup_edit.xmin, lookup_edit.xmax, lookup_edit.xstep,
                  lookup_edit.ymin, lookup_edit.ymax);
    UpdateHistoryTools();
    graph->SetLookupPoints(points);
    OnGraphPointsChanged();
}

void wxPelgorLookupEditorPanel::StoreReferenceMode()
{
    tag_model_settings *s = settings_of(model);
    if (!model || symbol < 1 || !s) return;
    tag_var_element key{};
    key.variable = static_cast<uint32_t>(symbol);  // every variable is one element here
    // The store takes x and y as two separate arrays, while the panel keeps pairs.
    std::vector<float> x, y;
    for (const lookupPt &p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    // A negative result means nothing was stored, so no undo point is made and the entries are not
    // resolved again.
    if (store_refmode_points(s, &key, x.data(), y.data(), static_cast<int32_t>(points.size())) < 0) return;
    ResolveReferenceModeEntries();
    if (owner) owner->LookupUndoPoint(wxS("Ref mode changed"));  // marks the model modified too
}

wxString wxPelgorLookupEditorPanel::GetLookupText()
{
    CopyPointsToEngine();
    std::string name(GetFullName().utf8_str());
    const char *text = lookup_edit_text(name.c_str());
    return wxString::FromUTF8(text ? text : "");
}

namespace {

// Writes points as lookup index of one lookup table (records, data block); false when the
// table has no such lookup or its block cannot grow.
bool write_lookup_points(void *records, uint64_t count, tag_hblk_head **block, int64_t index,
                         const std::vector<lookupPt> &points)
{
    // For a table of 5 lookups, indexes 0 to 4 pass.
    if (!records || !block || index < 0 || static_cast<uint64_t>(index) >= count) return false;
    tag_lookup_rec *rec = static_cast<tag_lookup_rec *>(records) + index;
    const auto n = static_cast<int32_t>(points.size());
    // Points that fit in the present count are written in place: 3 points over 5 reuse the same
    // space. For 8 over 5, two new stretches of 32 bytes are appended, one for x and one for y.
    // The record takes the new offsets only when both appends succeed, so a failure leaves the
    // lookup with its old points.
    if (lookup_point_count(rec) < n) {
        uint32_t x = hblk_append(block, static_cast<uint32_t>(n) * 4, 0);
        uint32_t y = x ? hblk_append(block, static_cast<uint32_t>(n) * 4, 0) : 0;
        if (!y) return false;
        rec->x_offset = x;
        rec->y_offset = y;
    }
    // Taken from the block after the appends, as a pointer from before them could be stale. The
    // offsets count floats, although the appends are given sizes in bytes.
    auto *data = reinterpret_cast<float *>(*block);
    if (run_ctx->lookup_block == block) run_ctx->lookup_data = data;  // the block may have moved
    set_lookup_point_count(rec, n);
    for (int32_t i = 0; i < n; i++) {
        data[rec->x_offset + static_cast<uint32_t>(i)] = points[static_cast<size_t>(i)].x;
        data[rec->y_offset + static_cast<uint32_t>(i)] = points[static_cast<size_t>(i)].y;
    }
    return true;
}

}  // namespace

wxString wxPelgorLookupEditorPanel::GetLookupPointsText()
{
    CopyPointsToEngine();
    wxString text = wxString::FromUTF8(lookup_edit_text(nullptr)).Strip(wxString::both);
    // At most one bracket is taken from each end, so "((0,0),(10,5))" becomes "(0,0),(10,5)" and
    // the brackets of the points stay.
    if (text.StartsWith(wxS("("))) text = text.Mid(1);
    if (text.EndsWith(wxS(")"))) text.RemoveLast();
    return text.Strip(wxString::both);
}

// The slot is the lookup's index in the model's table. If that table cannot be written, the user
// gets a message and the session's copy is left alone, so the copy never gets points the model
// lacks. The copy has its own records and block, but the model's lookup count bounds both.
void SetLiveLookupPoints(int64_t slot, const std::vector<lookupPt> &points, wxWindow *parent)
{
    tag_model_block *m = model_head(session_model());
    if (!m || !write_lookup_points(m->lookup_records, m->lookup_count, m->run_structure, slot, points)) {
        wxMessageBox(GetMessageText(key_lookup_no_setup), GetMessageText(key_save_changes_caption), wxOK | wxCENTRE,
                     parent);
        return;
    }
    // a run starts from the session's copy of the table when there is one
    if (run_ctx->sess_lookup_recs && run_ctx->sess_lookup_block)
        write_lookup_points(run_ctx->sess_lookup_recs, m->lookup_count, run_ctx->sess_lookup_block, slot, points);
}
