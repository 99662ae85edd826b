// The chart area's mouse: hover texts and the bar highlight, selection by click, the
// workbench variable by double click, the context menu and Find on sketch.
#include <string>
#include <vector>

#include <wx/menu.h>

#include "engine/runtime/utf8_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/sens_to_all/sens_to_all_host.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"

namespace {

// Relies on the four bar types being neighbours in the enum, with the row type outside them;
// otherwise MouseMotion would take a bare row, whose bar number is -1, for a bar.
bool is_bar(int type) { return type >= REGION_SENS_TO_ALL_BAR_MINUS && type <= REGION_SENS_TO_ALL_BAR_FLOATING_POINT_ERROR_PLUS; }
// An error bar counts for its side like an ordinary one, so hover text and menu treat both alike.
bool is_minus(int type)
{
    return type == REGION_SENS_TO_ALL_BAR_MINUS || type == REGION_SENS_TO_ALL_BAR_FLOATING_POINT_ERROR_MINUS;
}

// The icon is set before the item is appended, as some platforms ignore a bitmap given later. The
// menu owns the item; if the icon cannot be loaded, the item appears with its text alone.
wxMenuItem *append(wxMenu *menu, int id, const wxString &label, const char *icon)
{
    auto *item = new wxMenuItem(menu, id, label, wxString());
    wxBitmap bitmap = LoadSvgBitmap(wxString::FromUTF8(icon), 16, 16);
    if (bitmap.IsOk()) item->SetBitmap(bitmap);
    return menu->Append(item);
}

}  // namespace

wxString wxPelgorSensToAllChartArea::HoverText(const wxPelgorSensToAllRegion &region) const
{
    // Regions date from the last paint, and the results may have been replaced since, so the index
    // is checked before use.
    if (!toolTipsOn || region.type == 0 || region.result < 0 || static_cast<size_t>(region.result) >= m_results.size())
        return wxString();
    const wxPelgorSensToAllResult &r = *m_results[region.result];
    static const long measure_keys[] = {key_sa_hover_measure_0, key_sa_hover_measure_1, key_sa_hover_measure_2,
                                        key_sa_hover_measure_3, key_sa_hover_measure_4, key_sa_hover_measure_5,
                                        key_sa_hover_measure_6, key_sa_hover_measure_7, key_sa_hover_measure_8};
    // The table is indexed by the measure, so its order must follow the measure numbers and a new
    // measure needs an entry here. The constructor brings the starting measure into range.
    const wxString P = GetMessageText(measure_keys[m_whatToShow]);
    const wxString name = r.GetParameter();
    const wxString minus = name + P + r.GetValueLableToUseMinus(m_whatToShow) + GetMessageText(key_sa_hover_lowered) +
                           wxS(" 10%.");
    const wxString plus = name + P + r.GetValueLableToUsePlus(m_whatToShow) + GetMessageText(key_sa_hover_raised) +
                          wxS(" 10%.");
    // A row stands for both runs of its constant and shows both sentences; a bar shows the one for
    // its own side. Since the minus types are tested first, a bar that reaches the next test is a
    // plus bar.
    if (region.type == REGION_SENS_TO_ALL_ROW) return minus + wxS("\n\n") + plus;
    if (is_minus(region.type)) return minus;
    if (is_bar(region.type)) return plus;
    wxFAIL_MSG("MouseMotion: unknown region");
    return wxString();
}

// MouseMotion comes here on every move; comparing first avoids setting the same tip again while
// the pointer stays on one bar.
void wxPelgorSensToAllChartArea::SetToolTipIfChanged(const wxString &text)
{
    if (GetToolTipText() == text) return;
    if (text.empty()) UnsetToolTip();
    else SetToolTip(text);
}

// Looks up what the last paint left under the pointer and stores the bar's number for the next
// one. The repaint is needed even when no bar is hit, because PaintOn also shades the row under
// the pointer.
void wxPelgorSensToAllChartArea::MouseMotion()
{
    const wxPelgorSensToAllRegion region = GetMouseRegion(GetMousePosition());
    SetToolTipIfChanged(HoverText(region));
    if (region.type == 0) {
        hoveredBar = -1;
        highlightOn = false;
    } else if (is_bar(region.type)) {
        hoveredBar = region.bar;
        highlightOn = true;
    }
    // a row keeps the bar highlighted that the pointer came from
    Refresh();
}

void wxPelgorSensToAllChartArea::MouseLeftClick(const wxPoint &)
{
    const wxPelgorSensToAllRegion region = GetMouseRegion(GetMousePosition());
    if (region.type != 0 && region.result >= 0) {
        // erase returns 0 if the row was not selected, and then it is inserted: one click selects,
        // the next deselects. Bars and their labels carry the row's index too, so a click on them
        // does the same.
        if (!m_selection.erase(region.result)) m_selection.insert(region.result);
    }
    Refresh();
}

// Makes the constant the workbench variable and toggles its row. Where the first click of the pair
// has already toggled it, this second toggle puts the selection back as it was.
void wxPelgorSensToAllChartArea::MouseLeftDClick(const wxPoint &)
{
    const wxPelgorSensToAllRegion region = GetMouseRegion(GetMousePosition());
    if (region.type == 0 || region.result < 0 || static_cast<size_t>(region.result) >= m_results.size()) return;
    m_host->SetWorkBenchVar(m_results[region.result]->GetParameter());
    if (!m_selection.erase(region.result)) m_selection.insert(region.result);
}

// Adds the simulate and live items for one side of the constant in m_contextRow, which the caller
// must have set. A region of either minus type gives the ids and the label for -10%, any other
// type those for +10%.
void wxPelgorSensToAllChartArea::AppendBarRunItems(wxMenu *simulate, int regionType)
{
    if (!simulate || m_contextRow < 0) return;
    const bool minus = is_minus(regionType);
    const wxString T = GetMessageText(key_sa_menu_constant) + m_results[m_contextRow]->GetParameter() +
                       GetMessageText(key_sa_menu_at) + (minus ? wxS("-10%") : wxS("+10%"));
    append(simulate, minus ? id_sa_simulate_minus : id_sa_simulate_plus, GetMessageText(key_sa_menu_simulate) + T,
           "play_simulate_modded.svg");
    append(simulate, minus ? id_sa_live_minus : id_sa_live_plus, GetMessageText(key_sa_menu_live) + T,
           "play_drevlin_modded.svg");
}

// Builds the menu for the constant under the pointer, or returns null if there is none. The caller
// owns the menu, and the submenus are deleted with it. m_contextRow is left set on purpose: the
// command handlers run after this method has returned and read from it which constant was meant.
wxMenu *wxPelgorSensToAllChartArea::BuildContextMenu()
{
    const wxPelgorSensToAllRegion region = GetMouseRegion(GetMousePosition());
    m_contextRow = -1;
    if (region.type == 0 || region.result < 0 || static_cast<size_t>(region.result) >= m_results.size())
        return nullptr;
    m_contextRow = region.result;
    auto *simulate = new wxMenu;
    // A row offers both runs together and then each side alone; a bar offers its own side.
    if (region.type == REGION_SENS_TO_ALL_ROW) {
        append(simulate, id_sa_simulate_both,
               GetMessageText(key_sa_menu_simulate) + GetMessageText(key_sa_menu_constant) +
                   m_results[m_contextRow]->GetParameter() + GetMessageText(key_sa_menu_both),
               "play_simulate_modded.svg");
        simulate->AppendSeparator();
        AppendBarRunItems(simulate, REGION_SENS_TO_ALL_BAR_MINUS);
        AppendBarRunItems(simulate, REGION_SENS_TO_ALL_BAR_PLUS);
    } else {
        AppendBarRunItems(simulate, region.type);
    }
    auto *menu = new wxMenu;
    auto *simulateItem = new wxMenuItem(menu, wxID_ANY, GetMessageText(key_sa_menu_simulate), wxString(),
                                        wxITEM_NORMAL, simulate);
    wxBitmap play = LoadSvgBitmap(wxS("play_simulate_modded.svg"), 16, 16);
    if (play.IsOk()) simulateItem->SetBitmap(play);
    menu->Append(simulateItem);
    menu->AppendSeparator();
    auto *graph = new wxMenu;
    // Items that act on the selection are left out while nothing is selected, here and in the
    // submenu for a further run below.
    if (GetSelectedCount() > 0) {
        append(graph, id_sa_graph_selected, GetMessageText(key_sa_menu_graph_selected), "line-chart.svg");
        graph->AppendSeparator();
    }
    append(graph, id_sa_graph_all, GetMessageText(key_sa_menu_graph_all), "line-chart.svg");
    append(graph, id_sa_graph_this, GetMessageText(key_sa_menu_graph_this), "line-chart.svg");
    auto *graphItem = new wxMenuItem(menu, wxID_ANY, GetMessageText(key_sa_menu_graph), wxString(), wxITEM_NORMAL, graph);
    wxBitmap chart = LoadSvgBitmap(wxS("line-chart.svg"), 16, 16);
    if (chart.IsOk()) graphItem->SetBitmap(chart);
    menu->Append(graphItem);
    // a further run over some of the constants: the set-up opens with them named
    auto *again = new wxMenu;
    again->Append(id_sa_sens_this, GetMessageText(key_sa_menu_sens_this));
    if (GetSelectedCount() > 0) again->Append(id_sa_sens_selected, GetMessageText(key_sa_menu_sens_selected));
    again->Append(id_sa_sens_shown, GetMessageText(key_sa_menu_sens_shown));
    menu->AppendSubMenu(again, GetMessageText(key_sa_menu_sens_again));
    append(menu, id_sa_find, GetMessageText(key_sa_menu_find), "find.svg");
    return menu;
}

void wxPelgorSensToAllChartArea::MouseRightClick(const wxPoint &)
{
    // PopupMenu does not take the menu over, so the pointer deletes it once the menu has closed.
    std::unique_ptr<wxMenu> menu(BuildContextMenu());
    if (!menu) return;
    PopupMenu(menu.get(), ScreenToClient(wxGetMousePosition()));
}

void wxPelgorSensToAllChartArea::OnFindThisConstant(wxCommandEvent &)
{
    // The chart may have been cleared or reloaded since the menu was built, so the stored row is
    // checked again.
    if (m_contextRow < 0 || static_cast<size_t>(m_contextRow) >= m_results.size()) return;
    std::string text = m_results[m_contextRow]->GetParameter().utf8_string();
    // scan_var_name is given a writable copy ended by a zero, not the string's own storage. The
    // buffer lives to the end of the method, past the use of ref.name.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    tag_var_ref ref{};
    if (!scan_var_name(buffer.data(), &ref, 0, 0) || !ref.name) return;
    // The find call takes no name and works on the workbench variable, so this has to come first.
    m_host->SetWorkBenchVar(wxString::FromUTF8(ref.name));
    m_host->FindWorkBenchVarOnSketch();
}
