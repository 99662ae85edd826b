// The subscript range selection dialog.
#include "gui/equations/wxPelgorSubscriptRangeSelectionDialog.h"

#include <cstring>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/documentation_address.h"
#include "gui/equations/subscript_family_buttons.h"
#include "gui/dialogs/subscript_fillers.h"
#include "gui/equations/wxPelgorEquationPanelHost.h"
#include "gui/app_support/object_panel_messages.h"

// When set, it receives the refusal text of OnOK in place of the message box, so a refusal can be
// observed without a modal box waiting for an answer.
void (*wxPelgorSubscriptRangeSelectionDialog::s_refusalHook)(const wxString &) = nullptr;

namespace {

// A range record word holding the missing value names no family.
uint32_t missing_value_bits()
{
    // The range record is a 32-bit word, so the comparison is made on the bit pattern of this
    // float and not on its value. memcpy fetches the bits without breaking the aliasing rules.
    const float missing = -1.298074214633707e33f;
    uint32_t bits;
    std::memcpy(&bits, &missing, sizeof bits);
    return bits;
}

// IsThisEnabled looks at the window's own flag, while IsEnabled also needs its parents to be
// enabled. A null pointer counts as unusable, which covers positions that were not created.
bool usable(const wxWindow *window) { return window && window->IsThisEnabled() && window->IsEnabled(); }

}  // namespace

// Any mode other than single_form is treated as list_form, so the rest of the class has only two
// cases to handle. The initial name is used in the single form only.
wxPelgorSubscriptRangeSelectionDialog::wxPelgorSubscriptRangeSelectionDialog(unsigned mode, const wxString &initial,
                                                                             wxPelgorEquationTopHost *top,
                                                                             wxWindow *parent, wxWindowID id,
                                                                             const wxPoint &position,
                                                                             const wxSize &size, long style)
    : m_mode(mode == single_form ? single_form : list_form), m_top(top)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, GetMessageText(key_ranges_title), position, size, style, wxS("dialog"));
    CreateControls();
    // The fitted size becomes the minimum, and its height is then taken as the maximum too, so
    // this must come before the height is read.
    GetSizer()->SetSizeHints(this);
    CentreOnParent(wxBOTH);
    // wider, never taller
    SetMaxSize(wxSize(-1, GetSize().y));
    // Works only after CreateControls has filled the choice. A name that is not among the ranges
    // leaves the selection unchanged.
    if (m_mode == single_form) m_choices[0]->SetStringSelection(initial);
}

void wxPelgorSubscriptRangeSelectionDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_ranges_group));
    wxWindow *box = group->GetStaticBox();
    top->Add(group, wxSizerFlags().Expand().Border(wxALL, 5));
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    group->Add(row, wxSizerFlags().Expand());
    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    row->Add(grid, wxSizerFlags(1).CentreVertical());
    const wxArrayString ranges = GetListOfSubscriptRangesInModel();
    // The single form makes position 0 only. The other methods loop over all positions and test
    // the pointers for null, so they serve both forms.
    const int count = m_mode == single_form ? 1 : positions;
    for (int i = 0; i < count; i++) {
        // Positions count from 0 in the arrays and from 1 on screen: index 0 is shown with the
        // number 1.
        const wxString label = GetMessageText(key_ranges_position) + wxString::Format(wxS(" %d : "), i + 1);
        m_labels[i] = new wxStaticText(box, wxID_STATIC, label);
        m_choices[i] = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(150), -1), ranges);
        m_choices[i]->SetName(label);
        m_editButtons[i] = new wxBitmapButton(box, wxID_ANY, wxArtProvider::GetBitmap(wxASCII_STR(wxART_EDIT), wxASCII_STR(wxART_OTHER), wxSize(16, 16)));
        m_editButtons[i]->SetName(label + wxS("edit"));
        grid->Add(m_labels[i], wxSizerFlags().Centre().Border(wxALL, 5));
        grid->Add(m_choices[i], wxSizerFlags().Expand().CentreVertical().Border(wxALL, 5));
        grid->Add(m_editButtons[i], wxSizerFlags().Centre().Border(wxALL, 5));
        m_choices[i]->Bind(wxEVT_CHOICE, &wxPelgorSubscriptRangeSelectionDialog::OnSubscriptChoice, this);
        m_editButtons[i]->Bind(wxEVT_BUTTON, &wxPelgorSubscriptRangeSelectionDialog::OnEditSubscriptRange, this);
    }
    row->AddSpacer(5);
    // Only the list form offers a new range. Whether one can be made is asked once, while the
    // dialog is being built.
    if (m_mode == list_form) {
        auto *add = new wxBitmapButton(box, wxID_ANY, wxArtProvider::GetBitmap(wxASCII_STR(wxART_PLUS), wxASCII_STR(wxART_OTHER), wxSize(16, 16)));
        add->SetToolTip(GetMessageText(key_ranges_new));
        add->SetName(GetMessageText(key_ranges_new));
        add->Enable(CanMakeSubscriptFamily(m_top));
        row->Add(add, wxSizerFlags().Border(wxALL, 5));
        add->Bind(wxEVT_BUTTON, &wxPelgorSubscriptRangeSelectionDialog::OnNewSubscriptRange, this);
    }
    auto *help = new wxBitmapButton(box, wxID_ANY, wxArtProvider::GetBitmap(wxASCII_STR(wxART_HELP), wxASCII_STR(wxART_OTHER), wxSize(16, 16)));
    help->SetToolTip(GetMessageText(key_errlist_help));
    help->SetName(GetMessageText(key_errlist_help));
    enable_help_button(help);
    row->Add(help, wxSizerFlags().Border(wxALL, 5));
    help->Bind(wxEVT_BUTTON, &wxPelgorSubscriptRangeSelectionDialog::OnHelp, this);

    auto *buttons = new wxStdDialogButtonSizer();
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_ok_button));
    auto *cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_delete_cancel));
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().CentreHorizontal().Border(wxALL, 5));
    ok->Bind(wxEVT_BUTTON, &wxPelgorSubscriptRangeSelectionDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorSubscriptRangeSelectionDialog::OnCancel, this);
}

// Collects the names of the ranges that head their own family. Without a host or a model there are
// none, and the list form then still gets its blank entry.
wxArrayString wxPelgorSubscriptRangeSelectionDialog::GetListOfSubscriptRangesInModel() const
{
    wxArrayString names;
    model_hnd model = m_top ? m_top->GetCurrentModel() : nullptr;
    if (tag_model_block *m = model_head(model)) {
        const uint32_t missing = missing_value_bits();
        for (int32_t i = 0; i < m->symbol_count; i++) {
            const uint32_t sym = m->sorted_symbols[i];
            const tag_sym_entry *e = sym_entry(model, sym);
            // Passes over symbols without an entry or a name, those that are not of type FVAR, and
            // those whose record is zero or the missing value, so that the family lookup below is
            // made with a real record only.
            if (!e || !e->name || e->type != FVAR || e->range_record == 0 || e->range_record == missing) continue;
            // a sub-range's family is headed by another range
            const uint32_t *family = GetSubscriptFamilyEntry(model, e->range_record);
            if (family && family[0] == sym) names.Add(get_var_name_wxstring(model, sym));
        }
    }
    names.Sort();  // the toolkit's case-sensitive order: upper case first
    // Added after sorting so that the blank is sure to be entry 0, the index that EnableControls
    // reads as no range chosen. In the single form entry 0 is a real range.
    if (m_mode == list_form) names.Insert(wxString(), 0);
    return names;
}

// Joins the names of the usable positions with commas: ranges a and b give [a,b] in the list form,
// while the single form gives the bare name. With nothing chosen the result is empty, without
// brackets.
wxString wxPelgorSubscriptRangeSelectionDialog::GetSelectedSubscripts() const
{
    wxString result;
    for (wxChoice *choice : m_choices) {
        // A position that is switched off keeps its old selection on screen, so it has to be left
        // out here.
        if (!choice || !usable(choice)) continue;
        const wxString name = choice->GetStringSelection();
        if (name.empty()) continue;
        if (!result.empty()) result << wxS(",");
        result << name;
    }
    if (m_mode == list_form && !result.empty()) result = wxS("[") + result + wxS("]");
    return result;
}

// Selection 0 is the blank only in the list form, so the single form returns at once.
void wxPelgorSubscriptRangeSelectionDialog::EnableControls()
{
    if (m_mode != list_form) return;
    // Once turned off, the flag is not turned on again. With selections 3, 0, 2 the first two
    // positions are enabled; the third and all later ones are disabled because the second is
    // blank, although the third still holds a range.
    bool on = true;
    for (int i = 0; i < positions; i++) {
        // a position counts once every position before it holds a range (no choice: one)
        if (i > 0 && m_choices[i - 1]->GetSelection() == 0) on = false;
        m_choices[i]->Enable(on);
        m_labels[i]->Enable(on);
    }
    // Runs after the loop above because it depends on the enabled state just set. A blank entry
    // has no range to edit.
    for (int i = 0; i < positions; i++) m_editButtons[i]->Enable(m_choices[i]->GetSelection() != 0 && usable(m_choices[i]));
}

void wxPelgorSubscriptRangeSelectionDialog::RefreshSubscriptChoices()
{
    Freeze();
    // The choices are remembered by name and not by index, because a new range moves those sorted
    // after it: a range at index 2 may be at 3 after the refill.
    wxString kept[positions];
    for (int i = 0; i < positions; i++)
        if (m_choices[i]) kept[i] = m_choices[i]->GetStringSelection();
    const wxArrayString ranges = GetListOfSubscriptRangesInModel();
    for (wxChoice *choice : m_choices) {
        if (!choice) continue;
        choice->Freeze();
        choice->Clear();
        choice->Append(ranges);
        // The fallback for a name that is gone after the edit: the blank in the list form, the
        // first range in the single form.
        choice->SetSelection(0);
        choice->Thaw();
    }
    for (int i = 0; i < positions; i++)
        if (m_choices[i] && !kept[i].empty()) m_choices[i]->SetStringSelection(kept[i]);
    Thaw();
    // Restoring selections from code sends no choice event, so the enabled states have to be
    // worked out again here.
    EnableControls();
}

void wxPelgorSubscriptRangeSelectionDialog::OnSubscriptChoice(wxCommandEvent &) { EnableControls(); }

void wxPelgorSubscriptRangeSelectionDialog::OnEditSubscriptRange(wxCommandEvent &event)
{
    for (int i = 0; i < positions; i++) {
        // The edit buttons share this handler, so the position is found by comparing the button
        // that sent the event.
        if (!m_choices[i] || m_editButtons[i] != event.GetEventObject()) continue;
        std::string name(m_choices[i]->GetStringSelection().utf8_str());
        model_hnd model = m_top ? m_top->GetCurrentModel() : nullptr;
        // Symbol 0 stands for no range: it is passed on when there is no model, no name is chosen
        // or the name is not found.
        const uint32_t symbol = model && !name.empty() ? find_symbol(model, name.data(), 0) : 0;
        const int changed = OnEditFamButton(this, m_top, symbol);
        // Only the results 1 and 4 lead to a refill, here and in OnNewSubscriptRange; after any
        // other result the choices stay as they are.
        if (changed == 1 || changed == 4) RefreshSubscriptChoices();
        return;
    }
}

void wxPelgorSubscriptRangeSelectionDialog::OnNewSubscriptRange(wxCommandEvent &)
{
    const int changed = OnNewFamButton(this, m_top, nullptr);
    if (changed == 1 || changed == 4) RefreshSubscriptChoices();
}

// Refuses a range chosen twice and leaves the dialog open for a correction. With a, b, a the first
// and third positions match, the text naming a is shown and the method returns before closing.
void wxPelgorSubscriptRangeSelectionDialog::OnOK(wxCommandEvent &)
{
    for (int i = 0; i < positions; i++) {
        if (!m_choices[i]) continue;
        const wxString name = m_choices[i]->GetStringSelection();
        // Blanks are passed over, or two empty positions would count as a repeated range.
        if (name.empty()) continue;
        for (int j = i + 1; j < positions; j++) {
            if (!m_choices[j] || m_choices[j]->GetStringSelection() != name) continue;
            const wxString text = wxString::Format(GetMessageText(key_ranges_twice), name);
            if (s_refusalHook) s_refusalHook(text);
            else wxMessageBox(text, GetMessageText(key_caption), wxOK, this);
            return;
        }
    }
    // EndModal may be called only while the dialog runs modally. A modeless one is just hidden, so
    // the object and its selections remain for the owner to read.
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}

void wxPelgorSubscriptRangeSelectionDialog::OnCancel(wxCommandEvent &)
{
    // As in OnOK, a modeless dialog is hidden and not destroyed. The choices are not reset, so in
    // that case GetSelectedSubscripts still returns them after a cancel.
    if (IsModal()) EndModal(wxID_CANCEL);
    else Hide();
}

void wxPelgorSubscriptRangeSelectionDialog::OnHelp(wxCommandEvent &)
{
    open_documentation_page("documentation/ref_subscripts.html");
}
