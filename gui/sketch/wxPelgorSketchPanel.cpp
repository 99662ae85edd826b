// The sketch panel's life cycle and painting: the scroll area and zoom of the shown view,
// the paint handler and the one routine that draws a whole view onto any DC in passes.
#include "gui/sketch/wxPelgorSketchPanel.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/log.h>
#include <wx/dcgraph.h>
#include <wx/settings.h>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/gui_messages.h"
#include "gui/sketch/live_options.h"
#include "gui/app_support/sketch_export_messages.h"
#include "gui/sketch/sketch_records.h"
#include "gui/app_support/run_mode.h"

namespace {
constexpr double min_zoom = 0.06;
constexpr double max_zoom = 20.0;
constexpr int sketch_margin = 40;  // sketch units of free space around the objects
constexpr int focus_delay_ms = 300;
constexpr double zoom_step = 1.1;
constexpr int fit_margin_px = 6;  // on every side of a view fitted to the window

// Overlap of two rectangles; a rectangle one unit wide or high never overlaps.
bool overlaps(const wxRect &a, const wxRect &b)
{
    wxPoint tl1 = a.GetTopLeft(), br1(a.x + a.width - 1, a.y + a.height - 1);
    wxPoint tl2 = b.GetTopLeft(), br2(b.x + b.width - 1, b.y + b.height - 1);
    if (tl1.x == br1.x || tl1.y == br1.y || tl2.x == br2.x || tl2.y == br2.y) return false;
    return tl1.x < br2.x && tl2.x < br1.x && tl1.y < br2.y && tl2.y < br1.y;
}

// The rectangle a record may draw into: its box with room for shadows, beads and labels
// beside it; arrows the box of their points and ends.
wxRect object_bounds(tag_model_window_part *part, int index, const unsigned char *record)
{
    if (record[2] == sketch_kind_arrow) {
        auto *arrow = reinterpret_cast<const tag_arrow_object *>(record);
        const tag_arrow_geometry *g = arrow_geometry_of(part, index);
        if (!g) return wxRect();
        wxRect r(wxPoint(g->start_x, g->start_y), wxSize(1, 1));
        r.Union(wxRect(wxPoint(g->end_x, g->end_y), wxSize(1, 1)));
        r.Union(wxRect(wxPoint(static_cast<int>(g->base_x), static_cast<int>(g->base_y)), wxSize(1, 1)));
        const tag_arrow_point *p = arrow_points(const_cast<tag_arrow_object *>(arrow));
        for (int i = 0; i < arrow->n_points; i++) r.Union(wxRect(wxPoint(p[i].x, p[i].y), wxSize(1, 1)));
        if (g->arc[2] > 0) r.Union(wxRect(g->arc[0], g->arc[1], g->arc[2], g->arc[3]));
        return r.Inflate(40);
    }
    auto *node = reinterpret_cast<const tag_node_object *>(record);
    int w = node->width > 0 ? node->width : 30, h = node->height > 0 ? node->height : 30;
    wxRect r(node->x - w, node->y - h, 2 * w, 2 * h);
    // a label beside the box may reach a few lines out
    return r.Inflate(std::max(w, 60), std::max(h, 40));
}
// The union of the boxes of the view's words and other boxed objects; empty for none.
wxRect extent_of_objects(tag_sketch_view *view, tag_model_window_part *part)
{
    wxRect extent;
    for (int i = 1; view && i < part_next_index(part); i++) {
        const unsigned char *record = GetSketchObject(view, i);
        if (!record || record[2] < sketch_kind_variable) continue;
        auto *node = reinterpret_cast<const tag_node_object *>(record);
        wxRect box(node->x - node->width, node->y - node->height, 2 * node->width + 1, 2 * node->height + 1);
        extent = extent.IsEmpty() ? box : extent.Union(box);
    }
    return extent;
}
}  // namespace

wxPelgorSketchPanel::wxPelgorSketchPanel(wxWindow *parent, wxPelgorSketchHost *host, int kind)
    : m_host(host), m_kind(kind)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE);
    SetScrollRate(10, 10);
    Bind(wxEVT_PAINT, &wxPelgorSketchPanel::OnPaint, this);
    Bind(wxEVT_SIZE, &wxPelgorSketchPanel::OnSize, this);
    m_focusTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
        if (!m_nameEditor) SetFocus();  // an open name editor keeps it
    }, m_focusTimer.GetId());
    m_focusTimer.StartOnce(focus_delay_ms);
    Bind(wxEVT_KEY_DOWN, &wxPelgorSketchPanel::OnKeyDown, this);
    Bind(wxEVT_MOUSEWHEEL, &wxPelgorSketchPanel::OnMouseWheel, this);
    m_rescaleTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { RescaleEmbeddedWindows(); }, m_rescaleTimer.GetId());
}

void wxPelgorSketchPanel::ClearDrawingCaches()
{
    m_labelCache.clear();
    m_imageCache.clear();
}

void wxPelgorSketchPanel::ResetVirtualSize()
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    wxRect extent(0, 0, 1, 1);
    bool any = false;
    if (view) {
        const wxRect objects = extent_of_objects(view, part);
        any = !objects.IsEmpty();
        if (any) extent = objects;
        // an empty view keeps the origin where a first object will be placed
        if (any) extent.Inflate(sketch_margin);
        // what a zoom about the pointer brought into the window stays in reach
        if (part->view_index == m_originView && !m_zoomedView.IsEmpty())
            extent = any ? extent.Union(m_zoomedView) : m_zoomedView;
    }
    int zoom = view ? view_record(view)->zoom : 100;
    wxSize client = GetClientSize();
    const double old_zoom = m_zoom;
    const bool fit = zoom == view_zoom_fit && any && client.x > 2 * fit_margin_px && client.y > 2 * fit_margin_px;
    wxRect objects;
    if (fit) {
        // the objects alone, 6 pixels inside the window, never enlarged beyond 100 %
        objects = extent_of_objects(view, part);
        m_zoomedView = wxRect();
        m_zoom = std::min({1.0, static_cast<double>(client.x - 2 * fit_margin_px) / objects.width,
                           static_cast<double>(client.y - 2 * fit_margin_px) / objects.height});
    } else if (zoom <= view_zoom_fit) {
        m_zoom = 1.0;
    } else if (static_cast<int>(m_zoom * 100 + 1e-9) != zoom) {
        // the record keeps whole percents: a zoom made by steps stays exact while it agrees
        m_zoom = zoom / 100.0;
    }
    m_zoom = std::clamp(m_zoom, min_zoom, max_zoom);
    wxPoint old_origin = m_origin;
    if (fit) {
        // centred in the window; the origin is whole sketch units, so at most one unit
        // (less than a pixel, the scale being at most 1) off
        const double margin = fit_margin_px / m_zoom;
        auto first = [&](int start, int length, int window) {
            return static_cast<int>(start - margin - (window / m_zoom - 2 * margin - length) / 2);
        };
        m_origin = wxPoint(first(objects.x, objects.width, client.x), first(objects.y, objects.height, client.y));
    } else {
        // Sketches usually start near the origin: keep it in view unless objects lie left of it.
        m_origin = wxPoint(std::min(0, extent.x), std::min(0, extent.y));
    }
    int view_index = part ? part->view_index : -1;
    if (view_index == m_originView) {
        m_pendingScroll += old_origin - m_origin;
    } else {
        m_pendingScroll = wxPoint();
        m_originView = view_index;
        m_zoomedView = wxRect();
    }
    if (fit) {
        SetVirtualSize(client);
        Scroll(0, 0);
    } else {
        int right = std::max(extent.GetRight(), 0), bottom = std::max(extent.GetBottom(), 0);
        SetVirtualSize(static_cast<int>((right - m_origin.x) * m_zoom), static_cast<int>((bottom - m_origin.y) * m_zoom));
    }
    Refresh();
    if (m_zoom != old_zoom) m_rescaleTimer.StartOnce(1);
    UpdateZoomStatus();
}

void wxPelgorSketchPanel::UpdateZoomStatus()
{
    if (!m_host || m_kind != 0) return;
    m_host->ShowZoomStatus(GetMessageText(key_zoom_status) + wxS(" : ") +
                           wxString::Format(wxS("%d %%"), static_cast<int>(m_zoom * 100 + 1e-9)));
}

void wxPelgorSketchPanel::Zoom(int steps, wxPoint point)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    wxSize client = GetClientSize();
    if (point == wxDefaultPosition) point = wxPoint(client.x / 2, client.y / 2);
    // the sketch point under the pointer, in fractions of a unit
    wxPoint unscrolled = CalcUnscrolledPosition(point);
    const double sx = unscrolled.x / m_zoom + m_origin.x, sy = unscrolled.y / m_zoom + m_origin.y;
    double zoom = 1.0;
    if (steps != 0) {
        zoom = m_zoom;
        for (int k = 0; k < steps; k++) zoom *= zoom_step;
        for (int k = 0; k > steps; k--) zoom /= zoom_step;
        zoom = std::clamp(zoom, min_zoom, max_zoom);
    }
    // a manual zoom ends fitting to the window; 5 % would read as "fit"
    int percent = static_cast<int>(zoom * 100 + 1e-9);
    if (percent == view_zoom_fit) zoom = ++percent / 100.0;
    m_zoom = zoom;
    view_record(view)->zoom = static_cast<int16_t>(percent);
    // the window's new top-left, in sketch units, and the window from there; back at 100 %
    // the view is laid out as it is without a zoom
    const double left = sx - point.x / zoom, top = sy - point.y / zoom;
    m_zoomedView = steps == 0 ? wxRect()
                              : wxRect(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                                       static_cast<int>(std::ceil(client.x / zoom)) + 1,
                                       static_cast<int>(std::ceil(client.y / zoom)) + 1);
    // the scroll below keeps the sketch where it is: the origin's move is no shift to undo
    const wxPoint pending = m_pendingScroll;
    ResetVirtualSize();
    m_pendingScroll = pending;
    int ux = 1, uy = 1;
    GetScrollPixelsPerUnit(&ux, &uy);
    const double px = steps == 0 ? 0 : (left - m_origin.x) * m_zoom, py = steps == 0 ? 0 : (top - m_origin.y) * m_zoom;
    Scroll(ux > 0 ? std::max(0, static_cast<int>(std::lround(px / ux))) : 0,
           uy > 0 ? std::max(0, static_cast<int>(std::lround(py / uy))) : 0);
    for (const auto &[index, window] : m_embedded) PositionEmbeddedWindow(index, true);
    m_rescaleTimer.StartOnce(1);
    Refresh();
}

void wxPelgorSketchPanel::OnMouseWheel(wxMouseEvent &event)
{
    if (!event.ControlDown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    m_mouse.ReleaseCapture();
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    m_wheelRemainder += event.GetWheelRotation();
    const int steps = m_wheelRemainder / delta;
    m_wheelRemainder -= steps * delta;
    if (steps != 0) Zoom(steps, event.GetPosition());
}

void wxPelgorSketchPanel::RescaleEmbeddedWindows()
{
    for (const auto &[index, window] : m_embedded)
        if (window) window->SetScale(m_zoom);
}

void wxPelgorSketchPanel::OnSize(wxSizeEvent &event)
{
    tag_sketch_view *view = part_view(m_host ? m_host->GetSketchSpecific() : nullptr);
    if (view && view_record(view)->zoom == view_zoom_fit) ResetVirtualSize();
    event.Skip();
}

wxPoint wxPelgorSketchPanel::DeviceToLogical(const wxPoint &client) const
{
    wxPoint unscrolled = CalcUnscrolledPosition(client);
    return wxPoint(static_cast<int>(unscrolled.x / m_zoom) + m_origin.x,
                   static_cast<int>(unscrolled.y / m_zoom) + m_origin.y);
}

void wxPelgorSketchPanel::ScrollToAnchor(const wxPoint &point)
{
    int ux = 1, uy = 1;
    GetScrollPixelsPerUnit(&ux, &uy);
    int x = static_cast<int>((point.x - m_origin.x) * m_zoom), y = static_cast<int>((point.y - m_origin.y) * m_zoom);
    Scroll(ux > 0 ? std::max(0, x / ux) : 0, uy > 0 ? std::max(0, y / uy) : 0);
}

wxPoint wxPelgorSketchPanel::TakePendingScroll()
{
    wxPoint taken = m_pendingScroll;
    m_pendingScroll = wxPoint();
    return taken;
}

void wxPelgorSketchPanel::AddRegion(const wxRect &bounds, int type, int object, int part, const wxRect &text)
{
    // a paint of a few places keeps the regions of the whole view
    if (!m_paintDamage.empty()) return;
    // front first: what was drawn last is found first
    m_regions.insert(m_regions.begin(), wxPelgorMouseRegion{bounds, type, object, part, text});
}

wxColour wxPelgorSketchPanel::GetSketchBackgroundColour(tag_model_window_part *part)
{
    tag_sketch_view *view = part_view(part);
    if (!view) return wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
    int32_t colour = view_record(view)->colours[0];
    // a view without its own background shows the model's, else the window colour
    if (colour == -1) colour = model_sketch_colour(part->model, model_colour_background);
    if (colour == -1) return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    if (colour == -2) {
        wxFAIL_MSG("GetSketchBackgroundColour: false");
        return wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
    }
    return colour_from_packed(colour);
}

void wxPelgorSketchPanel::Refresh(bool erase_background, const wxRect *rect)
{
    m_regionsStale = true;
    wxScrolled<wxWindow>::Refresh(erase_background, rect);
}

void wxPelgorSketchPanel::BringRegionsUpToDate()
{
    // the toolkit paints only once the input it has queued is handled: a click right after a
    // move, a paste or a key would otherwise be tested against the places before it
    if (m_regionsStale) Update();
}

void wxPelgorSketchPanel::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC paint(this);
    if (m_drawingOffScreen) return;
    const bool stale = m_regionsStale;
    m_regionsStale = false;
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    wxColour background = GetSketchBackgroundColour(part);
    if (inverted_colours_option()) background = invert_colour_lightness(background);
    paint.SetBackground(wxBrush(background));
    paint.Clear();
    if (!part || !part->model) {
        wxLogDebug(wxS("OnPaint instance NULL"));
        return;
    }
    m_controls.Sync();
    wxGCDC dc(paint);
    wxPoint scrolled = CalcUnscrolledPosition(wxPoint(0, 0));
    dc.SetDeviceOrigin(-scrolled.x, -scrolled.y);
    dc.SetUserScale(m_zoom, m_zoom);
    dc.SetLogicalOrigin(m_origin.x, m_origin.y);
    wxSize client = GetClientSize();
    m_paintRect = wxRect(DeviceToLogical(wxPoint(0, 0)),
                         wxSize(static_cast<int>(client.x / m_zoom), static_cast<int>(client.y / m_zoom)));
    m_paintRect.Inflate(2);
    const bool live = m_host->GetRunMode() == run_mode_live;
    // a live drag or run asks for a few places again many times a second: when nothing else
    // changed since a paint of the whole view, only what meets them is drawn
    m_paintDamage.clear();
    if (live && !stale && m_paintedWhole) m_paintDamage = UpdatedSketchRects();
    const bool whole = m_paintDamage.empty();
    if (whole) m_regions.clear();
    // the edges of the sketch area
    set_pen_if_changed(dc, wxPen(*wxLIGHT_GREY, 20, wxPENSTYLE_DOT));
    set_brush_if_changed(dc, *wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(-32000, -32000, 64000, 64000);
    DrawSketchONEDC(dc, background, true, true);
    // the behaviour graphs are the flash graphs the words drew: the live layer adds sliders
    if (live) m_live.Draw(dc, part, m_host->ShowsSliderRange(), m_paintDamage.empty() ? nullptr : &m_paintDamage);
    m_paintedWhole = m_paintedWhole || m_paintDamage.empty();
    m_paintDamage.clear();
    for (const auto &[index, window] : m_embedded) PositionEmbeddedWindow(index, true);
    // a slider change that waited for this paint is asked for now
    if (live && m_live.Painted()) CallAfter([this]() {
        if (m_host) m_host->RequestLiveRunFromSketch(0);
    });
    // the outline is fitted to the selection as it is now, after the drawing has sized the
    // words: a rename, a paste or a resize since it was last fitted must not leave a stale
    // rectangle (a band being dragged is the mouse's, not the selection's)
    if (m_dragType != 3) FitOutlineToSelection();
    DrawPendingConnector(dc);
    // the regions are new: a word deleted, cut or undone under a resting pointer (a dialog
    // answered by its keys) must not leave its tooltip behind
    if (whole) {
        const wxPoint pointer = ScreenToClient(wxGetMousePosition());
        if (wxRect(client).Contains(pointer)) SetRegionToolTip(GetMouseRegion(DeviceToLogical(pointer)));
    }
}

std::vector<wxRect> wxPelgorSketchPanel::UpdatedSketchRects() const
{
    std::vector<wxRect> rects;
    const wxRect client(GetClientSize());
    for (wxRegionIterator it(GetUpdateRegion()); it; ++it) {
        const wxRect r = it.GetRect();
        // the whole window: nothing to leave out
        if (r.Contains(client)) return {};
        // a pixel more on every side for the rounding of the zoom
        rects.emplace_back(DeviceToLogical(r.GetTopLeft() - wxPoint(1, 1)),
                           DeviceToLogical(r.GetBottomRight() + wxPoint(1, 1)));
    }
    return rects;
}

bool wxPelgorSketchPanel::MeetsPaintDamage(const wxRect &bounds) const
{
    auto meets = [&](const wxRect &r) { return overlaps(bounds, r); };
    return m_paintDamage.empty() || std::any_of(m_paintDamage.begin(), m_paintDamage.end(), meets);
}

void wxPelgorSketchPanel::DrawPendingConnector(wxDC &dc)
{
    tag_sketch_view *view = part_view(m_host ? m_host->GetSketchSpecific() : nullptr);
    if (m_mergeTarget > 0)
        if (const tag_node_object *target = GetSketchNode(view, m_mergeTarget)) {
            set_pen_if_changed(dc, wxPen(*wxRED, 2));
            set_brush_if_changed(dc, *wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(target->x - target->width, target->y - target->height, 2 * target->width,
                             2 * target->height);
        }
    if (m_outline.width > 0 || m_outline.height > 0) {
        set_pen_if_changed(dc, wxPen(get_display_colour(wxColour(90, 90, 90)), 1, wxPENSTYLE_SHORT_DASH));
        set_brush_if_changed(dc, *wxTRANSPARENT_BRUSH);
        // a copy: Inflate changes the rectangle it is called on, and the outline grew with
        // every paint
        dc.DrawRectangle(wxRect(m_outline).Inflate(m_dragType == 3 ? 0 : 4));
    }
    if (m_pending.empty()) return;
    std::vector<wxPoint> points(m_pending.begin(), m_pending.end());
    points.push_back(m_mouse.m_position);
    set_pen_if_changed(dc, wxPen(get_display_colour(*wxBLACK), 1, wxPENSTYLE_DOT));
    dc.DrawLines(static_cast<int>(points.size()), points.data());
}

void wxPelgorSketchPanel::DrawSketchONEDC(wxDC &dc, const wxColour &background, bool on_screen, bool draw_selection,
                                          bool draw_embedded)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    int next = part_next_index(part);
    for (int i = 1; i < next; i++)
        if (unsigned char *record = GetSketchObject(view, i)) record[3] &= static_cast<unsigned char>(~0x01);
    if (!m_drawingOffScreen || !draw_selection)
        for (int i : m_selection)
            if (unsigned char *record = GetSketchObject(view, i)) record[3] |= 0x01;
    bool old_graphics = m_host && m_host->IsOldSketchActive();
    m_paintState = paint_state{};
    if (m_kind == 0 && m_host) {
        m_paintState.tool = m_host->GetSketchToolID();
        m_paintState.run_mode = m_host->GetRunMode();
        m_paintState.edited_symbol = m_host->GetEditedSymbol();
        m_paintState.fp_error = m_host->IsFloatingPointErrorShown();
        DrawHideLevelFrame(dc, part);
    }
    const int tool = m_paintState.tool;
    wxColour drawing = get_display_colour(*wxBLACK);
    for (int pass = 1; pass <= 4; pass++) {
        for (int i = 1; i < next; i++) {
            // the pool may move while a record is drawn (a w of 0 is mended): fetch it again
            unsigned char *record = GetSketchObject(view, i);
            if (!record) continue;
            int kind = record[2];
            if (kind != sketch_kind_arrow && kind < sketch_kind_variable) continue;
            const wxRect bounds = object_bounds(part, i, record);
            if (!overlaps(bounds, m_paintRect) || !MeetsPaintDamage(bounds)) continue;
            bool selected = draw_selection && (record[3] & 0x01);
            if (kind == sketch_kind_arrow) {
                auto *arrow = reinterpret_cast<tag_arrow_object *>(record);
                bool pipe = (arrow->route & 0x9F) == 4;
                if (pass == 3 || (pass == 1 && !pipe)) {
                    wxColour outline = drawing;
                    drawArrow(dc, part, arrow, selected, i, background, on_screen, tool, outline, old_graphics);
                }
                continue;
            }
            bool valve = kind == sketch_kind_valve;
            if ((valve && pass == 4) || (!valve && pass == 2))
                drawWord(dc, part, reinterpret_cast<tag_node_object *>(record), selected, i, background, on_screen,
                         tool, drawing, old_graphics);
        }
    }
    DrawSliderArrays(dc, part);
    if (draw_embedded) DrawEmbeddedWindows(dc, part);
    DrawFloatingPointErrorFrame(dc, background, part);
}

namespace {
// The font of the frames' texts: the view's face and style at twice its size.
wxFont frame_font(tag_sketch_view *view)
{
    yfont font = view_record(view)->font;
    font.size = static_cast<int8_t>(std::clamp(2 * (font.size > 0 ? font.size : 12), 1, 127));
    return wxFont(yfont_to_wxFont(font));
}
}  // namespace

void wxPelgorSketchPanel::DrawHideLevelFrame(wxDC &dc, tag_model_window_part *part)
{
    tag_model_block *head = model_head(part->model);
    if (!head || !(head->byte_269 & display_option_hide_level_frame)) return;
    if (m_paintState.tool == sketch_tool_lock || part->hide_level == 0) return;
    set_pen_if_changed(dc, *wxLIGHT_GREY_PEN);
    set_brush_if_changed(dc, *wxTRANSPARENT_BRUSH);
    // the objects are clipped against the narrowed rectangle, so none is drawn over the frame
    for (int i = 0; i < 6; i++) dc.DrawRectangle(m_paintRect.Deflate(1));
    wxString text = GetMessageText(key_hide_level_frame) + wxString::Format(wxS("%d"), part->hide_level);
    set_font_if_changed(dc, frame_font(part_view(part)));
    set_text_foreground_if_changed(dc, *wxLIGHT_GREY);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(text, &tw, &th);
    dc.DrawText(text, static_cast<int>(th * 0.6 + m_paintRect.x), static_cast<int>(m_paintRect.GetBottom() - th * 1.6));
}

void wxPelgorSketchPanel::DrawFloatingPointErrorFrame(wxDC &dc, const wxColour &background,
                                                      tag_model_window_part *part)
{
    if (!m_paintState.fp_error) return;
    const bool red_view = background == *wxRED;
    set_pen_if_changed(dc, red_view ? *wxYELLOW_PEN : *wxRED_PEN);
    set_brush_if_changed(dc, *wxTRANSPARENT_BRUSH);
    wxRect frame = m_paintRect;
    for (int i = 0; i < 10; i++) dc.DrawRectangle(frame.Deflate(1));
    wxString text = m_host ? m_host->GetFloatingPointErrorNotice() : wxString();
    if (text.empty()) return;
    set_font_if_changed(dc, frame_font(part_view(part)));
    set_text_foreground_if_changed(dc, red_view ? *wxYELLOW : *wxRED);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(text, &tw, &th);
    dc.DrawText(text, static_cast<int>(th * 1.2 + frame.x), static_cast<int>(th * 1.2 + frame.y));
}
