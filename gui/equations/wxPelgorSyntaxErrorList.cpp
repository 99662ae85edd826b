// The syntax-error list panel: its controls, the filling of its view and its commands.
#include "gui/equations/wxPelgorSyntaxErrorList.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "engine/model/model_block.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/report.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/documentation_address.h"
#include "gui/equations/syntax_error_host.h"
#include "gui/equations/wxPelgorSyntaxErrorPanelSettings.h"

namespace {
// The symbol is an entry of the model's symbol table as it is now: a record may outlive
// the variable it names.
bool symbol_in_model(model_hnd model, uint32_t sym)
{
    // Both levels of the handle are tested before anything reads through it, and a null model
    // therefore refuses every symbol. Callers rely on this when they have no host.
    if (!model || !*model || sym < first_symbol_off || sym == error_record_refused) return false;
    // The whole entry must end at or before curind, so the last offset accepted is curind -
    // sym_entry_words. Only then is the name read, and a null or empty name is refused as well.
    return sym + sym_entry_words <= (*model)->curind && symbol_name_text(model, sym) && *symbol_name_text(model, sym);
}

// A small picture button whose tooltip and accessible name are one message text.
wxBitmapButton *new_picture_button(wxWindow *parent, const wxString &svg, long key)
{
    auto *button = new wxBitmapButton(parent, wxID_ANY, LoadToolBitmap(svg, 16, 16), wxDefaultPosition, wxDefaultSize,
                                      wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    button->SetToolTip(GetMessageText(key));
    button->SetName(GetMessageText(key));
    return button;
}
}  // namespace

// The host is kept as a plain pointer and may be null: commands then do nothing or skip their host
// step. A host that is given must stay alive as long as the panel can call it.
wxPelgorSyntaxErrorList::wxPelgorSyntaxErrorList(syntax_error_host *host, wxWindow *parent) : m_host(host)
{
    // Hiding before Create makes the window start out hidden, so it is not seen half built. The
    // constructor never shows it again; that is left to the owner.
    Hide();
    Freeze();
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Thaw();
}

void wxPelgorSyntaxErrorList::FillShowLimitChoice(wxChoice *choice)
{
    // The position of an entry matters, not just its text: the startup preference selects by
    // position and show_limit_of_choice turns the position into a limit. Inserting or reordering
    // entries changes what a stored position means; today 2 is "150" and 4 is "All".
    for (const char *item : {"50", "100", "150", "200"}) choice->Append(wxString::FromUTF8(item));
    choice->Append(wxS("All"));
}

void wxPelgorSyntaxErrorList::CreateControls()
{
    // Byte 1 is the position in the show-limit choice; bytes 2 and 3 together tell
    // error_category_shown which category boxes start ticked.
    const uint8_t *startup = session_preferences().syntax_panel_startup;
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group1 = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_errlist_show_group));
    // Controls of a group are children of its static box, not of the panel. Their command events
    // still rise through the box to the panel.
    wxWindow *box1 = group1->GetStaticBox();
    top->Add(group1, 0, wxEXPAND | wxALL, 5);

    auto *row1 = new wxBoxSizer(wxHORIZONTAL);
    group1->Add(row1, 0, wxEXPAND | wxALL, 0);
    row1->Add(new wxStaticText(box1, wxID_STATIC, GetMessageText(key_errlist_show_limit)), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_showLimitChoice = new wxChoice(box1, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                     wxDefaultValidator, wxS("choice"));
    FillShowLimitChoice(m_showLimitChoice);
    // A stored position beyond the last entry selects nothing: with five entries, 4 is accepted
    // and 5 becomes wxNOT_FOUND, which UpdateShowLimit then hands to show_limit_of_choice.
    m_showLimitChoice->SetSelection(startup[1] < m_showLimitChoice->GetCount() ? startup[1] : wxNOT_FOUND);
    row1->Add(m_showLimitChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // This spacer has proportion 1 and takes the spare width, which pushes the help button to the
    // right edge.
    row1->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto *help = new wxBitmapButton(box1, wxID_ANY, wxArtProvider::GetBitmap(wxString::FromUTF8(wxART_HELP), wxString::FromUTF8(wxART_OTHER), wxSize(16, 16)),
                                    wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    help->SetToolTip(GetMessageText(key_errlist_help));
    help->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { open_documentation_page("documentation/"); });
    enable_help_button(help);
    row1->Add(help, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    group1->Add(new wxStaticText(box1, wxID_STATIC,
                                 wxString::Format(GetMessageText(key_errlist_hint), GetMessageText(key_errlist_solo_hint))),
                0, wxALL, 5);

    auto *row2 = new wxBoxSizer(wxHORIZONTAL);
    group1->Add(row2, 0, wxEXPAND | wxALL, 5);
    auto *select_all = new_picture_button(box1, wxS("select_all.svg"), key_errlist_select_all);
    row2->Add(select_all, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto *deselect_all = new_picture_button(box1, wxS("deselect_all.svg"), key_errlist_deselect_all);
    row2->Add(deselect_all, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Four columns and as many rows as the boxes need: slots 0 to 3 fill the first row, 4 to 7 the
    // second, and so on.
    auto *grid = new wxGridSizer(0, 4, 0, 0);
    group1->Add(grid, 1, wxEXPAND | wxALL, 0);
    for (int slot = 0; slot < n_error_categories; slot++)
        AddCategoryCheckBox(grid, box1, slot, error_category_shown(slot, startup[2], startup[3]));

    auto *group2 = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_errlist_message_column));
    wxWindow *box2 = group2->GetStaticBox();
    top->Add(group2, 1, wxEXPAND | wxALL, 5);
    CreateToolBar(box2, group2);
    auto *row3 = new wxBoxSizer(wxHORIZONTAL);
    group2->Add(row3, 1, wxEXPAND | wxALL, 0);
    m_dataView = new wxDataViewCtrl(box2, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(300, 150)),
                                    wxDV_MULTIPLE | wxDV_VERT_RULES, wxDefaultValidator, wxS("dataviewCtrl"));
    // m_model takes over the reference that new starts with, and AssociateModel adds the view's
    // own, so neither side deletes the model while the other still uses it.
    m_model = new wxPelgorSyntaxErrorListModel;
    m_dataView->AssociateModel(m_model.get());
    const long column_keys[] = {0, key_errlist_type_column, key_errlist_message_column};
    for (unsigned int column = 0; column < 3; column++) {
        auto *renderer = new wxDataViewTextRenderer(wxS("string"), wxDATAVIEW_CELL_INERT);
        wxString title = column == 0 ? wxString(wxS("#")) : GetMessageText(column_keys[column]);
        // The loop index is also the model's column number, so titles, cells and BestColumnWidth
        // must keep the same order. The columns are not sortable; rows stay in the order
        // PopulateErrorList adds them.
        auto *dv_column = new wxDataViewColumn(title, renderer, column, FromDIP(200), wxALIGN_LEFT,
                                               wxDATAVIEW_COL_RESIZABLE);
        m_dataView->AppendColumn(dv_column);
    }
    // continuation rows fold under the message column
    m_dataView->SetExpanderColumn(m_dataView->GetColumn(2));
    row3->Add(m_dataView, 1, wxEXPAND | wxALL, 5);

    m_showLimitChoice->Bind(wxEVT_CHOICE, &wxPelgorSyntaxErrorList::OnShowLimitChoice, this);
    // SetSelection sends no choice event, so the limit that belongs to the startup selection has
    // to be fetched once by hand.
    UpdateShowLimit();
    select_all->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SetAllCategoryCheckBoxes(true); });
    deselect_all->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SetAllCategoryCheckBoxes(false); });
    m_dataView->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &wxPelgorSyntaxErrorList::OnItemActivated, this);
    m_dataView->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &wxPelgorSyntaxErrorList::OnSelectionChanged, this);
    UpdateToolStates();
}

void wxPelgorSyntaxErrorList::AddCategoryCheckBox(wxSizer *sizer, wxWindow *parent, int slot, bool checked)
{
    uint32_t kind = error_category_kinds[slot];
    // The label starts as the report prefix without its trailing blanks.
    // UpdateCategoryCheckBoxLabel later keeps it up to the colon and puts the count behind it.
    wxString label = wxString::FromUTF8(report_prefix(static_cast<int>(kind), 0));
    auto *box = new wxCheckBox(parent, wxID_ANY, label.Trim(), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, wxS("check"));
    m_boxes[slot] = box;
    // SetValue raises no check box event, so setting the startup state cannot run
    // PopulateErrorList while m_dataView is still null.
    box->SetValue(checked);
    sizer->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    box->Bind(wxEVT_CHECKBOX, &wxPelgorSyntaxErrorList::OnCategoryCheckBox, this);
}

// An early return leaves m_toolBar null for the life of the panel, since CreateControls is the
// only caller. UpdateToolStates tests for this.
void wxPelgorSyntaxErrorList::CreateToolBar(wxWindow *parent, wxSizer *sizer)
{
    // without a model the list has nothing to check, copy or find: no tools
    if (!m_host || !m_host->GetCurrentModel()) return;
    int size = FromDIP(sketch_icon_size());
    m_toolBar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxTB_HORZ_TEXT, wxS("toolbar"));
    m_toolBar->SetToolBitmapSize(wxSize(size, size));
    // A key of 0 means no text: refresh, copy and find show only a picture with a tooltip, while
    // settings and the usage fix also carry a label.
    auto add = [&](int id, const char *icon, int pixels, long label, long help) {
        m_toolBar->AddTool(id, label ? GetMessageText(label) : wxString(),
                           LoadToolBitmap(wxString::FromUTF8(icon), pixels, pixels),
                           help ? GetMessageText(help) : wxString());
        m_toolBar->AddSeparator();
    };
    add(id_refresh, "refresh.svg", size, 0, key_errlist_refresh);
    add(id_copy, "copy.svg", size, 0, key_help_copy);
    add(id_find_on_sketch, "search.svg", FromDIP(16), 0, key_errlist_find);
    add(id_settings, "settings.svg", size, key_errlist_settings, key_errlist_settings);
    add(id_fix_usage_flags, "check.svg", size, key_errlist_fix_usage, key_errlist_fix_usage);
    // Realize must follow the last AddTool, because wxToolBar lays out its tools only then; the
    // sizer can then use the finished size.
    m_toolBar->Realize();
    sizer->Add(m_toolBar, 0, wxALL, 5);
    // Tool events rise from the tool bar to the panel, so they are bound here and told apart by
    // id.
    Bind(wxEVT_TOOL, &wxPelgorSyntaxErrorList::OnRefresh, this, id_refresh);
    Bind(wxEVT_TOOL, &wxPelgorSyntaxErrorList::OnCopy, this, id_copy);
    Bind(wxEVT_TOOL, &wxPelgorSyntaxErrorList::OnFindOnSketch, this, id_find_on_sketch);
    Bind(wxEVT_TOOL, &wxPelgorSyntaxErrorList::OnSettings, this, id_settings);
    Bind(wxEVT_TOOL, &wxPelgorSyntaxErrorList::OnFixUsageFlags, this, id_fix_usage_flags);
}

void wxPelgorSyntaxErrorList::AddErrorLine(const PELGOR_ERROR_STRUCT &record)
{
    m_store.AddPending(record);
}

void wxPelgorSyntaxErrorList::FlushPendingErrors()
{
    // The host is asked before anything is committed, so records that arrive while updates are
    // held back stay queued for a later flush.
    if (m_host && m_host->GetOtherDialogUpdatesDisabled()) return;
    if (m_store.CommitPending()) PopulateErrorList(nullptr);
}

void wxPelgorSyntaxErrorList::ClearErrorList()
{
    // Clear empties the rows, and Cleared tells the view to drop the items it still holds for
    // them.
    m_model->Clear();
    m_model->Cleared();
    m_store.Clear();
    UpdateToolStates();
}

void wxPelgorSyntaxErrorList::RefreshErrorList()
{
    PopulateErrorList(nullptr);
}

// Every change of records, filter or limit comes through here to be shown. The boxes are settled
// first, then the store is sorted and filtered into the model, and last the counts, column widths
// and tools are brought into line with the result.
void wxPelgorSyntaxErrorList::PopulateErrorList(wxCheckBox *clicked)
{
    wxWindowUpdateLocker locked(this);
    // The click has already changed the box: Ctrl+click on a ticked one has just unticked it.
    // Comparing with clicked ticks it again and clears the others. Refills that pass null ignore
    // the Ctrl key.
    if (clicked && wxGetKeyState(WXK_CONTROL))
        for (wxCheckBox *box : m_boxes)
            if (box) box->SetValue(box == clicked);
    m_dataView->Freeze();
    m_model->Clear();
    m_store.Sort();
    auto shown = [this](uint32_t kind) {
        for (int slot = 0; slot < n_error_categories; slot++)
            if (error_category_kinds[slot] == kind && m_boxes[slot]) return m_boxes[slot]->GetValue();
        return true;  // kinds without a box are always listed
    };
    // Numbers are given after filtering, so the first column runs without gaps: if the second of
    // three records is hidden, the other two are 1 and 2.
    int64_t number = 0;
    for (const PELGOR_ERROR_STRUCT *record : m_store.ShownRows(m_showLimit, shown)) m_model->AddRecord(++number, *record);
    // The counts are asked of the store by kind, not taken from the rows just added, so a category
    // that is switched off still shows how many records it has.
    for (int slot = 0; slot < n_error_categories; slot++)
        UpdateCategoryCheckBoxLabel(m_boxes[slot], error_category_kinds[slot], 0);
    Layout();  // the counts change the boxes' widths
    // One Cleared after the filling makes the view read the whole model again. Column sizing comes
    // later because it measures the new rows.
    m_model->Cleared();
    m_dataView->Thaw();
    m_dataView->Refresh();
    AutoSizeAllCols();
    UpdateToolStates();
}

void wxPelgorSyntaxErrorList::UpdateCategoryCheckBoxLabel(wxCheckBox *box, uint32_t kind, uint32_t subkind)
{
    if (!box) return;
    int n = m_store.CountOfKind(kind, subkind);
    wxString label = box->GetLabel();
    // Cutting after the first colon removes the old count before the new one is added: "X:(3)"
    // with five records becomes "X:(5)". A label without a colon is reduced to the count alone.
    int colon = label.Find(wxS(':'));
    label = colon == wxNOT_FOUND ? wxString() : label.Left(colon + 1);
    label += wxString::Format(wxS("(%d)"), n);
    if (box->GetLabel() != label) box->SetLabel(label);
    // A category without records is greyed but keeps its tick, so its filter setting applies again
    // as soon as records of that kind arrive.
    box->Enable(n >= 1);
}

int wxPelgorSyntaxErrorList::BestColumnWidth(unsigned int column) const
{
    if (column >= m_dataView->GetColumnCount() || !m_dataView->GetColumn(column)) return 0;
    const long header_keys[] = {0, key_errlist_type_column, key_errlist_message_column};
    wxString header = column == 0 ? wxString(wxS("#")) : GetMessageText(header_keys[column]);
    int width = m_dataView->GetTextExtent(header).x;
    wxDataViewItemArray rows;
    // An invalid item stands for the invisible root, so this yields the top-level rows only.
    m_model->GetChildren(wxDataViewItem(), rows);
    // continuation rows are not measured: the tree indents them anyway
    for (const wxDataViewItem &row : rows)
        width = std::max(width, m_dataView->GetTextExtent(wxPelgorSyntaxErrorListModel::CellText(
                                    *wxPelgorSyntaxErrorListModel::RecordOf(row), column)).x);
    // One icon width is added as a margin: a 40-pixel header, cells of 120 and 90 and an icon of
    // 24 give 144.
    return width + FromDIP(sketch_icon_size());
}

void wxPelgorSyntaxErrorList::AutoSizeAllCols()
{
    for (unsigned int column = 0; column < 3; column++)
        if (wxDataViewColumn *dv_column = m_dataView->GetColumn(column)) dv_column->SetWidth(BestColumnWidth(column));
}

void wxPelgorSyntaxErrorList::UpdateToolStates()
{
    if (!m_toolBar) return;
    // Find and copy work on the selection, so they follow it; the other tools stay enabled. This
    // has to run after each refill or clearing as well as after a selection change.
    bool any = m_dataView->GetSelectedItemsCount() > 0;
    m_toolBar->EnableTool(id_find_on_sketch, any);
    m_toolBar->EnableTool(id_copy, any);
}

void wxPelgorSyntaxErrorList::UpdateShowLimit()
{
    m_showLimit = show_limit_of_choice(m_showLimitChoice->GetSelection());
}

void wxPelgorSyntaxErrorList::SetAllCategoryCheckBoxes(bool on)
{
    // SetValue sends no events, so the list is refilled once below and not once per box.
    for (wxCheckBox *box : m_boxes)
        if (box) box->SetValue(on);
    PopulateErrorList(nullptr);
}

void wxPelgorSyntaxErrorList::OnShowLimitChoice(wxCommandEvent &)
{
    UpdateShowLimit();
    PopulateErrorList(nullptr);
}

void wxPelgorSyntaxErrorList::OnCategoryCheckBox(wxCommandEvent &event)
{
    // The box is passed on for the Ctrl test. Should the cast give null, the call is an ordinary
    // refill.
    PopulateErrorList(dynamic_cast<wxCheckBox *>(event.GetEventObject()));
}

void wxPelgorSyntaxErrorList::OnItemActivated(wxDataViewEvent &event)
{
    const PELGOR_ERROR_STRUCT *record = wxPelgorSyntaxErrorListModel::RecordOf(event.GetItem());
    model_hnd model = m_host ? m_host->GetCurrentModel() : nullptr;
    // a continuation row stands for its message; a row without a variable opens nothing
    if (!record || !symbol_in_model(model, record->symbol)) {
        m_dataView->SetFocus();
        return;
    }
    // the editor is opened after the click is done with, so the list is not destroyed
    // (a model reload) while its event runs
    uint64_t line = record->line_number;
    uint32_t symbol = record->symbol;
    // The lambda copies the host, line and symbol and captures neither this nor the record, which
    // a reload could invalidate before it runs. The host is not null here: without one the model
    // is null and symbol_in_model has refused.
    syntax_error_host *host = m_host;
    CallAfter([host, line, symbol] { host->EditEquationFromErrorList(line, symbol); });
}

void wxPelgorSyntaxErrorList::OnSelectionChanged(wxDataViewEvent &event)
{
    UpdateToolStates();
    // The top record is taken because it holds the children, whose symbols make up the loop.
    const PELGOR_ERROR_STRUCT *record = m_model->TopRecordOf(event.GetItem());
    std::vector<uint32_t> loop;
    bool highlight = false;
    if (record && record->kind == 23) {  // a loop of simultaneous equations
        for (const PELGOR_ERROR_STRUCT &child : record->children) loop.push_back(child.symbol);
        highlight = true;
    }
    // The host is called on every selection change, with false and an empty list when the row is
    // no loop, so that it can end an earlier highlight.
    if (m_host) m_host->HighlightLoopVariables(highlight, loop);
}

void wxPelgorSyntaxErrorList::OnRefresh(wxCommandEvent &)
{
    if (!m_host) return;
    // Painting is held for the whole check, so a clearing and refilling of the list shows as one
    // change. Freezes nest, so the one inside PopulateErrorList does not end this one early.
    Freeze();
    m_host->CheckSyntax();
    Thaw();
}

void wxPelgorSyntaxErrorList::AppendErrorLineText(wxString &text, const PELGOR_ERROR_STRUCT &record)
{
    text += GetMessageText(key_errlist_copy_line) + wxString::Format(wxS(" %llu"), (unsigned long long)record.line_number);
    if (!record.prefix.empty()) text += wxS(" : ") + wxString::FromUTF8(record.prefix) + wxS(" : ");
    else text += wxS(" ");
    text += wxString::FromUTF8(record.GetFullText(true)) + wxS("\r\n");
}

wxString wxPelgorSyntaxErrorList::GetErrorListText() const
{
    wxString text;
    wxDataViewItemArray selected;
    m_dataView->GetSelections(selected);
    for (const wxDataViewItem &item : selected) {
        const PELGOR_ERROR_STRUCT *record = wxPelgorSyntaxErrorListModel::RecordOf(item);
        if (!record) continue;
        AppendErrorLineText(text, *record);
        // A selected message brings its continuation lines along, even when they are folded away
        // in the view.
        for (const PELGOR_ERROR_STRUCT &child : record->children) AppendErrorLineText(text, child);
    }
    return text;
}

void wxPelgorSyntaxErrorList::OnCopy(wxCommandEvent &)
{
    wxString text = GetErrorListText();
    if (text.empty()) {
        wxMessageBox(GetMessageText(key_errlist_copy_nothing), GetMessageText(key_caption), wxOK | wxICON_INFORMATION,
                     this);
        return;
    }
    // Open can fail, for instance while another program holds the clipboard; nothing has been
    // changed then and Close must not be called.
    if (!wxTheClipboard->Open()) {
        wxMessageBox(GetMessageText(key_errlist_clipboard_busy), GetMessageText(key_caption), wxOK | wxCENTRE);
        return;
    }
    // The clipboard takes ownership of the data object, so it must not be deleted here. Close has
    // to follow each successful Open, or other programs stay locked out.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    wxMessageBox(GetMessageText(key_errlist_copied), GetMessageText(key_caption), wxOK | wxICON_INFORMATION, this);
    m_dataView->SetFocus();
}

void wxPelgorSyntaxErrorList::OnFindOnSketch(wxCommandEvent &)
{
    if (!m_host) return;
    // with several rows selected the first one's variable is found
    wxDataViewItemArray selected;
    m_dataView->GetSelections(selected);
    if (selected.empty()) return;
    const PELGOR_ERROR_STRUCT *record = wxPelgorSyntaxErrorListModel::RecordOf(selected[0]);
    model_hnd model = m_host->GetCurrentModel();
    if (!record || !symbol_in_model(model, record->symbol)) return;
    // The name is passed, not the offset; symbol_in_model has already ruled out a null or empty
    // one.
    m_host->FindErrorVariableOnSketch(wxString::FromUTF8(symbol_name_text(model, record->symbol)));
}

void wxPelgorSyntaxErrorList::OnSettings(wxCommandEvent &)
{
    wxPelgorSyntaxErrorPanelSettings dialog(this);
    dialog.ShowModal();
}

int wxPelgorSyntaxErrorList::FixUsageFlags()
{
    model_hnd model = m_host ? m_host->GetCurrentModel() : nullptr;
    if (!model) return 0;
    int toggled = 0;
    // All stored records are walked, including those hidden by a box or the show limit. Records
    // whose variable has left the model are skipped and not counted.
    for (const PELGOR_ERROR_STRUCT &record : m_store.Errors()) {
        if (record.kind != 2 || !symbol_in_model(model, record.symbol)) continue;
        // The flag is flipped, not set: a variable marked supplementary loses the mark and an
        // unmarked one gains it.
        sym_entry(model, record.symbol)->flags ^= sym_flag_supplementary;
        toggled++;
    }
    return toggled;
}

void wxPelgorSyntaxErrorList::OnFixUsageFlags(wxCommandEvent &)
{
    if (!m_host) return;
    // The run test stands here and not in FixUsageFlags, so any other caller has to make it before
    // changing the model's flags.
    if (m_host->IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE);
        return;
    }
    // The host is told only when at least one flag was toggled. FixUsageFlags does not tell it by
    // itself.
    if (FixUsageFlags() > 0) m_host->URPoint(wxS("Fix usage flags"), 1, -1);
}
