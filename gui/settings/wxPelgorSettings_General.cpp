// The General page of the preferences.
#include "gui/settings/wxPelgorSettings_General.h"

#include <cstdio>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/settings_file.h"
#include "engine/session/session.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"

namespace {

// Shows the general options as check boxes and choices and stores them again on OK. All values but
// one live in the session preferences; this key lives in the settings file, which is read when the
// page fills and read again at dismissal before the key is written. The key has the opposite sense
// to its check box. CreateControls builds both groups and ends with FillControls, and OnDismiss
// reverses each mapping made there, so the two must be changed together.
constexpr char start_empty_key[] = "StartEmpty";

// A group box holding a three-column grid whose middle column stretches.
wxFlexGridSizer *add_group(wxWindow *page, wxSizer *top, long title, wxStaticBox **box)
{
    *box = new wxStaticBox(page, wxID_ANY, GetMessageText(title));
    // The box is handed back because the group's controls are created as its children, while the
    // sizers only place them.
    auto *boxSizer = new wxStaticBoxSizer(*box, wxHORIZONTAL);
    top->Add(boxSizer, wxSizerFlags().Expand().Border(wxALL, 5));
    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    boxSizer->Add(grid, wxSizerFlags(1).Expand().Border(wxALL, 5));
    return grid;
}

// Fills a whole row of the three-column grid: the control and two spacers. Without the spacers the
// next control would land beside this one.
void add_row(wxFlexGridSizer *grid, wxWindow *control)
{
    grid->Add(control, wxSizerFlags().Left().CentreVertical().Border(wxALL, 5));
    grid->Add(5, 5);
    grid->Add(5, 5);
}

// The order of the two texts is the stored meaning: the first is selection 0, the second selection
// 1. FillControls and OnDismiss rely on it, as with inches at 0 and centimetres at 1.
wxChoice *make_choice(wxWindow *parent, long first, long second)
{
    auto *choice = new wxChoice(parent, wxID_ANY);
    choice->Append(GetMessageText(first));
    choice->Append(GetMessageText(second));
    return choice;
}

// "StartEmpty" as the check box shows it: ticked unless the key reads as a non-zero number.
// -1 when the settings file cannot be read.
int open_last_model_from_settings()
{
    read_ini_file(nullptr, nullptr, -1);
    if (!ini_table_loaded()) return -1;
    int value = 0;
    // The text is read from text_path.line_buffer, and text that is no number counts as 0. So "1"
    // gives value 1 and a clear box, while "0" and "abc" both give 0 and a ticked box.
    if (get_profile_string(start_empty_key, "") && sscanf(text_path.line_buffer, "%d", &value) != 1) value = 0;
    // Reached only when the table was loaded. Nothing was changed, so the argument is 0, where
    // OnDismiss passes 1 after writing the key.
    write_ini_file(0);
    return value == 0 ? 1 : 0;
}

}  // namespace

wxPelgorSettings_General::wxPelgorSettings_General(wxWindow *parent, const wxPoint &pos, const wxSize &size,
                                                   long style)
{
    Create(parent, pos, size, style);
}

bool wxPelgorSettings_General::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    create_settings_page(this, parent, wxID_ANY, pos, size, style);
    CreateControls();
    finish_settings_page(this);
    return true;
}

void wxPelgorSettings_General::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxStaticBox *box = nullptr;
    wxFlexGridSizer *grid = add_group(this, top, key_pref_general, &box);
    m_option4813 = new wxCheckBox(box, wxID_ANY, GetMessageText(key_pref_option_4813));
    m_openLastModel = new wxCheckBox(box, wxID_ANY, GetMessageText(key_pref_open_last_model));
    m_option4788 = new wxCheckBox(box, wxID_ANY, GetMessageText(key_pref_option_4788));
    m_quietWhileRunning = new wxCheckBox(box, wxID_ANY, GetMessageText(key_pref_quiet_while_running));
    m_silentWhileRunning = new wxCheckBox(box, wxID_ANY, GetMessageText(key_pref_silent_while_running));
    m_showMacroInternals = new wxCheckBox(box, wxID_ANY, GetMessageText(key_pref_show_macro_internals));
    m_hideWarnings = new wxCheckBox(box, wxID_ANY, GetMessageText(key_pref_hide_warnings));
    m_showAllWarnings = new wxCheckBox(box, wxID_ANY, GetMessageText(key_pref_show_all_warnings));
    auto *lengthLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_pref_length_unit));
    m_lengthUnit = make_choice(box, key_pref_inches, key_pref_centimetres);

    // the two reserved options do nothing: their boxes stay hidden and carry the values
    m_option4813->Hide();
    m_option4788->Hide();
    add_row(grid, m_openLastModel);
    // Two check boxes share this row, so a single spacer completes its three cells.
    grid->Add(m_quietWhileRunning, wxSizerFlags().Left().CentreVertical().Border(wxALL, 5));
    grid->Add(m_silentWhileRunning, wxSizerFlags().Left().CentreVertical().Border(wxALL, 5));
    grid->Add(5, 5);
    add_row(grid, m_showMacroInternals);
    add_row(grid, m_hideWarnings);
    add_row(grid, m_showAllWarnings);
    // Label and choice go into one sizer and so take one cell, which keeps them side by side
    // instead of apart in two columns.
    auto *lengthRow = new wxBoxSizer(wxHORIZONTAL);
    lengthRow->Add(lengthLabel, wxSizerFlags().CentreVertical().Border(wxALL, 5));
    lengthRow->Add(m_lengthUnit, wxSizerFlags().CentreVertical().Border(wxALL, 5));
    grid->Add(lengthRow);
    grid->Add(5, 5);
    grid->Add(5, 5);

    // grid and box now mean the second group; controls created from here on must use the new box
    // as parent.
    grid = add_group(this, top, key_pref_runs, &box);
    auto *runLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_pref_new_run_position));
    m_newRunPosition = make_choice(box, key_pref_run_first, key_pref_run_last);
    auto *overwriteLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_pref_overwrite_question));
    m_overwriteQuestion = make_choice(box, key_pref_overwrite_ask, key_pref_overwrite_silently);
    grid->Add(runLabel, wxSizerFlags().CentreVertical().Border(wxALL, 5));
    grid->Add(m_newRunPosition, wxSizerFlags().Expand().CentreVertical().Border(wxALL, 5));
    grid->Add(5, 5);
    grid->Add(overwriteLabel, wxSizerFlags().CentreVertical().Border(wxALL, 5));
    grid->Add(m_overwriteQuestion, wxSizerFlags().Expand().CentreVertical().Border(wxALL, 5));
    grid->Add(5, 5);

    m_hideWarnings->Bind(wxEVT_CHECKBOX, &wxPelgorSettings_General::OnHideWarnings, this);
    // Setting a check box from code sends no wxEVT_CHECKBOX, so the handler bound above does not
    // run during filling and FillControls updates the enabled state itself.
    FillControls();
}

void wxPelgorSettings_General::FillControls()
{
    const tag_engine_preferences &p = session_preferences();
    // an unreadable settings file shows the box clear, and dismissing then writes nothing
    m_openLastModel->SetValue(open_last_model_from_settings() == 1);
    m_option4813->SetValue(p.option_4813 != 0);
    // Remembered so that OnDismiss can tell a change made by the user from the value the page
    // opened with.
    m_shownMacroInternals = p.show_macro_internals != 0;
    m_showMacroInternals->SetValue(m_shownMacroInternals);
    m_option4788->SetValue(p.option_4788 != 0);
    m_quietWhileRunning->SetValue(p.quiet_messages_during_run != 0);
    m_silentWhileRunning->SetValue(p.silent_messages_during_run != 0);
    m_hideWarnings->SetValue(session_message_quiet_level() != 0);
    m_showAllWarnings->SetValue(p.ShowAllWarnings != 0);
    m_lengthUnit->SetSelection(p.use_centimetres ? 1 : 0);
    // This choice and the next run against their flags: a non-zero flag selects entry 0. The
    // length unit above runs with its flag, so centimetres is entry 1.
    m_overwriteQuestion->SetSelection(p.confirm_run_overwrite ? 0 : 1);
    m_newRunPosition->SetSelection(p.new_run_position ? 0 : 1);
    UpdateEnableState();
}

// Only greys the box out and keeps its tick, which therefore returns when warnings are shown again
// before OK.
void wxPelgorSettings_General::UpdateEnableState()
{
    m_showAllWarnings->Enable(!m_hideWarnings->GetValue());
}

void wxPelgorSettings_General::OnHideWarnings(wxCommandEvent &)
{
    UpdateEnableState();
}

void wxPelgorSettings_General::OnDismiss(wxCommandEvent &)
{
    // If the table cannot be loaded now, only "StartEmpty" is skipped; the session preferences
    // below are stored all the same.
    read_ini_file(nullptr, nullptr, -1);
    if (ini_table_loaded()) {
        // Inverted, as in open_last_model_from_settings: a ticked box writes "0". Any other number
        // that was in the file becomes plain "0" or "1".
        write_profile_string(start_empty_key, m_openLastModel->GetValue() ? "0" : "1");
        write_ini_file(1);
    }
    tag_engine_preferences &p = session_preferences();
    p.option_4813 = m_option4813->GetValue();
    // the Variable appearance page shows the same setting; only a page whose box the user
    // changed writes it, so an untouched copy never undoes the other page's change
    if (m_showMacroInternals->GetValue() != m_shownMacroInternals)
        p.show_macro_internals = m_showMacroInternals->GetValue();
    p.option_4788 = m_option4788->GetValue();
    p.quiet_messages_during_run = m_quietWhileRunning->GetValue();
    p.silent_messages_during_run = m_silentWhileRunning->GetValue();
    session_set_message_quiet_level(m_hideWarnings->GetValue() ? 1 : 0);
    p.ShowAllWarnings = 0;
    // Must follow the call that sets the quiet level, since the level is read back here. With both
    // boxes ticked the level is set to 1 and ShowAllWarnings keeps the 0 just stored, whatever its
    // greyed box shows.
    if (session_message_quiet_level() == 0) p.ShowAllWarnings = m_showAllWarnings->GetValue();
    p.confirm_run_overwrite = m_overwriteQuestion->GetSelection() == 0;
    p.use_centimetres = m_lengthUnit->GetSelection() == 1;
    p.new_run_position = m_newRunPosition->GetSelection() == 0;
}
