// The subscripts pane.
#include "gui/dialogs/wxPelgorSubscriptsPanel.h"

#include <algorithm>
#include <set>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include "engine/model/node_codes.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/subscripts_panel_messages.h"
#include "gui/dialogs/wxPelgorSubscriptsHost.h"
#include "gui/dialogs/subscript_fillers.h"

namespace {

// The bit in a symbol entry's flags that marks an element as active. SetActive changes it, and
// WalkFamily reads it to find what differs from the wanted state.
constexpr uint16_t active_element_flag = 0x2;
constexpr int item_all = 0;
constexpr int item_none = 1;
// Items 0 and 1 of the range list are fixed. With two sub-ranges and three elements the rest is: 2
// a separator, 3 and 4 the sub-ranges, 5 "---", 6 to 8 the elements. Without sub-ranges item 2 is
// "---" and the elements start at 3.
constexpr int first_range_item = 2;
// Word positions in a range's record: the head of its family, the number of elements, and from
// word 3 on the elements themselves. A family's own record names itself as head.
constexpr uint32_t head_word = 0, count_word = 1, first_element_word = 3;

// One family index for every pane of the program: a refill, or a new window, reopens the
// family at the same place.
int remembered_family = 0;

// The elements of a range's record (a head's are the whole family); empty without one.
std::vector<uint32_t> range_elements(model_hnd model, uint32_t range)
{
    // Returns a copy, so callers hold no pointer into the model. A record with count 2 yields
    // words 3 and 4; a symbol that is not an FVAR, or has no record, yields an empty list.
    const tag_sym_entry *e = sym_entry(model, range);
    const uint32_t *record = e && e->type == FVAR ? GetSubscriptFamilyEntry(model, e->range_record) : nullptr;
    if (!record) return {};
    return std::vector<uint32_t>(record + first_element_word, record + first_element_word + record[count_word]);
}

}  // namespace

int wxPelgorSubscriptsPanel::RememberedFamily() { return remembered_family; }

// The host is already asked for its model and for permission to edit while the panel is being
// constructed, so it must be able to answer by then.
wxPelgorSubscriptsPanel::wxPelgorSubscriptsPanel(wxWindow *parent, wxPelgorSubscriptsHost *host, int mode)
    : m_host(host), m_mode(mode)
{
    // created hidden: the owner shows it
    Hide();
    // Hide before Create makes the window start out hidden instead of showing briefly.
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("panel"));
    wxWindowUpdateLocker frozen(this);
    CreateControls();
}

// Builds four columns side by side: families, ranges, the two arrows and the active elements. The
// lists are filled before the handlers are bound, which is possible because the filling calls its
// follow-up steps directly and does not wait for list events.
void wxPelgorSubscriptsPanel::CreateControls()
{
    auto *inner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              wxS("panel"));
    auto *outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND);
    // Asked once for the layout: the new and edit buttons are made only if editing is allowed now.
    // Later code therefore tests their pointers before use, and asks the host again whether
    // editing is still allowed.
    const bool editing = m_host && m_host->CanEditSubscriptRanges();
    auto header = [&](wxBoxSizer *column, wxStaticText *label, wxButton *button) {
        auto *row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, wxSizerFlags::GetDefaultBorder());
        row->AddStretchSpacer();
        if (button) row->Add(button, 0, wxLEFT | wxRIGHT | wxTOP, wxSizerFlags::GetDefaultBorder());
        column->Add(row, 0, wxEXPAND);
    };
    auto button = [&](long key) {
        auto *b = new wxButton(inner, wxID_ANY, GetMessageText(key));
        b->SetName(GetMessageText(key));
        return b;
    };
    // room for names of about a dozen characters; longer ones scroll
    const int list_width = inner->GetTextExtent(wxS("MMMMMMMMMMMM")).x;
    // Ranges and active elements take multiple selection, so their state is read with IsSelected
    // or GetSelections. The family list is single selection, which is why GetSelection suffices
    // there.
    auto list = [&](long key) {
        auto *l = new wxListBox(inner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxLB_EXTENDED | wxLB_HSCROLL);
        l->SetName(GetMessageText(key));
        l->SetMinSize(wxSize(list_width, -1));
        return l;
    };
    const int list_border = wxLEFT | wxRIGHT | wxTOP;

    auto *families = new wxBoxSizer(wxVERTICAL);
    if (editing) {
        m_editFamily = button(key_subscripts_edit_family);
        m_editFamily->Disable();
    }
    header(families, new wxStaticText(inner, wxID_ANY, GetMessageText(key_subscripts_families)), m_editFamily);
    m_familyList = new wxListBox(inner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxLB_SINGLE | wxLB_HSCROLL);
    m_familyList->SetName(GetMessageText(key_subscripts_families));
    m_familyList->SetMinSize(wxSize(list_width, -1));
    families->Add(m_familyList, 1, wxEXPAND | list_border, wxSizerFlags::GetDefaultBorder());
    if (editing) {
        m_newFamily = button(key_subscripts_new_family);
        families->Add(m_newFamily, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, wxSizerFlags::GetDefaultBorder());
    }

    auto *ranges = new wxBoxSizer(wxVERTICAL);
    if (editing) {
        m_editRange = button(key_subscripts_edit_range);
        m_editRange->Disable();
    }
    header(ranges, new wxStaticText(inner, wxID_ANY, GetMessageText(key_subscripts_ranges)), m_editRange);
    m_rangeList = list(key_subscripts_ranges);
    ranges->Add(m_rangeList, 1, wxEXPAND | list_border, wxSizerFlags::GetDefaultBorder());
    if (editing) {
        m_newRange = button(key_subscripts_new_range);
        m_newRange->Disable();
        ranges->Add(m_newRange, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, wxSizerFlags::GetDefaultBorder());
    }

    const int icon = FromDIP(sketch_icon_size());
    auto *arrows = new wxBoxSizer(wxVERTICAL);
    auto *activate = new wxBitmapButton(inner, wxID_ANY, LoadSvgBitmap(wxS("go_right.svg"), icon, icon));
    activate->SetToolTip(GetMessageText(key_subscripts_activate));
    activate->SetName(GetMessageText(key_subscripts_activate));
    auto *deactivate = new wxBitmapButton(inner, wxID_ANY, LoadSvgBitmap(wxS("go_left.svg"), icon, icon));
    deactivate->SetToolTip(GetMessageText(key_subscripts_deactivate));
    deactivate->SetName(GetMessageText(key_subscripts_deactivate));
    // The stretch shares 3 above and 6 below put the arrows a third of the way down the spare
    // height.
    arrows->AddStretchSpacer(3);
    arrows->Add(activate, 0, wxALL, wxSizerFlags::GetDefaultBorder());
    arrows->AddSpacer(2);
    arrows->Add(deactivate, 0, wxALL, wxSizerFlags::GetDefaultBorder());
    arrows->AddStretchSpacer(6);

    auto *actives = new wxBoxSizer(wxVERTICAL);
    m_activeLabel = new wxStaticText(inner, wxID_ANY, GetMessageText(key_subscripts_active));
    auto *clear = button(key_subscripts_deactivate_all);
    header(actives, m_activeLabel, clear);
    m_activeList = list(key_subscripts_active);
    actives->Add(m_activeList, 1, wxEXPAND | list_border, wxSizerFlags::GetDefaultBorder());
    m_close = button(key_subscripts_close);
    actives->Add(m_close, 0, wxALL | wxALIGN_RIGHT, wxSizerFlags::GetDefaultBorder());

    auto *row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(families, 1, wxEXPAND);
    row->Add(ranges, 1, wxEXPAND);
    row->Add(arrows, 0, wxEXPAND);
    row->Add(actives, 1, wxEXPAND);
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 1, wxEXPAND);
    inner->SetSizer(top);
    SetSizer(outer);

    // Needs all three lists, the active label and the optional buttons, since it ends in
    // OnFamilySelect and UpdateButtons, which touch them all.
    PopulateFamilies();

    m_familyList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &) { OnFamilySelect(); });
    m_familyList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent &) {
        // the equation editor pane opens on the family
        const int at = m_familyList->GetSelection();
        if (at != wxNOT_FOUND && m_host && m_host->CanEditSubscriptRanges())
            m_host->EditSubscriptRangeEquation(m_families[static_cast<size_t>(at)]);
    });
    // Remembers the item under the mouse before the list handles the click, because OnSubSelect
    // and OnSubDClick depend on which item was pressed and not just on what is selected. A press
    // on no item gives -1. Skip passes the click on to the list.
    m_rangeList->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &event) {
        m_pressedIndex = m_rangeList->HitTest(event.GetPosition());
        event.Skip();
    });
    m_rangeList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &) { OnSubSelect(); });
    m_rangeList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent &) { OnSubDClick(); });
    // Ctrl+A acts like a press on the all item. Selecting from code sends no event, so the pressed
    // index is set and OnSubSelect called by hand; the key is not passed on to the list.
    m_rangeList->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent &event) {
        if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'A') {
            m_rangeList->SetSelection(item_all);
            m_pressedIndex = item_all;
            OnSubSelect();
            return;
        }
        event.Skip();
    });
    m_activeList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent &event) { OnActiveDClick(event.GetSelection()); });
    m_activeList->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent &event) {
        if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'A') {
            wxWindowUpdateLocker lock(m_activeList);
            for (unsigned i = 0; i < m_activeList->GetCount(); i++) m_activeList->SetSelection(static_cast<int>(i));
            return;
        }
        event.Skip();
    });
    activate->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnActivateButton(); });
    deactivate->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnDeactivateButton(); });
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnClearActiveButton(); });
    // Both new buttons share one handler, and the button handed over is what differs between the
    // two calls.
    if (m_newFamily)
        m_newFamily->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnNewFamButton(this, m_host, m_newFamily); });
    if (m_newRange)
        m_newRange->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnNewFamButton(this, m_host, m_newRange); });
    if (m_editFamily) m_editFamily->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EditFamily(); });
    if (m_editRange) m_editRange->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnEditRangeButton(); });
    // In mode 0 the button closes the parent window that holds the panel; in mode 1 it does
    // nothing and is hidden below.
    m_close->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        if (m_mode == 0) GetParent()->Close();
    });
    // Whether editing is allowed can change while the user works elsewhere, so the buttons are
    // brought up to date when the focus comes back.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent &event) {
        UpdateButtons();
        event.Skip();
    });
    if (m_mode == 1) m_close->Hide();
}

// Refills everything from the model. Lists and their parallel vectors are cleared together before
// the model is looked at, so without a model the pane is left empty and not showing symbols of an
// earlier one.
void wxPelgorSubscriptsPanel::PopulateFamilies()
{
    m_familyList->Clear();
    m_rangeList->Clear();
    m_activeList->Clear();
    m_families.clear();
    m_ranges.clear();
    m_actives.clear();
    m_hasSubRanges = false;
    model_hnd model = m_host ? m_host->GetSubscriptsModel() : nullptr;
    const tag_model_block *m = model_head(model);
    if (!m) return;
    for (int32_t i = 0; m->sorted_symbols && i < m->symbol_count; i++) {
        const uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        const uint32_t *record = e && e->type == FVAR ? GetSubscriptFamilyEntry(model, e->range_record) : nullptr;
        // Keeps just the heads of families: a sub-range's record names another symbol as its head
        // and is skipped here, to appear in the range list once its family is selected.
        if (!record || record[head_word] != sym) continue;
        m_families.push_back(sym);
        m_familyList->Append(get_var_name_wxstring(model, sym));
    }
    // The remembered index may come from another window or a model with more families: index 5
    // with three families falls back to 0.
    if (!m_families.empty())
        m_familyList->SetSelection(remembered_family < static_cast<int>(m_families.size()) ? remembered_family : 0);
    // SetSelection sends no event, so the range and active lists are filled by this call; with no
    // family selected it returns at once.
    OnFamilySelect();
    UpdateButtons();
}

// Returns the number of families listed; in spite of its name it forwards nothing.
int wxPelgorSubscriptsPanel::ForwardToList() const { return static_cast<int>(m_familyList->GetCount()); }

// Does what a click on the family does. The index must be an item of the list or wxNOT_FOUND; with
// the latter the other two lists stay as they are.
void wxPelgorSubscriptsPanel::SelectFamily(int index)
{
    m_familyList->SetSelection(index);
    OnFamilySelect();
}

// Rebuilds the range and active lists for the selected family. From here on m_ranges[i] belongs to
// item i of the range list and m_actives[i] to item i of the active list; the handlers index one
// by the other, so whatever adds or removes an item must do it in both.
void wxPelgorSubscriptsPanel::OnFamilySelect()
{
    const int at = m_familyList->GetSelection();
    if (at == wxNOT_FOUND) return;
    model_hnd model = m_host->GetSubscriptsModel();
    m_rangeList->Clear();
    m_activeList->Clear();
    m_ranges.clear();
    m_actives.clear();
    if (m_editRange) m_editRange->Disable();
    wxWindowUpdateLocker lock_ranges(m_rangeList), lock_actives(m_activeList);
    remembered_family = at;
    // The old index pointed into the previous family's items, so a double-click must not use it
    // before a new press sets it.
    m_pressedIndex = -1;
    uint32_t head = m_families[static_cast<size_t>(at)];
    m_rangeList->Append(GetMessageText(key_subscripts_all));
    m_rangeList->Append(GetMessageText(key_subscripts_none));
    // Zero marks items that stand for no symbol: all, none and the separators. OnSubSelect finds
    // the end of the sub-ranges by it, and OnSubDClick ignores separators by it.
    m_ranges = {0, 0};
    m_hasSubRanges = false;
    int32_t no_prefix = 0;
    PopulateSubscriptFamilyRanges(model, m_rangeList, nullptr, nullptr, nullptr, wxString(), no_prefix, wxString(),
                                  head, m_hasSubRanges, &m_ranges);
    m_rangeList->Append(wxS("---"));
    m_ranges.push_back(0);
    // Appends the elements to the range list and the active ones among them to the active list,
    // extending both vectors alongside. The result is the first number of the label, as in "3/8".
    const int active = PopulateSubscriptElements(model, nullptr, m_rangeList, nullptr, m_activeList, nullptr, nullptr,
                                                 wxString(), no_prefix, wxString(), head, &m_ranges, &m_actives,
                                                 nullptr);
    SetActiveLabel(active, static_cast<int>(range_elements(model, head).size()));
    UpdateButtons();
}

void wxPelgorSubscriptsPanel::SetActiveLabel(int active, int count)
{
    m_activeLabel->SetLabel(GetMessageText(key_subscripts_active) + wxS(" : ") +
                            wxString::Format(wxS("%d/%d"), active, count));
    // The text changes its width, for instance from "9/12" to "10/12", so the header row is laid
    // out again.
    if (GetSizer()) Layout();
}

// Gives the record of the selected family, or null. No selection is an ordinary case and stays
// silent; a selected family without a record is reported, with operation naming the caller in the
// message. The pointer leads into the model's own data, so WalkFamily copies the elements out
// before it changes anything.
const uint32_t *wxPelgorSubscriptsPanel::FamilyRecord(const char *operation)
{
    const int at = m_familyList->GetSelection();
    if (at == wxNOT_FOUND) return nullptr;
    model_hnd model = m_host->GetSubscriptsModel();
    const tag_sym_entry *e = sym_entry(model, m_families[static_cast<size_t>(at)]);
    const uint32_t *record = e && e->type == FVAR ? GetSubscriptFamilyEntry(model, e->range_record) : nullptr;
    if (!record)
        wxFAIL_MSG(wxS("wxPelgorSubscriptsPanel::") + wxString::FromUTF8(operation) + wxS(": the family has no record"));
    return record;
}

// Changes the flag, m_actives and the active list together so that they stay in step. position is
// where the element goes, or where it stands now when it is removed. Neither the position nor the
// current state is checked: WalkFamily calls this only for a real change, since a second
// activation would list the element twice.
void wxPelgorSubscriptsPanel::SetActive(uint32_t element, bool active, int position)
{
    model_hnd model = m_host->GetSubscriptsModel();
    tag_sym_entry *e = sym_entry(model, element);
    if (!e) return;
    if (active) {
        e->flags |= active_element_flag;
        m_actives.insert(m_actives.begin() + position, element);
        m_activeList->Insert(get_var_name_wxstring(model, element), static_cast<unsigned>(position));
    } else {
        e->flags &= static_cast<uint16_t>(~active_element_flag);
        m_actives.erase(m_actives.begin() + position);
        m_activeList->Delete(static_cast<unsigned>(position));
    }
}

// The one path by which the pane changes active elements. change is asked once per element in
// family order and answers above 0 to activate, below 0 to deactivate and 0 to leave as is.
// Elements already in the wanted state are skipped, and the active list keeps family order without
// sorting.
template <typename F>
void wxPelgorSubscriptsPanel::WalkFamily(const char *operation, F change)
{
    const uint32_t *record = FamilyRecord(operation);
    if (!record) return;
    model_hnd model = m_host->GetSubscriptsModel();
    const std::vector<uint32_t> elements(record + first_element_word,
                                         record + first_element_word + record[count_word]);
    wxWindowUpdateLocker lock_ranges(m_rangeList), lock_actives(m_activeList);
    // k: the active elements before this one, which is where it stands in the active list
    int k = 0;
    // Traced for a, b, c with a and c active, activating b: a is active, so k becomes 1; b is
    // inserted at 1 and k becomes 2; c stands at 2. When a is deactivated instead, item 0 is
    // deleted and k stays 0 for b.
    for (uint32_t element : elements) {
        const tag_sym_entry *e = sym_entry(model, element);
        const bool active = e && (e->flags & active_element_flag);
        const int wanted = change(element);
        if (wanted > 0 && !active) SetActive(element, true, k);
        if (wanted < 0 && active) SetActive(element, false, k);
        // The entry is read again because the flag may just have changed; k has to count the state
        // after the change, or the next position would be off by one.
        const tag_sym_entry *after = sym_entry(model, element);
        if (after && (after->flags & active_element_flag)) k++;
    }
    SetActiveLabel(k, static_cast<int>(elements.size()));
    const int at = m_familyList->GetSelection();
    m_familyList->SetString(static_cast<unsigned>(at), get_var_name_wxstring(model, m_families[static_cast<size_t>(at)]));
    // Called once after the whole walk instead of per element, and also when no element changed.
    m_host->RefreshAfterActiveElements();
}

// Turns the list's raw selection into a consistent one: separators are never left selected, a
// sub-range brings in its elements, and the all and none items follow from what is chosen. It
// changes no active flags; that is left to the arrows and the double-click.
void wxPelgorSubscriptsPanel::OnSubSelect()
{
    wxWindowUpdateLocker lock_ranges(m_rangeList), lock_actives(m_activeList);
    const int count = static_cast<int>(m_ranges.size());
    bool all_requested = false;
    // All and none count as commands only when they were pressed, or when no item was. After a
    // press further down one of them may still be selected from before; it is ignored here and
    // corrected at the end.
    if (m_pressedIndex <= item_none) {
        // All wins over none: deselecting none here makes the next test fail, so the code goes on
        // to select every element.
        if (m_rangeList->IsSelected(item_all)) {
            m_rangeList->Deselect(item_none);
            all_requested = true;
        }
        // None clears the sub-ranges, separators and elements and stops, leaving the none item
        // alone selected.
        if (m_rangeList->IsSelected(item_none)) {
            for (int i = first_range_item; i < count; i++) m_rangeList->Deselect(i);
            if (m_editRange) m_editRange->Disable();
            return;
        }
    }
    model_hnd model = m_host->GetSubscriptsModel();
    std::set<uint32_t> chosen;
    int i = first_range_item;
    int sub_ranges_selected = 0;
    if (m_hasSubRanges) {
        m_rangeList->Deselect(i++);
        for (; i < count && m_ranges[static_cast<size_t>(i)] != 0; i++) {
            if (!m_rangeList->IsSelected(i)) continue;
            // Counted before the test on the press below, because the edit button depends on all
            // selected sub-ranges, including those that add no elements this time.
            sub_ranges_selected++;
            // only a sub-range at or after the press counts (a press on no item: none)
            if (m_pressedIndex < 0 || i < m_pressedIndex) continue;
            // For a press on an element, which lies below all sub-ranges, nothing is added here.
            // That lets the user deselect a single element of a sub-range that is still selected
            // without having it come straight back.
            for (uint32_t element : range_elements(model, m_ranges[static_cast<size_t>(i)])) chosen.insert(element);
        }
    }
    if (i < count) m_rangeList->Deselect(i++);
    // Elements selected by hand join the set, and those in the set or asked for by the all item
    // become selected, so that afterwards the set and the list show the same elements.
    for (; i < count; i++) {
        const uint32_t element = m_ranges[static_cast<size_t>(i)];
        if (m_rangeList->IsSelected(i)) {
            chosen.insert(element);
        } else if (all_requested || chosen.count(element)) {
            m_rangeList->SetSelection(i);
            chosen.insert(element);
        }
    }
    if (chosen.empty()) m_rangeList->SetSelection(item_none);
    else m_rangeList->Deselect(item_none);
    const uint32_t *record = FamilyRecord("OnSubSelect");
    // The set holds an element once even if two sub-ranges share it, so its size can be compared
    // with the family's count: 5 chosen of 5 selects the all item, 4 of 5 clears it.
    if (record && chosen.size() == record[count_word]) m_rangeList->SetSelection(item_all);
    else m_rangeList->Deselect(item_all);
    // The edit button works on a single sub-range, so with none or with several selected it is
    // off.
    if (m_hasSubRanges && m_editRange)
        m_editRange->Enable(sub_ranges_selected == 1 && m_host->CanEditSubscriptRanges());
}

// Works on the item pressed, not on the selection. All activates the family, none deactivates it,
// a sub-range activates its elements and an element just itself; apart from the none item nothing
// is ever deactivated here.
void wxPelgorSubscriptsPanel::OnSubDClick()
{
    if (m_ranges.empty() || m_pressedIndex < 0 || m_pressedIndex >= static_cast<int>(m_ranges.size())) return;
    model_hnd model = m_host->GetSubscriptsModel();
    const int at = m_familyList->GetSelection();
    if (at == wxNOT_FOUND) return;
    const uint32_t head = m_families[static_cast<size_t>(at)];
    const uint32_t s = m_ranges[static_cast<size_t>(m_pressedIndex)];
    const bool every = m_pressedIndex == item_all || m_pressedIndex == item_none;
    const bool deactivate = m_pressedIndex == item_none;
    std::set<uint32_t> affected;
    if (!every) {
        if (s == 0) return;  // a separator
        const tag_sym_entry *e = sym_entry(model, s);
        const uint32_t *record = e && e->type == FVAR ? GetSubscriptFamilyEntry(model, e->range_record) : nullptr;
        // A sub-range is told from an element by its record: one that names this family as head
        // without being the head itself. Anything else is taken as a single element.
        if (record && record[head_word] == head && s != head) {
            for (uint32_t element : range_elements(model, s)) affected.insert(element);
        } else {
            affected.insert(s);
        }
    }
    WalkFamily("OnSubDClick", [&](uint32_t element) {
        if (!every && !affected.count(element)) return 0;
        return deactivate ? -1 : 1;
    });
    SetFocus();
}

// Stands in for a double-click on the none item, which deactivates the whole family. Before a
// family has been shown m_ranges is empty and nothing happens.
void wxPelgorSubscriptsPanel::OnClearActiveButton()
{
    m_pressedIndex = item_none;
    OnSubDClick();
}

void wxPelgorSubscriptsPanel::OnActivateButton()
{
    wxArrayInt selections;
    m_rangeList->GetSelections(selections);
    // The none item selected alone is a request to deactivate the whole family, even though the
    // button otherwise activates.
    const bool none_only = selections.size() == 1 && selections[0] == item_none;
    if (m_familyList->GetSelection() == wxNOT_FOUND) return;
    WalkFamily("OnActivateButton", [&](uint32_t element) {
        if (none_only) return -1;
        // The place of an element in m_ranges is also its item in the list. Selected sub-ranges
        // need no handling, as OnSubSelect has already selected their elements. An element that is
        // not selected answers 0 and keeps its state.
        auto found = std::find(m_ranges.begin(), m_ranges.end(), element);
        if (found == m_ranges.end()) return 0;
        return m_rangeList->IsSelected(static_cast<int>(found - m_ranges.begin())) ? 1 : 0;
    });
}

// Deactivates what is selected in the active list and leaves the rest active. The set holds
// symbols, not positions, because positions shift with each removal.
void wxPelgorSubscriptsPanel::OnDeactivateButton()
{
    if (m_familyList->GetSelection() == wxNOT_FOUND) return;
    // the list shrinks during the walk: take the chosen elements first
    std::set<uint32_t> chosen;
    for (size_t i = 0; i < m_actives.size(); i++)
        if (m_activeList->IsSelected(static_cast<int>(i))) chosen.insert(m_actives[i]);
    WalkFamily("OnDeactivateButton", [&](uint32_t element) { return chosen.count(element) ? -1 : 0; });
}

void wxPelgorSubscriptsPanel::OnActiveDClick(int position)
{
    if (position < 0 || position >= static_cast<int>(m_actives.size())) return;
    // Copied out before the walk, because SetActive erases this very entry from m_actives.
    const uint32_t chosen = m_actives[static_cast<size_t>(position)];
    WalkFamily("OnActiveDClick", [&](uint32_t element) { return element == chosen ? -1 : 0; });
}

void wxPelgorSubscriptsPanel::UpdateButtons()
{
    const bool editing = m_host && m_host->CanEditSubscriptRanges();
    if (m_editFamily) m_editFamily->Enable(editing);
    if (m_newRange) m_newRange->Enable(m_familyList->GetSelection() != wxNOT_FOUND);
    // Goes by whether the family has sub-ranges at all; OnSubSelect then narrows it to exactly one
    // selected.
    if (m_editRange) m_editRange->Enable(editing && m_hasSubRanges);
    if (m_newFamily) m_newFamily->Enable(editing);
}

void wxPelgorSubscriptsPanel::EditFamily()
{
    // The button can still be enabled from a time when editing was allowed, so the host is asked
    // again at the click. UpdateButtons enables it once more when editing is possible.
    if (!m_host->CanEditSubscriptRanges()) {
        m_editFamily->Disable();
        return;
    }
    const int at = m_familyList->GetSelection();
    if (at == wxNOT_FOUND) {
        wxMessageBox(GetMessageText(key_subscripts_pick_family), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        m_editFamily->Disable();
        return;
    }
    OnEditFamButton(this, m_host, m_families[static_cast<size_t>(at)]);
}

void wxPelgorSubscriptsPanel::OnEditRangeButton()
{
    if (!m_host->CanEditSubscriptRanges()) {
        m_editRange->Disable();
        return;
    }
    // Without sub-ranges item 2 is the "---" line and item 3 already an element, so the loop below
    // would take an element for a sub-range.
    if (!m_hasSubRanges) return;
    // the sub-range items follow the separator after the none item
    for (size_t i = first_range_item + 1; i < m_ranges.size() && m_ranges[i] != 0; i++) {
        // The first selected sub-range is edited and any further ones are ignored; the zero of the
        // next separator ends the search before the elements.
        if (m_rangeList->IsSelected(static_cast<int>(i))) {
            EditRange(this, m_host, m_ranges[i], key_subscripts_range_undo);
            return;
        }
    }
}
