// The information page.
#include "gui/settings/wxPelgorModelSettingsDialog_Info.h"

#include <wx/stattext.h>

#include "engine/model/node_codes.h"
#include "gui/app_support/message_maps.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/app_support/model_settings_messages.h"

// Keeps the model handle and nothing else of the context. CreatePage must come first, because the
// controls need an existing window as parent, and FinishPage comes last, once the sizers are
// filled.
wxPelgorModelSettingsDialog_Info::wxPelgorModelSettingsDialog_Info(const tag_model_settings_context &context,
                                                                   wxWindow *parent, wxWindowID id,
                                                                   const wxPoint &pos, const wxSize &size, long style)
    : m_model(context.model)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

// Fills a two-column grid with eight label and value rows. The values are read once, while the
// page is built, so they are a snapshot of the model at that moment.
void wxPelgorModelSettingsDialog_Info::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxWindow *box = nullptr;
    wxStaticBoxSizer *group = MakeGroupBox(top, key_ms_info_page, &box);
    auto *grid = new wxFlexGridSizer(2, wxSize(5, 5));
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);

    // The order here is shared by index with values and counts below: a new row needs an entry in
    // both arrays and a larger 8 in the declaration and both loops.
    const long labels[] = {key_ms_info_variables, key_ms_info_lookups, key_ms_info_levels,    key_ms_info_auxiliaries,
                           key_ms_info_data,      key_ms_info_initials, key_ms_info_constants, key_ms_info_slots};
    // These stay empty when the counting is skipped, so an unchecked model shows its labels with
    // blanks beside them, not zeros.
    wxString values[8];
    tag_model_block *m = model_head(m_model);
    // counts of a model that fails its check would describe nothing that runs
    if (m && m->check_passed == 1 && m->slot_types) {
        int64_t levels = 0, constants = 0, data = 0, initials = 0, others = 0;
        const uint64_t slots = m->level_slot_count + m->aux_slot_count;
        // Walks level and auxiliary slots as one run. With 12 slots holding 3 levels, 2 constants,
        // 1 data, 1 initial and 5 others, the page shows 4 auxiliaries and 12 slots.
        for (uint64_t i = 0; i < slots; i++) {
            switch (m->slot_types[i]) {
            case LEVEL: levels++; break;
            case CONSTANT:
            case UNCHANGABLE_CONSTANT: constants++; break;
            case EXG:
            case DATA_EQ: data++; break;
            case INITIAL: initials++; break;
            default: others++; break;
            }
        }
        // the other slots hold Time too, which is no auxiliary
        const int64_t counts[] = {m->symbol_count, static_cast<int64_t>(m->lookup_count), levels, others - 1,
                                  data, initials, constants, static_cast<int64_t>(slots)};
        for (int i = 0; i < 8; i++) values[i] = wxString::Format(wxS("%lld"), static_cast<long long>(counts[i]));
    }
    for (int i = 0; i < 8; i++) {
        grid->Add(new_label(box, labels[i], false), 0, wxALL, 5);
        grid->Add(new wxStaticText(box, wxID_STATIC, values[i], wxDefaultPosition, wxDefaultSize, 0,
                                   wxS("staticText")),
                  0, wxALL, 5);
    }
}
