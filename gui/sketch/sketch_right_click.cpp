// The right click of the sketch panel and the floating options panes it opens: by the
// region under the pointer and the current tool, the options of a variable word, valve,
// arrow, comment or input/output object, or on empty sketch the view defaults; a left click
// that shows another object in a pane already open for its kind; the flow-name side of a
// valve chosen with Shift.
#include <algorithm>
#include <iterator>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

#include "engine/model/node_codes.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

namespace {

// Null is allowed and gives false. Unlike is_input_slider_object this accepts every
// label_position, so callers still have to sort the object by its input/output kind, as
// io_object_pane does.
bool is_io_object(const tag_node_object *record)
{
    return record && record->kind == sketch_kind_comment && (record->flags & node_flag_reference);
}

// The pane an input/output object's options show in: its own for sliders, graphs, tool
// outputs and slider arrays, the comment editor for a button; 0 for none.
int io_object_pane(const tag_node_object *record)
{
    // Read as a signed byte, so a stored 0xFF counts as -1 and falls through both tests to 0. The
    // record must not be null here; the caller has already tested it with is_io_object.
    const int io_kind = static_cast<int8_t>(record->label_position);
    if (io_kind >= 0 && io_kind < 4) return property_pane_io_object;
    if (io_kind == 50) return property_pane_comment;
    return 0;
}

// The text position each choice of the valve's name side stores: below, above, right, left.
const int valve_side_codes[] = {1, 3, 4, 2};

}  // namespace

// Works in two steps around one array: all nine entries start true, MouseRightClick_Aux clears the
// entry of the pane it shows (pane number minus one, as pane numbers start at 1), and
// ClosePropertiesPanels gets the result. An early return in the helper leaves all nine set, so a
// right click that opens no pane here still reaches ClosePropertiesPanels with every entry true.
void wxPelgorSketchPanel::MouseRightClick(const wxPoint &point)
{
    BringRegionsUpToDate();
    bool flags[9];
    std::fill(std::begin(flags), std::end(flags), true);
    MouseRightClick_Aux(point, flags);
    ClosePropertiesPanels(flags);
}

// Cases that end in break have changed the selection and share the refresh at the bottom; cases
// that return skip it. A new case that selects an object should therefore break, and one that only
// opens a menu or a dialog should return.
void wxPelgorSketchPanel::MouseRightClick_Aux(const wxPoint &point, bool (&flags)[9])
{
    if (m_kind == 1 || !m_host) return;
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    const bool live = m_host->GetRunMode() == run_mode_live, running = m_host->GetRunMode() == run_mode_game;
    const bool lock = m_host->GetSketchToolID() == sketch_tool_lock;
    const wxPelgorMouseRegion region = GetMouseRegion(point);
    switch (region.type) {
    case REGION_NOT_FOUND:
    case REGION_WORD_TEMPLATE_BOX:
        if (!live && !running) m_host->ShowViewDefaults();
        return;
    case REGION_ARROW_BEAD:
    case REGION_ARROW_HEAD:
        if (lock) return;
        // A true result means the classic dialog has dealt with the click. The return has to come
        // before the flag is cleared and the selection replaced, so that no pane is shown as well.
        if (RunClassicDialogOnShift(classic_dialog_arrow, region.object)) return;
        flags[property_pane_arrow - 1] = false;
        DisplayArrowOptionsPanel(region.object);
        break;
    case REGION_WORD_BOX:
    case REGION_WORD_BEAD:
    case REGION_WORD_BEAD_NORTH_SOUTH:
    case REGION_WORD_BEAD_SOUTHWEST_NORTHEAST: {
        const tag_node_object *record = GetSketchNode(view, region.object);
        if (!record) return;
        // in live simulation a variable's own menu comes whatever the tool
        if (live && record->kind < sketch_kind_valve && !is_io_object(record)) {
            // This block stands before the lock test, so the lock tool does not stop the variable
            // menu in live simulation. A word without a symbol, or one whose symbol has no entry,
            // gets no menu.
            const uint32_t symbol = word_symbol(view, region.object);
            const tag_sym_entry *e = symbol ? sym_entry(part->model, symbol) : nullptr;
            if (!e || e->type == LOOKUP || e->type == 157 || e->type == 161) return;
            const int index = region.object;
            // Looked up now and captured by value with the index: the region is a local that is
            // gone when the deferred call runs.
            const bool settings = m_live.GetSliders().count(index) > 0;
            // after the mouse event has been handled in full
            CallAfter([this, index, settings]() { ShowDrevlinSliderMenu(index, settings); });
            return;
        }
        if (lock) return;
        if (record->kind == sketch_kind_valve) {
            // the classic valve dialog goes with the old graphics; else the name side is asked
            if (m_host->IsOldSketchActive() && RunClassicDialogOnShift(classic_dialog_object, region.object)) return;
            // Cleared on both paths of DisplayValveEditorPanel, so a valve pane that is already
            // open keeps its false entry even when Shift leads to the name-side dialog instead of
            // the pane.
            flags[property_pane_valve - 1] = false;
            DisplayValveEditorPanel(region.object, true);
            return;  // the selection outline stays as it was
        }
        if (is_io_object(record)) {
            if (RunClassicDialogOnShift(classic_dialog_io_object, region.object)) return;
            const int pane = io_object_pane(record);
            if (pane) {
                flags[pane - 1] = false;
                DisplayObjectPanel(pane, region.object);
            }
        } else if (record->kind < sketch_kind_valve) {
            // In a running game a variable word offers nothing. The test sits in this branch only,
            // so input/output objects and comments still answer a right click there.
            if (running) return;
            if (RunClassicDialogOnShift(classic_dialog_object, region.object)) return;
            flags[property_pane_variable - 1] = false;
            DisplayVariableEditorPanel(region.object);
        } else {
            if (RunClassicDialogOnShift(classic_dialog_object, region.object)) return;
            flags[property_pane_comment - 1] = false;
            DisplayObjectPanel(property_pane_comment, region.object);
        }
        break;
    }
    default:
        return;
    }
    // The Display methods replace m_selection without telling anyone else. SelectionChanged fits
    // the outline to the new object and updates the appearance tools and the override panel.
    SelectionChanged(true);
    ResetVirtualSize();
    Refresh();
}

// Never opens a pane of a new kind: when the pane for the clicked kind is not open it returns
// false with flags and selection untouched. Otherwise it clears that pane's entry in flags, as the
// right click does, and shows the clicked object in it.
bool wxPelgorSketchPanel::UpdateOpenPropertyPane(const wxPelgorMouseRegion &region, bool (&flags)[9])
{
    if (!m_host) return false;
    const tag_node_object *record = GetSketchNode(part_view(m_host->GetSketchSpecific()), region.object);
    // Arrows are dealt with before record is read. GetSketchNode casts whatever object has the
    // index, so for an arrow the node fields would be read from a different layout.
    if (region.type == REGION_ARROW_BEAD || region.type == REGION_ARROW_HEAD) {
        if (!m_host->IsPropertyPaneOpen(property_pane_arrow)) return false;
        flags[property_pane_arrow - 1] = false;
        DisplayArrowOptionsPanel(region.object);
        return true;
    }
    if (region.type != REGION_WORD_BOX || !record) return false;
    int pane = 0;
    // The order matters for the last two tests: an input/output object is itself of kind comment,
    // so is_io_object has to be asked before the plain comment test or it would get the comment
    // pane.
    if (record->kind == sketch_kind_variable) pane = property_pane_variable;
    else if (record->kind == sketch_kind_valve) pane = property_pane_valve;
    else if (is_io_object(record)) pane = property_pane_io_object;
    else if (record->kind == sketch_kind_comment || record->kind == sketch_kind_bitmap) pane = property_pane_comment;
    if (!pane || !m_host->IsPropertyPaneOpen(pane)) return false;
    flags[pane - 1] = false;
    if (pane == property_pane_variable) DisplayVariableEditorPanel(region.object);
    else if (pane == property_pane_valve) DisplayValveEditorPanel(region.object, false);
    else DisplayObjectPanel(pane, region.object);
    return true;
}

void wxPelgorSketchPanel::DisplayVariableEditorPanel(int index)
{
    // Of a pair the higher index is taken, the flow word and not its valve. With valve 12 and word
    // 13, either index shows 13; a word without a partner shows itself.
    const int word = GetPairWordIndex(index);
    SelectionClear();
    SelectionAdd(word, false);
    if (m_host) m_host->ShowObjectPane(property_pane_variable, word);
}

void wxPelgorSketchPanel::DisplayValveEditorPanel(int index, bool from_right_click)
{
    // Only a right click asks for the name side. A left click passes false, so Shift held during
    // it still leads to the pane. The Shift path leaves the selection alone.
    if (from_right_click && (m_mouse.m_modifiers & wxMOD_SHIFT)) {
        ChooseValveNameSide(index);
        return;
    }
    SelectionClear();
    SelectionAdd(index, false);
    if (m_host) m_host->ShowObjectPane(property_pane_valve, index);
}

void wxPelgorSketchPanel::DisplayArrowOptionsPanel(int index)
{
    SelectionClear();
    SelectionAdd(index, false);
    if (m_host) m_host->ShowObjectPane(property_pane_arrow, index);
}

void wxPelgorSketchPanel::DisplayObjectPanel(int kind, int index)
{
    // The object is selected without its pair, so the selection holds exactly the one object whose
    // options the pane shows.
    SelectionClear();
    SelectionAdd(index, false);
    if (m_host) m_host->ShowObjectPane(kind, index);
}

// Runs for each change of the radio box while the dialog is still open, so the sketch follows at
// once. It sets no undo point; ChooseValveNameSide sets a single one after the dialog closes.
void wxPelgorSketchPanel::OnValvePositionChoice(int index, int choice)
{
    tag_node_object *valve = GetSketchNode(part_view(m_host ? m_host->GetSketchSpecific() : nullptr), index);
    // The range test guards the index into valve_side_codes. The valve is looked up anew at every
    // choice, so no record pointer is held while the dialog runs.
    if (!valve || valve->kind != sketch_kind_valve || choice < 0 || choice > 3) return;
    valve->label_position = static_cast<int8_t>(valve_side_codes[choice]);
    // Called with the valve's index, so the word moves and the valve stays. Choice 2 (right)
    // stores code 4, which puts the word at the valve's x plus the word's half width and the gap.
    // A result of 0 means nothing was moved.
    const int word = AlignValveAndFlowWord(index);
    if (word) InvalidateObjectCaches(word);
    RefreshGeometry();
    Refresh();
}

void wxPelgorSketchPanel::ChooseValveNameSide(int index)
{
    tag_sketch_view *view = part_view(m_host ? m_host->GetSketchSpecific() : nullptr);
    const tag_node_object *valve = GetSketchNode(view, index);
    if (!valve || valve->kind != sketch_kind_valve) return;
    // Kept as a number, because each choice overwrites the field in the record itself.
    const int before = valve->label_position;
    wxDialog dialog(this, wxID_ANY, GetMessageText(key_valve_side_title), wxGetMousePosition());
    const wxString sides[] = {GetMessageText(key_text_place_below), GetMessageText(key_text_place_above),
                              GetMessageText(key_text_place_right), GetMessageText(key_text_place_left)};
    auto *radio = new wxRadioBox(&dialog, wxID_ANY, GetMessageText(key_panel_name_position), wxDefaultPosition,
                                 wxDefaultSize, 4, sides, 1, wxRA_SPECIFY_COLS);
    // A stored side that matches none of the four codes shows as the first choice. SetSelection
    // sends no event, so opening the dialog does not write that choice to the valve.
    int shown = 0;
    for (int i = 0; i < 4; i++)
        if (valve_side_codes[i] == before) shown = i;
    radio->SetSelection(shown);
    radio->Bind(wxEVT_RADIOBOX, [this, index](wxCommandEvent &event) { OnValvePositionChoice(index, event.GetInt()); });
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(radio, wxSizerFlags(1).Expand().Border(wxALL, 10));
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK), wxSizerFlags().Expand().Border(wxALL, 5));
    dialog.SetSizerAndFit(sizer);
    dialog.ShowModal();
    // The record is fetched again because the modal dialog ran its own event loop. Comparing with
    // the first side means that going from below to left and back to below sets no undo point.
    valve = GetSketchNode(part_view(m_host->GetSketchSpecific()), index);
    if (valve && valve->label_position != before) m_host->URPoint(GetMessageText(key_undo_valve_side), 1, -1);
}
