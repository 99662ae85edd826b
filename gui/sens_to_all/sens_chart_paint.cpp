// The chart area's painting: rows with labels and values, the plot lines, the two bars of
// each shown constant, error bars, value labels, and the hover regions they leave.
#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"

namespace {
// In pixels. Labels start one margin from the left edge; four margins go into the place of the
// signs and five into the start of the plot.
constexpr int margin = 10;

// A measure no bar length can be made of: never computed, infinite or not a number.
bool unusable(double v) { return v == missing_value || !std::isfinite(v); }
}  // namespace

// New regions go to the front, so the lookup meets what was recorded last first. PaintOn records
// rows before bars, and that is why a bar wins over the row it lies in.
void wxPelgorSensToAllChartArea::RecordRegion(const wxRect &rect, int type, int result, int bar)
{
    m_regions.insert(m_regions.begin(), wxPelgorSensToAllRegion{rect, type, result, bar});
}

// Off every region the answer is a default one, which callers recognise by type 0. Only what the
// last paint drew can be found.
wxPelgorSensToAllRegion wxPelgorSensToAllChartArea::GetMouseRegion(const wxPoint &point) const
{
    for (const wxPelgorSensToAllRegion &region : m_regions)
        if (region.rect.Contains(point)) return region;
    return wxPelgorSensToAllRegion{};
}

// The mouse position is relative to the window, the regions to the whole scrolled chart; without
// the conversion every hit would be off by the scroll offset.
wxPoint wxPelgorSensToAllChartArea::GetMousePosition() const { return CalcUnscrolledPosition(m_mouse.m_position); }

// Gives the height of the rows that pass the visibility rule: with a tallest label of 16 pixels a
// row takes 56, so ten rows take 560. The factor must stay the same as the one for H in PaintOn.
int wxPelgorSensToAllChartArea::GetRowsHeight() const
{
    // the row height of PaintOn: three and a half times the tallest label
    int width = 0, h0 = 0, shown = 0;
    GetTextExtent(wxS("Xg"), &width, &h0, nullptr, nullptr, &m_font);
    for (const auto &result : m_results) {
        if (!IsResultShown(*result)) continue;
        shown++;
        int height = 0;
        GetTextExtent(result->GetLabel(), &width, &height, nullptr, nullptr, &m_font);
        h0 = std::max(h0, height);
    }
    return static_cast<int>(h0 * 3.5) * shown;
}

void wxPelgorSensToAllChartArea::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC paint(this);
    wxGCDC dc(paint);
    // Moves the origin by the scroll offset, which lets PaintOn draw in the coordinates of the
    // whole chart.
    DoPrepareDC(dc);
    PaintOn(dc);
}

// Lays out and draws the chart in passes: measure the shown rows, draw their backgrounds and
// texts, then the plot lines, then the bars. The regions are rebuilt on the way, so hover and
// clicks match what is on screen. T and B bound the visible band, and rows or bars outside it are
// neither drawn nor recorded.
void wxPelgorSensToAllChartArea::PaintOn(wxDC &dc)
{
    m_regions.clear();
    const int T = CalcUnscrolledPosition(wxPoint(0, 0)).y;
    const int B = T + GetClientSize().y;
    dc.SetBackground(wxBrush(m_background));
    dc.Clear();
    dc.SetFont(m_font);
    dc.SetTextForeground(m_textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    std::vector<int> shownRows;
    for (size_t i = 0; i < m_results.size(); i++) {
        m_results[i]->shown = IsResultShown(*m_results[i]);
        if (m_results[i]->shown) shownRows.push_back(static_cast<int>(i));
    }
    const int n = static_cast<int>(shownRows.size());

    // sizes, measured once per result
    int h0 = dc.GetTextExtent(wxS("Xg")).y, Wl = 0, Wv = 0;
    for (int i : shownRows) {
        wxPelgorSensToAllResult &r = *m_results[i];
        // A height of 0 means not measured yet. The extents outlive the paint, so after a change
        // of font or text they have to be set back to 0.
        if (r.labelExtent.y == 0) r.labelExtent = dc.GetTextExtent(r.GetLabel());
        for (int side = 0; side < 2; side++)
            if (r.valueTextExtent[side].y == 0) r.valueTextExtent[side] = dc.GetTextExtent(r.GetParamValueUsed(side));
        h0 = std::max(h0, r.labelExtent.y);
        Wl = std::max(Wl, r.labelExtent.x);
        Wv = std::max({Wv, r.valueTextExtent[0].x, r.valueTextExtent[1].x});
    }
    const wxSize minusExtent = dc.GetTextExtent(wxS("-")), plusExtent = dc.GetTextExtent(wxS("+"));
    const int Wp = dc.GetTextExtent(wxS("( )")).x;
    // With h0 at 16, a row is 56 high and its label starts 20 below the row's top. S shifts the
    // narrower minus sign so that it stands centred over the plus. G lowers the signs and values
    // within their half: 56 / 16 is 3 in whole numbers, times 2 is 6, a third of that is 2.
    const int H = static_cast<int>(h0 * 3.5);
    const int Ly = static_cast<int>((h0 * 3.5 - h0) / 2);
    const int S = std::abs(plusExtent.x - minusExtent.x) / 2;
    const int G = plusExtent.y > 0 ? ((H / plusExtent.y) * 2) / 3 : 0;
    // Has to come before Vw is read, since the virtual width follows from it.
    SetVirtualSize(GetClientSize().x, H * n);
    const int Vw = GetVirtualSize().x;
    const wxPoint mouse = GetMousePosition();

    const wxColour grey = *wxLIGHT_GREY;
    dc.SetPen(wxPen(grey, 1));
    for (int r = 0; r < n; r++) {
        const int i = shownRows[r];
        const wxPelgorSensToAllResult &res = *m_results[i];
        const int y = H * r;
        // A row counts as visible if the top of its label is in the band, so rows cut off at an
        // edge may still be drawn.
        if (!(T < y + Ly && y + Ly < B)) continue;
        if (IsSelected(i)) {
            dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
            dc.DrawRectangle(0, y, Vw, H);
        }
        // Painted after the selection's shade, so the row under the pointer looks the same whether
        // selected or not.
        if (mouse.y > y && mouse.y < y + H) {
            dc.SetBrush(wxBrush(wxColour(245, 245, 245)));
            dc.DrawRectangle(0, y, Vw, H);
        }
        dc.DrawText(res.GetLabel(), margin, y + Ly);
        dc.DrawText(wxS("-"), Wl + 4 * margin + S, y + 3 + G);
        dc.DrawText(wxS("+"), Wl + 4 * margin, y + H / 2 + G);
        dc.DrawText(wxS("(") + res.GetParamValueUsedMinus() + wxS(")"), Wl + 4 * margin + plusExtent.x, y + 3 + G);
        dc.DrawText(wxS("(") + res.GetParamValueUsedPlus() + wxS(")"), Wl + 4 * margin + plusExtent.x, y + H / 2 + G);
        dc.DrawLine(0, y, Vw, y);
        RecordRegion(wxRect(0, y, Vw, H), REGION_SENS_TO_ALL_ROW, i, -1);
    }
    dc.DrawLine(0, H * n, Vw, H * n);

    // The plot begins to the right of the widest label and value: 100 for labels, 50 for margins,
    // 9 for the plus sign, 40 for values and 12 for the brackets make 211. A window narrower than
    // that leaves a plot width of 0.
    const int xL = Wl + 5 * margin + plusExtent.x + Wv + Wp;
    const int P = std::max(0, Vw - xL);
    const bool centred = sens_to_all_measure_is_centred(m_whatToShow);
    // A centred measure has its zero line in the middle, which leaves each direction half the
    // width; hence the divisor d of 2.
    const int x0 = centred ? xL + P / 2 : xL;
    const int d = centred ? 2 : 1;
    dc.DrawLine(xL, 0, xL, H * n);
    dc.DrawLine(x0, 0, x0, H * n);
    dc.SetPen(wxPen(grey, 1, wxPENSTYLE_DOT));
    for (int r = 0; r < n; r++) {
        const int ym = H * r + H / 2;
        if (T < ym && ym < B) dc.DrawLine(xL, ym, Vw, ym);
    }

    int bar = 0;
    for (int r = 0; r < n; r++) {
        const int i = shownRows[r];
        const wxPelgorSensToAllResult &res = *m_results[i];
        const int y = H * r;
        for (int side : {1, 0}) {
            // Counted before any of the skips below, so scrolling does not renumber the bars and
            // hoveredBar keeps its meaning between paints. Row 3 has number 6 for plus and 7 for
            // minus.
            const int number = bar++;
            const bool plus = side == 1;
            if (res.GetRunHadFPError(side)) {
                DrawErrorBar(dc, side, i, number, y, H, xL, P, T, B);
                continue;
            }
            const double v = res.GetValueToUse(m_whatToShow, side);
            const wxColour colour = plus ? m_plusColour : m_minusColour;
            // Minus takes the upper half of the row, plus the lower. In a row 56 high they start
            // at 2 and 30 and are 25 high, which keeps them clear of the lines.
            const int top = plus ? y + H / 2 + 2 : y + 2;
            const int height = H / 2 - 3;
            // Unlike a row, a bar must lie wholly inside the band to be drawn.
            if (!(T < top && top + height < B)) continue;
            const int type = plus ? REGION_SENS_TO_ALL_BAR_PLUS : REGION_SENS_TO_ALL_BAR_MINUS;
            const wxString text = plus ? res.GetValueLableToUsePlus(m_whatToShow) : res.GetValueLableToUseMinus(m_whatToShow);
            const bool hovered = highlightOn && hoveredBar == number;
            // Must come before the length is worked out, because converting NaN or infinity to int
            // is undefined.
            if (unusable(v)) {
                // no length to draw: the outline of the whole half with the value's text
                wxRect rect(x0 + 1, top, std::max(1, P / d - 2), height);
                dc.SetPen(wxPen(hovered ? *wxBLACK : colour, 1, wxPENSTYLE_SHORT_DASH));
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(rect);
                // The width of 0 makes the text count as too wide for the bar, so it is written
                // beside the start of the outline and not centred in it.
                DrawBarLabel(dc, wxRect(rect.x, rect.y, 0, rect.height), text, colour, m_background, true, type, i,
                             number);
                RecordRegion(rect, type, i, number);
                continue;
            }
            // Requires an m_scaleMax above 0. A value of -5 on a scale of 10, with a centred plot
            // 400 wide, gives 0.5 * 400 / 2 = 100 pixels to the left of the zero line. A value of
            // 0 gives an empty rectangle, which no point can hit, so such a bar is reached through
            // its label.
            const int L = static_cast<int>(std::fabs(v) / m_scaleMax * P / d);
            wxRect rect = v > 0 ? wxRect(x0 + 1, top, L, height) : wxRect(x0 - L, top, L, height);
            dc.SetPen(wxPen(hovered ? *wxBLACK : colour, 1));
            dc.SetBrush(wxBrush(colour));
            dc.DrawRectangle(rect);
            DrawBarLabel(dc, rect, text, colour, m_background, v > 0, type, i, number);
            RecordRegion(rect, type, i, number);
        }
    }
}

// Writes the text centred in the bar, in the background's colour, if it fits with room to spare;
// otherwise beside the bar with the two colours exchanged.
void wxPelgorSensToAllChartArea::DrawBarLabel(wxDC &dc, const wxRect &rect, const wxString &text, const wxColour &bar,
                                              const wxColour &background, bool positive, int type, int result,
                                              int number)
{
    if (!showValueLabels) return;
    const wxSize extent = dc.GetTextExtent(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    if (extent.x < rect.width && extent.y < rect.height) {
        dc.SetTextForeground(background);
        dc.SetTextBackground(bar);
        dc.DrawText(text, rect.x + rect.width / 2 - extent.x / 2, rect.y);
    } else {
        // Beside a bar from 300 to 339 the text starts at 349; a negative bar starting at 300 with
        // a text 30 wide puts it at 260. A negative bar of no width has its text on the right.
        int x;
        if (positive) x = rect.GetRight() + 10;
        else if (rect.width == 0) x = rect.x + 10;
        else x = rect.x - extent.x - 10;
        // A label outside its bar gets a region of its own, so pointing at it works like pointing
        // at the bar. It is recorded before the bar, which therefore wins where they overlap.
        RecordRegion(wxRect(x, rect.y, extent.x, extent.y), type, result, number);
        dc.SetTextForeground(bar);
        dc.SetTextBackground(background);
        dc.DrawText(text, x, rect.y);
    }
    // Background mode and text colour belong to the shared DC, so they are put back for the texts
    // drawn next.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(m_textColour);
}

// Stands in for the bar of a run with a floating point error, whose value gives no length to
// trust. The outline starts at the plot's left edge, not at the zero line, so it spans the plot
// for a centred measure too. Its own region types let the hover text and menu still tell the side.
void wxPelgorSensToAllChartArea::DrawErrorBar(wxDC &dc, int half, int result, int number, int y, int H, int xL,
                                              int P, int T, int B)
{
    const bool plus = half == 1;
    wxRect rect(xL + 1, plus ? y + H / 2 + 2 : y + 2, plus ? P : P - 2, H / 2 - 3);
    if (!(T < rect.y && rect.y + rect.height < B)) return;
    dc.SetPen(wxPen(m_errorColour, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
    const int type = plus ? REGION_SENS_TO_ALL_BAR_FLOATING_POINT_ERROR_PLUS : REGION_SENS_TO_ALL_BAR_FLOATING_POINT_ERROR_MINUS;
    DrawBarLabel(dc, rect, GetMessageText(key_sa_fp_error), *wxBLACK, get_display_colour(m_errorColour), true, type,
                 result, number);
    RecordRegion(rect, type, result, number);
}
