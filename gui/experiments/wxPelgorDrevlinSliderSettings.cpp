// The settings dialog of one live slider.
#include "gui/experiments/wxPelgorDrevlinSliderSettings.h"

#include <charconv>
#include <cmath>
#include <string>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/model/model_var_lists.h"
#include "engine/runtime/gv.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/slider_settings_messages.h"

namespace {

// Edits a copy of one slider's settings together with the value in its slot and, if asked, the
// range kept with the variable. m_slider holds the settings as last saved, and m_elementIndex
// names the element the value field belongs to. m_valueModified records that the field was typed
// in or reset since then, so that a change of element can offer to save it. OK and a change of
// element both go through SaveChanges, which either refuses the range and stores nothing or hands
// everything to the host.
constexpr int reset_icon_size = 16;

// The format keeps six significant digits, so 1234567 appears as 1.23457e+06.
wxString number_text(double v) { return wxString::Format(wxS("%g"), v); }

// A field's number when the whole text is one (the C form, whatever the locale).
bool read_number(const wxTextCtrl *field, double *out)
{
    const std::string text(field->GetValue().Strip(wxString::both).utf8_str());
    const char *begin = text.c_str(), *end = begin + text.size();
    // from_chars does not accept a leading plus sign, so it is stepped over and "+5" reads as 5.
    if (begin < end && *begin == '+') begin++;
    double v = 0;
    auto [stop, error] = std::from_chars(begin, end, v);
    // A number followed by other text, such as "5 kg", stops short of the end and is refused.
    // from_chars also reads "inf" and "nan", which the finite test turns away. On any refusal *out
    // keeps its old value.
    if (error != std::errc() || stop != end || begin == end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace

wxPelgorDrevlinSliderSettings::wxPelgorDrevlinSliderSettings(wxWindow *parent, wxPelgorDrevlinSliderHost *host,
                                                             const tag_slider_settings &slider,
                                                             const wxString &variable_name)
    : wxDialog(parent, wxID_ANY, GetMessageText(key_sls_title) + wxS(" : ") + variable_name, wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxS("dialog")),
      m_host(host), m_slider(slider)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

void wxPelgorDrevlinSliderSettings::CreateControls()
{
    model_hnd model = m_host->GetSliderModel();
    // Without a model or a known symbol e is null, and the dialog then has no element box, no
    // units and no equation check box.
    tag_sym_entry *e = model && m_slider.symbol ? sym_entry(model, m_slider.symbol) : nullptr;
    auto *top = new wxBoxSizer(wxVERTICAL);
    if (e) {
        m_firstSlot = e->first_slot;
        char **names = nullptr;
        const int32_t n = expand_subscript_elements(model, m_slider.symbol, &names, 1);
        if (n > 1 && names) {
            auto *box = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_sls_element_box));
            m_elementChoice = new wxChoice(box->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                           0, wxDefaultValidator, wxS("choice"));
            m_elementChoice->SetName(GetMessageText(key_sls_element_box));
            for (int32_t k = 0; k < n; k++) m_elementChoice->Append(wxString::FromUTF8(names[k]));
            // The index is the slot's distance from the variable's first slot: slot 42 with a
            // first slot of 40 is element 2. A slot outside the variable leaves the choice without
            // a selection.
            m_elementIndex = m_slider.slot - m_firstSlot;
            if (m_elementIndex >= 0 && m_elementIndex < n) m_elementChoice->SetSelection(static_cast<int>(m_elementIndex));
            box->Add(m_elementChoice, wxSizerFlags().Expand().Border());
            top->Add(box, wxSizerFlags().Expand().Border());
        }
    }
    const wxString units = e ? get_wxstring_units(model, m_slider.symbol, false) : wxString();
    auto *grid = new wxFlexGridSizer(0, 3, 0, 0);
    grid->AddGrowableCol(1);
    // Each call adds exactly three cells, label, field and units, to match the three columns of
    // the grid.
    auto add_row = [&](long label, wxTextCtrl **field, const wxString &text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, GetMessageText(label)), wxSizerFlags().CenterVertical().Border());
        *field = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                wxDefaultValidator, wxS("text"));
        (*field)->SetName(wxStripMenuCodes(GetMessageText(label)));
        grid->Add(*field, wxSizerFlags().Expand().CenterVertical().Border());
        grid->Add(new wxStaticText(this, wxID_ANY, units), wxSizerFlags().CenterVertical().Border());
    };
    add_row(key_sls_value, &m_valueText, number_text(m_host->GetSliderValue(m_slider.slot)));
    add_row(key_sls_minimum, &m_minText, number_text(m_slider.minimum));
    add_row(key_sls_maximum, &m_maxText, number_text(m_slider.maximum));
    // An increment of zero or less shows as a blank field, and SaveChanges passes over a blank
    // field, so the stored increment stays.
    add_row(key_sls_increment, &m_incrementText, m_slider.increment > 0 ? number_text(m_slider.increment) : wxString());
    top->Add(grid, wxSizerFlags().Expand());

    auto *reset = new wxBitmapButton(this, wxID_ANY, LoadSvgBitmap(wxS("reset.svg"), reset_icon_size, reset_icon_size),
                                     wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    reset->SetToolTip(GetMessageText(key_sls_reset_help));
    reset->SetName(GetMessageText(key_sls_reset_help));
    top->Add(reset, wxSizerFlags().Border());
    if (e) {
        m_applyToEquation = new wxCheckBox(this, wxID_ANY, GetMessageText(key_sls_apply_to_equation), wxDefaultPosition,
                                           wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
        top->Add(m_applyToEquation, wxSizerFlags().Border());
    }
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // Bound after the fields got their starting text, so that text does not count as typed.
    m_valueText->Bind(wxEVT_TEXT, &wxPelgorDrevlinSliderSettings::OnValueTextChanged, this);
    if (m_elementChoice) m_elementChoice->Bind(wxEVT_CHOICE, &wxPelgorDrevlinSliderSettings::OnSubscriptSelection, this);
    reset->Bind(wxEVT_BUTTON, &wxPelgorDrevlinSliderSettings::OnDrevlinReset, this);
    // This handler takes the place of the dialog's own OK handling and does not skip the event, so
    // a refused range keeps the dialog open. Cancel is left to wxDialog.
    Bind(wxEVT_BUTTON, &wxPelgorDrevlinSliderSettings::OnOK, this, wxID_OK);
}

void wxPelgorDrevlinSliderSettings::ShowElementValue()
{
    // The flag keeps text set by the program from being taken for text typed by the user.
    m_suppressTextEvents = true;
    m_valueText->ChangeValue(number_text(m_host->GetSliderValue(m_firstSlot + m_elementIndex)));
    m_suppressTextEvents = false;
}

void wxPelgorDrevlinSliderSettings::OnValueTextChanged(wxCommandEvent &)
{
    if (!m_suppressTextEvents) m_valueModified = true;
}

void wxPelgorDrevlinSliderSettings::OnSubscriptSelection(wxCommandEvent &)
{
    // The choice already shows the new element here, while m_elementIndex still names the old one
    // that the typed value belongs to. Answering no drops that value.
    if (m_valueModified && wxMessageBox(GetMessageText(key_sls_save_element_question), GetMessageText(key_sls_caption),
                                        wxYES_NO | wxCENTRE, this) == wxYES) {
        // a refused range keeps the dialog on the element the value was typed for
        if (!SaveChanges(m_elementIndex)) {
            m_elementChoice->SetSelection(static_cast<int>(m_elementIndex));
            return;
        }
    }
    m_valueModified = false;
    // The index has to move before ShowElementValue, which reads the slot from it.
    m_elementIndex = m_elementChoice->GetSelection();
    ShowElementValue();
}

void wxPelgorDrevlinSliderSettings::OnDrevlinReset(wxCommandEvent &)
{
    // The start levels are preferred when they are there, else the session values serve. With
    // neither, the field stays as it is.
    const double *start = run_ctx->drevlism_start_level_hndl ? run_ctx->drevlism_start_level_hndl : run_ctx->sess_vals;
    if (!start) return;
    // A choice without a selection gives -1, which is raised to element 0. Without a choice the
    // slider's own slot is used.
    const int64_t element = m_elementChoice ? std::max(0, m_elementChoice->GetSelection()) : 0;
    const int64_t slot = m_elementChoice ? m_firstSlot + element : m_slider.slot;
    m_suppressTextEvents = true;
    m_valueText->ChangeValue(number_text(start[slot]));
    m_suppressTextEvents = false;
    // ChangeValue raises no event, so the mark is set by hand. The reset value is only in the
    // field until SaveChanges stores it.
    m_valueModified = true;
}

bool wxPelgorDrevlinSliderSettings::SaveChanges(int64_t element)
{
    // Work goes on in a copy, so a refused range leaves m_slider untouched.
    tag_slider_settings next = m_slider;
    double v = 0;
    // A field that is blank or not a number keeps the earlier setting instead of stopping the
    // save. With a stored minimum of 2, the text "abc" leaves it at 2.
    if (read_number(m_minText, &v)) next.minimum = v;
    if (read_number(m_maxText, &v)) next.maximum = v;
    if (read_number(m_incrementText, &v)) next.increment = v;
    // slider and equation must agree: a maximum below the minimum is not taken at all
    if (next.maximum < next.minimum) {
        wxMessageBox(wxString::Format(GetMessageText(key_sls_max_below_min), number_text(next.maximum),
                                      number_text(next.minimum)),
                     GetMessageText(key_sls_caption), wxOK | wxICON_WARNING | wxCENTRE, this);
        m_maxText->SetFocus();
        return false;
    }
    if (m_elementChoice) {
        // OK passes -1 for the element now chosen, while a change of element passes the old index.
        // If nothing is selected either, the slot stays as it was.
        if (element < 0) element = m_elementChoice->GetSelection();
        if (element >= 0) next.slot = m_firstSlot + element;
    }
    // This comes after the range check, so the variable never receives limits that were refused.
    // The range belongs to the whole variable, not to one element, and is kept in single
    // precision.
    if (m_applyToEquation && m_applyToEquation->GetValue()) {
        if (tag_sym_entry *e = sym_entry(m_host->GetSliderModel(), m_slider.symbol)) {
            e->range_min = static_cast<float>(next.minimum);
            e->range_max = static_cast<float>(next.maximum);
            e->range_step = static_cast<float>(next.increment);
        }
    }
    // If the value field cannot be read, v still holds a number from an earlier field or 0, so the
    // host has to go by has_value.
    const bool has_value = read_number(m_valueText, &v);
    m_slider = next;
    // A live run is requested only when the host answers true to the store.
    if (m_host->StoreSlider(next, v, has_value)) m_host->RequestLiveRun();
    m_valueModified = false;
    return true;
}

void wxPelgorDrevlinSliderSettings::OnOK(wxCommandEvent &)
{
    if (SaveChanges(-1)) EndModal(wxID_OK);
}
