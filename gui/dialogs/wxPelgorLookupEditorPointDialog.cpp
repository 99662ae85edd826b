// The lookup point dialog.
#include "gui/dialogs/wxPelgorLookupEditorPointDialog.h"

#include <cerrno>
#include <cmath>
#include <cwchar>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/dialogs/lookup_number_text.h"

namespace {

// Filters what can be typed into a box and nothing more: the toolkit's validator would
// also rewrite the text when the box loses focus, rounding it to six digits or emptying a
// text that does not read whole, before OK has read it.
class typing_filter : public wxFloatingPointValidator<double> {
public:
    typing_filter() : wxFloatingPointValidator<double>(-1, nullptr, wxNUM_VAL_NO_TRAILING_ZEROES) {}
    wxObject *Clone() const override { return new typing_filter(*this); }

protected:
    wxString NormalizeString(const wxString &s) const override { return s; }
};

// The number the text begins with (leading white space skipped); the value as it was
// when nothing converts or the number is out of range. What follows the number is not
// looked at, so "0.25abc" gives 0.25.
double read_leading_number(const wxString &text, double value)
{
    const std::wstring wide = text.ToStdWstring();
    wchar_t *end = nullptr;
    errno = 0;
    const double read = std::wcstod(wide.c_str(), &end);
    if (end == wide.c_str() || errno == ERANGE || !std::isfinite(read)) return value;
    return read;
}

}  // namespace

wxPelgorLookupEditorPointDialog::wxPelgorLookupEditorPointDialog(wxWindow *parent, const wxString &title,
                                                                 const wxString &xCaption, const wxString &yCaption,
                                                                 wxWindowID, const wxPoint &pos, const wxSize &size,
                                                                 long style, double x, double y)
    : m_x(x), m_y(y)
{
    // the id is not the caller's to choose: the dialog is always made with any id
    Create(parent, title, pos, size, style);
    CreateControls(xCaption, yCaption, x, y);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

bool wxPelgorLookupEditorPointDialog::Create(wxWindow *parent, const wxString &title, const wxPoint &pos,
                                             const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, title, pos, size, style, wxS("dialog"));
    return true;
}

void wxPelgorLookupEditorPointDialog::CreateControls(const wxString &xCaption, const wxString &yCaption, double x,
                                                     double y)
{
    const typing_filter filter;
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_lookup_point_title), wxDefaultPosition,
                                wxDefaultSize, 0, wxS("groupBox"));
    auto *xLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_lookup_point_x), wxDefaultPosition,
                                    wxDefaultSize, 0, wxS("staticText"));
    xText = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, filter, wxS("text"));
    auto *xAxis = new wxStaticText(box, wxID_STATIC, xCaption, wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    auto *yLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_lookup_point_y), wxDefaultPosition,
                                    wxDefaultSize, 0, wxS("staticText"));
    yText = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, filter, wxS("text"));
    auto *yAxis = new wxStaticText(box, wxID_STATIC, yCaption, wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    auto *ok = new wxButton(this, wxID_ANY, GetMessageText(key_ok_button), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));
    auto *cancel = new wxButton(this, wxID_ANY, GetMessageText(key_delete_cancel), wxDefaultPosition, wxDefaultSize,
                                0, wxDefaultValidator, wxS("button"));
    // the shortest text that reads back as the point's own 32-bit value, so that OK
    // without an edit leaves the point as it was
    xText->SetValue(lookup_point_text(static_cast<float>(x)));
    yText->SetValue(lookup_point_text(static_cast<float>(y)));

    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    const wxSizerFlags label = wxSizerFlags().CentreVertical().Border();
    const wxSizerFlags field = wxSizerFlags().Expand().CentreHorizontal().Border();
    grid->Add(xLabel, label);
    grid->Add(xText, field);
    grid->Add(xAxis, label);
    grid->Add(yLabel, label);
    grid->Add(yText, field);
    grid->Add(yAxis, label);
    auto *group = new wxStaticBoxSizer(box, wxHORIZONTAL);
    group->Add(grid, wxSizerFlags(1).Expand().Border());
    // the buttons end the dialog with their own codes, not as standard ids: the row is told their roles
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->SetAffirmativeButton(ok);
    buttons->SetCancelButton(cancel);
    buttons->Realize();
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, wxSizerFlags(1).Expand().Border());
    top->Add(buttons, wxSizerFlags().CentreHorizontal().Border());
    SetSizer(top);

    ok->Bind(wxEVT_BUTTON, &wxPelgorLookupEditorPointDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorLookupEditorPointDialog::OnCancel, this);
    // the buttons have no standard ids: Escape is Cancel by name
    SetEscapeId(cancel->GetId());
    xText->SetFocus();
}

void wxPelgorLookupEditorPointDialog::OnOK(wxCommandEvent &)
{
    m_x = read_leading_number(xText->GetValue(), m_x);
    m_y = read_leading_number(yText->GetValue(), m_y);
    EndModal(point_dialog_accepted);
}

void wxPelgorLookupEditorPointDialog::OnCancel(wxCommandEvent &) { EndModal(point_dialog_cancelled); }
