// The constant-change dialog: building the tree from the model's constants and keeping
// the values the user typed.
#include "gui/experiments/wxPelgorConstantChangeDialog.h"

#include <string>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/game_values.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxPelgorConstantChangeDialogDataViewModel.h"

namespace {
// Fills a tree from the model's symbols and sends each edited value where the mode wants it: the
// change list, the run buffers or the held game. Construction builds the controls and makes the
// first fill, and each change of the filter text clears and rebuilds all rows. Nodes therefore
// live only until the next fill, and a typed value has to be kept outside them. An edit comes from
// the tree through the data model into OnValueChanged, keyed by value slot. The place and size at
// a button press are shared by all dialogs of this class.
const wxSize dialog_size(600, 500);
constexpr uint16_t mixed_equation_kinds = 0x2;

// Where the dialog was when last closed with a button; for the life of the process.
struct saved_geometry {
    bool saved = false;
    wxPoint position;
    wxSize size;
};
saved_geometry &geometry()
{
    static saved_geometry g;
    return g;
}

bool is_constant_kind(uint8_t kind) { return kind == CONSTANT || kind == INITIAL; }

// A first sieve by symbol type only. PopulateDataModel still looks at the kind of each slot, so a
// symbol that passes here can end up without a row.
bool qualifies(const tag_sym_entry *e)
{
    if (e->type == AUXILIARY || e->type == CONSTANT || e->type == GAMING_VAR) return true;
    return (e->flags & mixed_equation_kinds) && (e->type == LEVEL || e->type == EXG);
}

// The element part "[...]" of a slot's display name.
wxString element_text(model_hnd model, int64_t slot)
{
    wxString full = get_wxstring_slot_name(model, slot);
    int open = full.Find('[');
    // A name such as "rate[north]" gives "[north]", which GetFullName later puts back behind the
    // parent's name. A name without a bracket gives an empty text.
    return open == wxNOT_FOUND ? wxString() : full.Mid(open);
}
}  // namespace

wxPelgorConstantChangeDialog::wxPelgorConstantChangeDialog(int mode, const wxString &filter,
                                                           wxPelgorSimControlHost *host, wxWindow *parent,
                                                           const wxPoint &pos, long style)
    : m_host(host), m_initialFilter(filter), m_mode(mode)
{
    wxASSERT_MSG(mode >= mode_change_list && mode <= mode_run_values_modal, "false");
    wxSize size = FromDIP(dialog_size, parent);
    wxPoint where = pos;
    // A saved place wins over the position the caller passed. The saved size came from GetSize and
    // is already in window pixels, so it does not go through FromDIP again.
    if (geometry().saved) {
        where = geometry().position;
        size = geometry().size;
    }
    // Command events that nobody handles here stop at the dialog instead of travelling on to the
    // parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_constants_title), where, size, style, wxS("dialog"));
    SetMinSize(FromDIP(dialog_size));
    CreateControls();
    // Fitting and centring are for an opening where neither the caller nor an earlier dialog set
    // the place. GetSizer is valid only because CreateControls has run.
    if (pos == wxDefaultPosition && !geometry().saved) {
        GetSizer()->SetSizeHints(this);
        Centre(wxBOTH);
    }
}

wxPelgorConstantChangeDialog::~wxPelgorConstantChangeDialog()
{
    // the tree holds the only reference to the model; it goes with the tree
}

void wxPelgorConstantChangeDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_constants_title));
    wxWindow *box = group->GetStaticBox();
    top->Add(group, 1, wxEXPAND | wxALL, 5);

    auto *filter_row = new wxFlexGridSizer(3, 0, 0);
    filter_row->AddGrowableCol(1);
    group->Add(filter_row, 0, wxEXPAND | wxALL, 5);
    m_filterCtrl = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                  wxS("text"));
    // ChangeValue sends no text event, so the starting filter does not trigger a fill before the
    // tree exists.
    m_filterCtrl->ChangeValue(m_initialFilter);
    auto *clear = new_svg_button(box, wxS("clear.svg"), GetMessageText(key_clear_filter));
    filter_row->Add(new_label(box, key_filter_label, false), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    filter_row->Add(m_filterCtrl, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    filter_row->Add(clear, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_tree = new wxDataViewCtrl(box, wxID_ANY, wxDefaultPosition, FromDIP(dialog_size), wxDV_ROW_LINES);
    group->Add(m_tree, 1, wxEXPAND | wxALL, 5);
    const long first_title = m_mode == mode_gaming ? key_gaming_column : key_constant_column;
    m_tree->AppendTextColumn(GetMessageText(first_title), 0, wxDATAVIEW_CELL_ACTIVATABLE, wxCOL_WIDTH_AUTOSIZE,
                             wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    m_tree->AppendTextColumn(GetMessageText(key_eqed_units_label), 1, wxDATAVIEW_CELL_ACTIVATABLE, wxCOL_WIDTH_AUTOSIZE,
                             wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    // The renderer's type has to agree with the "double" that the data model reports for column 2.
    // The two columns before it are only activatable, which leaves this one as the place to edit.
    auto *value_renderer = new wxDataViewTextRenderer(wxS("double"), wxDATAVIEW_CELL_EDITABLE);
    m_tree->AppendColumn(new wxDataViewColumn(GetMessageText(key_value_column), value_renderer, 2,
                                              wxCOL_WIDTH_AUTOSIZE, wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE));
    m_tree->SetExpanderColumn(m_tree->GetColumn(0));
    m_model = new wxPelgorConstantChangeDialogDataViewModel(this);
    m_tree->AssociateModel(m_model);
    // AssociateModel takes its own reference, so giving up the one from new makes the tree the
    // sole owner. m_model stays usable only as long as the tree lives.
    m_model->DecRef();

    // the buttons end the dialog with their own codes, not as standard ids: the row is told their roles
    auto *buttons = new wxStdDialogButtonSizer();
    // the modeless modes have one button that closes the dialog
    const bool one_button = m_mode == mode_gaming || m_mode == mode_run_values;
    auto *ok = new wxButton(box, wxID_ANY, GetMessageText(one_button ? key_errlist_ok : key_ok_button),
                            wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    buttons->SetAffirmativeButton(ok);
    ok->Bind(wxEVT_BUTTON, &wxPelgorConstantChangeDialog::OnOK, this);
    if (!one_button) {
        auto *cancel = new wxButton(box, wxID_ANY, GetMessageText(key_delete_cancel), wxDefaultPosition, wxDefaultSize,
                                    0, wxDefaultValidator, wxS("button"));
        buttons->SetCancelButton(cancel);
        cancel->Bind(wxEVT_BUTTON, &wxPelgorConstantChangeDialog::OnCancel, this);
    }
    buttons->Realize();
    group->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    m_filterCtrl->Bind(wxEVT_TEXT, &wxPelgorConstantChangeDialog::OnFilterText, this);
    clear->Bind(wxEVT_BUTTON, &wxPelgorConstantChangeDialog::OnClearFilter, this);
    m_tree->Bind(wxEVT_DATAVIEW_ITEM_EXPANDED, &wxPelgorConstantChangeDialog::OnItemExpanded, this);
    m_tree->Bind(wxEVT_DATAVIEW_ITEM_COLLAPSED, &wxPelgorConstantChangeDialog::OnItemCollapsed, this);
    // The first fill comes last because it needs the tree, its model and the filter field.
    RefreshFromFilter();
}

void wxPelgorConstantChangeDialog::RefreshFromFilter() { PopulateDataModel(m_filterCtrl->GetValue()); }

void wxPelgorConstantChangeDialog::OnFilterText(wxCommandEvent &) { RefreshFromFilter(); }

// SetValue, unlike ChangeValue, sends a text event, and that event refills the tree through
// OnFilterText.
void wxPelgorConstantChangeDialog::OnClearFilter(wxCommandEvent &) { m_filterCtrl->SetValue(wxString()); }

void wxPelgorConstantChangeDialog::PopulateDataModel(const wxString &filter)
{
    if (!m_tree) return;
    // Painting is held back until the function returns, on the early return too, so the rows do
    // not flicker in one by one.
    wxWindowUpdateLocker frozen(m_tree);
    // This deletes every node, so no node pointer may be kept across a refill.
    m_model->Clear(true);
    model_hnd model = m_host ? m_host->GetCurrentModel() : nullptr;
    tag_model_block *head = model_head(model);
    // the run to come starts from the run buffers; without them the model's own values; a
    // game shows the values of its held run
    const bool gaming = m_mode == mode_gaming;
    // A gaming dialog without a held run falls through to the same buffers as the other modes.
    const double *values = gaming && run_ctx->run_state != 0 && run_ctx->value_vector ? run_ctx->value_vector
                           : run_ctx->sess_vals                                 ? run_ctx->sess_vals
                           : head                                         ? head->value_vector
                                                                          : nullptr;
    // Kinds are judged per slot, not per symbol, because the elements of one variable can differ
    // in kind.
    auto listed_kind = [gaming](uint8_t kind) { return gaming ? kind == GAMING_VAR : is_constant_kind(kind); };
    if (!head || !values || !head->slot_types || !head->sorted_symbols) {
        wxMessageBox(GetMessageText(key_no_values), GetMessageText(key_caption), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Both sides are lower-cased, so the search ignores case. An empty filter is contained in
    // every name and lists them all.
    const wxString wanted = filter.Lower();
    // A value typed in mode 0 wins over the buffer, which keeps it visible after a refill. If slot
    // 12 holds 3 and the user typed 5, the rebuilt row shows 5. The other modes never fill
    // m_changes and read the buffer.
    auto value_at = [this, values](int64_t slot) {
        auto changed = m_changes.find(static_cast<long>(slot));
        return changed != m_changes.end() ? changed->second.value : values[slot];
    };
    for (int32_t i = 0; i < head->symbol_count; i++) {
        uint32_t sym = head->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || !qualifies(e)) continue;
        wxString name = get_var_name_wxstring(model, sym).Lower();
        // The test for an empty name has to come first, since name[0] needs a character to look
        // at.
        if (name.empty() || name[0] == '#' || !name.Contains(wanted)) continue;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        const bool subscripted = sub && e->subscripts != scalar_sub_rec && sub->n_dims > 0;
        // A scalar counts as one element, so the same scan serves both cases.
        const uint32_t n = subscripted ? sub->element_count : 1;
        bool any_constant = false;
        // Elements lie in consecutive slots from first_slot, and one of the listed kind is enough
        // for a row. With three elements of which only the second is constant, the variable gets a
        // row with that one child.
        for (uint32_t k = 0; k < n && !any_constant; k++) any_constant = listed_kind(head->slot_types[e->first_slot + k]);
        if (!any_constant) continue;
        wxString units = get_wxstring_units(model, sym, false);
        auto *row = new wxPelgorConstantChangeDialog_Node;
        row->name = name;
        row->units = units;
        row->slot = e->first_slot;
        // For a subscripted variable this is the first element's value, and the cell stays blank
        // once the row has children.
        row->value = value_at(e->first_slot);
        // The row goes into the model before its children, because the view must know a parent
        // when a child is announced under it.
        m_model->AddRootNode(row);
        if (!subscripted) continue;
        for (uint32_t k = 0; k < n; k++) {
            int64_t slot = e->first_slot + k;
            // The missing test looks at the buffer, not at a typed value.
            if (values[slot] == missing_value || !listed_kind(head->slot_types[slot])) continue;
            auto *child = new wxPelgorConstantChangeDialog_Node;
            child->name = element_text(model, slot);
            child->units = units;
            child->slot = slot;
            child->value = value_at(slot);
            m_model->AddChildNode(row, child);
        }
    }
}

void wxPelgorConstantChangeDialog::OnValueChanged(const wxString &fullName, int64_t slot, double value)
{
    // A second edit of the same slot replaces the first, so the list holds one record per slot
    // with the latest value.
    if (m_mode == mode_change_list) {
        m_changes[static_cast<long>(slot)] = {fullName, value};
        return;
    }
    if (m_mode != mode_gaming) {
        const tag_model_block *head = model_head(m_host ? m_host->GetCurrentModel() : nullptr);
        // Valid slots end below the sum of the two counts: with 4 level and 10 auxiliary slots the
        // last one accepted is 13. Anything else is dropped without a write.
        if (!run_ctx->sess_vals || !head || slot < 0 ||
            slot >= static_cast<int64_t>(head->level_slot_count + head->aux_slot_count)) {
            wxFAIL_MSG("false");
            return;
        }
        const double before = run_ctx->sess_vals[slot];
        run_ctx->sess_vals[slot] = value;
        // a NaN on either side counts as a change
        if (!(before == value) && m_host) m_host->RunValueChanged();
        return;
    }
    // The old value has to be read before set_gaming_value can overwrite it, since the host is
    // told only of a real change. A slot outside the vector counts as missing.
    const double before = run_ctx->value_vector && slot >= 0 && slot < run_ctx->n_slots ? run_ctx->value_vector[slot] : missing_value;
    // The refill after a refusal is put off with CallAfter because it deletes all nodes, among
    // them the one whose SetValue is still running further up the call stack.
    if (set_gaming_value(slot, value) != 1) {
        // refused (the game is running or over): the row shows the game's value again
        CallAfter([this]() { RefreshFromFilter(); });
        return;
    }
    if (!(before == value) && m_host) m_host->GamingValueChanged();
}

void wxPelgorConstantChangeDialog::OnItemExpanded(wxDataViewEvent &event)
{
    // The item's id is the node's address, as the data model handed it out. It is null for the
    // invisible root.
    if (auto *node = static_cast<wxPelgorConstantChangeDialog_Node *>(event.GetItem().GetID())) node->expanded = true;
}

void wxPelgorConstantChangeDialog::OnItemCollapsed(wxDataViewEvent &event)
{
    if (auto *node = static_cast<wxPelgorConstantChangeDialog_Node *>(event.GetItem().GetID())) node->expanded = false;
}

void wxPelgorConstantChangeDialog::SaveGeometry()
{
    geometry() = {true, GetPosition(), GetSize()};
}

void wxPelgorConstantChangeDialog::OnOK(wxCommandEvent &)
{
    SaveGeometry();
    // EndModal is valid only inside a modal loop. A dialog opened with Show takes the other path
    // and gives no return code.
    if (IsModal())
        EndModal(accepted);
    else
        Close();  // the gaming dialog's owner forgets it as it closes
}

void wxPelgorConstantChangeDialog::OnCancel(wxCommandEvent &)
{
    SaveGeometry();
    // The Cancel button exists only in modes 0 and 3, so this relies on those being shown with
    // ShowModal. The change list is not emptied, and the opener has to go by the return code.
    EndModal(cancelled);
}
