// The Table tool's options dialog: its controls, filling them from the option block, their
// enabling rules and writing them back on OK.
#include "gui/tool_windows/wxPelgorTableOptions.h"

#include <cstring>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/message_maps.h"
#include "gui/tool_windows/tool_option_support.h"
#include "gui/app_support/tool_window_messages.h"
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptionsPanel.h"

namespace {

// The stored code of each entry of the selection choice.
constexpr int selection_codes[6] = {-1, 0, 1, 4, 5, 3};
// A stored width equal to its default is shown just like a stored 0: box ticked, field empty.
constexpr int default_first_width = 30, default_width = 14;
constexpr float default_parameter = 40.0f;
// Position of the last entry in the at-time choice, the one that opens the time field. It is also
// the highest stored value FillControls accepts for that choice.
constexpr int at_time_own_entry = 3;

// Entries appear in the order of the keys. For the transform and at-time choices that position is
// itself the stored value, so reordering their keys would change the meaning of saved settings.
// Nothing is selected until FillControls runs.
wxChoice *make_choice(wxWindow *parent, std::initializer_list<long> keys)
{
    wxArrayString texts;
    for (long key : keys) texts.Add(GetMessageText(key));
    return new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, texts, 0, wxDefaultValidator,
                        wxS("choice"));
}

wxCheckBox *make_check(wxWindow *parent, long key)
{
    return new wxCheckBox(parent, wxID_ANY, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, wxS("check"));
}

// Key 0 gives an empty label, used to fill a grid cell.
wxStaticText *make_label(wxWindow *parent, long key)
{
    return new wxStaticText(parent, wxID_STATIC, key ? GetMessageText(key) : wxString());
}

// A text field named after its label, so a screen reader can say what it holds.
wxTextCtrl *make_text(wxWindow *parent, long labelKey, const wxValidator &validator = wxDefaultValidator)
{
    auto *text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, validator,
                                wxS("text"));
    text->SetName(GetMessageText(labelKey));
    return text;
}

// Filling a field this way sends no text event.
void set_number(wxTextCtrl *text, double value) { text->ChangeValue(number_text(value)); }

}  // namespace

// Entry 3 gives code 4 and entry 5 gives code 3. An entry out of range, including the -1 of a
// choice with no selection, gives -1, the same code as entry 0.
int wxPelgorTableOptions::table_selection_code(int entry)
{
    return entry >= 0 && entry < 6 ? selection_codes[entry] : -1;
}

// The inverse of table_selection_code: code 5 gives entry 4. A code that is not in the table, such
// as 2, falls back to entry 0, so the choice always has a valid selection.
int wxPelgorTableOptions::table_selection_entry(int code)
{
    for (int i = 0; i < 6; i++)
        if (selection_codes[i] == code) return i;
    return 0;
}

// CreateControls must run between Create and SetSizeHints: the controls need an existing window as
// parent, and SetSizeHints needs the sizer they are laid out in.
wxPelgorTableOptions::wxPelgorTableOptions(tool_hnd tool, wxWindow *parent, const wxPoint &pos, const wxSize &size,
                                           long style)
    : m_tool(tool)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_tw_tool_options_title), pos, size, style, wxS("dialog"));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

// Not cached, because storing a longer name can move the block; a pointer obtained before that
// must be fetched again. The result can be null.
tag_table_settings *wxPelgorTableOptions::Settings() const
{
    return static_cast<tag_table_settings *>(tool_settings(m_tool));
}

// Works in four steps: create the controls, lay them out, bind the events, load the values.
// Controls are created in the order a user meets them, which is also the order the Tab key
// follows.
void wxPelgorTableOptions::CreateControls()
{
    // Neither validator has a variable attached, so they only filter typing; FillControls and
    // ReadControls move the values. The text controls clone them.
    wxFloatingPointValidator<double> real(nullptr, wxNUM_VAL_NO_TRAILING_ZEROES);
    wxIntegerValidator<unsigned> whole(nullptr);

    m_namePanel = new wxPelgorWorkbenchToolNameOptionsPanel(m_tool, this, true);
    auto *tableBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_tw_table_group));
    m_transposed = make_check(tableBox, key_tw_transposed);
    auto *numberLabel = make_label(tableBox, key_tw_number_format);
    m_numberFormat = make_choice(tableBox, {key_tw_number_format_default, key_tw_number_format_own});
    m_numberFormat->SetName(GetMessageText(key_tw_number_format));
    m_formatLabel = make_label(tableBox, key_tw_format);
    m_format = make_text(tableBox, key_tw_format);
    // This limit counts characters, while the stored field is measured in bytes, so ReadControls
    // trims again after the conversion to UTF-8.
    m_format->SetMaxLength(8);
    auto *fontLabel = make_label(tableBox, key_tw_font);
    m_defaultFont = make_check(tableBox, key_tw_font_default);
    m_fontButton = new wxButton(tableBox, wxID_ANY, GetMessageText(key_tw_font_choose), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    auto *intervalLabel = make_label(tableBox, key_tw_interval);
    m_intervalDefault = make_check(tableBox, key_tw_interval_default);
    m_interval = make_text(tableBox, key_tw_interval, real);
    auto *firstLabel = make_label(tableBox, key_tw_first_width);
    m_firstDefault = make_check(tableBox, key_tw_width_default);
    m_firstWidth = make_text(tableBox, key_tw_first_width, whole);
    auto *widthLabel = make_label(tableBox, key_tw_width);
    m_widthDefault = make_check(tableBox, key_tw_width_default);
    m_width = make_text(tableBox, key_tw_width, whole);

    m_more = new wxCollapsiblePane(this, wxID_ANY, GetMessageText(key_tw_more));
    // Whatever is to fold away must be a descendant of this inner window, not of m_more itself.
    wxWindow *pane = m_more->GetPane();
    auto *moreBox = new wxStaticBox(pane, wxID_ANY, GetMessageText(key_tw_more));
    auto *transformLabel = make_label(moreBox, key_tw_transform);
    // Holds the second cell of the transform row, so that the choice lands in the third column,
    // which can grow.
    auto *emptyLabel = make_label(moreBox, 0);
    m_transform = make_choice(moreBox, {key_tw_transform_none, key_tw_transform_change, key_tw_transform_percent});
    m_transform->SetName(GetMessageText(key_tw_transform));
    m_parameterLabel = make_label(moreBox, key_tw_parameter);
    m_parameter = make_text(moreBox, key_tw_parameter, whole);
    auto *transformHelp = make_help_button(moreBox, "23865.html?zoom_highlightsub=transform");
    m_equilibrium = make_check(moreBox, key_tw_equilibrium);
    m_relativeLabel = make_label(moreBox, key_tw_relative_tolerance);
    m_relative = make_text(moreBox, key_tw_relative_tolerance, real);
    m_absoluteLabel = make_label(moreBox, key_tw_absolute_tolerance);
    m_absolute = make_text(moreBox, key_tw_absolute_tolerance, real);
    auto *equilibriumHelp = make_help_button(moreBox, "23865.html?zoom_highlightsub=Equilibrium+Testing");
    m_atTimeBox = make_check(moreBox, key_tw_at_time_box);
    m_atTimeLabel = make_label(moreBox, key_tw_at_time);
    m_atTime = make_choice(moreBox, {key_tw_at_time_current, key_tw_at_time_axis_start, key_tw_at_time_axis_end,
                                     key_tw_at_time_other});
    m_atTime->SetName(GetMessageText(key_tw_at_time));
    m_timeLabel = make_label(moreBox, key_tw_time);
    m_time = make_text(moreBox, key_tw_time, real);
    auto *selectionBox = new wxStaticBox(pane, wxID_ANY, GetMessageText(key_tw_selection_group));
    auto *selectionLabel = make_label(selectionBox, key_tw_selection);
    // The entries must stay in the order of selection_codes, which maps their positions to the
    // stored codes.
    m_selection = make_choice(selectionBox, {key_tw_selection_workbench, key_tw_selection_causes,
                                             key_tw_selection_uses, key_tw_selection_view_selected,
                                             key_tw_selection_view_all, key_tw_selection_all});
    m_selection->SetName(GetMessageText(key_tw_selection));
    m_secondListing = make_check(selectionBox, key_tw_listing_dynamic);
    m_firstListing = make_check(selectionBox, key_tw_listing_initial);
    auto *kindsBox = new wxStaticBox(selectionBox, wxID_ANY, GetMessageText(key_tw_kinds_group));
    m_kindsLabel = make_label(kindsBox, key_tw_kinds);
    // Same order as the first six bytes of kind_filter, so FillControls and ReadControls can use
    // the box index directly: box 0, the levels, is kind_filter[0].
    const long kindKeys[6] = {key_tw_levels, key_tw_auxiliaries, key_tw_data, key_tw_initials, key_tw_constants,
                              key_tw_lookups};
    for (int i = 0; i < 6; i++) m_kinds[i] = make_check(kindsBox, kindKeys[i]);
    make_ok_cancel(this, &m_ok, &m_cancel);

    const wxSizerFlags cell = wxSizerFlags().CentreVertical().Border();
    const wxSizerFlags field = wxSizerFlags(1).Expand().Border();
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_namePanel, wxSizerFlags().Expand().Border());
    auto *table = new wxStaticBoxSizer(tableBox, wxVERTICAL);
    sizer->Add(table, wxSizerFlags().Expand().Border());
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    table->Add(grid, wxSizerFlags().Expand());
    grid->Add(m_transposed, cell);
    // An empty cell after the check box, so that the number format label starts the next row.
    grid->Add(5, 5);
    grid->Add(numberLabel, cell);
    auto *numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->Add(m_numberFormat, wxSizerFlags(1).CentreVertical().Border());
    numberRow->Add(m_formatLabel, cell);
    numberRow->Add(m_format, wxSizerFlags(1).CentreVertical().Border());
    grid->Add(numberRow, wxSizerFlags().Expand());
    grid->Add(fontLabel, cell);
    auto *fontRow = new wxBoxSizer(wxHORIZONTAL);
    fontRow->Add(m_defaultFont, cell);
    fontRow->Add(m_fontButton, wxSizerFlags(1).CentreVertical().Border());
    grid->Add(fontRow, wxSizerFlags().Expand());
    auto *widths = new wxFlexGridSizer(3, 0, 0);
    widths->AddGrowableCol(2);
    table->Add(widths, wxSizerFlags().Expand());
    // Each tuple makes one row of three cells: the label, the box for the default and the field
    // for an own value. Only the third column grows.
    for (auto [label, box, text] : {std::tuple{intervalLabel, m_intervalDefault, m_interval},
                                    std::tuple{firstLabel, m_firstDefault, m_firstWidth},
                                    std::tuple{widthLabel, m_widthDefault, m_width}}) {
        widths->Add(label, cell);
        widths->Add(box, cell);
        widths->Add(text, field);
    }

    sizer->Add(m_more, wxSizerFlags().Border());
    auto *paneSizer = new wxBoxSizer(wxVERTICAL);
    auto *more = new wxStaticBoxSizer(moreBox, wxVERTICAL);
    paneSizer->Add(more, wxSizerFlags().Expand());
    // Six columns take the 17 windows below as rows of 6, 6 and 5: transform, equilibrium test and
    // point in time. Columns 2 and 4, counted from 0, hold the choices and text fields and take up
    // the spare width. Adding or dropping a window shifts all that follow it.
    auto *moreGrid = new wxFlexGridSizer(6, 0, 0);
    moreGrid->AddGrowableCol(2);
    moreGrid->AddGrowableCol(4);
    more->Add(moreGrid, wxSizerFlags().Expand());
    // The casts give the list a single element type. The dynamic_cast in the loop then picks out
    // the text fields, which expand, while the other controls keep their natural size.
    for (wxWindow *w : {static_cast<wxWindow *>(transformLabel), static_cast<wxWindow *>(emptyLabel),
                        static_cast<wxWindow *>(m_transform), static_cast<wxWindow *>(m_parameterLabel),
                        static_cast<wxWindow *>(m_parameter), static_cast<wxWindow *>(transformHelp),
                        static_cast<wxWindow *>(m_equilibrium), static_cast<wxWindow *>(m_relativeLabel),
                        static_cast<wxWindow *>(m_relative), static_cast<wxWindow *>(m_absoluteLabel),
                        static_cast<wxWindow *>(m_absolute), static_cast<wxWindow *>(equilibriumHelp),
                        static_cast<wxWindow *>(m_atTimeBox), static_cast<wxWindow *>(m_atTimeLabel),
                        static_cast<wxWindow *>(m_atTime), static_cast<wxWindow *>(m_timeLabel),
                        static_cast<wxWindow *>(m_time)})
        moreGrid->Add(w, dynamic_cast<wxTextCtrl *>(w) ? field : cell);
    auto *selection = new wxStaticBoxSizer(selectionBox, wxVERTICAL);
    paneSizer->Add(selection, wxSizerFlags().Expand());
    auto *selectionGrid = new wxFlexGridSizer(4, 0, 0);
    selectionGrid->AddGrowableCol(1);
    selection->Add(selectionGrid, wxSizerFlags().Expand());
    selectionGrid->Add(selectionLabel, cell);
    selectionGrid->Add(m_selection, field);
    selectionGrid->Add(m_secondListing, cell);
    selectionGrid->Add(m_firstListing, cell);
    auto *kinds = new wxStaticBoxSizer(kindsBox, wxHORIZONTAL);
    selection->Add(kinds, wxSizerFlags().Expand().Border());
    kinds->Add(m_kindsLabel, cell);
    kinds->Add(5, 5);
    auto *kindGrid = new wxFlexGridSizer(3, 0, 0);
    for (int c = 0; c < 3; c++) kindGrid->AddGrowableCol(c);
    kinds->Add(kindGrid, wxSizerFlags(1).Expand());
    for (wxCheckBox *box : m_kinds) kindGrid->Add(box, cell);
    // The pane has a sizer of its own, separate from the dialog's, which sees only m_more as a
    // whole.
    pane->SetSizer(paneSizer);

    add_ok_cancel_row(sizer, m_ok, m_cancel);
    SetSizer(sizer);

    // One handler serves all controls whose value can affect others. m_transposed is left out
    // because no other control depends on it.
    for (wxChoice *choice : {m_numberFormat, m_transform, m_atTime, m_selection})
        choice->Bind(wxEVT_CHOICE, &wxPelgorTableOptions::OnControlChanged, this);
    for (wxCheckBox *box : {m_defaultFont, m_intervalDefault, m_firstDefault, m_widthDefault, m_equilibrium,
                            m_atTimeBox, m_secondListing, m_firstListing})
        box->Bind(wxEVT_CHECKBOX, &wxPelgorTableOptions::OnControlChanged, this);
    for (wxCheckBox *box : m_kinds) box->Bind(wxEVT_CHECKBOX, &wxPelgorTableOptions::OnControlChanged, this);
    m_fontButton->Bind(wxEVT_BUTTON, &wxPelgorTableOptions::OnChangeFont, this);
    m_ok->Bind(wxEVT_BUTTON, &wxPelgorTableOptions::OnOK, this);
    m_cancel->Bind(wxEVT_BUTTON, &wxPelgorTableOptions::OnCancel, this);
    // Opening or closing the pane changes the space the dialog needs, so its minimum size is
    // worked out again and the window fitted to it. Without this the opened part could be cut off.
    m_more->Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [this](wxCollapsiblePaneEvent &) {
        GetSizer()->SetSizeHints(this);
        Fit();
    });
    // Must come after the layout: it ends in EnableControls, which touches nearly every control
    // and calls Layout.
    FillControls();
}

// Loads the option block into the controls and changes nothing in the block. Values the dialog
// cannot show are replaced by a valid entry or an empty field.
void wxPelgorTableOptions::FillControls()
{
    const tag_table_settings *s = Settings();
    // With no block the controls stay blank and EnableControls is not run either.
    if (!s) return;
    // The flag and the entry run opposite ways: nonzero is entry 0, the default format, and zero
    // is entry 1, the own format. ReadControls reverses this.
    m_numberFormat->SetSelection(s->number_style ? 0 : 1);
    // The cast restores the sign: a stored byte of 255 becomes -1, which is entry 0. Without it
    // 255 would match no code.
    m_selection->SetSelection(table_selection_entry(static_cast<int8_t>(s->variable_choice)));
    m_secondListing->SetValue(s->causes_flag_2 != 0);
    m_firstListing->SetValue(s->causes_flag_1 != 0);
    m_transposed->SetValue(s->follow_rows != 0);
    m_equilibrium->SetValue(s->changed_levels != 0);
    // A stored value of 3 or more has no entry and is shown as entry 0.
    m_transform->SetSelection(s->series_hook < 3 ? s->series_hook : 0);
    set_number(m_parameter, s->spare_number);
    // Zero and missing_value both mean that there is no number to show, so the field is left
    // empty. The constant is narrowed to float first because the stored value is a float, and a
    // comparison at higher precision could fail.
    auto tolerance = [](wxTextCtrl *text, float value) {
        if (value != 0 && value != static_cast<float>(missing_value))
            set_number(text, value);
        else
            text->ChangeValue(wxString());
    };
    tolerance(m_relative, s->relative_tolerance);
    tolerance(m_absolute, s->absolute_tolerance);
    // An interval of 0 stands for the default: the box is ticked and the field left empty.
    m_intervalDefault->SetValue(s->column_interval == 0);
    if (s->column_interval == 0)
        m_interval->ChangeValue(wxString());
    else
        set_number(m_interval, s->column_interval);
    // For the first column, a stored 0 or 30 ticks the box and empties the field, while 20 clears
    // the box and shows 20. Since ReadControls writes 0 for a ticked box, a stored 30 turns into 0
    // on OK.
    auto width = [](wxCheckBox *box, wxTextCtrl *text, int32_t value, int dflt) {
        bool is_default = value == 0 || value == dflt;
        box->SetValue(is_default);
        text->ChangeValue(is_default ? wxString() : wxString::Format(wxS("%d"), value));
    };
    width(m_firstDefault, m_firstWidth, s->label_width, default_first_width);
    width(m_widthDefault, m_width, s->value_width, default_width);
    for (int i = 0; i < 6; i++) m_kinds[i]->SetValue(s->kind_filter[i] != 0);
    m_atTimeBox->SetValue(s->array_layout != 0);
    // A stored value above 3 has no entry and is shown as entry 0.
    m_atTime->SetSelection(s->stat_time_choice <= at_time_own_entry ? s->stat_time_choice : 0);
    set_number(m_time, s->stat_time);
    // The text may fill all 8 bytes without a terminator among them, so strnlen bounds the length.
    m_format->ChangeValue(wxString::FromUTF8(std::string(s->number_format, strnlen(s->number_format, 8))));
    m_defaultFont->SetValue(is_default_tool_font(s->table_font));
    m_fontButton->SetLabel(font_face_label(s->table_font));
    // A working copy: OnChangeFont alters only this, and the block gets it on OK.
    m_font = s->table_font;
    EnableControls();
}

// Works out every state afresh from the current values of the controls, so it can be called after
// any change and the order of the user's clicks does not matter. It never alters a value, so a
// greyed field keeps its text.
void wxPelgorTableOptions::EnableControls()
{
    m_fontButton->Enable(!m_defaultFont->GetValue());
    m_interval->Enable(!m_intervalDefault->GetValue());
    m_firstWidth->Enable(!m_firstDefault->GetValue());
    m_width->Enable(!m_widthDefault->GetValue());
    bool own_format = m_numberFormat->GetSelection() == 1;
    // The format label and field are hidden as well as disabled when the default number format is
    // chosen.
    for (wxWindow *w : {static_cast<wxWindow *>(m_formatLabel), static_cast<wxWindow *>(m_format)}) {
        w->Enable(own_format);
        w->Show(own_format);
    }
    int transform = m_transform->GetSelection();
    // The parameter applies to entries 1 and 2 only; with entry 0 or no selection it is greyed.
    m_parameterLabel->Enable(transform == 1 || transform == 2);
    m_parameter->Enable(transform == 1 || transform == 2);
    bool equilibrium = m_equilibrium->GetValue();
    for (wxWindow *w : {static_cast<wxWindow *>(m_relativeLabel), static_cast<wxWindow *>(m_relative),
                        static_cast<wxWindow *>(m_absoluteLabel), static_cast<wxWindow *>(m_absolute)})
        w->Enable(equilibrium);
    bool at_time = m_atTimeBox->GetValue();
    m_atTimeLabel->Enable(at_time);
    m_atTime->Enable(at_time);
    // The time field needs both the ticked box and the last entry. With the box ticked and entry 2
    // selected, the choice is enabled but the time stays greyed.
    bool own_time = at_time && m_atTime->GetSelection() == at_time_own_entry;
    m_timeLabel->Enable(own_time);
    m_time->Enable(own_time);
    // Entry 0 greys the listing boxes and the kind filters; every other entry makes them
    // available.
    bool lists = m_selection->GetSelection() != 0;
    m_secondListing->Enable(lists);
    m_firstListing->Enable(lists);
    m_kindsLabel->Enable(lists);
    for (wxCheckBox *box : m_kinds) box->Enable(lists);
    // Showing or hiding the format field changes the space its row needs, so the sizers must place
    // the controls again.
    Layout();
}

// The order matters: copy the old block, reset it to defaults, put back what must survive, store
// the name, fetch the block again, and only then write the controls. Enabled state is not
// consulted, so the text of a greyed field is read too.
void wxPelgorTableOptions::ReadControls()
{
    tag_table_settings *s = Settings();
    if (!s) return;
    // The defaults give the fallbacks of fields whose text does not read; the fields the
    // dialog does not show (the saved columns, the last kind filters) are kept.
    const tag_table_settings before = *s;
    // Overwrites the block, so the copy in before has to be taken first.
    set_table_tool_defaults(s, tool_record(m_tool));
    s->stat_time = before.stat_time;
    s->column_interval = before.column_interval;
    s->relative_tolerance = before.relative_tolerance;
    s->absolute_tolerance = before.absolute_tolerance;
    s->time_tolerance = before.time_tolerance;
    s->saved_column_count = before.saved_column_count;
    s->saved_time_count = before.saved_time_count;
    s->saved_times = before.saved_times;
    s->saved_columns = before.saved_columns;
    s->saved_time_name = before.saved_time_name;
    // The six check boxes cover bytes 0 to 5; bytes 6 to 8 have no control here and come back from
    // the copy.
    memcpy(s->kind_filter + 6, before.kind_filter + 6, 3);

    // After this call s may point to memory the block has left. Everything kept from before is
    // already in place, so it moves along with the block.
    m_namePanel->TransferToToolRecord();
    s = Settings();  // a longer name may have moved the block
    // The inverse of the mapping in FillControls: entry 0 stores 1, entry 1 stores 0.
    s->number_style = m_numberFormat->GetSelection() == 0 ? 1 : 0;
    // Entry 0 has code -1, which is stored as the byte 255 and turned back by the signed cast in
    // FillControls.
    s->variable_choice = static_cast<uint8_t>(static_cast<int8_t>(table_selection_code(m_selection->GetSelection())));
    s->causes_flag_2 = m_secondListing->GetValue();
    s->causes_flag_1 = m_firstListing->GetValue();
    s->follow_rows = m_transposed->GetValue();
    s->changed_levels = m_equilibrium->GetValue();
    // A choice with no selection returns -1, which would be stored as 255; it is taken as entry 0
    // instead.
    s->series_hook = static_cast<uint8_t>(m_transform->GetSelection() < 0 ? 0 : m_transform->GetSelection());
    double value = 0;
    // What remains after a failed read differs by field: the parameter keeps the value set by
    // set_table_tool_defaults, while the tolerances keep their earlier values, restored above.
    if (read_number(m_parameter->GetValue(), &value)) s->spare_number = static_cast<float>(value);
    if (read_number(m_relative->GetValue(), &value)) s->relative_tolerance = static_cast<float>(value);
    if (read_number(m_absolute->GetValue(), &value)) s->absolute_tolerance = static_cast<float>(value);
    // The box takes precedence over the field. If it is clear and the text does not read, the
    // earlier interval stays.
    if (m_intervalDefault->GetValue())
        s->column_interval = 0;
    else if (read_number(m_interval->GetValue(), &value))
        s->column_interval = static_cast<float>(value);
    uint32_t whole = 0;
    // The widths were not restored from before, so text that does not read leaves the value from
    // set_table_tool_defaults, not the earlier width.
    if (m_firstDefault->GetValue())
        s->label_width = 0;
    else if (read_unsigned(m_firstWidth->GetValue(), &whole))
        s->label_width = static_cast<int32_t>(whole);
    if (m_widthDefault->GetValue())
        s->value_width = 0;
    else if (read_unsigned(m_width->GetValue(), &whole))
        s->value_width = static_cast<int32_t>(whole);
    for (int i = 0; i < 6; i++) s->kind_filter[i] = m_kinds[i]->GetValue();
    s->array_layout = m_atTimeBox->GetValue();
    s->stat_time_choice = static_cast<uint8_t>(m_atTime->GetSelection() < 0 ? 0 : m_atTime->GetSelection());
    // Text that does not read leaves the earlier time, restored above.
    if (read_number(m_time->GetValue(), &value)) s->stat_time = static_cast<float>(value);
    // at most 8 bytes of text and the terminator the option line needs
    std::string format = m_format->GetValue().Left(8).utf8_string();
    while (format.size() > sizeof s->number_format - 1) format.pop_back();
    // Clearing the whole field first supplies the terminator, since the text is at least one byte
    // shorter than the field, and removes the tail of a longer earlier format.
    memset(s->number_format, 0, sizeof s->number_format);
    memcpy(s->number_format, format.data(), format.size());
    s->table_font = m_defaultFont->GetValue() ? default_tool_font() : m_font;
    // The icon is computed from the settings, so this has to follow the last write to them. The
    // record is looked up again because the name was stored in between.
    tool_record(m_tool)->icon = tool_settings_icon(tool_kind_table, s);
}

void wxPelgorTableOptions::OnControlChanged(wxCommandEvent &) { EnableControls(); }

// m_font and the label change only if the chooser reports success. The block is not touched until
// OK.
void wxPelgorTableOptions::OnChangeFont(wxCommandEvent &)
{
    if (choose_tool_font(this, m_font)) m_fontButton->SetLabel(font_face_label(m_font));
    EnableControls();
}

// The block is written before the modal loop ends, so the caller finds the new settings as soon as
// ShowModal returns wxID_OK.
void wxPelgorTableOptions::OnOK(wxCommandEvent &)
{
    ReadControls();
    EndModal(wxID_OK);
}

// No undo is needed, because the block is written only in ReadControls, which runs only on OK.
void wxPelgorTableOptions::OnCancel(wxCommandEvent &) { EndModal(wxID_CANCEL); }

// The braces fill tag_controls by position, so their order must follow its declaration. The empty
// braces stand for kinds, which the loop then fills one by one.
wxPelgorTableOptions::tag_controls wxPelgorTableOptions::Controls() const
{
    tag_controls c{m_namePanel, m_transposed, m_defaultFont, m_intervalDefault, m_firstDefault, m_widthDefault,
                   m_numberFormat, m_transform, m_atTime, m_selection, m_format, m_interval, m_firstWidth, m_width,
                   m_parameter, m_relative, m_absolute, m_time, m_equilibrium, m_atTimeBox, m_secondListing,
                   m_firstListing, {}, m_fontButton, m_ok, m_cancel, m_more};
    for (int i = 0; i < 6; i++) c.kinds[i] = m_kinds[i];
    return c;
}
