// The units equivalences page.
#include "gui/settings/wxPelgorModelSettingsDialog_Units.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/editlbox.h>
#include <wx/msgdlg.h>

#include "engine/files/settings_record.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/settings/units_equivalence_lines.h"

// Edits a list of unit equivalence lines, either those of one model or the defaults that are kept
// outside it. A null m_model selects the defaults, and both CreateControls and OnDismiss branch on
// it. Lines travel from the model or the defaults through SetLines into the list box, and Lines
// reads them back when they are stored. With a model, the page also edits its strict units option,
// and two buttons copy lines between the list and the defaults. Edits to the model wait for
// OnDismiss, while storing the defaults happens at once.
wxPelgorModelSettingsDialog_Units::wxPelgorModelSettingsDialog_Units(const tag_model_settings_context &context,
                                                                     wxWindow *parent, wxWindowID id,
                                                                     const wxPoint &pos, const wxSize &size,
                                                                     long style)
    : m_model(context.model)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

// Takes no context, so the page works on the defaults. It has a starting size of its own, scaled
// to the display's pixel density by FromDIP.
wxPelgorModelSettingsDialog_Units::wxPelgorModelSettingsDialog_Units(wxWindow *parent)
{
    CreatePage(parent, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(400, 300)), wxTAB_TRAVERSAL);
    CreateControls();
    FinishPage();
}

void wxPelgorModelSettingsDialog_Units::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxWindow *box = nullptr;
    // The last argument matches the proportion of 1 given to the list below, which takes the spare
    // height while the head and the buttons keep theirs.
    wxStaticBoxSizer *group = MakeGroupBox(top, key_ms_units_equivalences, &box, 1);
    auto *head = new wxFlexGridSizer(2, wxSize(5, 5));
    head->AddGrowableCol(0);
    group->Add(head, 0, wxEXPAND | wxALL, 5);
    auto *text = new wxStaticText(box, wxID_STATIC,
                                  GetMessageText(m_model ? key_ms_units_model_text : key_ms_units_default_text),
                                  wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    // A static text does not break long lines by itself, so the width is set here, scaled for the
    // display.
    text->Wrap(FromDIP(360));
    head->Add(text, 1, wxEXPAND | wxALL, 5);
    head->Add(new_help_button(box), 0, wxALL, 5);
    m_strict = new wxCheckBox(box, wxID_ANY, GetMessageText(key_ms_strict_units), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("check"));
    head->Add(m_strict, 0, wxALL, 5);
    m_list = new wxEditableListBox(box, wxID_ANY, GetMessageText(key_ms_units_equivalences), wxDefaultPosition,
                                   wxDefaultSize, wxEL_ALLOW_NEW | wxEL_ALLOW_EDIT | wxEL_ALLOW_DELETE,
                                   wxS("listBox"));
    group->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto *buttons = new wxBoxSizer(wxHORIZONTAL);
    auto *load = new wxButton(box, wxID_ANY, GetMessageText(key_ms_load_default_units), wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    auto *store = new wxButton(box, wxID_ANY, GetMessageText(key_ms_store_default_units), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    buttons->Add(load, 0, wxALL, 5);
    buttons->Add(store, 0, wxALL, 5);
    group->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    load->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog_Units::OnLoadDefaults, this);
    store->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog_Units::OnStoreDefaults, this);

    if (!m_model) {
        // the defaults themselves: nothing to copy, no model option
        m_strict->Hide();
        load->Hide();
        store->Hide();
        std::vector<std::string> lines;
        read_default_equivalence_lines(&lines);
        SetLines(lines);
        return;
    }
    // The box mirrors a single bit of model_options; OnDismiss puts it back without touching the
    // other bits.
    m_strict->SetValue((model_head(m_model)->model_options & model_option_strict_units) != 0);
    SetLines(model_equivalence_lines(settings_of(m_model)));
}

// Returns the lines in list order, duplicates included. Blank lines are dropped, but the trimming
// serves that test only: a row of spaces vanishes, while " a,b " is returned with its spaces.
std::vector<std::string> wxPelgorModelSettingsDialog_Units::Lines() const
{
    wxArrayString strings;
    m_list->GetStrings(strings);
    std::vector<std::string> lines;
    for (const wxString &line : strings)
        if (!line.Strip(wxString::both).empty()) lines.emplace_back(line.utf8_str());
    return lines;
}

// Replaces the whole list, so edits not yet stored are lost. Nothing is written to the model or
// the defaults here.
void wxPelgorModelSettingsDialog_Units::SetLines(const std::vector<std::string> &lines)
{
    wxArrayString strings;
    for (const std::string &line : lines) strings.Add(wxString::FromUTF8(line.c_str()));
    m_list->SetStrings(strings);
}

void wxPelgorModelSettingsDialog_Units::OnDismiss(wxCommandEvent &event)
{
    // Without a model the lines go straight to the defaults, and a failed write is reported. No
    // change is marked, since no model was altered.
    if (!m_model) {
        if (!write_default_equivalence_lines(Lines()))
            wxMessageBox(GetMessageText(key_ms_settings_file_unreadable), GetMessageText(key_caption),
                         wxOK | wxCENTRE, this);
        return;
    }
    tag_model_block *m = model_head(m_model);
    // Sets or clears the strict units bit in a copy and keeps the rest, so comparing the copy with
    // the current byte shows whether the user changed the option.
    uint8_t options = m_strict->GetValue() ? (m->model_options | model_option_strict_units)
                                           : (m->model_options & ~model_option_strict_units);
    if (options != m->model_options) {
        m->model_options = options;
        MarkChanged(event);
    }
    // The lines are stored and marked apart from the option, so a change to either one is enough
    // to mark the model. Without a settings record the lines are skipped.
    tag_model_settings *s = settings_of(m_model);
    if (s && store_model_equivalence_lines(s, Lines())) MarkChanged(event);
}

void wxPelgorModelSettingsDialog_Units::OnLoadDefaults(wxCommandEvent &)
{
    std::vector<std::string> lines;
    // The defaults are read into a local vector first, so a failed read leaves the list as the
    // user had it. Loaded lines reach the model only through OnDismiss, and Cancel still drops
    // them.
    if (!read_default_equivalence_lines(&lines)) {
        wxMessageBox(GetMessageText(key_ms_settings_file_unreadable), GetMessageText(key_caption), wxOK | wxCENTRE,
                     this);
        return;
    }
    SetLines(lines);
}

void wxPelgorModelSettingsDialog_Units::OnStoreDefaults(wxCommandEvent &)
{
    // Asked first because the write replaces the defaults with the list as it stands, edits not
    // yet confirmed with OK included. Any answer but Yes, closing the box among them, stores
    // nothing.
    if (wxMessageBox(GetMessageText(key_ms_store_default_units_question), GetMessageText(key_caption),
                     wxYES_NO | wxCENTRE, this) != wxYES)
        return;
    // this takes effect at once: the dialog's Cancel leaves the defaults as stored
    if (!write_default_equivalence_lines(Lines()))
        wxMessageBox(GetMessageText(key_ms_settings_file_unreadable), GetMessageText(key_caption), wxOK | wxCENTRE,
                     this);
}
