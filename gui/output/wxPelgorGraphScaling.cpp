// The graph scaling page: its controls, how they show the engine preferences and how any
// change stores them all.
#include "gui/output/wxPelgorGraphScaling.h"

#include <string>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/graph_page_messages.h"
#include "gui/output/leading_numbers.h"

// Shows the graph scaling preferences in a column of group boxes and writes them back on any
// change. The page keeps no values of its own: UpdateControls reads session_preferences() into the
// controls, and OnApply copies them all the other way. CreateControls makes the controls, fills
// them and binds the handlers in that order, so that filling them stores nothing. Several check
// boxes share one preference byte, a bit each, and are read and written through the masks below.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorGraphScaling, wxWindow);

namespace {
// Bits of the marker-line preference.
constexpr uint8_t line_at_zero = 1, line_at_one = 2, line_at_time = 4;
// Bits of the sketch graphs' scale hold.
constexpr uint8_t hold_fixed = 1, hold_keep = 2;
constexpr int most_divisions = 20;

// Changes one bit and leaves the rest of the byte alone, so bits that have no check box here keep
// their value. With byte 5, switching bit 2 on gives 7, and switching bit 1 off gives 4. The cast
// is needed because the operators work on int.
void set_bit(uint8_t &byte, uint8_t bit, bool on)
{
    byte = static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
}
}  // namespace

// The window is made in two steps, so the extra style can be set before Create. When Create fails
// the constructor returns early and the control pointers stay null, so UpdateControls must not be
// called on such a page.
wxPelgorGraphScaling::wxPelgorGraphScaling(control_page_host *topWindow, wxWindow *parent, wxWindowID id,
                                           const wxString &, const wxPoint &pos, const wxSize &size, long style)
    : m_topWindow(topWindow)
{
    // Keeps command events of the child controls from travelling on to the windows above this
    // page; OnApply is bound on the controls themselves and still gets them.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxWindow::Create(parent, id, pos, size, style, wxS("panel"))) return;
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre();
    after_create_controls_hook(this);
}

void wxPelgorGraphScaling::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags item = wxSizerFlags().CentreVertical().Border(wxALL, 5);
    auto group = [&](long key) {
        auto *sizer = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key));
        sizer->GetStaticBox()->SetName(wxS("groupBox"));
        top->Add(sizer, 0, wxEXPAND | wxALL, 5);
        return sizer;
    };
    // Returns the row and hands the spin control out through spin, so one lambda serves both axes.
    // The spin control is the row's only item with a proportion, so 999 gives it all the width the
    // label leaves, as 1 would.
    auto divisions = [&](wxStaticBoxSizer *sizer, wxSpinCtrl **spin) {
        wxWindow *box = sizer->GetStaticBox();
        auto *row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_gs_divisions)), item);
        *spin = new wxSpinCtrl(box, wxID_ANY, wxS("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 0,
                               wxS("wxSpinCtrl"));
        row->Add(*spin, wxSizerFlags(999).CentreVertical().Border(wxALL, 5));
        return row;
    };
    auto check = [](wxWindow *parent, long key) {
        return new wxCheckBox(parent, wxID_ANY, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("check"));
    };

    wxStaticBoxSizer *x = group(key_gs_x_group);
    auto *xColumn = new wxBoxSizer(wxVERTICAL);
    xColumn->Add(divisions(x, &m_xDivisions), 0, wxEXPAND | wxALL, 5);
    // the marked-time line crosses the time axis; the lines at 0 and 1 the value axis
    m_lineTime = check(x->GetStaticBox(), key_gs_line_time);
    xColumn->Add(m_lineTime, 0, wxALL, 5);
    x->Add(xColumn, 999, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer *y = group(key_gs_y_group);
    auto *yColumn = new wxBoxSizer(wxVERTICAL);
    yColumn->Add(divisions(y, &m_yDivisions), 0, wxEXPAND | wxALL, 5);
    auto *yLines = new wxBoxSizer(wxHORIZONTAL);
    m_lineZero = check(y->GetStaticBox(), key_gs_line_zero);
    m_lineOne = check(y->GetStaticBox(), key_gs_line_one);
    yLines->Add(m_lineZero, 0, wxALL, 5);
    yLines->Add(m_lineOne, 0, wxALL, 5);
    yColumn->Add(yLines, 0, wxALL, 5);
    y->Add(yColumn, 999, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer *ranges = group(key_gs_range_group);
    // the two buttons form one group: style 0 after the group's first
    m_exact = new wxRadioButton(ranges->GetStaticBox(), wxID_ANY, GetMessageText(key_gs_exact), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, wxS("radioButton"));
    m_rounded = new wxRadioButton(ranges->GetStaticBox(), wxID_ANY, GetMessageText(key_gs_rounded),
                                  wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("radioButton"));
    ranges->Add(m_exact, item);
    ranges->Add(m_rounded, item);

    wxStaticBoxSizer *sketch = group(key_gs_sketch_group);
    wxWindow *sketchBox = sketch->GetStaticBox();
    auto *column = new wxBoxSizer(wxVERTICAL);
    auto *grid = new wxGridSizer(2, 0, 0);
    m_includeZero = check(sketchBox, key_gs_include_zero);
    m_flashRescale = check(sketchBox, key_gs_flash);
    m_keepScale = check(sketchBox, key_gs_keep_scale);
    m_fixedScale = check(sketchBox, key_gs_fixed_scale);
    for (wxCheckBox *box : {m_includeZero, m_flashRescale, m_keepScale, m_fixedScale}) grid->Add(box, item);
    column->Add(grid, 0, wxALL, 5);
    auto *margin = new wxFlexGridSizer(2, 0, 0);
    margin->Add(new wxStaticText(sketchBox, wxID_STATIC, GetMessageText(key_gs_margin)),
                wxSizerFlags().Centre().Border(wxALL, 5));
    m_marginFactor = new wxTextCtrl(sketchBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxS("text"));
    margin->Add(m_marginFactor, wxSizerFlags().Centre().Border(wxALL, 5));
    column->Add(margin, 0, wxALL, 5);
    sketch->Add(column, item);
    SetSizer(top);

    // accessible names for the controls a label stands beside
    m_xDivisions->SetName(GetMessageText(key_gs_x_group));
    m_yDivisions->SetName(GetMessageText(key_gs_y_group));
    m_marginFactor->SetName(GetMessageText(key_gs_margin));

    // Must come before the handlers are bound: OnApply stores all the controls at once, so an
    // event raised halfway through filling would overwrite preferences from controls that are not
    // filled yet.
    UpdateControls();
    for (wxRadioButton *b : {m_exact, m_rounded}) b->Bind(wxEVT_RADIOBUTTON, &wxPelgorGraphScaling::OnApply, this);
    // OnApply takes a wxCommandEvent while this event type calls for a wxSpinEvent handler, so a
    // lambda passes the event on as its base class.
    for (wxSpinCtrl *s : {m_yDivisions, m_xDivisions})
        s->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent &event) { OnApply(event); });
    for (wxCheckBox *b : {m_lineZero, m_lineOne, m_lineTime, m_includeZero, m_flashRescale, m_keepScale, m_fixedScale})
        b->Bind(wxEVT_CHECKBOX, &wxPelgorGraphScaling::OnApply, this);
    // Fires on each edit of the text, so a half-typed number is stored too, until the next
    // keystroke replaces it.
    m_marginFactor->Bind(wxEVT_TEXT, &wxPelgorGraphScaling::OnApply, this);
}

void wxPelgorGraphScaling::UpdateControls()
{
    const tag_engine_preferences &p = session_preferences();
    // ChangeValue: showing the stored value is no edit to store back
    m_marginFactor->ChangeValue(wxString::Format(wxS("%f"), static_cast<double>(p.sketch_graph_margin_factor)));
    m_xDivisions->SetRange(0, most_divisions);
    m_xDivisions->SetValue(p.grid_divisions_x);
    m_yDivisions->SetRange(0, most_divisions);
    m_yDivisions->SetValue(p.grid_divisions_y);
    // Each box tests its own bit: a stored 5 ticks the lines at zero and at the marked time and
    // leaves the line at one clear.
    m_lineZero->SetValue((p.graph_marks & line_at_zero) != 0);
    m_lineOne->SetValue((p.graph_marks & line_at_one) != 0);
    m_lineTime->SetValue((p.graph_marks & line_at_time) != 0);
    m_includeZero->SetValue(p.sketch_graph_include_zero != 0);
    m_flashRescale->SetValue(p.sketch_graph_flash_rescale != 0);
    m_keepScale->SetValue((p.sketch_graph_scale_hold & hold_keep) != 0);
    m_fixedScale->SetValue((p.sketch_graph_scale_hold & hold_fixed) != 0);
    if (p.graph_exact_range) m_exact->SetValue(true);
    else m_rounded->SetValue(true);
}

// Ignores which control sent the event and stores the whole page, so the controls must already
// show the current preferences. After a preference is changed elsewhere UpdateControls has to run,
// or the next edit here puts the old value back.
void wxPelgorGraphScaling::OnApply(wxCommandEvent &)
{
    tag_engine_preferences &p = session_preferences();
    p.grid_divisions_x = m_xDivisions->GetValue();
    p.grid_divisions_y = m_yDivisions->GetValue();
    p.sketch_graph_include_zero = m_includeZero->GetValue() ? 1 : 0;
    // storing the option also clears the flag the sketch sets when it drew a tinted graph
    p.sketch_graph_flash_rescale = m_flashRescale->GetValue() ? 1 : 0;
    double margin = 0.0;
    read_leading_number(std::string(m_marginFactor->GetValue().utf8_str()), &margin, false);
    p.sketch_graph_margin_factor = static_cast<float>(margin);
    p.graph_exact_range = m_exact->GetValue() ? 1 : 0;
    set_bit(p.graph_marks, line_at_zero, m_lineZero->GetValue());
    set_bit(p.graph_marks, line_at_one, m_lineOne->GetValue());
    set_bit(p.graph_marks, line_at_time, m_lineTime->GetValue());
    // The two hold options are separate bits, so both can be on at once, which makes these two
    // bits 3.
    set_bit(p.sketch_graph_scale_hold, hold_keep, m_keepScale->GetValue());
    set_bit(p.sketch_graph_scale_hold, hold_fixed, m_fixedScale->GetValue());
}
