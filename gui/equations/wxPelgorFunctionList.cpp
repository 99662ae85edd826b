// The function picker.
#include "gui/equations/wxPelgorFunctionList.h"

#include <wx/button.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/equations/function_list.h"

namespace {
// the longest lines (a name with its whole template) fit without scrolling sideways
constexpr int list_width_chars = 56;
// Both sizes count characters, not pixels: CreateControls multiplies them by the dialog font's
// character width and height, so at 7 pixels a character the list is at least 56 * 7 = 392 pixels
// wide.
constexpr int list_height_lines = 24;
}  // namespace

// Run-time creation goes through the default constructor, which builds no window. Create must then
// run before anything touches the boxes or the list, because m_list is still null and m_boxes
// still empty.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorFunctionList, wxDialog);

wxPelgorFunctionList::wxPelgorFunctionList(wxWindow *parent, model_hnd model, wxWindowID id, const wxPoint &pos,
                                           const wxSize &size, long style)
    : m_model(model)
{
    // m_model is already set here, which matters because Create ends up filling the list from it.
    Create(parent, id, pos, size, style);
}

bool wxPelgorFunctionList::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
{
    // Command events from the controls stop at this dialog instead of travelling on to the parent
    // window's handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, GetMessageText(key_function_picker_title), pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // This needs the sizer that CreateControls installs. It fits the dialog to its contents and
    // makes that the minimum size, and centring comes after it because it depends on the final
    // size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Must run once per dialog: it appends to m_boxes, and a second run would add a second set of
// boxes and break the match between box position and category index.
void wxPelgorFunctionList::CreateControls()
{
    // the controls
    auto *group = new wxStaticBox(this, wxID_ANY, GetMessageText(key_function_picker_group), wxDefaultPosition,
                                  wxDefaultSize, 0, wxS("groupBox"));
    auto *categories = new wxStaticBox(group, wxID_ANY, GetMessageText(key_errlist_show_group), wxDefaultPosition,
                                       wxDefaultSize, 0, wxS("groupBox"));
    auto *all = new wxBitmapButton(categories, wxID_ANY, LoadToolBitmap(wxS("select_all.svg"), 16, 16),
                                   wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    auto *none = new wxBitmapButton(categories, wxID_ANY, LoadToolBitmap(wxS("deselect_all.svg"), 16, 16),
                                    wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    // The boxes are made in label order, so the position of a box in m_boxes is its category
    // index; PopulateFunctions and SelectCategory rely on that.
    for (long label : function_category_labels)
        m_boxes.push_back(new wxCheckBox(categories, wxID_ANY, GetMessageText(label), wxDefaultPosition, wxDefaultSize,
                                         0, wxDefaultValidator, wxS("check")));
    auto *listLabel = new wxStaticText(group, wxID_STATIC, GetMessageText(key_function_picker_list),
                                       wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    // The list sorts itself, so the lines of several ticked categories come out mixed in one
    // alphabetical order, and a line's index says nothing about its category.
    m_list = new wxListBox(group, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxLB_SORT | wxLB_HSCROLL,
                           wxDefaultValidator, wxS("listBox"));
    m_list->SetLabel(listLabel->GetLabelText());
    m_list->SetMinSize(wxSize(GetCharWidth() * list_width_chars, GetCharHeight() * list_height_lines));
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_ok_button), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));
    auto *cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_delete_cancel), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, wxS("button"));

    // the layout
    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *groupSizer = new wxStaticBoxSizer(group, wxVERTICAL);
    auto *categorySizer = new wxStaticBoxSizer(categories, wxVERTICAL);
    auto *allRow = new wxBoxSizer(wxHORIZONTAL);
    allRow->AddStretchSpacer(1);
    allRow->Add(all, wxSizerFlags().CentreVertical().Border());
    allRow->Add(none, wxSizerFlags().CentreVertical().Border());
    categorySizer->Add(allRow, wxSizerFlags().Expand());
    auto *boxGrid = new wxFlexGridSizer(2, 0, 0);
    for (wxCheckBox *box : m_boxes) boxGrid->Add(box, wxSizerFlags().Border());
    categorySizer->Add(boxGrid, wxSizerFlags().Expand());
    groupSizer->Add(categorySizer, wxSizerFlags().Expand().Border());
    groupSizer->Add(listLabel, wxSizerFlags().Border());
    groupSizer->Add(m_list, wxSizerFlags(1).Expand().Border());
    top->Add(groupSizer, wxSizerFlags(1).Expand().Border());
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    // Realize puts the added buttons into the platform's usual order, so it has to follow the
    // AddButton calls.
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // the handlers
    ok->Bind(wxEVT_BUTTON, &wxPelgorFunctionList::OnOK, this);
    // The handlers do not skip the event, so wxDialog's own treatment of these buttons, which
    // would end the dialog with wxID_OK or wxID_CANCEL, does not run after them.
    cancel->Bind(wxEVT_BUTTON, &wxPelgorFunctionList::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorFunctionList::OnClose, this);
    for (wxCheckBox *box : m_boxes) box->Bind(wxEVT_CHECKBOX, &wxPelgorFunctionList::OnCategoryChecked, this);
    all->SetToolTip(GetMessageText(key_function_picker_all));
    none->SetToolTip(GetMessageText(key_function_picker_none));
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SetAllCategories(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SetAllCategories(false); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &wxPelgorFunctionList::OnListDoubleClick, this);

    // the list starts with what the ticked box lists, the category chosen last
    int index = function_category_index;
    // The stored index is shared by the whole program and is checked before use: -1, or a value
    // equal to n_function_categories, falls back to box 0.
    m_boxes[static_cast<size_t>(index >= 0 && index < n_function_categories ? index : 0)]->SetValue(true);
    // Setting a box from code sends no event, so the first fill has to be asked for.
    PopulateFunctions();
}

// Rebuilds the list from the ticked boxes. The shared function_category_index is changed on the
// way and ends as the last ticked category: with boxes 1 and 4 ticked it is left at 4. With no box
// ticked the list is empty and the index keeps its old value.
void wxPelgorFunctionList::PopulateFunctions()
{
    m_list->Clear();
    // a function in two ticked categories is listed once: the fill skips lines it holds
    for (size_t i = 0; i < m_boxes.size(); i++) {
        if (!m_boxes[i]->GetValue()) continue;
        // The fill is passed only the list and the model, so the category has to be in the shared
        // index before the call.
        function_category_index = static_cast<int32_t>(i);
        fill_function_list(m_list, m_model);
    }
}

void wxPelgorFunctionList::SetAllCategories(bool on)
{
    // SetValue raises no checkbox event, so the list is filled once after the loop and not once
    // per box.
    for (wxCheckBox *box : m_boxes) box->SetValue(on);
    PopulateFunctions();
}

void wxPelgorFunctionList::OnCategoryChecked(wxCommandEvent &event)
{
    // The click has already toggled the box by now. With Control held, a box that was ticked has
    // just lost its tick, and the loop gives it back while clearing the others, so exactly one
    // stays ticked.
    if (wxGetKeyState(WXK_CONTROL)) {
        for (wxCheckBox *box : m_boxes) box->SetValue(box == event.GetEventObject());
    }
    PopulateFunctions();
    Refresh();
}

wxString wxPelgorFunctionList::GetSelectedFunction() const
{
    // Refilling the list drops the selection, so after a change of category this gives an empty
    // string until a line is picked again.
    int selection = m_list->GetSelection();
    return selection == wxNOT_FOUND ? wxString() : m_list->GetString(selection);
}

void wxPelgorFunctionList::SelectCategory(int index)
{
    // An index out of range changes nothing: the ticks, the list and the shared index stay as they
    // were.
    if (index < 0 || index >= n_function_categories) return;
    for (size_t i = 0; i < m_boxes.size(); i++) m_boxes[i]->SetValue(static_cast<int>(i) == index);
    PopulateFunctions();
}

// Ends with the message box flag wxOK and not the button id wxID_OK, so callers must compare the
// result of ShowModal with wxOK.
void wxPelgorFunctionList::OnOK(wxCommandEvent &) { EndModal(wxOK); }

void wxPelgorFunctionList::OnCancel(wxCommandEvent &) { EndModal(wxCANCEL); }

void wxPelgorFunctionList::OnClose(wxCloseEvent &) { EndModal(wxCANCEL); }

void wxPelgorFunctionList::OnListDoubleClick(wxCommandEvent &)
{
    // Without a selected line there is nothing to hand back, so the dialog stays open.
    if (m_list->GetSelection() != wxNOT_FOUND) EndModal(wxOK);
}
