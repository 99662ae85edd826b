// The lookup point dialog.
#include "gui/dialogs/wxPelgorLookupEditorPointDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/dialogs/lookup_number_text.h"

namespace {

float read_number(const wxTextCtrl *field, float fallback)
{
    double value;
    return field && field->GetValue().Strip(wxString::both).ToDouble(&value) ? static_cast<float>(value) : fallback;
}

}  // namespace

wxPelgorLookupEditorPointDialog::wxPelgorLookupEditorPointDialog(wxWindow *parent, const wxString &title,
                                                                 const wxString &xCaption, const wxString &yCaption,
                                                                 float x, float y)
    : m_x(x), m_y(y)
{
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, wxS("dialog"));
    CreateControls(xCaption, yCaption);
    GetSizer()->SetSizeHints(this);
    Centre();
}

void wxPelgorLookupEditorPointDialog::CreateControls(const wxString &xCaption, const wxString &yCaption)
{
    auto *xLabel = new wxStaticText(this, wxID_STATIC, xCaption, wxDefaultPosition, wxDefaultSize, 0,
                                    wxS("staticText"));
    xText = new wxTextCtrl(this, wxID_ANY, lookup_point_text(m_x), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, xCaption.empty() ? wxString(wxS("x")) : xCaption);
    auto *yLabel = new wxStaticText(this, wxID_STATIC, yCaption, wxDefaultPosition, wxDefaultSize, 0,
                                    wxS("staticText"));
    yText = new wxTextCtrl(this, wxID_ANY, lookup_point_text(m_y), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, yCaption.empty() ? wxString(wxS("y")) : yCaption);

    auto *grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(xLabel, wxSizerFlags().CentreVertical().Border());
    grid->Add(xText, wxSizerFlags(1).Expand().Border());
    grid->Add(yLabel, wxSizerFlags().CentreVertical().Border());
    grid->Add(yText, wxSizerFlags(1).Expand().Border());
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, wxSizerFlags(1).Expand().DoubleBorder());
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
    SetSizer(top);
    xText->SetFocus();
}

float wxPelgorLookupEditorPointDialog::GetX() const { return read_number(xText, m_x); }
float wxPelgorLookupEditorPointDialog::GetY() const { return read_number(yText, m_y); }
