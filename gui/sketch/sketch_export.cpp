// The panel's pictures of a view and its printing: the rectangles they draw, the export of
// the whole view to SVG, PNG and PDF files through the program's one picture routine, and
// the drawing of the print rectangle onto a printer page.
#include <cmath>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "engine/sketch/sketch_records.h"
#include "gui/app_support/file_dialogs.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/picture_export.h"
#include "gui/app_support/sketch_export_messages.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
constexpr int picture_margin = 10;           // sketch units around the drawn objects
constexpr double export_text_factor = 0.8;   // printed and vector text, against the screen's

enum { format_svg = 1, format_png = 2, format_pdf = 3 };

// The box a record draws in: a node's box, an arrow's ends, bends and arc.
wxRect record_box(tag_model_window_part *part, int index, const unsigned char *record)
{
    if (record[2] == sketch_kind_arrow) {
        const tag_arrow_geometry *g = arrow_geometry_of(part, index);
        if (!g) return wxRect();
        wxRect box(wxPoint(g->start_x, g->start_y), wxSize(1, 1));
        box.Union(wxRect(wxPoint(g->end_x, g->end_y), wxSize(1, 1)));
        auto *arrow = reinterpret_cast<tag_arrow_object *>(const_cast<unsigned char *>(record));
        const tag_arrow_point *p = arrow_points(arrow);
        for (int i = 0; i < arrow->n_points; i++) box.Union(wxRect(wxPoint(p[i].x, p[i].y), wxSize(1, 1)));
        if (g->arc[2] > 0) box.Union(wxRect(g->arc[0], g->arc[1], g->arc[2], g->arc[3]));
        return box;
    }
    if (record[2] < sketch_kind_variable) return wxRect();
    auto *node = reinterpret_cast<const tag_node_object *>(record);
    return wxRect(node->x - node->width, node->y - node->height, 2 * node->width + 1, 2 * node->height + 1);
}
}  // namespace

// While it lives, the panel draws area off the screen's paint: the paint rectangle is
// area, and the hit regions of the screen stay as they were. An off-screen drawing also
// sets text at 0.8 of the line factor, laid out afresh, and makes paints wait. Everything
// is put back on every way out, a throwing drawing included, so the screen never goes on
// at the smaller factor or with labels laid out for it.
class wxPelgorSketchPanel::drawing_scope {
public:
    drawing_scope(wxPelgorSketchPanel &panel, const wxRect &area, bool off_screen)
        : m_panel(panel), m_paintRect(panel.m_paintRect), m_regions(panel.m_regions), m_offScreen(off_screen),
          m_scale(GetOffScreenTextScale())
    {
        if (m_offScreen) {
            SetOffScreenTextScale(export_text_factor);
            m_panel.m_labelCache.clear();
            m_panel.m_drawingOffScreen = true;
        }
        m_panel.m_paintRect = area;
    }
    ~drawing_scope()
    {
        if (m_offScreen) {
            SetOffScreenTextScale(m_scale);
            m_panel.m_drawingOffScreen = false;
            m_panel.m_labelCache.clear();
        }
        m_panel.m_paintRect = m_paintRect;
        m_panel.m_regions = std::move(m_regions);
    }
    drawing_scope(const drawing_scope &) = delete;
    drawing_scope &operator=(const drawing_scope &) = delete;

private:
    wxPelgorSketchPanel &m_panel;
    wxRect m_paintRect;
    std::vector<wxPelgorMouseRegion> m_regions;
    bool m_offScreen;
    double m_scale;
};

bool wxPelgorSketchPanel::PrintsNothing(int index, const unsigned char *record) const
{
    if (record[2] != sketch_kind_comment) return false;
    auto *node = reinterpret_cast<const tag_node_object *>(record);
    if (!(node->flags & node_flag_reference)) return false;
    // output objects and controls print their windows: without one, or with the place of a
    // tool's output (which draws nothing), nothing is printed
    if (node->label_position >= 1 && node->label_position <= 4) {
        auto found = m_embedded.find(index);
        return found == m_embedded.end() || !found->second || found->second->outputKind == output_tool_output;
    }
    return node->label_position > 4 && !m_controls.Find(index);
}

wxRect wxPelgorSketchPanel::GetSketchBounds(bool printed)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!view) return wxRect();
    wxRect bounds;
    bool any = false;
    for (int i = 1; i < part_next_index(part); i++) {
        const unsigned char *record = GetSketchObject(view, i);
        if (!record || (printed && PrintsNothing(i, record))) continue;
        wxRect box = record_box(part, i, record);
        if (box.IsEmpty()) continue;
        bounds = any ? bounds.Union(box) : box;
        any = true;
    }
    return any ? bounds.Inflate(picture_margin) : wxRect();
}

wxRect wxPelgorSketchPanel::GetDrawingScreenRect()
{
    const wxRect bounds = GetSketchBounds();
    if (bounds.IsEmpty()) return wxRect();
    const wxPoint from = ClientToScreen(LogicalToDevice(bounds.GetTopLeft()));
    const wxPoint to = ClientToScreen(LogicalToDevice(bounds.GetBottomRight()));
    return wxRect(from, to);
}

wxRect wxPelgorSketchPanel::GetSelectionBounds(bool printed)
{
    wxRect selected = SelectedObjectsBounds();
    if (selected.width > 0) return selected.Inflate(picture_margin);
    return GetSketchBounds(printed);
}

void wxPelgorSketchPanel::ShowNothingToExport()
{
    wxMessageBox(GetMessageText(key_sketch_export_empty), GetMessageText(key_notice_caption), wxOK | wxCENTRE, this);
}

void wxPelgorSketchPanel::PrepareExportDC(wxDC &dc, const wxRect &area, const wxColour &background)
{
    dc.SetDeviceOrigin(0, 0);
    dc.SetUserScale(m_zoom, m_zoom);
    dc.SetLogicalOrigin(area.x, area.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(area);
}

void wxPelgorSketchPanel::ExportSketch(int format)
{
    m_mouse.ReleaseCapture();
    if (!m_host || !part_view(m_host->GetSketchSpecific())) return;
    if (m_host->IsReadOnlyView()) {
        wxMessageBox(GetMessageText(key_export_read_only), GetMessageText(key_notice_caption), wxOK | wxCENTRE, this);
        return;
    }
    if (GetSketchBounds().IsEmpty()) {
        ShowNothingToExport();
        return;
    }
    wxString title, wildcard, extension;
    switch (format) {
    case format_svg:
        title = GetMessageText(key_export_svg_title);
        wildcard = wxS("SVG ") + GetMessageText(key_files_word) + wxS(" (*.svg)|*.svg");
        extension = wxS("svg");
        break;
    case format_png:
        title = GetMessageText(key_export_png_title);
        wildcard = wxS("PNG Files (*.png)|*.png");
        extension = wxS("png");
        break;
    case format_pdf:
        title = GetMessageText(key_export_pdf_title);
        wildcard = wxS("PDF ") + GetMessageText(key_files_word) + wxS(" (*.pdf)|*.pdf");
        extension = wxS("pdf");
        break;
    default: return;
    }
    // the picture is offered the model's name
    const wxString model = m_host->GetModelFileName();
    const wxString name = model.empty() ? wxString() : wxFileName(model).GetName() + wxS(".") + extension;
    wxFileDialog dialog(this, title, m_host->GetModelDirectory(), name, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (ShowFileDialog(dialog) != wxID_OK) return;
    if (format == format_png) ExportPNG(ChosenFilePath(dialog));
    else ExportVectorPicture(ChosenFilePath(dialog), format);
}

void wxPelgorSketchPanel::OnExportPNG(wxCommandEvent &)
{
    ExportSketch(format_png);
}

bool wxPelgorSketchPanel::ExportPNG(const wxString &path)
{
    m_mouse.ReleaseCapture();
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part_view(part)) return false;
    wxRect area = GetSketchBounds();
    if (area.IsEmpty()) {
        ShowNothingToExport();
        return false;
    }
    wxColour background = GetSketchBackgroundColour(part);
    wxString error;
    bool written;
    {
        drawing_scope scope(*this, area, false);
        // what the screen shows: the selection highlighted, its outline and the beads
        written = export_picture(path, picture_format::png, area.GetSize(), m_zoom, [&](wxDC &dc) {
            PrepareExportDC(dc, area, background);
            DrawSketchONEDC(dc, background, true, true);
            DrawPendingConnector(dc);
        }, &error);
    }
    if (!written) wxMessageBox(error, GetMessageText(key_notice_caption), wxOK | wxCENTRE | wxICON_ERROR, this);
    return written;
}

bool wxPelgorSketchPanel::ExportVectorPicture(const wxString &path, int format)
{
    m_mouse.ReleaseCapture();
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part_view(part) || (format != format_svg && format != format_pdf)) return false;
    wxRect area = GetSketchBounds();
    if (area.IsEmpty()) {
        ShowNothingToExport();
        return false;
    }
    wxColour background = GetSketchBackgroundColour(part);
    // the page as large as the drawing at the view's zoom
    wxSize canvas(static_cast<int>(std::ceil(area.width * m_zoom)), static_cast<int>(std::ceil(area.height * m_zoom)));
    wxString error;
    bool written;
    {
        drawing_scope scope(*this, area, true);
        written = export_picture(path, format == format_svg ? picture_format::svg : picture_format::pdf, canvas, 1.0,
                                 [&](wxDC &dc) {
                                     PrepareExportDC(dc, area, background);
                                     DrawSketchONEDC(dc, background, false, false);
                                 },
                                 &error, export_text_factor);
    }
    if (!written) wxMessageBox(error, GetMessageText(key_notice_caption), wxOK | wxCENTRE | wxICON_ERROR, this);
    return written;
}

void wxPelgorSketchPanel::DrawForPrint(wxDC &dc)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part_view(part)) return;
    wxColour background = GetSketchBackgroundColour(part);
    wxRect area = GetSelectionBounds(true);
    drawing_scope scope(*this, area, true);
    // the printout has scaled the page to sketch units and clipped it to the page's tile
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(area);
    DrawSketchONEDC(dc, background, false, false, true);
}
