// What a left click on the sketch does with each tool: selecting, following a view link,
// opening the name editor for a new or existing word, building arrows and flows click by
// click, placing comments, showing, hiding, erasing and deleting.
#include <algorithm>
#include <cstring>
#include <string>

#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "engine/files/settings_record.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/sketch/comment_links.h"
#include "engine/sketch/picture_blocks.h"
#include "engine/sketch/sketch_links.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_sizes.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/tool_cursors.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorPopTextCtrl.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

namespace {
constexpr int flow_pipe_shape = 4;
// 100 is flow_pipe_shape with the bits 0x60 added. The drawing masks them off to find form 4 and
// takes 0x20 as the order to leave out the head.
constexpr int source_pipe_shape = 100;  // a pipe without arrowhead that runs to the source
// Values above 20 are drawn as a pipe of the value less 20, here 2.
constexpr int pipe_thickness = 22;
// Bit 0x40 puts a polarity sign at the arrowhead and 0x80 moves it to the other side of the line.
constexpr uint8_t arrow_decoration = 0xC0;
// Node records hold half sizes: a box reaches from x - width to x + width.
constexpr int comment_half_width = default_box_width / 2;
constexpr int comment_half_height = default_box_height / 2;
// What the comment text stores for a line break.
const char line_break_marker[] = "|<<NnN>>|";

// Tells whether the variable is one of the names that control time, whatever the case of its
// letters. OpenNameEditor refuses to open on these.
bool is_time_control(model_hnd model, uint32_t sym)
{
    static const char *const names[] = {"Time", "INITIAL TIME", "FINAL TIME", "TIME STEP", "SAVEPER"};
    const char *name = symbol_name_text(model, sym);
    if (!name) return false;
    for (const char *n : names)
        if (strcasecmp(n, name) == 0) return true;
    return false;
}

wxPoint mid(const wxPoint &a, const wxPoint &b) { return wxPoint((a.x + b.x) / 2, (a.y + b.y) / 2); }
}  // namespace

// Turns a sketch position into one in the window: the origin is taken off, the zoom applied and
// the scrolling added last. With the origin at (100, 50) and a zoom of 2, (110, 60) becomes (20,
// 20) before scrolling. The name editors are placed with it, as they are windows and not part of
// the drawing.
wxPoint wxPelgorSketchPanel::LogicalToDevice(const wxPoint &sketch) const
{
    return CalcScrolledPosition(wxPoint(static_cast<int>((sketch.x - m_origin.x) * m_zoom),
                                        static_cast<int>((sketch.y - m_origin.y) * m_zoom)));
}

// While an arrow or flow is being built, a press followed by a move must not drag an object, as
// the next click belongs to the arrow.
bool wxPelgorSketchPanel::IsDragSuppressed()
{
    if (!m_host) return false;
    int tool = m_host->GetSketchToolID();
    return (tool == sketch_tool_arrow || tool == sketch_tool_flow) && !m_pending.empty();
}

void wxPelgorSketchPanel::MouseMotion()
{
    wxPelgorMouseRegion region = GetMouseRegion(m_mouse.m_position);
    // With clicks pending the sketch is painted again on each move and the cursor stays as it is;
    // otherwise the cursor follows what lies under the pointer.
    if (m_pending.empty()) SetHoverCursor(region);
    else Refresh();
    SetRegionToolTip(region);
}

void wxPelgorSketchPanel::SetRegionToolTip(const wxPelgorMouseRegion &region)
{
    // with the lock tool a word shows its variable's comment and units
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    // A sketch of kind 0 shows tips with the lock tool alone, the other kinds with any tool.
    if (!part || (m_kind == 0 && m_host->GetSketchToolID() != sketch_tool_lock) || region.type != REGION_WORD_BOX) {
        UnsetToolTip();
        return;
    }
    // Over a valve the tip is that of the flow's word, which carries the variable.
    const tag_node_object *record = GetSketchNode(part_view(part), GetPairWordIndex(region.object));
    if (!record) {
        UnsetToolTip();
        return;
    }
    if (record->kind != sketch_kind_variable) return;
    tag_sym_entry *entry = sym_entry(part->model, static_cast<uint32_t>(record->reference));
    if (!entry) {
        UnsetToolTip();
        return;
    }
    tag_model_block *head = model_head(part->model);
    wxString text;
    const char *comment = entry->comment ? pool_text(head->comment_pool, entry->comment) : nullptr;
    if (comment && *comment) text = wxString::FromUTF8(comment) + wxS("\n\n");
    // units as the model's units records name them (the written text is stored as tokens)
    const char *units = entry->units ? units_text(part->model, entry->units) : nullptr;
    if (units && *units) text += GetMessageText(key_tooltip_units) + wxString::FromUTF8(units);
    else text += GetMessageText(key_tooltip_no_units);
    wxToolTip *tip = GetToolTip();
    // This runs on each mouse move, so the tip is replaced only when its text differs.
    if (!tip || tip->GetTip() != text) SetToolTip(text);
}

namespace {
// The tool cursor over empty sketch (key_empty) and over a word box (key_word) for each
// tool; -1 is the plain arrow, -2 leaves the cursor as it is, -3 the hand, -4 the text
// bar, -5 a key that depends on the word (the add-existing and shadow tools).
struct tag_tool_cursor_row {
    int tool, key_empty, key_word;
};
const tag_tool_cursor_row tool_cursor_rows[] = {
    {sketch_tool_move, -1, -3},           {sketch_tool_variable, 4, -4},     {sketch_tool_stock, 6, -4},
    {sketch_tool_lookup, 8, -4},          {sketch_tool_arrow, 1, 0},         {sketch_tool_flow, 2, 2},
    {sketch_tool_add_existing, 20, -5},   {sketch_tool_shadow, 24, -5},      {sketch_tool_add_workbench, 22, -1},
    {sketch_tool_shadow_workbench, 26, -1}, {sketch_tool_merge, 29, 28},     {sketch_tool_io_default, 30, -1},
    {sketch_tool_io_button, -2, -1},      {sketch_tool_comment, 10, -1},     {sketch_tool_show, 85, 84},
    {sketch_tool_hide, 87, 86},           {sketch_tool_erase, 15, 14},       {sketch_tool_delete, 17, 16},
    {sketch_tool_equation, 13, 12},       {sketch_tool_reference_mode, 19, 18},
};
}  // namespace

// Sets a tool cursor and remembers its key, so that repeated moves over the same kind of region
// cost nothing. The key is remembered even when the plain arrow had to stand in for it.
void wxPelgorSketchPanel::SetCursorIfChanged(int key)
{
    if (key == m_cursorKey) return;
    auto found = tool_cursors.find(key);
    // a key the start-up table lacks shows the plain arrow rather than no cursor
    SetCursor(found != tool_cursors.end() && found->second.IsOk() ? found->second : wxCursor(wxCURSOR_ARROW));
    m_cursorKey = key;
}

void wxPelgorSketchPanel::SetStockCursor(const wxCursor &cursor)
{
    SetCursor(cursor);
    // Forgets the remembered tool cursor. Without this, going back to the same tool cursor after a
    // stock one would look like no change and leave the stock cursor in place.
    m_cursorKey = -1;
}

// The region decides first: the resize beads and the other special regions have their own cursor
// with any tool. Only empty sketch and word boxes look up the tool in the table.
void wxPelgorSketchPanel::SetHoverCursor(const wxPelgorMouseRegion &region)
{
    if (m_kind == 1 || !m_host) {
        SetStockCursor(wxCursor(wxCURSOR_ARROW));
        return;
    }
    int tool = m_host->GetSketchToolID();
    switch (region.type) {
    case REGION_WORD_BEAD: SetStockCursor(wxCursor(wxCURSOR_SIZENWSE)); return;
    case REGION_WORD_BEAD_NORTH_SOUTH: SetStockCursor(wxCursor(wxCURSOR_SIZENS)); return;
    case REGION_WORD_BEAD_SOUTHWEST_NORTHEAST: SetStockCursor(wxCursor(wxCURSOR_SIZENESW)); return;
    case REGION_NOT_FOUND:
    case REGION_WORD_BOX: break;
    default: SetStockCursor(wxCursor(wxCURSOR_ARROW)); return;
    }
    // A tool without a row keeps -1 and shows the plain arrow.
    int key = -1;
    for (const tag_tool_cursor_row &row : tool_cursor_rows)
        if (row.tool == tool) key = region.type == REGION_NOT_FOUND ? row.key_empty : row.key_word;
    if (key == -5) {
        // the add-existing tool fits a shadow word, the shadow tool a model-variable word
        const tag_node_object *record = GetSketchNode(part_view(m_host->GetSketchSpecific()), region.object);
        // These are the same tests as in ModelVariableClick, so the cursor promises only what a
        // click would try to do.
        bool primary = record && record->kind == sketch_kind_variable && (record->flags & node_flag_primary);
        bool shadow = record && record->kind == sketch_kind_variable && !(record->flags & node_flag_primary);
        key = tool == sketch_tool_add_existing ? (shadow ? 20 : -1) : (primary ? 24 : -1);
    }
    switch (key) {
    case -1: SetStockCursor(wxCursor(wxCURSOR_ARROW)); break;
    // m_cursorKey stays untouched too, as the cursor on screen has not changed.
    case -2: break;
    case -3: SetStockCursor(wxCursor(wxCURSOR_HAND)); break;
    case -4: SetStockCursor(wxCursor(wxCURSOR_IBEAM)); break;
    default: SetCursorIfChanged(key); break;
    }
}

// Handles a finished left click. The live sliders come first and use the click up; anything else
// goes to MouseLeftClick_Aux, and afterwards the property panes it did not ask to keep are closed.
void wxPelgorSketchPanel::MouseLeftClick(const wxPoint &point)
{
    // The hit tests below read the stored regions, which must match the sketch as it is now.
    BringRegionsUpToDate();
    // a click on a live slider's value opens it for typing; on its track it moves it
    const int number = m_host && m_host->GetRunMode() == run_mode_live ? m_live.HitSliderNumber(point) : -1;
    if (number > 0) {
        const wxRect box = m_live.GetSliders().at(number).number;
        OpenNameEditor(wxPelgorPopTextCtrl::slider_value_mode, number,
                       LogicalToDevice(wxPoint(box.x + box.width / 2, box.y + box.height / 2)), wxString(), -1);
        return;
    }
    if (LiveSliderPressed(point)) {
        // The click is already over when this runs, so the slider is let go at once.
        LiveSliderReleased();
        return;
    }
    // One entry for each property pane, at the pane's number less 1. True lets the pane be closed;
    // a tool that has just opened a pane sets its entry to false so that it survives the click.
    bool flags[9];
    std::fill(std::begin(flags), std::end(flags), true);
    if (MouseLeftClick_Aux(point, flags)) ClosePropertiesPanels(flags);
}

void wxPelgorSketchPanel::MouseLeftDClick(const wxPoint &point)
{
    BringRegionsUpToDate();
    if (m_kind == 1 || !m_host) return;
    wxPelgorMouseRegion region = GetMouseRegion(point);
    tag_sketch_view *view = part_view(m_host->GetSketchSpecific());
    const tag_node_object *record = GetSketchNode(view, region.object);
    // With the move tool a double click follows links to views but opens no files. A comment with
    // flag 0x08 is left alone, as it is for a single click with the lock tool.
    if (m_host->GetSketchToolID() == sketch_tool_move && region.type == REGION_WORD_BOX && record &&
        record->kind == sketch_kind_comment && !(record->flags & 0x08))
        FollowCommentLink(region.object, true);
}

// Follows the link held in the two option bytes of a comment: to a file, to the neighbouring view
// or to a view by number. The result tells whether the object was dealt with as a link, not
// whether the view changed.
bool wxPelgorSketchPanel::FollowCommentLink(int index, bool views_only)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    const tag_node_object *record = GetSketchNode(part_view(part), index);
    if (!record) return false;
    // a control's action bytes are its own: it acts through its widget
    if (record->kind == sketch_kind_comment && record->label_position > 4) return false;
    int low = record->option11, high = record->option12;
    if (high == link_marker_form) return true;
    if ((record->flags & node_flag_text) && low == link_bar_form && high == link_bar_form) {
        if (views_only) return false;
        tag_comment_link link = read_comment_link(part->model, record);
        OpenLinkedFile(wxString::FromUTF8(link.argument.c_str()));
        return true;
    }
    int count = model_head(part->model)->sketch_view_count;
    int target = -1;
    // A step stops at the first and last view. On view 0 a step back gives max(0, -1) = 0, which
    // is the current view, so nothing is switched.
    if (high == link_step_form && low == 0) target = std::max(0, part->view_index - 1);
    else if (high == link_step_form) target = std::min(count - 1, part->view_index + 1);
    else target = low + 256 * high - 1;
    if (target >= 0 && target < count && target != part->view_index) m_host->SwitchToView(target);
    return true;
}

// Opens the small text editor over the sketch. Object 0 stands for a word still to be made, and
// the tool then tells which kind; -1 is passed when an existing word is edited.
void wxPelgorSketchPanel::OpenNameEditor(int mode, int object, const wxPoint &window_point,
                                         const wxString &description, int tool)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part) return;
    tag_sketch_view *view = part_view(part);
    uint32_t sym = word_symbol(view, object);
    if (sym && is_time_control(part->model, sym)) {
        wxMessageBox(wxString::Format(GetMessageText(key_time_name_fixed), wxString::FromUTF8(symbol_name_text(part->model, sym))),
                     GetMessageText(key_caption), wxOK, this);
        return;
    }
    // An editor that is still open is finished before its pointer is replaced, so one editor at
    // most is tracked. The refusal above comes earlier and leaves an open editor as it was.
    if (m_nameEditor) m_nameEditor->Finished();
    m_nameEditor = new wxPelgorPopTextCtrl(this, mode, object, window_point, description, tool);
    m_nameEditor->SetFocus();
}

// Does the work of a click on the sketch. The run modes are looked at first, because during a
// game, a set-up or live runs a click on certain words gives a value whatever the tool is; what
// they do not take falls through to the tool. Returns false when the property panes must be left
// as they are.
bool wxPelgorSketchPanel::MouseLeftClick_Aux(const wxPoint &point, bool (&flags)[9])
{
    if (m_kind == 1 || !m_host) return true;
    tag_model_window_part *part = m_host->GetSketchSpecific();
    if (!part) return true;
    tag_sketch_view *view = part_view(part);
    if (!view) return true;
    int tool = m_host->GetSketchToolID();
    // Command turns the model-variable and shadow tools into their workbench forms for
    // this click
    bool command = (m_mouse.m_modifiers & wxMOD_CONTROL) || wxGetKeyState(WXK_CONTROL);
    // Only the local copy of the tool is changed, so the tool chosen in the window stays the same.
    if ((tool == sketch_tool_add_existing || tool == sketch_tool_shadow) && command)
        tool = tool == sketch_tool_add_existing ? sketch_tool_add_workbench : sketch_tool_shadow_workbench;
    wxPelgorMouseRegion region = GetMouseRegion(point);
    if (m_host->GetRunMode() == run_mode_game && region.type == REGION_WORD_BOX) {
        // during a game a click on a gaming variable's word takes a value for it
        const tag_node_object *record = GetSketchNode(view, region.object);
        const uint32_t sym = gaming_word_symbol(part->model, record);
        if (sym) {
            const tag_sub_rec *sub = symbol_sub_record(part->model, sym);
            const tag_sym_entry *e = sym_entry(part->model, sym);
            // subscripted gaming variables take their values elsewhere
            if (e && (e->subscripts == scalar_sub_rec || !sub || sub->n_dims == 0))
                OpenNameEditor(wxPelgorPopTextCtrl::gaming_value_mode, region.object,
                               LogicalToDevice(wxPoint(record->x, record->y)), wxString(), -1);
            return true;
        }
    }
    if (m_host->GetRunMode() == run_mode_sim_setup && region.type == REGION_WORD_BOX) {
        // during a simulation set-up a click on a lookup edits the points the run takes,
        // one on a constant the value the run takes
        const tag_node_object *record = GetSketchNode(view, region.object);
        uint32_t sym = record && record->kind == sketch_kind_variable ? static_cast<uint32_t>(record->reference) : 0;
        const tag_sym_entry *e = sym ? sym_entry(part->model, sym) : nullptr;
        // Lookups and constants are the two kinds that can be changed for a run here. Words of
        // other kinds go on to the tool below.
        if (e && e->type == LOOKUP) {
            flags[property_pane_lookup - 1] = false;
            m_host->EditLookupInSetup(sym);
            return true;
        }
        if (e && e->type == CONSTANT) {
            OpenNameEditor(wxPelgorPopTextCtrl::constant_value_mode, region.object,
                           LogicalToDevice(wxPoint(record->x, record->y)), wxString(), -1);
            return true;
        }
    }
    if (m_host->GetRunMode() == run_mode_live && region.type == REGION_WORD_BOX) {
        // in live mode a click on a lookup's word edits the points the live runs take
        const tag_node_object *record = GetSketchNode(view, region.object);
        uint32_t sym = record && record->kind == sketch_kind_variable ? static_cast<uint32_t>(record->reference) : 0;
        const tag_sym_entry *e = sym ? sym_entry(part->model, sym) : nullptr;
        if (e && e->type == LOOKUP) {
            flags[property_pane_lookup - 1] = false;
            m_host->ShowLookupEditorIfLive(sym);
            return true;
        }
    }
    // Shift and Alt together open the equation with any tool but the lock. This comes after the
    // run modes, which therefore keep their meaning with these keys down.
    if ((m_mouse.m_modifiers & wxMOD_SHIFT) && (m_mouse.m_modifiers & wxMOD_ALT) && tool != sketch_tool_lock)
        tool = sketch_tool_equation;
    switch (tool) {
    case sketch_tool_lock: {
        if (region.type == REGION_NOT_FOUND) {
            SelectionClear();
            Refresh();
            break;
        }
        const unsigned char *record = GetSketchObject(view, region.object);
        // Byte 2 of any sketch record is its kind and byte 5 holds its flags, so the raw record
        // can be tested before it is known to be a node. Words of variables have nothing to follow
        // and are left out.
        if ((region.type == REGION_WORD_BOX || region.type == REGION_WORD_TEMPLATE_BOX) && record &&
            record[2] >= sketch_kind_valve && !(record[2] == sketch_kind_comment && (record[5] & 0x08)))
            FollowCommentLink(region.object, false);
        break;
    }
    case sketch_tool_move:
    case sketch_tool_merge:
        // When a property pane is open, the click may just point it at another object; the
        // selection is then not touched here.
        if (UpdateOpenPropertyPane(region, flags)) break;
        // Shift keeps the selection the press left, as MouseSelect did
        if (region.type == REGION_NOT_FOUND && !(m_mouse.m_modifiers & wxMOD_SHIFT)) {
            SelectionClear();
            Refresh();
        }
        break;
    case sketch_tool_variable:
    case sketch_tool_stock:
    case sketch_tool_lookup:
    case sketch_tool_comment:
    case sketch_tool_equation:
    case sketch_tool_reference_mode: {
        SelectOnly(region.type == REGION_NOT_FOUND ? 0 : region.object);
        // SelectOnly was given 0 for empty sketch, which is no object, so the set is emptied
        // before SelectionChanged passes it on.
        if (region.type == REGION_NOT_FOUND) m_selection.clear();
        SelectionChanged(true);
        Refresh();
        if (region.type == REGION_WORD_BOX) {
            int index = region.object;
            const tag_node_object *record = GetSketchNode(view, index);
            if (!record) break;
            // A click on a valve means the flow it belongs to. GetPairWordIndex gives back the
            // valve itself when it has no word, and then the editor opens on the valve to name the
            // flow; otherwise the click goes on as if made on the word.
            if (record->kind == sketch_kind_valve) {
                int word = GetPairWordIndex(index);
                if (word == index) {
                    OpenNameEditor(0, index, LogicalToDevice(wxPoint(record->x, record->y)),
                                   GetMessageText(key_undo_flow_name), -1);
                    break;
                }
                index = word;
                record = GetSketchNode(view, index);
            }
            if (!record || record->kind != sketch_kind_variable) break;  // comments: with the comment editor
            if (tool == sketch_tool_equation) {
                // opening records nothing: the editor's save makes the undo point
                flags[property_pane_equation - 1] = false;
                m_host->EditVariableEquation(static_cast<uint32_t>(record->reference), index, 0);
                break;
            }
            if (tool == sketch_tool_reference_mode) {
                flags[property_pane_reference_graph - 1] = false;
                m_host->EditVariableReferenceMode(static_cast<uint32_t>(record->reference));
                break;
            }
            OpenNameEditor(0, index, LogicalToDevice(wxPoint(record->x, record->y)), GetMessageText(key_undo_rename),
                           -1);
        } else if (region.type == REGION_NOT_FOUND) {
            if (tool == sketch_tool_comment) {
                // the editor opened on the new comment stays open
                flags[property_pane_comment - 1] = false;
                CreateCommentObject(point);
            } else if (tool != sketch_tool_equation && tool != sketch_tool_reference_mode)
                OpenNameEditor(0, 0, LogicalToDevice(point), GetMessageText(key_undo_new_word), tool);
        }
        break;
    }
    case sketch_tool_io_button:
    case sketch_tool_io_default:
        if (region.type == REGION_NOT_FOUND) {
            // the pane opened on the new object stays open
            flags[property_pane_comment - 1] = false;
            flags[property_pane_io_object - 1] = false;
            PlaceIOToolObject(point);
        } else {
            SelectOnly(region.object);
            SelectionChanged(true);
            Refresh();
        }
        break;
    case sketch_tool_arrow:
    case sketch_tool_flow:
        // The selection is dropped before each click of an arrow or flow; the state between the
        // clicks is in m_pending alone.
        SelectionClear();
        Refresh();
        ArrowOrFlowClick(point, region, tool);
        break;
    case sketch_tool_show:
    case sketch_tool_hide:
        if (region.type != REGION_NOT_FOUND && m_selection.count(region.object)) {
            // Hiding sets a level one above the present level of the view, so at level 1 the
            // object gets 2. Showing puts it back to 0.
            SetObjectHideLevel(region.object, tool == sketch_tool_show ? 0 : part->hide_level + 1, false);
            m_host->URPoint(GetMessageText(tool == sketch_tool_show ? key_undo_show : key_undo_hide), 1, -1);
            SelectionClear();
            Refresh();
        }
        break;
    case sketch_tool_erase:
        if (m_selection.count(region.object)) {
            if (GetSketchObject(view, region.object)) {
                erase_sketch_object(view, region.object);
                // Renumbering changes the indexes of other objects. Geometry, drawing caches and
                // selection all go by index, so they are rebuilt or cleared before the undo point
                // is set.
                renumber_view_objects(view, part->model);
                RefreshGeometry();
                ClearDrawingCaches();
                SelectionClear();
                m_host->URPoint(GetMessageText(key_undo_erase), 1, -1);
            }
        }
        break;
    case sketch_tool_add_existing:
    case sketch_tool_shadow:
    case sketch_tool_add_workbench:
    case sketch_tool_shadow_workbench:
        ModelVariableClick(point, region, tool);
        break;
    case sketch_tool_delete:
        DeleteSelection(false);
        SelectionClear();
        Refresh();
        break;
    case sketch_tool_right_click:
        MouseRightClick(point);
        // The right click may have opened something of its own, so the panes are not closed after
        // it.
        return false;
    default:
        // the tools of the existing-variable picker and input/output objects come later
        break;
    }
    return true;
}

// Serves four tools made of two choices: a model-variable word or a shadow word, and an existing
// word or the workbench variable. The two plain tools change the clicked word from one kind to the
// other; the workbench forms place a new word.
void wxPelgorSketchPanel::ModelVariableClick(const wxPoint &point, const wxPelgorMouseRegion &region, int tool)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    bool workbench = tool == sketch_tool_add_workbench || tool == sketch_tool_shadow_workbench;
    bool model_word = tool == sketch_tool_add_existing || tool == sketch_tool_add_workbench;
    if (!workbench) {
        SelectionClear();
        SelectionChanged(true);
        if (region.type == REGION_NOT_FOUND) {
            // over empty sketch the user picks the variable, which becomes the workbench
            // variable and gets its word here
            const uint32_t picked = m_host->PickSketchVariable();
            // 0 means that no variable was picked, and the sketch stays as it was.
            if (!picked) return;
            m_host->SetWorkBenchVar(wxString::FromUTF8(symbol_name_text(part->model, picked)), false);
            // PlaceWorkbenchWord sets the undo point itself, so none is added here.
            if (PlaceWorkbenchWord(point, model_word)) Refresh();
            return;
        }
        if (region.type != REGION_WORD_BOX) return;
        tag_node_object *record = GetSketchNode(view, region.object);
        if (!record || record->kind != sketch_kind_variable) return;
        uint32_t sym = static_cast<uint32_t>(record->reference);
        bool primary = record->flags & node_flag_primary;
        // The change is made on a copy, which rewrite_node_record then puts in place. From there
        // on only the pointer it returns may be used.
        tag_node_object changed = read_node_record(record);
        if (model_word) {
            // A variable has at most one model word in the view, so the change is refused when the
            // word is one already or another word is.
            if (primary || RefuseSecondModelWord(sym, region.object)) return;
            changed.flags |= node_flag_primary;
            // The shadow colour goes and the word falls back to the default, but a colour that
            // differs from the shadow colour was set on purpose and stays. The shadow branch does
            // the reverse: it colours only what has no colour of its own, so changing there and
            // back restores the word.
            if ((changed.extras & 0x02) && changed.font.colour == ShadowColour()) changed.extras &= ~0x02;
            if ((changed.extras & 0x01) && changed.colour_a == ShadowColour()) changed.extras &= ~0x01;
            record = rewrite_node_record(view, region.object, changed);
            if (!record) return;
            // height is half of the box, so twice the height puts the starting point one full box
            // height below the word's centre.
            AddCauseWords(region.object, record->x, record->y + 2 * record->height);
            m_host->URPoint(GetMessageText(key_undo_make_model_word), 1, -1);
        } else {
            if (!primary) return;
            changed.flags &= ~node_flag_primary;
            if (!(changed.extras & 0x02)) {
                changed.font.colour = ShadowColour();
                changed.extras |= 0x02;
            }
            if (!(changed.extras & 0x01)) {
                changed.colour_a = ShadowColour();
                changed.extras |= 0x01;
            }
            if (!rewrite_node_record(view, region.object, changed)) return;
            m_host->URPoint(GetMessageText(key_undo_make_shadow), 1, -1);
        }
        // The stored drawing of the word still has the old colours.
        InvalidateObjectCaches(region.object);
        Refresh();
        return;
    }
    if (!PlaceWorkbenchWord(point, model_word)) return;
    // the workbench forms last one click
    SwitchTool(model_word ? sketch_tool_add_existing : sketch_tool_shadow);
    Refresh();
}

// Looks for another model word of the variable in this view and tells the user if there is one.
// The index given as except is passed over; 0 passes over nothing, as objects count from 1. A test
// that has set an answer gets the result without the message box.
bool wxPelgorSketchPanel::RefuseSecondModelWord(uint32_t sym, int except)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    for (int i = 1; i < part_next_index(part); i++) {
        const tag_node_object *other = GetSketchNode(part_view(part), i);
        if (i == except || !other || other->kind != sketch_kind_variable || !(other->flags & node_flag_primary) ||
            static_cast<uint32_t>(other->reference) != sym)
            continue;
        if (m_testDeleteAnswer == -2)
            wxMessageBox(wxString::Format(GetMessageText(key_model_word_exists),
                                          wxString::FromUTF8(symbol_name_text(part->model, sym))),
                         GetMessageText(key_notice_caption), wxOK | wxCENTRE, this);
        return true;
    }
    return false;
}

namespace {

// The shape of a word whose shape follows its variable's kind: the model's entry for the
// kind (the preferences' when the model keeps no table), 0 for any other kind.
int shape_by_kind(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    int entry = -1;
    // A symbol without an entry is treated like a kind without a shape and gives 0.
    switch (e ? e->type : 0) {
    case AUXILIARY: entry = 0; break;
    case INITIAL: case CONSTANT: case UNCHANGABLE_CONSTANT: entry = 1; break;
    case EXG: entry = 2; break;
    case LEVEL: entry = 3; break;
    default: return 0;
    }
    if (tag_model_settings *s = settings_of(model)) return settings_lines(s)->appearance[entry];
    return session_preferences().variable_shapes[entry];
}

// Whether a word of half size w, h at x, y would meet another word of view (skip aside),
// with a gap kept free around it.
bool place_taken(tag_sketch_view *view, int next, int skip, int x, int y, int w, int h)
{
    constexpr int gap = 4;
    for (int i = 1; i < next; i++) {
        const tag_node_object *other = i == skip ? nullptr : GetSketchNode(view, i);
        // Records of a kind below the variable are no obstacles, so a new word may lie over an
        // arrow.
        if (!other || other->kind < sketch_kind_variable) continue;
        // The positions are centres and the sizes halves, so two boxes meet when their centres are
        // closer than the summed halves on both axes. With half widths of 30 and a gap of 4,
        // centres less than 64 apart clash, provided the heights do too.
        if (std::abs(other->x - x) < other->width + w + gap && std::abs(other->y - y) < other->height + h + gap)
            return true;
    }
    return false;
}

}  // namespace

// Adds words for the causes of a variable and then lays them out anew. It relies on new records
// being put at the end of the table: whatever has an index from the old end on is a new cause
// word.
void wxPelgorSketchPanel::AddCauseWords(int word, int x, int y)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    int before = part_next_index(part);
    tag_sketch_edit edit = MakeEdit();
    add_cause_words(&edit, x, y, word_symbol(edit.view, word), word, ShadowColour());
    // The view is fetched again, as adding records may have moved it. For the same reason the node
    // is fetched again after AutoSizeWord in the loop.
    tag_sketch_view *view = part_view(part);
    const tag_node_object *fed = GetSketchNode(view, word);
    if (!fed) return;
    // the new cause words, shaped by their kind and sized, go in a row under the word, two
    // lines below it so that their arrows show, each clear of every other word (stacked a
    // line apart they lay over each other and under the arrowheads)
    int line = 0, unused = 0;
    measure_sketch_text(&view_record(view)->font, "n", &unused, &line);
    const int fed_x = fed->x, row_y = fed->y + fed->height + 2 * line;
    for (int i = before; i < part_next_index(part); i++) {
        tag_node_object *node = GetSketchNode(view, i);
        if (!node || node->kind != sketch_kind_variable) continue;
        // Bits above 0x1F are kept, since they are not part of the shape code. The shape must be
        // set before the size, which depends on it.
        node->shape = static_cast<uint8_t>((node->shape & ~0x1F) | shape_by_kind(part->model, node->reference));
        AutoSizeWord(i, false, false);
        node = GetSketchNode(view, i);
        const int w = std::max<int>(node->width, 1), h = std::max<int>(node->height, 1);
        // Tries 20 columns in each of 10 rows. If all are taken, the word stays where
        // add_cause_words put it.
        for (int k = 0; k < 200; k++) {
            // 0, +1, -1, +2, -2 ... columns of the row, then the rows below it
            const int column = (k % 2 ? 1 : -1) * ((k % 20 + 1) / 2), row = k / 20;
            // A step of the full width plus 8 is wider than the gap place_taken asks for, so words
            // of equal size fit side by side: with w = 30 they stand 68 apart and need 64.
            const int cx = ClampSketchCoordinate(fed_x + column * (2 * w + 8));
            const int cy = ClampSketchCoordinate(row_y + h + row * (2 * h + 8));
            if (place_taken(view, part_next_index(part), i, cx, cy, w, h)) continue;
            move_sketch_object(&edit, i, 3, cx, cy, 0);
            break;
        }
    }
}

// Makes a word for the workbench variable at the point, with its causes below if it is to be the
// model word, and sets one undo point for the whole. Returns false, with nothing placed, when
// there is no such variable, when the view already has its model word or when no record could be
// made.
bool wxPelgorSketchPanel::PlaceWorkbenchWord(const wxPoint &point, bool model_word)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part) return false;
    // A subscript is cut off, as a word stands for the whole variable: Sales[north] is looked up
    // as Sales.
    std::string text(m_host->GetWorkBenchVarName().BeforeFirst('[').Trim().Trim(false).utf8_str());
    uint32_t sym = text.empty() ? 0 : find_symbol(part->model, text.data(), 0);
    if (!sym) {
        // placing nothing without a word would look like a tool that does not work
        if (m_testDeleteAnswer == -2)
            wxMessageBox(GetMessageText(key_workbench_needed), GetMessageText(key_notice_caption), wxOK | wxCENTRE,
                         this);
        return false;
    }
    if (model_word && RefuseSecondModelWord(sym, 0)) return false;
    tag_sketch_view *view = part_view(part);
    int x = ClampSketchCoordinate(point.x), y = ClampSketchCoordinate(point.y);
    // a word of the variable's kind: a level is a box
    int word = new_word_record(view, sketch_kind_variable, x, y, sym, shape_by_kind(part->model, sym),
                               model_word ? 0x03 : 0x02, 0, ShadowColour());
    if (!word) return false;
    // sized first: its causes are laid out under its box
    AutoSizeWord(word, false, false);
    if (model_word) AddCauseWords(word, x, y + 30);
    {
        // The edit is made here and not earlier, because AddCauseWords has changed the view in the
        // meantime.
        tag_sketch_edit edit = MakeEdit();
        move_sketch_object(&edit, word, 1, x, y, 1);
    }
    AutoSizeWord(word, false, false);
    RefreshGeometry();
    ResetVirtualSize();
    m_host->URPoint(GetMessageText(key_undo_place_workbench), 1, -1);
    Refresh();
    return true;
}

wxPoint wxPelgorSketchPanel::VisibleSketchPointNear(const wxPoint &screen) const
{
    const wxSize client = GetClientSize();
    // Without a position, as when a command comes from the keyboard, the middle of the visible
    // part is used.
    if (screen == wxDefaultPosition) return DeviceToLogical(wxPoint(client.x / 2, client.y / 2));
    // a menu opened from a tool bar beside the sketch: the nearest point within the
    // sketch, far enough inside that a new word is seen whole
    constexpr int margin = 40;
    wxPoint at = ScreenToClient(screen);
    // The halves keep the lower limit from passing the upper one in a small window, which
    // std::clamp does not allow. A width of 800 gives 40 to 760; a width of 60 gives 30 for both,
    // the middle.
    at.x = std::clamp(at.x, std::min(margin, client.x / 2), std::max(client.x - margin, client.x / 2));
    at.y = std::clamp(at.y, std::min(margin, client.y / 2), std::max(client.y - margin, client.y / 2));
    return DeviceToLogical(at);
}

// Gives up an arrow or flow in progress and also ends a finished one. It does not take back what
// was already put into the view, such as the cloud a flow began with.
void wxPelgorSketchPanel::ResetToolState()
{
    if (m_pending.empty()) return;
    m_pending.clear();
    Refresh();
}

// Takes one click of an arrow or flow. The first click starts m_pending, further ones on empty
// sketch add bends, and a click on a word or valve ends it. A flow may also begin and end on empty
// sketch, where it gets a cloud. Each ending, good or bad, goes through ResetToolState, as a
// leftover point would become the start of the next arrow.
void wxPelgorSketchPanel::ArrowOrFlowClick(const wxPoint &point, const wxPelgorMouseRegion &region, int tool)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    wxPelgorToolStatePoint click;
    click.x = point.x;
    click.y = point.y;
    click.command = (m_mouse.m_modifiers & wxMOD_CONTROL) ? 1 : 0;
    click.shift = (m_mouse.m_modifiers & wxMOD_SHIFT) ? 1 : 0;
    click.option = (m_mouse.m_modifiers & wxMOD_ALT) ? 1 : 0;
    if (region.type == REGION_WORD_BOX) {
        const tag_node_object *end = GetSketchNode(view, region.object);
        if (m_pending.empty()) {
            if (!end) return;
            // The start is moved to the centre of the object. Its index is not kept but found
            // again from this point at the end, and the centre is sure to lie in the box.
            click.x = end->x;
            click.y = end->y;
            m_pending.push_back(click);
            Refresh();
            return;
        }
        int start_index = GetMouseRegion(m_pending.front()).object;
        if (GetMouseRegion(m_pending.front()).type != REGION_WORD_BOX) start_index = 0;
        const tag_node_object *start = GetSketchNode(view, start_index);
        // An arrow may start at a shadow word but not end at one, since causes belong to the model
        // word. A start on empty sketch has index 0, finds no node and is given up here too.
        if (!start || !end || !(end->flags & node_flag_primary)) {
            ResetToolState();
            return;
        }
        int end_index = region.object;
        if (start_index == end_index) {
            // a valve that carries its rate ends here too: a pipe to itself means nothing
            ResetToolState();
            return;
        }
        bool start_valve = start->kind == sketch_kind_valve, end_valve = end->kind == sketch_kind_valve;
        // A flow between two objects that are not valves needs a valve of its own. AddValve makes
        // it along with both pipes and sets the undo point.
        if (tool == sketch_tool_flow && !start_valve && !end_valve) {
            wxPelgorToolStatePoint last = click;
            last.x = end->x;
            last.y = end->y;
            m_pending.push_back(last);
            AddValve(start_index, end_index, m_pending);
            LockAllClouds();
            ResetVirtualSize();
            ResetToolState();
            return;
        }
        // an arrow, or a pipe that continues a flow from or into a valve
        bool link = true;
        for (int i = 1; i < part_next_index(part); i++) {
            unsigned char *record = GetSketchObject(view, i);
            if (!record || record[2] != sketch_kind_arrow) continue;
            auto *arrow = reinterpret_cast<tag_arrow_object *>(record);
            if (arrow->from != start_index || arrow->to != end_index) continue;
            // Yes removes the old arrow together with its link, No draws a second arrow and leaves
            // the link as it is, and Cancel gives up the new one. A test answer counts as yes.
            int answer = m_testDeleteAnswer != -2 ? wxYES
                                                  : wxMessageBox(GetMessageText(key_replace_arrow), GetMessageText(key_caption),
                                                                 wxCENTRE | wxYES_NO | wxCANCEL, this);
            if (answer == wxYES) {
                tag_sketch_edit edit = MakeEdit();
                unlink_sketch_arrow(&edit, i, 0);
            } else if (answer == wxNO) {
                link = false;
            } else {
                ResetToolState();
                return;
            }
            view = part_view(part);
        }
        if (link) {
            tag_sketch_edit edit = MakeEdit();
            edit.link_answer = 1;
            // For a pipe the flag tells on which side the valve is: 0 when the pipe leaves a
            // valve, 1 when it runs into one. An arrow passes -1.
            int flag = tool == sketch_tool_flow ? (start_valve ? 0 : 1) : -1;
            // The link joins the variables, so a valve at either end is replaced by its flow's
            // word, while the arrow drawn below keeps to the valve.
            if (link_sketch_objects(&edit, GetPairWordIndex(start_index), GetPairWordIndex(end_index), flag) < 0) {
                // An arrow may already have been removed above, so a link that fails goes back to
                // the current undo point and does not just drop the clicks.
                m_host->ReloadCurrentURPoint();
                ResetToolState();
                return;
            }
        }
        std::vector<wxPoint> points;
        // The first pending point is the start itself, and the click on the end was not added, so
        // what remains are the bends.
        for (size_t i = 1; i < m_pending.size(); i++) points.push_back(m_pending[i]);
        int shape = 0, thickness = 0;
        if (tool == sketch_tool_flow) {
            shape = flow_pipe_shape;
            thickness = pipe_thickness;
            // A pipe needs a control point even when it runs straight, so it gets the middle
            // between its ends.
            if (points.empty()) points.push_back(mid(wxPoint(start->x, start->y), wxPoint(end->x, end->y)));
        } else if (points.size() == 1) {
            shape = 1;
        } else if (points.size() >= 2) {
            // The keys held at the last click choose the form. Form 4 is the pipe's form too, but
            // with a thickness of 0 drawArrowLine draws it as a thin polyline.
            shape = click.option ? 3 : click.command ? 5 : 4;
        }
        int arrow = AddArrow(start_index, end_index, points, shape, thickness);
        ResetVirtualSize();
        ResetToolState();
        m_host->URPoint(GetMessageText(key_undo_arrow), 1, arrow);
        return;
    }
    if (tool == sketch_tool_arrow) {
        // The first bend needs no key, the later ones do. A second plain click on empty sketch
        // therefore gives the arrow up.
        if (click.shift || click.option || click.command || m_pending.size() == 1) {
            m_pending.push_back(click);
            Refresh();
        } else {
            ResetToolState();
        }
        return;
    }
    if (m_pending.empty()) {
        // The cloud gets its own undo point, since it stays in the view even if the flow is then
        // given up.
        NewCloud(point);
        m_host->URPoint(GetMessageText(key_undo_cloud), 1, -1);
        m_pending.push_back(click);
        Refresh();
        return;
    }
    const wxPoint &last = m_pending.back();
    wxPelgorToolStatePoint squared = click;
    // Pipes run level or upright, so the click is moved onto the line of the last point along its
    // longer side. From (100, 100) a click at (160, 120) counts as (160, 100).
    if (std::abs(point.x - last.x) > std::abs(point.y - last.y)) squared.y = last.y;
    else squared.x = last.x;
    if (click.shift || click.command) {
        m_pending.push_back(squared);
        Refresh();
        return;
    }
    int cloud = NewCloud(squared);
    // The start was an object or a cloud when it was clicked, so its point must still hit
    // something.
    wxPelgorMouseRegion start = GetMouseRegion(m_pending.front());
    if (start.type == REGION_NOT_FOUND || !cloud) {
        ResetToolState();
        return;
    }
    m_pending.push_back(squared);
    AddValve(start.object, cloud, m_pending);
    ResetToolState();
}

// Makes a comment node that shows the cloud icon, to stand for the source or sink outside the
// model. Returns its index, or 0 when no record could be made.
int wxPelgorSketchPanel::NewCloud(const wxPoint &point)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    int index = new_word_record(part_view(part), sketch_kind_comment, ClampSketchCoordinate(point.x),
                                ClampSketchCoordinate(point.y), cloud_icon, 0, 0x03, 0, ShadowColour());
    if (!index) return 0;
    tag_sketch_edit edit = MakeEdit();
    move_sketch_object(&edit, index, 0, 0, 0, 0);
    return index;
}

int wxPelgorSketchPanel::AddArrow(int from, int to, const std::vector<wxPoint> &points, int shape, int thickness)
{
    // There is one control point at least and arrow_max_points at most; further bends are dropped.
    // An empty list gives one point at (0, 0).
    size_t n = std::min<size_t>(std::max<size_t>(points.size(), 1), arrow_max_points);
    // The points follow the header directly in one block, so the buffer has room for both and
    // starts out as zeros.
    std::vector<unsigned char> buffer(sizeof(tag_arrow_object) + n * sizeof(tag_arrow_point), 0);
    auto *header = reinterpret_cast<tag_arrow_object *>(buffer.data());
    header->kind = sketch_kind_arrow;
    header->route = static_cast<uint8_t>(shape);
    header->byte11 = static_cast<int8_t>(thickness);
    header->byte14 = arrow_decoration;
    header->n_points = static_cast<uint8_t>(n);
    tag_arrow_point *p = arrow_points(header);
    for (size_t i = 0; i < n && i < points.size(); i++)
        p[i] = tag_arrow_point{static_cast<int16_t>(ClampSketchCoordinate(points[i].x)),
                               static_cast<int16_t>(ClampSketchCoordinate(points[i].y))};
    tag_sketch_edit edit = MakeEdit();
    int index = new_arrow_record(&edit, from, to, header, 0, nullptr, 0);
    // Drawing takes the line from stored geometry, which has none for the new arrow until now.
    RefreshGeometry();
    return index;
}

// Places a valve on the path of the clicks c, from source to target, and draws two pipes from it,
// one to each end. Then it opens the name editor for the flow. Fewer than two clicks make no path
// and nothing is done.
void wxPelgorSketchPanel::AddValve(int from, int to, const std::vector<wxPelgorToolStatePoint> &c)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    int n = static_cast<int>(c.size());
    if (n < 2) return;
    // s is the stretch of the path that gets the valve: the middle one, or the first that starts
    // with a click made with Command. Four clicks have three stretches, and 4 / 2 - 1 = 1 is the
    // middle one.
    int s = n / 2 - 1;
    for (int i = 0; i + 1 < n; i++)
        if (c[i].command) {
            s = i;
            break;
        }
    wxPoint v = mid(c[s], c[s + 1]);
    int orientation = 2;
    const tag_node_object *a = GetSketchNode(view, from), *b = GetSketchNode(view, to);
    if (n == 2 && a && b) {
        // On a straight flow the valve is centred in the free space between the boxes, not between
        // their centres. With one box at 100 of half width 40 and the other at 300 of half width
        // 20, the space runs from 140 to 280 and the valve stands at 210.
        if (a->x + a->width <= b->x - b->width) v.x = (a->x + a->width) + ((b->x - b->width) - (a->x + a->width)) / 2;
        else if (b->x + b->width <= a->x - a->width) v.x = (b->x + b->width) + ((a->x - a->width) - (b->x + b->width)) / 2;
        if (a->y + a->height <= b->y - b->height) {
            v.y = (a->y + a->height) + ((b->y - b->height) - (a->y + a->height)) / 2;
            // Free space above or below turns the valve for an upright pipe. If there is free
            // space on both axes, this one decides.
            orientation = 1;
        } else if (b->y + b->height <= a->y - a->height) {
            v.y = (b->y + b->height) + ((a->y - a->height) - (b->y + b->height)) / 2;
            orientation = 1;
        }
    }
    // P collects the bends from the source to the valve and Q those from the valve to the target.
    // For four clicks and s = 1, P is mid(c0, c1), c1, mid(c1, v) and Q is mid(c2, v), c2, mid(c2,
    // c3). For two clicks each holds the one point halfway to the valve.
    std::vector<wxPoint> P, Q;
    for (int i = 0; i < n; i++) {
        if (i < s) {
            if (i == 0) P.push_back(mid(c[0], c[1]));
            P.push_back(c[i + 1]);
        } else if (i == s) {
            P.push_back(mid(c[s], v));
            Q.push_back(mid(c[s + 1], v));
        } else if (i < n - 1) {
            Q.push_back(c[i]);
            if (i == n - 2) Q.push_back(mid(c[n - 2], c[n - 1]));
        }
    }
    bool from_valve = a && a->kind == sketch_kind_valve, into_comment = b && b->kind == sketch_kind_comment;
    // The flow already has a valve at its start, so one pipe from there to the cloud is enough and
    // no second valve is made.
    if (from_valve && into_comment) {
        std::vector<wxPoint> all = P;
        all.insert(all.end(), Q.begin(), Q.end());
        AddArrow(from, to, all, flow_pipe_shape, pipe_thickness);
        return;
    }
    // The source pipe is stored as running from the valve to the source, so its bends must be in
    // that order as well.
    std::reverse(P.begin(), P.end());
    int valve = new_word_record(view, sketch_kind_valve, ClampSketchCoordinate(v.x), ClampSketchCoordinate(v.y), 0,
                                orientation, 0x03, 0, ShadowColour());
    if (!valve) return;
    // Adding a record may move the view and its nodes, so the pointers are fetched again here and
    // once more after the two arrows.
    view = part_view(part);
    tag_node_object *record = GetSketchNode(view, valve);
    record->label_position = 1;
    // An upright pipe has the valve lying with its long side across, any other has it standing.
    // The record takes half sizes.
    record->width = static_cast<uint16_t>(orientation == 1 ? valve_long_side / 2 : valve_short_side / 2);
    record->height = static_cast<uint16_t>(orientation == 1 ? valve_short_side / 2 : valve_long_side / 2);
    AddArrow(valve, from, P, source_pipe_shape, pipe_thickness);
    AddArrow(valve, to, Q, flow_pipe_shape, pipe_thickness);
    m_host->URPoint(GetMessageText(key_undo_flow), 1, -1);
    record = GetSketchNode(part_view(part), valve);
    // The new flow is painted before the editor opens over it.
    Refresh();
    Update();
    OpenNameEditor(0, valve, LogicalToDevice(wxPoint(record->x, record->y)), GetMessageText(key_undo_flow_name),
                   m_host->GetSketchToolID());
}

int wxPelgorSketchPanel::AttachWordToValve(int valve, uint32_t sym)
{
    tag_sketch_edit edit = MakeEdit();
    int word = attach_name_to_valve(&edit, valve, 0, sym, 8, 0x03, ShadowColour());
    if (!word) return 0;
    // The word directly follows its valve in the table. The valve may have been given another
    // index when the word was put in, so the index passed in is no longer used.
    valve = word - 1;
    tag_sketch_view *view = edit.view;
    tag_node_object *record = GetSketchNode(view, word);
    record->width = static_cast<uint16_t>(comment_half_width);
    record->height = static_cast<uint16_t>(comment_half_height);
    tag_node_object *v = GetSketchNode(view, valve);
    for (int i = 1; i < view_record(view)->object_count; i++) {
        tag_arrow_object *arrow = sketch_arrow(view, i);
        // Looks for the valve's outgoing pipe with an arrowhead; the source pipe also has form 4
        // but carries the bit 0x20.
        if (!arrow || arrow->from != valve || (arrow->route & 0x9F) != flow_pipe_shape || (arrow->route & 0x20)) continue;
        // A first bend beside the valve means that the pipe leaves sideways, one straight above or
        // below it that the pipe is upright. The first pipe found decides.
        if (arrow->n_points > 0 && v) v->label_position = arrow_points(arrow)[0].x != v->x ? 1 : 4;
        break;
    }
    AlignValveAndFlowWord(valve);
    RefreshGeometry();
    return word;
}

// Makes a comment at the point, selects it and, when it has no text yet, opens the comment editor
// on it. The undo point is set last, after the size has been fitted.
void wxPelgorSketchPanel::CreateCommentObject(const wxPoint &point)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    // the comment editor gives a new comment its text; tests may give one instead
    wxString text = m_testCommentText;
    text.Trim(true).Trim(false);
    // Pairs of return and line feed are reduced first, otherwise the return would be left in the
    // text beside the marker.
    text.Replace(wxS("\r\n"), wxS("\n"));
    text.Replace(wxS("\n"), wxString::FromUTF8(line_break_marker));
    tag_node_object record{};
    record.kind = sketch_kind_comment;
    record.x = static_cast<int16_t>(ClampSketchCoordinate(point.x));
    record.y = static_cast<int16_t>(ClampSketchCoordinate(point.y));
    record.width = comment_half_width;
    record.height = comment_half_height;
    record.shape = 8;
    record.flags = 0x03 | (text.empty() ? 0 : node_flag_text);
    record.label_position = -1;
    record.colour_a = record.colour_b = -1;
    record.size = static_cast<uint16_t>(node_record_bytes(0));
    tag_sketch_view *view = part_view(part);
    // Index 0 means no object everywhere here, so an empty view starts at 1.
    int index = view_record(view)->object_count < 1 ? 1 : view_record(view)->object_count;
    if (!grow_object_table(view, 1)) return;
    // The converted text is a temporary that lives to the end of this statement, so the pointer
    // holds for the call and no longer.
    if (!add_node_object(view, &record, text.empty() ? nullptr : static_cast<const char *>(text.utf8_str()), index))
        return;
    SelectionClear();
    SelectionAdd(index, true);
    SelectionChanged(true);
    if (text.empty()) m_host->ShowCommentEditorPane(index, true);
    AutoSizeWord(index, true, true);
    ResetVirtualSize();
    m_host->URPoint(GetMessageText(key_undo_comment), 1, -1);
    Refresh();
}
