// The rescale dialog.
#include "gui/sketch/wxPelgorRescaleSketchesDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "engine/sketch/sketch_rescale.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/object_panel_messages.h"

// Builds the percentage fields, check boxes and radio buttons, and lets OK through only when the
// percentages in use pass the range test. Nothing is cached: the getters read the controls
// themselves, so a caller can still ask after the dialog has closed, as long as it has not been
// destroyed. OnOK uses the same percentage getters, so the numbers it tests are the ones a caller
// gets. A refusal goes to the static hook when one is set, otherwise to a message box.
void (*wxPelgorRescaleSketchesDialog::s_refusalHook)(long) = nullptr;

namespace {

double read_percent(const wxTextCtrl *text)
{
    double value = 0;
    return text->GetValue().Strip(wxString::both).ToDouble(&value) ? value : -1.0;
}

bool percent_in_range(double value) { return value >= rescale_min_percent && value <= rescale_max_percent; }

}  // namespace

wxPelgorRescaleSketchesDialog::wxPelgorRescaleSketchesDialog(wxWindow *parent)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // The title is the command's menu text without its mnemonic marks, cut at the first dot:
    // "&Name..." would become "Name".
    Create(parent, wxID_ANY, wxStripMenuCodes(GetMessageText(key_rescale_sketches)).BeforeFirst('.'),
           wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, wxS("dialog"));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    CentreOnParent(wxBOTH);
}

void wxPelgorRescaleSketchesDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const wxSizerFlags centred = wxSizerFlags().CentreVertical().Border(wxALL, 5);
    auto *grid = new wxFlexGridSizer(4, 0, 0);
    grid->AddGrowableCol(1);
    top->Add(grid, wxSizerFlags(1).Expand().Border(wxALL, 5));
    // One validator can serve both fields because a text control keeps its own clone. With no
    // variable to transfer to, it only filters what is typed.
    wxFloatingPointValidator<double> percent(nullptr, wxNUM_VAL_NO_TRAILING_ZEROES);
    // The grid has four columns, so one call fills exactly one row. The controls are handed back
    // through references to the member pointers.
    auto percent_row = [&](long label, wxTextCtrl *&text, wxCheckBox *&positions, wxCheckBox *&sizes) {
        grid->Add(new wxStaticText(this, wxID_STATIC, GetMessageText(label)), centred);
        text = new wxTextCtrl(this, wxID_ANY, wxS("100"), wxDefaultPosition, wxDefaultSize, 0, percent);
        text->SetName(GetMessageText(label));
        grid->Add(text, wxSizerFlags().Expand().CentreVertical().Border(wxALL, 5));
        positions = new wxCheckBox(this, wxID_ANY, GetMessageText(key_rescale_positions));
        // The check boxes of both rows carry the same labels, so the row's label is put into the
        // name to tell them apart.
        positions->SetName(GetMessageText(label) + wxS(" ") + GetMessageText(key_rescale_positions));
        sizes = new wxCheckBox(this, wxID_ANY, GetMessageText(key_rescale_sizes));
        sizes->SetName(GetMessageText(label) + wxS(" ") + GetMessageText(key_rescale_sizes));
        positions->SetValue(true);
        grid->Add(positions, centred);
        grid->Add(sizes, centred);
    };
    percent_row(key_rescale_horizontal, m_horizontalPercent, m_scaleXPositions, m_scaleWidths);
    percent_row(key_rescale_vertical, m_verticalPercent, m_scaleYPositions, m_scaleHeights);

    auto *options = new wxBoxSizer(wxHORIZONTAL);
    top->Add(options, wxSizerFlags().Expand().Border(wxALL, 5));
    m_sameFactor = new wxCheckBox(this, wxID_ANY, GetMessageText(key_rescale_same));
    // wxRB_GROUP opens the group and the next radio button joins it, so exactly one of the two is
    // chosen.
    m_currentViewOnly = new wxRadioButton(this, wxID_ANY, GetMessageText(key_rescale_current_view), wxDefaultPosition,
                                          wxDefaultSize, wxRB_GROUP);
    m_allViews = new wxRadioButton(this, wxID_ANY, GetMessageText(key_rescale_all_views));
    m_currentViewOnly->SetValue(true);
    options->Add(m_sameFactor, centred);
    options->AddStretchSpacer();
    options->Add(m_currentViewOnly, centred);
    options->Add(m_allViews, centred);

    auto *buttons = new wxStdDialogButtonSizer();
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_ok_button));
    ok->SetDefault();  // Enter in a percentage accepts
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, GetMessageText(key_delete_cancel)));
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().Border(wxALL, 5));
    // The handler does not skip the event, so wxDialog's own OK handling does not close the dialog
    // past the checks.
    Bind(wxEVT_BUTTON, &wxPelgorRescaleSketchesDialog::OnOK, this, wxID_OK);
}

double wxPelgorRescaleSketchesDialog::GetHorizontalPercent() const { return read_percent(m_horizontalPercent); }
double wxPelgorRescaleSketchesDialog::GetVerticalPercent() const { return read_percent(m_verticalPercent); }
bool wxPelgorRescaleSketchesDialog::GetScaleXPositions() const { return m_scaleXPositions->GetValue(); }
bool wxPelgorRescaleSketchesDialog::GetScaleWidths() const { return m_scaleWidths->GetValue(); }
bool wxPelgorRescaleSketchesDialog::GetScaleYPositions() const { return m_scaleYPositions->GetValue(); }
bool wxPelgorRescaleSketchesDialog::GetScaleHeights() const { return m_scaleHeights->GetValue(); }
bool wxPelgorRescaleSketchesDialog::GetSameFactor() const { return m_sameFactor->GetValue(); }
bool wxPelgorRescaleSketchesDialog::GetAllViews() const { return m_allViews->GetValue(); }

void wxPelgorRescaleSketchesDialog::Refuse(long message)
{
    if (s_refusalHook) s_refusalHook(message);
    else wxMessageBox(GetMessageText(message), GetMessageText(key_caption), wxOK | wxCENTRE, this);
}

void wxPelgorRescaleSketchesDialog::OnOK(wxCommandEvent &)
{
    // the vertical percentage counts only while it is not the horizontal one
    if (!GetSameFactor() && !percent_in_range(GetVerticalPercent())) {
        // The vertical text is tested first, so when both are bad only this one is reported. With
        // the same factor ticked, a vertical 5 passes unread.
        Refuse(key_rescale_bad_vertical);
        return;
    }
    if (!percent_in_range(GetHorizontalPercent())) {
        Refuse(key_rescale_bad_horizontal);
        return;
    }
    // EndModal is only valid while ShowModal runs; a dialog shown modeless is hidden instead.
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}
