// The panel's tool switching and edit commands: tools and the property panes they close,
// cut, copy (a bitmap of the view on the clipboard, the structure in the program's own kept
// slot), paste, delete with its four-answer question, scrolling a rectangle into view, and
// the units check of the selected variables.
#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>

#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_check.h"
#include "engine/runtime/text_output.h"
#include "engine/sketch/picture_blocks.h"
#include "engine/sketch/sketch_links.h"
#include "engine/sketch/sketch_sizes.h"
#include "engine/sketch/sketch_variables.h"
#include "engine/sketch/structure_paste.h"
#include "gui/dialogs/wxPelgorPasteModelStructureDialog.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/wxPelgorSingleChoiceButtonsDialog.h"
#include "gui/sketch/control_tools.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorPopTextCtrl.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

void wxPelgorSketchPanel::OnSketchTool(wxCommandEvent &event)
{
    SwitchTool(event.GetId());
}

namespace {
// The units check's lines in the engine's text channel.
constexpr int report_line_bytes = 256, report_width = 70;

// The pane a tool works with stays open when the tool is taken; 0: none.
int pane_of_tool(int id)
{
    switch (id) {
    case sketch_tool_arrow: return property_pane_arrow;
    case sketch_tool_flow: return property_pane_valve;
    case sketch_tool_io_default: return property_pane_io_object;
    case sketch_tool_comment: return property_pane_comment;
    case sketch_tool_equation: return property_pane_equation;
    case sketch_tool_reference_mode: return property_pane_reference_graph;
    default: return 0;
    }
}
}  // namespace

void wxPelgorSketchPanel::SwitchTool(int id)
{
    if (!m_host) return;
    bool run = run_mode_in_progress(m_host->GetRunMode());
    if (run) return;
    if (m_nameEditor) m_nameEditor->CommitName(true);
    // the frame carries out the menu command that the bar also offers
    if (id == sketch_tool_bring_forward) return;
    int previous = m_host->GetSketchToolID();
    if (id != sketch_tool_lock && !m_host->LeaveLiveSimulation()) {
        m_host->PressSketchTool(previous);  // the clicked button comes up again
        return;
    }
    m_host->PressSketchTool(id);
    // the graphs and tables on the sketch take the mouse only while the lock tool works
    // them; with any other tool a click on them edits the sketch
    const bool pass = EmbeddingPassesMouse();
    for (auto &[index, widget] : m_embedded)
        if (widget) widget->SetPassMouseToParent(pass);
    if (id == sketch_tool_io_button) {
        // pressed, closing nothing and keeping a connection begun; the cursor shows the kind
        // the next click places
        SetCursorAndToolIcons(m_host->GetIOObjectToolID(), this, nullptr);
        return;
    }
    bool close[9] = {};
    int keep = pane_of_tool(id);
    for (int flag = 1; flag <= 8; flag++) close[flag - 1] = flag != keep;
    ClosePropertiesPanels(close);
    ResetToolState();
    UpdateAppearanceTools();
    // hand the panel the cursor and tooltip of what lies under the pointer now
    wxPoint client = ScreenToClient(wxGetMousePosition());
    wxPelgorMouseRegion region = GetMouseRegion(DeviceToLogical(client));
    SetHoverCursor(region);
    Refresh();
    SetRegionToolTip(region);
    SetFocus();
}

void wxPelgorSketchPanel::ClosePropertiesPanels(const bool (&flags)[9])
{
    if (!m_host || m_kind == 1) return;
    if (m_kind != 0) {
        wxFAIL_MSG(wxS("ClosePropertiesPanels: false"));
        return;
    }
    // always in this order, whichever flags are set
    static const int order[] = {7, 6, 1, 2, 3, 4, 5, 8};
    for (int flag : order)
        if (flags[flag - 1]) m_host->ClosePropertyPane(flag);
}

void wxPelgorSketchPanel::CopyCommand()
{
    if (m_nameEditor) {
        m_nameEditor->Copy();
        return;
    }
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!view || m_selection.empty()) return;
    // the kept structure reads the selection from the records' selection flag
    for (int i = 1; i < part_next_index(part); i++)
        if (unsigned char *record = GetSketchObject(view, i))
            record[3] = static_cast<unsigned char>((record[3] & ~0x01) | (m_selection.count(i) ? 0x01 : 0));
    tag_sketch_edit edit = MakeEdit();
    if (copy_sketch_structure(&edit, part->view_index)) {
        m_copySource = part->model;
        m_copyView = part->view_index;
    }
    wxBitmap bitmap = RenderSelectionBitmap();
    if (bitmap.IsOk() && wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
        wxTheClipboard->Close();
    }
}

wxBitmap wxPelgorSketchPanel::RenderSelectionBitmap()
{
    wxRect area = GetSelectionBounds();
    if (area.width <= 0 || area.height <= 0) return wxBitmap();
    int width = std::max(1, static_cast<int>(area.width * m_zoom)), height = std::max(1, static_cast<int>(area.height * m_zoom));
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC memory(bitmap);
    tag_model_window_part *part = m_host->GetSketchSpecific();
    wxColour background = GetSketchBackgroundColour(part);
    memory.SetBackground(wxBrush(background));
    memory.Clear();
    {
        wxGCDC dc(memory);
        dc.SetUserScale(m_zoom, m_zoom);
        dc.SetLogicalOrigin(area.x, area.y);
        wxRect paint = m_paintRect;
        auto regions = m_regions;
        m_paintRect = area;
        m_drawingOffScreen = true;
        DrawSketchONEDC(dc, background, false, false, true);
        m_drawingOffScreen = false;
        m_paintRect = paint;
        m_regions = regions;
    }
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}

void wxPelgorSketchPanel::CutCommand()
{
    if (!m_host || m_host->GetSketchToolID() == sketch_tool_lock) return;
    if (m_nameEditor) {
        m_nameEditor->Cut();
        return;
    }
    m_mouse.ReleaseCapture();
    CopyCommand();
    DeleteSelection(true);
}

void wxPelgorSketchPanel::PasteCommand()
{
    if (m_nameEditor) {
        m_nameEditor->Paste();
        return;
    }
    Paste(false);
}

void wxPelgorSketchPanel::PasteCentredCommand()
{
    Paste(true);
}

void wxPelgorSketchPanel::NotePastePoint(const wxPelgorMouseRegion &region, const wxPoint &point, int tool)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    bool pointer = tool == sketch_tool_lock || tool == sketch_tool_move;
    if (!part || !pointer || region.type != REGION_NOT_FOUND) {
        m_pastePointModel = nullptr;
        return;
    }
    m_pastePoint = point;
    m_pastePointModel = part->model;
    m_pastePointView = part->view_index;
}

namespace {
// Whether rect (sketch units) covers a word, valve, comment or picture of the view other
// than the objects from first to next - 1.
bool covers_other_objects(tag_sketch_view *view, int count, int first, int next, const wxRect &rect)
{
    for (int i = 1; i < count; i++) {
        if (i >= first && i < next) continue;
        const tag_node_object *record = GetSketchNode(view, i);
        if (!record || record->kind < sketch_kind_variable) continue;
        wxRect box(record->x - record->width, record->y - record->height, 2 * record->width, 2 * record->height);
        if (box.Intersects(rect)) return true;
    }
    return false;
}
// How often a paste steps on looking for a free place before it settles where it is.
constexpr int free_place_tries = 40;
}  // namespace

void wxPelgorSketchPanel::Paste(bool centred)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part) return;
    m_mouse.ReleaseCapture();
    int first = part_next_index(part);
    bool was_empty = first <= 1;
    // structure from another model may bring names this model has already: the user says
    // how they are named, or pastes nothing
    tag_paste_naming naming;
    if (m_copySource != part->model && paste_names_taken(part->model)) {
        wxPelgorPasteModelStructureDialog dialog(this);
        int choice = dialog.ShowModal();
        if (choice == wxPelgorPasteModelStructureDialog::choice_cancel) return;
        naming = dialog.GetNaming(choice);
    }
    tag_sketch_edit edit = MakeEdit();
    paste_sketch_structure(&edit, &naming);
    RefreshGeometry();
    ClearDrawingCaches();
    int next = part_next_index(part);
    // pasted words without an outline come without a size: fitted to their text here, where
    // they stand (a flow's name keeps its place by its valve)
    for (int i = first; i < next; i++)
        if (const tag_node_object *record = GetSketchNode(part_view(part), i); record && record->width == 0) {
            tag_sketch_edit sizing = MakeEdit();
            size_sketch_object(&sizing, i, 1);
            InvalidateObjectCaches(i);
        }
    m_selection.clear();
    for (int i = first; i < next; i++) SelectionAdd(i, false);
    tag_sketch_view *view = part_view(part);
    // the kept structure is a copy of the model: the panel remembers where it came from
    bool same_view = m_copySource == part->model && m_copyView == part->view_index;
    bool at_click = !centred && m_pastePointModel == part->model && m_pastePointView == part->view_index;
    m_pastePointModel = nullptr;  // the next paste does not land on this one
    std::map<int, wxPoint> old;
    // all by one shift: a valve and its flow's name keep their places to each other
    auto move_all = [&](const wxPoint &shift) {
        if (shift == wxPoint()) return;
        for (int i = first; i < next; i++) {
            tag_node_object *record = GetSketchNode(view, i);
            if (!record || record->kind < sketch_kind_variable) continue;
            old[i] = wxPoint(record->x, record->y);
            record->x = static_cast<int16_t>(ClampSketchCoordinate(record->x + shift.x));
            record->y = static_cast<int16_t>(ClampSketchCoordinate(record->y + shift.y));
            m_labelCache.erase(i);
        }
        RepairArrowsAfterMove(old);
    };
    FitOutlineToSelection();
    const wxPoint centre(m_outline.x + m_outline.width / 2, m_outline.y + m_outline.height / 2);
    if (centred) {
        wxSize client = GetClientSize();
        wxRect visible(DeviceToLogical(wxPoint(0, 0)),
                       wxSize(static_cast<int>(client.x / m_zoom), static_cast<int>(client.y / m_zoom)));
        move_all(wxPoint(visible.x + visible.width / 2 - centre.x, visible.y + visible.height / 2 - centre.y));
    } else if (at_click && next > first) {
        // where the user clicked last: the pasted objects centred on that point
        move_all(m_pastePoint - centre);
    } else if (next > first) {
        // the view they came from: off their originals by half a word; then, like pasting
        // into another view, on by the same step while they would cover other objects
        const wxPoint step(default_box_width / 2, default_box_height / 2);
        wxPoint shift = same_view ? step : wxPoint();
        const int count = part_next_index(part);
        auto covers = [&](const wxPoint &by) {
            wxRect rect = m_outline;
            rect.Offset(by);
            return covers_other_objects(view, count, first, next, rect);
        };
        for (int n = 0; n < free_place_tries && covers(shift); n++) shift += step;
        move_all(shift);
    }
    SelectionChanged(true);
    ResetVirtualSize();
    if (!centred && next > first) ScrollToShowRect(m_outline, was_empty && !same_view && !at_click);
    Refresh();
    m_host->URPoint(GetMessageText(key_paste_tool), 1, -1);
    SwitchTool(sketch_tool_move);
}

void wxPelgorSketchPanel::DeleteSelection(bool ask)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    m_mouse.ReleaseCapture();
    if (!part || m_selection.empty()) return;
    tag_sketch_view *view = part_view(part);
    int answer = 3;
    if (ask) {
        bool any = false, shadow = false, primary = false;
        for (int index : m_selection) {
            const unsigned char *record = GetSketchObject(view, index);
            if (!record) continue;
            any = true;
            if (record[2] == sketch_kind_variable) {
                if (reinterpret_cast<const tag_node_object *>(record)->flags & node_flag_primary) primary = true;
                else shadow = true;
            } else if (record[2] == sketch_kind_arrow) {
                primary = true;
            }
        }
        if (!any) return;
        if (m_testDeleteAnswer != -2) {
            answer = m_testDeleteAnswer;
        } else {
            wxString labels[4] = {GetMessageText(key_delete_cancel), GetMessageText(key_delete_sketch_only),
                                  GetMessageText(key_delete_shadows), GetMessageText(key_delete_variables)};
            bool enabled[4] = {true, true, shadow, primary};
            wxPelgorSingleChoiceButtonsDialog dialog(4, labels, enabled, 1, this, wxID_ANY,
                                                     GetMessageText(key_delete_title));
            answer = dialog.ShowModal();
        }
        if (answer <= 0) return;
    }
    Freeze();
    tag_sketch_edit edit = MakeEdit();
    std::vector<uint32_t> doomed;
    // ascending order: an arrow is judged after the word at its tail is gone
    for (int index : m_selection) {
        unsigned char *record = GetSketchObject(edit.view, index);
        if (!record) continue;
        if (answer == 1) {
            erase_sketch_object(edit.view, index);
            continue;
        }
        if (record[2] == sketch_kind_arrow) {
            auto *arrow = reinterpret_cast<tag_arrow_object *>(record);
            if (!view_object_kind(edit.view, arrow->from)) erase_sketch_object(edit.view, index);
            else if (view_object_kind(edit.view, arrow->to)) unlink_sketch_arrow(&edit, index, 0);
            else erase_sketch_object(edit.view, index);
            continue;
        }
        if (record[2] < sketch_kind_variable) continue;
        auto *node = reinterpret_cast<tag_node_object *>(record);
        if (node->kind == sketch_kind_variable && (answer == 3 || (node->flags & node_flag_primary)))
            doomed.push_back(static_cast<uint32_t>(node->reference));
        erase_sketch_object(edit.view, index);
    }
    if (answer != 1) {
        // the workbench must not name a variable while it is deleted; its name comes back
        // only when the variable is still there
        wxString workbench = m_host->GetWorkBenchVarName();
        if (!workbench.empty()) m_host->SetWorkBenchVar(wxS("Time"), false);
        if (!doomed.empty()) delete_model_variables(&edit, doomed.data(), static_cast<int>(doomed.size()), 0, 1);
        std::string name = workbench.BeforeFirst('[').Trim().Trim(false).utf8_string();
        if (!name.empty() && find_symbol(part->model, name.data(), 0)) m_host->SetWorkBenchVar(workbench, false);
    }
    renumber_view_objects(part_view(part), part->model);
    RefreshGeometry();
    ClearDrawingCaches();
    SelectionClear();
    SelectionChanged(true);
    ResetVirtualSize();
    Thaw();
    Refresh();
    m_host->URPoint(GetMessageText(key_undo_delete), 1, -1);
}

void wxPelgorSketchPanel::ScrollToShowRect(const wxRect &rect, bool centre)
{
    int ux = 1, uy = 1;
    GetScrollPixelsPerUnit(&ux, &uy);
    if (ux <= 0 || uy <= 0) return;
    wxRect pixels(static_cast<int>((rect.x - m_origin.x) * m_zoom), static_cast<int>((rect.y - m_origin.y) * m_zoom),
                  static_cast<int>(rect.width * m_zoom), static_cast<int>(rect.height * m_zoom));
    wxSize client = GetClientSize();
    wxPoint start = CalcUnscrolledPosition(wxPoint(0, 0));
    wxRect visible(start, client);
    wxPoint shift;
    if (centre) {
        shift = wxPoint(pixels.x + pixels.width / 2 - (visible.x + visible.width / 2),
                        pixels.y + pixels.height / 2 - (visible.y + visible.height / 2));
    } else if (!visible.Contains(pixels)) {
        if (pixels.GetLeft() < visible.GetLeft()) shift.x += pixels.GetLeft() - visible.GetLeft();
        if (pixels.GetTop() < visible.GetTop()) shift.y += pixels.GetTop() - visible.GetTop();
        if (pixels.GetRight() > visible.GetRight()) shift.x += pixels.GetRight() - visible.GetRight();
        if (pixels.GetBottom() > visible.GetBottom()) shift.y += pixels.GetBottom() - visible.GetBottom();
    }
    Scroll((start.x + shift.x) / ux, (start.y + shift.y) / uy);
}

bool wxPelgorSketchPanel::CheckSelectedVariableUnits(wxCommandEvent &)
{
    if (!m_host || m_host->GetSketchToolID() == sketch_tool_lock) return false;
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    std::vector<uint32_t> symbols;
    for (int index : m_selection)
        if (const tag_node_object *node = GetSketchNode(view, index); node && node->kind == sketch_kind_variable) {
            auto sym = static_cast<uint32_t>(node->reference);
            if (sym_entry(part->model, sym) && std::find(symbols.begin(), symbols.end(), sym) == symbols.end())
                symbols.push_back(sym);
        }
    // no variable selected: the whole model is checked
    if (symbols.empty()) return false;
    // the disagreements are written out through the engine's text channel, whose buffer
    // lives in scratch memory: it is set up here, to the message list, and never taken
    // over from an earlier check (its window may have closed and its buffer been freed)
    set_output_destination(report_line_bytes, report_width, 1, output_to_messages, nullptr, nullptr);
    wxString checked, disagreeing;
    for (uint32_t sym : symbols) {
        // the check reports each disagreement itself; the count tells whether there was one
        int before = units_report_error_count();
        for (uint32_t eq = sym_entry(part->model, sym)->first_equation; eq; eq = equation_record(part->model, eq)->next)
            check_equation_units(part->model, eq, nullptr, 0);
        wxString name = wxString::FromUTF8(symbol_display_name(part->model, sym, 0));
        checked << (checked.empty() ? wxS("") : wxS(", ")) << name;
        if (units_report_error_count() != before) disagreeing << (disagreeing.empty() ? wxS("") : wxS(", ")) << name;
    }
    // the message says that only the selection was checked, so that no one takes it for
    // the model's check
    wxString text = disagreeing.empty() ? wxString::Format(GetMessageText(key_units_agree), checked)
                                        : wxString::Format(GetMessageText(key_units_disagree), checked, disagreeing);
    wxMessageBox(text, GetMessageText(key_caption), wxOK | wxCENTRE, this);
    return true;
}

void wxPelgorSketchPanel::OnEquationChanged(int, int, int)
{
    // the sketch reads equations when it draws; no caller is meant to need this notice
    wxFAIL_MSG(wxS("OnEquationChanged: false"));
}
