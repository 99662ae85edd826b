// The model notes page.
#include "gui/settings/wxPelgorModelSettingsDialog_ModelNotes.h"

#include <cstring>
#include <string>

#include <wx/checkbox.h>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/hblk.h"
#include "gui/app_support/message_maps.h"
#include "gui/dialogs/wxPelgorRichTextEditBox.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/app_support/model_settings_messages.h"

namespace {

// Offset of the notes in the model's comment pool. 0 stands for no notes, and is also the answer
// when there is no model block or no root group.
uint32_t notes_offset(model_hnd model)
{
    tag_model_block *m = model_head(model);
    return m && m->root_group ? sym_entry(model, m->root_group)->comment : 0;
}

}  // namespace

wxPelgorModelSettingsDialog_ModelNotes::wxPelgorModelSettingsDialog_ModelNotes(
    const tag_model_settings_context &context, wxWindow *parent, wxWindowID id, const wxPoint &pos,
    const wxSize &size, long style)
    : m_model(context.model)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

// Builds the tick box and the notes editor, then loads both from the model. The editor has
// proportion 1 in the group, so it takes the spare height.
void wxPelgorModelSettingsDialog_ModelNotes::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxWindow *box = nullptr;
    wxStaticBoxSizer *group = MakeGroupBox(top, key_ms_notes_box, &box, 1);
    m_atStart = new wxCheckBox(box, wxID_ANY, GetMessageText(key_ms_notes_at_start), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    group->Add(m_atStart, 0, wxALL, 5);
    m_notes = new wxPelgorRichTextEditBox(box, true, wxID_ANY, wxString(), wxDefaultPosition,
                                          FromDIP(wxSize(100, 100)), wxWANTS_CHARS);
    m_notes->SetHelpText(GetMessageText(key_ms_notes_box));
    group->Add(m_notes, 1, wxEXPAND | wxALL, 5);

    tag_model_block *m = model_head(m_model);
    m_atStart->SetValue((m->model_options & model_option_startup_notes) != 0);
    // Without stored notes or a pool the editor simply stays empty.
    uint32_t off = notes_offset(m_model);
    if (off && m->comment_pool)
        m_notes->SetContentString(wxString::FromUTF8(hblk_text(m->comment_pool, off)).Strip(wxString::both));
    // Read back from the box after loading, not taken from the pool, so trimming or reformatting
    // on the way in does not look like an edit in OnDismiss.
    m_loaded = m_notes->GetContentString();
}

// Writes the tick box and the notes independently: either one can change and mark the model
// without the other.
void wxPelgorModelSettingsDialog_ModelNotes::OnDismiss(wxCommandEvent &event)
{
    tag_model_block *m = model_head(m_model);
    // Works out the whole option byte with just the start-up bit changed, as the other bits belong
    // to other settings.
    uint8_t options = m_atStart->GetValue() ? (m->model_options | model_option_startup_notes)
                                            : (m->model_options & ~model_option_startup_notes);
    if (options != m->model_options) {
        m->model_options = options;
        MarkChanged(event);
    }
    wxString text = m_notes->GetContentString();
    // Unchanged notes leave here with their pool entry untouched. So does a model without a root
    // group or a pool, which has no place to keep them.
    if (!m->root_group || !m->comment_pool || text == m_loaded) return;
    // The root group's entry still holds the freed offset until the new one is stored below, so
    // nothing may read the notes in between.
    if (uint32_t old = notes_offset(m_model)) hblk_heap_free(m->comment_pool, old);
    const std::string utf8(text.utf8_str());
    // Empty notes are stored as offset 0, which notes_offset reads as no notes, so no empty string
    // goes into the pool.
    uint32_t off = utf8.empty() ? 0 : hblk_heap_add_string(model_head(m_model)->comment_pool, utf8.c_str(), 0);
    sym_entry(m_model, model_head(m_model)->root_group)->comment = off;
    MarkChanged(event);
}
