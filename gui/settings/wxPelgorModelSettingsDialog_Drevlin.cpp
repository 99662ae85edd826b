// The live simulation page.
#include "gui/settings/wxPelgorModelSettingsDialog_Drevlin.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "engine/files/settings_record.h"
#include "gui/app_support/message_maps.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/app_support/model_settings_messages.h"

namespace {

// Where a live-mode box lives: which option byte of the model head, and its bit.
struct option_bit {
    // GetMessageText key of the box's label.
    long label;
    // True picks byte_269, false picks model_options.
    bool second_byte;
    uint8_t bit;
};
// The order here is the index order of m_liveCheck, so GetLiveCheck(1) is the run box.
// CreateControls and OnDismiss both walk this table, which keeps the bit read and the bit written
// the same.
const option_bit live_bits[3] = {
    {key_ms_live_drawing, true, 0x02},
    {key_ms_live_run, false, 0x10},
    {key_ms_live_sliders, true, 0x04},
};

// Returns a reference, so that OnDismiss can change the bit in the model head itself through the
// result.
uint8_t &option_byte(tag_model_block *m, bool second) { return second ? m->byte_269 : m->model_options; }

}  // namespace

wxPelgorModelSettingsDialog_Drevlin::wxPelgorModelSettingsDialog_Drevlin(const tag_model_settings_context &context,
                                                                         wxWindow *parent, wxWindowID id,
                                                                         const wxPoint &pos, const wxSize &size,
                                                                         long style)
    : m_model(context.model)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

void wxPelgorModelSettingsDialog_Drevlin::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxWindow *box = nullptr;
    wxStaticBoxSizer *options = MakeGroupBox(top, key_ms_live_group, &box);
    for (int i = 0; i < 3; i++) {
        m_liveCheck[i] = new wxCheckBox(box, wxID_ANY, GetMessageText(live_bits[i].label), wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
        options->Add(m_liveCheck[i], 0, wxALL, 5);
    }
    m_timingCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_ms_live_timing), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    options->Add(m_timingCheck, 0, wxALL, 5);

    // This call points box at the second group, so the controls made from here on belong to it and
    // no longer to the live options.
    wxStaticBoxSizer *after = MakeGroupBox(top, key_ms_after_run, &box);
    auto *grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    after->Add(grid, 1, wxALL, 5);
    // Position k here is also the index into after_run_actions, so reordering these labels would
    // attach the stored actions to other run kinds.
    const long kinds[n_after_run_choices] = {key_ms_after_simulation, key_ms_after_optimization,
                                             key_ms_after_sensitivity, key_ms_after_game, key_ms_after_live};
    // The index of an entry is the stored action: 0 does nothing, 1 shows a message.
    wxArrayString actions;
    actions.Add(GetMessageText(key_ms_after_run_nothing));
    actions.Add(GetMessageText(key_ms_after_run_message));
    for (int k = 0; k < n_after_run_choices; k++) {
        grid->Add(new_label(box, kinds[k], false), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        m_afterRunChoice[k] = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, actions, 0,
                                           wxDefaultValidator, wxS("choice"));
        grid->Add(m_afterRunChoice[k], 1, wxEXPAND | wxALL, 5);
    }

    tag_model_block *m = model_head(m_model);
    tag_model_settings *s = settings_of(m_model);
    // Both are needed: the live bits lie in the model head, the timing flag and the run actions in
    // the settings record. If either is missing, the boxes stay unticked and OnDismiss writes
    // nothing.
    if (!m || !s) return;
    for (int i = 0; i < 3; i++)
        m_liveCheck[i]->SetValue((option_byte(m, live_bits[i].second_byte) & live_bits[i].bit) != 0);
    const tag_settings_lines *lines = settings_lines(s);
    m_timingCheck->SetValue(lines->timing_flag != 0);
    for (int k = 0; k < n_after_run_choices; k++) {
        // a value a file gave that is no action shows as none
        const int32_t action = lines->after_run_actions[k];
        m_afterRunChoice[k]->SetSelection(action == 1 ? 1 : 0);
    }
}

// Each value is compared with what is stored before the model is marked as changed, so confirming
// an untouched page does not mark it.
void wxPelgorModelSettingsDialog_Drevlin::OnDismiss(wxCommandEvent &event)
{
    tag_model_block *m = model_head(m_model);
    tag_model_settings *s = settings_of(m_model);
    if (!m || !s) return;
    for (int i = 0; i < 3; i++) {
        uint8_t &byte = option_byte(m, live_bits[i].second_byte);
        const uint8_t before = byte;
        // Setting or clearing one bit keeps the others in the shared byte. With 0x06 stored,
        // unticking the drawing box gives 0x06 & 0xFD = 0x04, and the sliders bit survives.
        if (m_liveCheck[i]->GetValue()) byte |= live_bits[i].bit;
        else byte &= static_cast<uint8_t>(~live_bits[i].bit);
        if (byte != before) MarkChanged(event);
    }
    tag_settings_lines *lines = settings_lines(s);
    const uint8_t timing = m_timingCheck->GetValue() ? 1 : 0;
    // The two sides are compared as on or off. A stored flag of 5 with the box ticked counts as
    // equal and stays 5 rather than becoming 1.
    if ((lines->timing_flag != 0) != (timing != 0)) {
        lines->timing_flag = timing;
        MarkChanged(event);
    }
    for (int k = 0; k < n_after_run_choices; k++) {
        const int32_t action = m_afterRunChoice[k]->GetSelection() == 1 ? 1 : 0;
        // Actions 0 and 1 that match the choice end here. A stored 2 goes on: with the first entry
        // selected it is kept by the next test, with the message entry selected it becomes 1.
        if (lines->after_run_actions[k] == action) continue;
        // an unknown value the page showed as none stays until the user picks an action
        if (action == 0 && lines->after_run_actions[k] != 1) continue;
        lines->after_run_actions[k] = action;
        MarkChanged(event);
    }
}
