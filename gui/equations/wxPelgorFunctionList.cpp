// The function picker.
#include "gui/equations/wxPelgorFunctionList.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/app/gui_messages.h"
#include "gui/app/gui_text.h"
#include "gui/equations/function_list.h"

namespace {
// the longest lines (a name with its whole template) fit without scrolling sideways
constexpr int list_width_chars = 56;
constexpr int list_height_lines = 24;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorFunctionList, wxDialog);

wxPelgorFunctionList::wxPelgorFunctionList(wxWindow *parent, model_hnd model, wxWindowID id, const wxPoint &pos,
                                           const wxSize &size, long style)
    : m_model(model)
{
    Create(parent, id, pos, size, style);
}

bool wxPelgorFunctionList::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, GetMessageText(key_function_picker_title), pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxPelgorFunctionList::CreateControls()
{
    // the controls
    auto *group = new wxStaticBox(this, wxID_ANY, GetMessageText(key_function_picker_group), wxDefaultPosition,
                                  wxDefaultSize, 0, wxS("groupBox"));
    auto *categoryLabel = new wxStaticText(group, wxID_STATIC, GetMessageText(key_errlist_show_group),
                                           wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    wxArrayString categories;
    for (long label : function_category_labels) categories.Add(GetMessageText(label));
    m_category = new wxChoice(group, wxID_ANY, wxDefaultPosition, wxDefaultSize, categories, 0, wxDefaultValidator,
                              wxS("choice"));
    m_category->SetLabel(categoryLabel->GetLabelText());  // the name a screen reader says
    auto *listLabel = new wxStaticText(group, wxID_STATIC, GetMessageText(key_function_picker_list),
                                       wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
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
    auto *categoryRow = new wxBoxSizer(wxHORIZONTAL);
    categoryRow->Add(categoryLabel, wxSizerFlags().CentreVertical().Border());
    categoryRow->Add(m_category, wxSizerFlags(1).CentreVertical().Border());
    groupSizer->Add(categoryRow, wxSizerFlags().Expand());
    groupSizer->Add(listLabel, wxSizerFlags().Border());
    groupSizer->Add(m_list, wxSizerFlags(1).Expand().Border());
    top->Add(groupSizer, wxSizerFlags(1).Expand().Border());
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // the handlers
    ok->Bind(wxEVT_BUTTON, &wxPelgorFunctionList::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorFunctionList::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorFunctionList::OnClose, this);
    m_category->Bind(wxEVT_CHOICE, &wxPelgorFunctionList::OnCategoryChoice, this);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &wxPelgorFunctionList::OnListDoubleClick, this);

    int index = function_category_index;
    m_category->SetSelection(index >= 0 && index < n_function_categories ? index : 0);
    PopulateFunctions();
}

void wxPelgorFunctionList::PopulateFunctions()
{
    m_list->Clear();
    fill_function_list(m_list, m_model);
}

wxString wxPelgorFunctionList::GetSelectedFunction() const
{
    int selection = m_list->GetSelection();
    return selection == wxNOT_FOUND ? wxString() : m_list->GetString(selection);
}

void wxPelgorFunctionList::SelectCategory(int index)
{
    if (index < 0 || index >= n_function_categories) return;
    m_category->SetSelection(index);
    function_category_index = index;
    PopulateFunctions();
}

void wxPelgorFunctionList::OnOK(wxCommandEvent &) { EndModal(wxOK); }

void wxPelgorFunctionList::OnCancel(wxCommandEvent &) { EndModal(wxCANCEL); }

void wxPelgorFunctionList::OnClose(wxCloseEvent &) { EndModal(wxCANCEL); }

void wxPelgorFunctionList::OnCategoryChoice(wxCommandEvent &) { SelectCategory(m_category->GetSelection()); }

void wxPelgorFunctionList::OnListDoubleClick(wxCommandEvent &)
{
    if (m_list->GetSelection() != wxNOT_FOUND) EndModal(wxOK);
}
