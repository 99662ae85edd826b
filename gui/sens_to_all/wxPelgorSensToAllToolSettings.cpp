// The sensitivity-to-all tool's options dialog.
#include "gui/sens_to_all/wxPelgorSensToAllToolSettings.h"

#include <cstdlib>
#include <cstring>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputConfig.h"
#include "gui/tool_windows/tool_option_support.h"
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptionsPanel.h"

namespace {

// Lets the user edit one tool's sensitivity-to-all options in a modal dialog. The constructor
// fetches the defaults, builds the controls and fills them from the tool's option block; nothing
// is written back until OK, so Cancel leaves the options alone. Colours and fonts each have a
// Default box, which is no stored setting: it is ticked when the value equals the default, and a
// ticked box writes the default's value. Controls and option fields are matched by index through
// two small lookup functions, so their orders must agree.
wxColour colour_of(int32_t word) { return wxColour(word & 0xff, (word >> 8) & 0xff, (word >> 16) & 0xff); }
// Red sits in the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 + 128 *
// 256 = 33023, and colour_of splits that into the same three. Bits above the 24th are ignored on
// reading and zero on writing.
int32_t word_of(const wxColour &c) { return c.Red() | (c.Green() << 8) | (c.Blue() << 16); }

// The leading base-10 number of text; 0 when it does not begin with one.
int32_t leading_int(const wxString &text)
{
    std::string s = text.utf8_string();
    // Reading stops at the first character that is no digit, so "12 px" gives 12. Leading blanks
    // are skipped and a minus sign counts. No range is applied here; the output window raises
    // small sizes to 200 by 150 itself.
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

// Compares the raw bytes, so two fonts are equal only when the whole structures match, and yfont
// has to stay plain data for this to mean anything.
bool same_font(const yfont &a, const yfont &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The colour fields in the dialog's order.
int32_t *colour_field(tag_sens_to_all_options *o, int i)
{
    // The index is shared with m_c.colour and m_c.colourDefault: 0 and 1 are the bars, 2 to 4 the
    // graph lines. It is not checked, so callers keep to 0 to 4.
    int32_t *fields[5] = {&o->minus_colour, &o->plus_colour, &o->base_line_colour, &o->minus_line_colour,
                          &o->plus_line_colour};
    return fields[i];
}
yfont *font_field(tag_sens_to_all_options *o, int i)
{
    // The same scheme for m_fonts, m_c.font and m_c.fontDefault, with i from 0 to 2: chart, graph
    // title, graph label.
    yfont *fields[3] = {&o->chart_font, &o->graph_title_font, &o->graph_label_font};
    return fields[i];
}

}  // namespace

wxPelgorSensToAllToolSettings::wxPelgorSensToAllToolSettings(tool_hnd tool, wxWindow *parent) : m_tool(tool)
{
    tag_sens_to_all_tool defaults{};
    register_sens_to_all_tool(0, &defaults, nullptr, 0);
    // Needed before CreateControls, because FillControls compares each colour and font with these
    // to set the Default boxes.
    m_defaults = defaults.options;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_sa_options_title), wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxTAB_TRAVERSAL, wxS("dialog"));
    CreateControls();
    // Fits the dialog to its sizer and makes that its smallest size, so it can only run once
    // CreateControls has set the sizer.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

tag_sens_to_all_options *wxPelgorSensToAllToolSettings::Options() const
{
    // The block is looked up on each call and its address is not kept, since storing a new name
    // can move it. Callers test the result for null.
    return static_cast<tag_sens_to_all_options *>(tool_settings(m_tool));
}

void wxPelgorSensToAllToolSettings::CreateControls()
{
    m_namePanel = new wxPelgorWorkbenchToolNameOptionsPanel(m_tool, this, false);
    auto label = [](wxWindow *parent, long key) { return new wxStaticText(parent, wxID_STATIC, GetMessageText(key)); };
    auto text = [](wxWindow *parent, long key) {
        auto *t = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 wxS("text"));
        t->SetName(GetMessageText(key));
        return t;
    };
    auto defaultBox = [](wxWindow *parent) {
        return new wxCheckBox(parent, wxID_ANY, GetMessageText(key_sa_default), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("check"));
    };
    auto picker = [](wxWindow *parent, long key) {
        // Black is only a starting colour; FillControls sets the stored one.
        auto *p = new wxColourPickerCtrl(parent, wxID_ANY, *wxBLACK);
        p->SetName(GetMessageText(key));
        return p;
    };
    auto fontButton = [](wxWindow *parent, long key) {
        // The button starts without a label and later shows the face of the chosen font.
        auto *b = new wxButton(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                               wxS("button"));
        b->SetName(GetMessageText(key));
        return b;
    };

    // Each group's controls are children of its static box, so the box is made before them.
    auto *windowBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_sa_window_group));
    auto *widthLabel = label(windowBox, key_sa_width);
    m_c.width = text(windowBox, key_sa_width);
    auto *heightLabel = label(windowBox, key_sa_height);
    m_c.height = text(windowBox, key_sa_height);

    auto *chartBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_sa_chart_group));
    auto *showLabel = label(chartBox, key_sa_show_label);
    m_c.show = new wxChoice(chartBox, wxID_ANY);
    m_c.show->SetName(GetMessageText(key_sa_show_label));
    // Entry i stands for measure i, so the selection can be stored in what_to_show without
    // translation.
    PopulateWhatToShowChoice(m_c.show);
    auto *orderLabel = label(chartBox, key_sa_order);
    m_c.order = new wxChoice(chartBox, wxID_ANY);
    m_c.order->SetName(GetMessageText(key_sa_order));
    // The position in this list is the stored constant_order: 0 largest, 1 smallest, 2 A to Z, 3 Z
    // to A. Reordering the keys would change the meaning of options already saved.
    for (long key : {key_sa_sort_largest, key_sa_sort_smallest, key_sa_sort_az, key_sa_sort_za})
        m_c.order->Append(GetMessageText(key));
    auto *chartFontLabel = label(chartBox, key_sa_chart_font);
    m_c.fontDefault[0] = defaultBox(chartBox);
    m_c.font[0] = fontButton(chartBox, key_sa_chart_font);
    auto *minusLabel = label(chartBox, key_sa_minus_bars);
    m_c.colourDefault[0] = defaultBox(chartBox);
    m_c.colour[0] = picker(chartBox, key_sa_minus_bars);
    auto *plusLabel = label(chartBox, key_sa_plus_bars);
    m_c.colourDefault[1] = defaultBox(chartBox);
    m_c.colour[1] = picker(chartBox, key_sa_plus_bars);
    m_c.hide = new wxCheckBox(chartBox, wxID_ANY, GetMessageText(key_sa_hide_unchanged));
    m_c.values = new wxCheckBox(chartBox, wxID_ANY, GetMessageText(key_sa_show_values));
    m_c.hover = new wxCheckBox(chartBox, wxID_ANY, GetMessageText(key_sa_hover_texts));

    auto *graphsBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_sa_graphs_group));
    auto *perRowLabel = label(graphsBox, key_sa_per_row);
    m_c.perRow = text(graphsBox, key_sa_per_row);
    const long lineKeys[3] = {key_sa_base_line, key_sa_minus_line, key_sa_plus_line};
    wxStaticText *lineLabels[3];
    for (int i = 0; i < 3; i++) {
        lineLabels[i] = label(graphsBox, lineKeys[i]);
        // Colours 0 and 1 belong to the bars, so the three lines take 2 to 4: base, minus, plus,
        // in the order of colour_field.
        m_c.colourDefault[2 + i] = defaultBox(graphsBox);
        m_c.colour[2 + i] = picker(graphsBox, lineKeys[i]);
    }
    const long fontKeys[2] = {key_sa_title_font, key_sa_label_font};
    wxStaticText *fontLabels[2];
    for (int i = 0; i < 2; i++) {
        fontLabels[i] = label(graphsBox, fontKeys[i]);
        // Font 0 is the chart's, so title and label take 1 and 2.
        m_c.fontDefault[1 + i] = defaultBox(graphsBox);
        m_c.font[1 + i] = fontButton(graphsBox, fontKeys[i]);
    }
    m_c.ok = new wxButton(this, wxID_OK, GetMessageText(key_sa_ok));
    m_c.cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_sa_cancel));

    const wxSizerFlags cell = wxSizerFlags().CentreVertical().Border();
    // Puts a Default box at its natural width beside its control, which stretches over the rest of
    // the cell.
    auto pair = [&](wxWindow *box, wxWindow *control) {
        auto *row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(box, wxSizerFlags().CentreVertical());
        row->Add(control, wxSizerFlags(1).CentreVertical().Border(wxLEFT));
        return row;
    };
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_namePanel, wxSizerFlags().Expand().Border());
    auto *window = new wxStaticBoxSizer(windowBox, wxHORIZONTAL);
    window->Add(widthLabel, cell);
    window->Add(m_c.width, wxSizerFlags(1).CentreVertical().Border());
    window->Add(heightLabel, cell);
    window->Add(m_c.height, wxSizerFlags(1).CentreVertical().Border());
    sizer->Add(window, wxSizerFlags().Expand().Border());
    auto *chart = new wxStaticBoxSizer(chartBox, wxHORIZONTAL);
    auto *chartGrid = new wxFlexGridSizer(2, 0, 0);
    chartGrid->AddGrowableCol(1);
    chartGrid->Add(showLabel, cell);
    chartGrid->Add(m_c.show, wxSizerFlags().Expand().Border());
    chartGrid->Add(orderLabel, cell);
    chartGrid->Add(m_c.order, wxSizerFlags().Expand().Border());
    chartGrid->Add(chartFontLabel, cell);
    chartGrid->Add(pair(m_c.fontDefault[0], m_c.font[0]), wxSizerFlags().Expand().Border());
    chartGrid->Add(minusLabel, cell);
    chartGrid->Add(pair(m_c.colourDefault[0], m_c.colour[0]), wxSizerFlags().Expand().Border());
    chartGrid->Add(plusLabel, cell);
    chartGrid->Add(pair(m_c.colourDefault[1], m_c.colour[1]), wxSizerFlags().Expand().Border());
    for (wxCheckBox *box : {m_c.hide, m_c.values, m_c.hover}) {
        // The grid fills row by row in two columns. The spacer takes up the label column, so the
        // check box lands under the other controls.
        chartGrid->AddSpacer(5);
        chartGrid->Add(box, wxSizerFlags().Expand().Border());
    }
    chart->Add(chartGrid, wxSizerFlags(1).Expand());
    sizer->Add(chart, wxSizerFlags().Expand().Border());
    auto *graphs = new wxStaticBoxSizer(graphsBox, wxHORIZONTAL);
    auto *graphsGrid = new wxFlexGridSizer(2, 0, 0);
    graphsGrid->AddGrowableCol(1);
    graphsGrid->Add(perRowLabel, cell);
    graphsGrid->Add(m_c.perRow, wxSizerFlags().Expand().Border());
    for (int i = 0; i < 3; i++) {
        graphsGrid->Add(lineLabels[i], cell);
        graphsGrid->Add(pair(m_c.colourDefault[2 + i], m_c.colour[2 + i]), wxSizerFlags().Expand().Border());
    }
    for (int i = 0; i < 2; i++) {
        graphsGrid->Add(fontLabels[i], cell);
        graphsGrid->Add(pair(m_c.fontDefault[1 + i], m_c.font[1 + i]), wxSizerFlags().Expand().Border());
    }
    graphs->Add(graphsGrid, wxSizerFlags(1).Expand());
    sizer->Add(graphs, wxSizerFlags().Expand().Border());
    auto *buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(m_c.ok);
    buttons->AddButton(m_c.cancel);
    // Realize puts the buttons in the platform's usual order, going by their ids, and has to
    // follow the AddButton calls.
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags().Expand().Border());
    SetSizer(sizer);
    m_c.ok->SetDefault();

    // Ticking Default changes no colour or font yet; it only greys the control. ReadControls picks
    // the value at OK.
    for (wxCheckBox *box : m_c.colourDefault) box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { EnableControls(); });
    for (wxCheckBox *box : m_c.fontDefault) box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { EnableControls(); });
    for (int i = 0; i < 3; i++) {
        m_c.font[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent &) {
            // The choice goes into the dialog's own copy in m_fonts, and the label changes only
            // when the font dialog reports a choice.
            if (choose_tool_font(this, m_fonts[i])) m_c.font[i]->SetLabel(font_face_label(m_fonts[i]));
            EnableControls();
        });
    }
    m_c.ok->Bind(wxEVT_BUTTON, &wxPelgorSensToAllToolSettings::OnOK, this);
    // Comes last because it writes to each of the controls made above.
    FillControls();
}

void wxPelgorSensToAllToolSettings::FillControls()
{
    tag_sens_to_all_options *o = Options();
    // Without an option block the controls keep their starting state, and ReadControls likewise
    // writes nothing.
    if (!o) return;
    m_c.width->ChangeValue(wxString::Format(wxS("%d"), o->window_width));
    m_c.height->ChangeValue(wxString::Format(wxS("%d"), o->window_height));
    // A stored number outside the list falls back to the first entry: an order of 7 shows as 0,
    // and OK then saves 0.
    m_c.order->SetSelection(o->constant_order >= 0 && o->constant_order < 4 ? o->constant_order : 0);
    m_c.show->SetSelection(o->what_to_show >= 0 && o->what_to_show < 9 ? o->what_to_show : 0);
    for (int i = 0; i < 5; i++) {
        const int32_t word = *colour_field(o, i);
        m_c.colour[i]->SetColour(colour_of(word));
        // A colour picked by hand that happens to equal the default therefore comes back as
        // Default when the dialog is next opened.
        m_c.colourDefault[i]->SetValue(word == *colour_field(&m_defaults, i));
    }
    for (int i = 0; i < 3; i++) {
        // Copied even when it equals the default, so unticking Default starts from the font in
        // use.
        m_fonts[i] = *font_field(o, i);
        m_c.font[i]->SetLabel(font_face_label(m_fonts[i]));
        m_c.fontDefault[i]->SetValue(same_font(m_fonts[i], *font_field(&m_defaults, i)));
    }
    m_c.hide->SetValue(o->hide_no_effect != 0);
    m_c.values->SetValue(o->show_bar_values != 0);
    m_c.hover->SetValue(o->show_hover_text != 0);
    m_c.perRow->ChangeValue(wxString::Format(wxS("%d"), o->graphs_per_row));
    EnableControls();
}

void wxPelgorSensToAllToolSettings::EnableControls()
{
    // A picker or font button can be used only while its Default box is clear. Run after each fill
    // and each click, so the two stay in step.
    for (int i = 0; i < 5; i++) m_c.colour[i]->Enable(!m_c.colourDefault[i]->GetValue());
    for (int i = 0; i < 3; i++) m_c.font[i]->Enable(!m_c.fontDefault[i]->GetValue());
}

void wxPelgorSensToAllToolSettings::ReadControls()
{
    tag_sens_to_all_options *o = Options();
    if (!o) return;
    o->window_width = leading_int(m_c.width->GetValue());
    o->window_height = leading_int(m_c.height->GetValue());
    // With no selection GetSelection gives -1, which is stored as 0, the first entry.
    o->what_to_show = m_c.show->GetSelection() == wxNOT_FOUND ? 0 : m_c.show->GetSelection();
    o->constant_order = m_c.order->GetSelection() == wxNOT_FOUND ? 0 : m_c.order->GetSelection();
    // Default stores the default colour itself and no marker, so the chart can use the word as it
    // stands. The picker's colour is then dropped.
    for (int i = 0; i < 5; i++)
        *colour_field(o, i) = m_c.colourDefault[i]->GetValue() ? *colour_field(&m_defaults, i)
                                                               : word_of(m_c.colour[i]->GetColour());
    for (int i = 0; i < 3; i++) *font_field(o, i) = m_c.fontDefault[i]->GetValue() ? *font_field(&m_defaults, i) : m_fonts[i];
    // Switches are stored as 1 or 0, while FillControls takes any other number than 0 as on.
    o->hide_no_effect = m_c.hide->GetValue() ? 1 : 0;
    o->show_bar_values = m_c.values->GetValue() ? 1 : 0;
    o->show_hover_text = m_c.hover->GetValue() ? 1 : 0;
    o->graphs_per_row = leading_int(m_c.perRow->GetValue());
}

void wxPelgorSensToAllToolSettings::OnOK(wxCommandEvent &)
{
    // the options first: storing a longer name may move the tool's block
    ReadControls();
    m_namePanel->TransferToToolRecord();
    // The click is not skipped, so the dialog's built-in OK handling does not run and the modal
    // loop is ended here. By then options and name are stored, so a caller that gets wxID_OK can
    // read them at once.
    EndModal(wxID_OK);
}
