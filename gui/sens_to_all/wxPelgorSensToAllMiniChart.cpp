// The small time graphs of a sensitivity-to-all graph page.
#include "gui/sens_to_all/wxPelgorSensToAllMiniChart.h"

#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/sens_to_all/sens_to_all_host.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputConfig.h"
#include "gui/output/wxPelgorChartGraph.h"
#include "gui/sketch/sketch_records.h"

namespace {

// Builds a panel that plots up to three runs of one output over shared times, beside a tool bar
// whose commands work on the drawn chart or on the series the panel keeps. Fonts and cell size
// come from static helpers that measure with another window, because the size must be known before
// the panel itself exists. The title is made by the same function for measuring and for drawing,
// so both use the same text. Picture and clipboard go through the chart graph, while the tab file
// is written from the kept numbers. Run commands from the plot's menu are sent on to the parent
// windows with the constant's name.
enum : int { id_mini_save = 6265, id_mini_copy = 6264, id_mini_export = 6563 };

// Room a cell keeps for its vertical tool bar, its plot at the least, and around its parts.
constexpr int tool_bar_room = 32;
// The least length of the plot in pixels, used both across and down.
constexpr int plot_room = 100;
constexpr int spacing = 20;

// Red is the lowest byte, then green, then blue: 255 gives pure red and 65280 (0xff00) pure green.
// The top byte is ignored.
wxColour colour_of(int32_t word) { return wxColour(word & 0xff, (word >> 8) & 0xff, (word >> 16) & 0xff); }

wxString quoted(const wxString &name) { return name.StartsWith(wxS("\"")) ? name : wxS("'") + name + wxS("'"); }

// An empty series still gives its row, with the label and one TAB, so the file has the same four
// rows whichever runs exist. "%g" keeps six significant digits: 1234567 is written as 1.23457e+06.
void add_series_line(std::string &out, const std::string &label, const std::vector<double> &values)
{
    out += label;
    out += '\t';
    for (double v : values) out += wxString::Format(wxS("%g\t"), v).utf8_string();
    out += '\n';
}

}  // namespace

// An empty face means no font was chosen. A named face that yields no usable font ends in the same
// bold fallback, so the result can be measured with either way.
wxFont wxPelgorSensToAllMiniChart::TitleFont(const tag_sens_to_all_options &options, const wxWindow *measure)
{
    if (options.graph_title_font.face[0]) {
        wxFont font(yfont_to_wxFont(options.graph_title_font));
        if (font.IsOk()) return font;
    }
    // A copy: making it bold leaves the measuring window's own font as it was.
    wxFont bold = measure->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    return bold;
}

wxFont wxPelgorSensToAllMiniChart::LabelFont(const tag_sens_to_all_options &options, const wxWindow *measure)
{
    if (options.graph_label_font.face[0]) {
        wxFont font(yfont_to_wxFont(options.graph_label_font));
        if (font.IsOk()) return font;
    }
    return measure->GetFont();
}

// Takes the widest title line and the longest value-axis title over all given texts, so one size
// can serve a whole set of graphs. Empty lists leave only the fixed room and the number labels.
wxSize wxPelgorSensToAllMiniChart::CellSize(const tag_sens_to_all_options &options, const wxWindow *measure,
                                           const std::vector<wxString> &titles, const std::vector<wxString> &yTitles)
{
    const wxFont title = TitleFont(options, measure), label = LabelFont(options, measure);
    int width = 0, titleLine = 0, labelLine = 0, labelWidth = 0, widestTitle = 0, longestYTitle = 0;
    // Only the line height is wanted here; the width is overwritten before it is used.
    measure->GetTextExtent(wxS("Xg"), &width, &titleLine, nullptr, nullptr, &title);
    measure->GetTextExtent(wxS("-888.888 K"), &labelWidth, &labelLine, nullptr, nullptr, &label);
    for (const wxString &text : titles)
        for (const wxString &line : wxSplit(text, '\n', 0)) {
            // The title is measured line by line because it contains a line break. The 0 given to
            // wxSplit turns its escape character off, so a backslash in a name stays plain text.
            measure->GetTextExtent(line, &width, nullptr, nullptr, nullptr, &title);
            widestTitle = std::max(widestTitle, width);
        }
    for (const wxString &text : yTitles) {
        measure->GetTextExtent(text, &width, nullptr, nullptr, nullptr, &label);
        longestYTitle = std::max(longestYTitle, width);
    }
    // across: tool bar, the value axis' title and labels, the plot (or the title's widest
    // line); down: the title's two lines, the time axis' labels and title, the plot, which
    // the value axis' title stands along
    const wxSize content(tool_bar_room + std::max(labelLine + labelWidth + plot_room, widestTitle) + spacing,
                         2 * titleLine + 2 * labelLine + std::max(plot_room, longestYTitle) + spacing);
    // With a label line of 15, labels 60 wide and a widest title line of 180, the width is 32 +
    // max(175, 180) + 20 = 232, which the default raises to 250. A title line of 300 gives 352,
    // which stands.
    const wxSize least = GetDefaultSize();
    return wxSize(std::max(least.x, content.x), std::max(least.y, content.y));
}

wxString MakeChartTitle(const wxString &constant, const wxString &output)
{
    return GetMessageText(key_sa_effect_of) + wxS(" ") + quoted(constant) + wxS("\n on ") + quoted(output);
}

// The rows go base, minus, plus, while the chart adds its plus run before the minus run. Labels
// are fixed English text, not looked-up messages, and the name is written as UTF-8.
std::string sens_mini_chart_tab_text(const wxString &outputName, const std::vector<double> &times,
                                     const std::vector<double> &base, const std::vector<double> &minus,
                                     const std::vector<double> &plus)
{
    std::string out;
    const std::string name = outputName.utf8_string();
    add_series_line(out, "Time", times);
    add_series_line(out, "Base run : " + name, base);
    add_series_line(out, "-10% run : " + name, minus);
    add_series_line(out, "+10% run : " + name, plus);
    return out;
}

// The base class is built before the members, so the size is worked out from the parameters and
// the parent's font, not from m_outputName or this window. The series are copied, so the caller's
// vectors need not outlive the call.
wxPelgorSensToAllMiniChart::wxPelgorSensToAllMiniChart(wxPelgorSensToAllHost *host, wxWindow *parent,
                                                       const tag_sens_to_all_options &options, const wxString &output,
                                                       const wxString &constant, int constantIndex,
                                                       const std::vector<double> &times,
                                                       const std::vector<double> &base,
                                                       const std::vector<double> &minus,
                                                       const std::vector<double> &plus, const wxString &yTitle)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition,
              CellSize(options, parent, {MakeChartTitle(constant, sens_payoff_element_name(output))}, {yTitle}),
              wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")),
      m_host(host),
      m_outputName(sens_payoff_element_name(output)),
      m_constant(constant),
      m_constantIndex(constantIndex),
      m_times(times),
      m_base(base),
      m_minus(minus),
      m_plus(plus)
{
    // Makes the measured size the minimum too, so that a sizer holding the panel does not plan
    // less room for it.
    SetMinSize(GetSize());
    wxPelgorChart chart;
    chart.title = MakeChartTitle(m_constant, m_outputName);
    chart.xTitle = wxS("Time");
    chart.yTitle = yTitle;
    chart.showLegend = false;
    chart.titleFont = TitleFont(options, parent);
    chart.labelFont = LabelFont(options, parent);
    const int32_t titleColour = options.graph_title_font.colour;
    // A negative colour word stands for no choice and gives black; 0 is a valid word, and black as
    // well.
    chart.titleColour = get_display_colour(titleColour >= 0 ? colour_of(titleColour) : *wxBLACK);
    auto add = [&](const wxString &name, int32_t colour, const std::vector<double> &values) {
        // A run without values adds no set, so it gets no line in the chart.
        if (values.empty()) return;
        chart.sets.push_back({name, colour_of(colour), m_times, values});
    };
    add(GetMessageText(key_sa_base_run), options.base_line_colour, m_base);
    add(GetMessageText(key_sa_plus_run), options.plus_line_colour, m_plus);
    add(GetMessageText(key_sa_minus_run), options.minus_line_colour, m_minus);

    auto *bar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_VERTICAL);
    bar->AddTool(id_mini_save, GetMessageText(key_sa_save_image), LoadSvgBitmap(wxS("diskettecolor.svg"), 16, 16),
                 GetMessageText(key_sa_save_image));
    bar->AddTool(id_mini_copy, GetMessageText(key_sa_copy), LoadSvgBitmap(wxS("copy.svg"), 16, 16),
                 GetMessageText(key_sa_copy));
    bar->AddTool(id_mini_export, GetMessageText(key_sa_export_tab), LoadSvgBitmap(wxS("txt-file-format.svg"), 16, 16),
                 GetMessageText(key_sa_export_tab));
    // Realize lays out the tools and has to follow the last AddTool.
    bar->Realize();
    m_chart = new wxPelgorChartGraph(this, chart);
    // The callback holds a plain pointer to this panel. The chart is its child window and is
    // destroyed with it.
    m_chart->plotMenu = [this] { return MakePlotMenu(); };

    auto *sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(bar, wxSizerFlags().Expand());
    sizer->Add(m_chart, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    // Tool events rise from the bar to this panel. wxEVT_TOOL is the same event type as
    // wxEVT_MENU, so the commands re-sent by MakePlotMenu meet these bindings too and pass on only
    // because their ids differ.
    Bind(wxEVT_TOOL, &wxPelgorSensToAllMiniChart::OnSaveImage, this, id_mini_save);
    Bind(wxEVT_TOOL, &wxPelgorSensToAllMiniChart::OnCopy, this, id_mini_copy);
    Bind(wxEVT_TOOL, &wxPelgorSensToAllMiniChart::OnExportTab, this, id_mini_export);
}

// Makes a new menu on each call, its texts naming this panel's constant. The handler is bound to
// the menu itself and uses this panel, so the menu must not be used after the panel is gone.
wxMenu *wxPelgorSensToAllMiniChart::MakePlotMenu()
{
    auto *menu = new wxMenu;
    const wxString T = GetMessageText(key_sa_menu_constant) + m_constant;
    menu->Append(id_sa_simulate_both, GetMessageText(key_sa_menu_simulate) + T + GetMessageText(key_sa_menu_both));
    menu->AppendSeparator();
    menu->Append(id_sa_simulate_minus_selected,
                 GetMessageText(key_sa_menu_simulate) + T + GetMessageText(key_sa_menu_at) + wxS("-10%"));
    menu->Append(id_sa_simulate_plus_selected,
                 GetMessageText(key_sa_menu_simulate) + T + GetMessageText(key_sa_menu_at) + wxS("+10%"));
    // the commands go up to the output widget, which knows the chart area
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent &event) {
        // A new event carries the constant's name, which the menu's own event lacks. As a command
        // event it climbs through the parents until one handles it; the first event is not
        // skipped, so it ends here.
        wxCommandEvent up(wxEVT_MENU, event.GetId());
        up.SetString(m_constant);
        up.SetEventObject(this);
        GetEventHandler()->ProcessEvent(up);
    });
    return menu;
}

void wxPelgorSensToAllMiniChart::OnSaveImage(wxCommandEvent &)
{
    // Without a host the dialog gets an empty start directory.
    wxFileDialog dialog(this, GetMessageText(key_sa_save_image), m_host ? m_host->GetModelDirectory() : wxString(),
                        wxString(), wxS("PNG (*.png)|*.png|JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_CANCEL) return;
    wxString error;
    // The chart does the writing and supplies the error text. Success is silent, unlike the tab
    // export, which confirms it.
    if (!m_chart->Export(dialog.GetPath(), &error))
        wxMessageBox(error, GetMessageText(key_sa_caption), wxOK | wxICON_ERROR, this);
}

void wxPelgorSensToAllMiniChart::OnCopy(wxCommandEvent &) { m_chart->CopyToClipboard(); }

bool wxPelgorSensToAllMiniChart::WriteTabFile(const wxString &path)
{
    // Built from the kept series, so runs the chart left out as empty still appear as label-only
    // rows.
    std::string text = sens_mini_chart_tab_text(m_outputName, m_times, m_base, m_minus, m_plus);
    wxFFile file;
    // Binary mode keeps the line feeds from becoming CR LF on Windows. Close belongs to the result
    // because buffered bytes may fail to reach the disk only then.
    return file.Open(path, wxS("wb")) && file.Write(text.data(), text.size()) && file.Close();
}

void wxPelgorSensToAllMiniChart::OnExportTab(wxCommandEvent &)
{
    wxFileDialog dialog(this, GetMessageText(key_sa_export_tab), m_host ? m_host->GetModelDirectory() : wxString(),
                        wxString(), GetMessageText(key_sa_tab_files) + wxS(" (*.tab)|*.tab"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_CANCEL) return;
    // Failure to open, write or close the file ends in the same message, and the success text is
    // not shown.
    if (!WriteTabFile(dialog.GetPath())) {
        wxMessageBox(GetMessageText(key_sa_report_failed), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION,
                     this);
        return;
    }
    wxMessageBox(GetMessageText(key_sa_tab_written), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION, this);
}
