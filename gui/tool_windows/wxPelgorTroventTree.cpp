// The Trovent tree widget: building the tree through the engine's tree tool, measuring and
// placing its nodes, and drawing labels and links as the tree tool draws them.
#include "gui/tool_windows/wxPelgorTroventTree.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "engine/runtime/hblk.h"
#include "engine/analysis/tool_sets.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/settings/font_records.h"
#include "gui/sketch/sketch_records.h"

namespace {
// Dashed pen styles by the width code's magnitude (codes -1 to -10).
const wxPenStyle dash_styles[4] = {wxPENSTYLE_DOT, wxPENSTYLE_LONG_DASH, wxPENSTYLE_SHORT_DASH,
                                   wxPENSTYLE_DOT_DASH};
}  // namespace

// Without a tool the constructor returns before it binds OnPaint. The slot must lie below rows *
// per_row: 2 rows of 8 accept 0 to 15.
wxPelgorTroventTree::wxPelgorTroventTree(model_hnd model, wxWindow *parent, const wxSize &size,
                                         const tag_tool_set *table, int slot)
    : wxPelgorOutputWidget(parent, wxID_ANY, wxPoint(0, 0), size, wxBORDER_SIMPLE)
{
    outputKind = output_tool_output;
    tool_hnd tool = table && table->slots && slot >= 0 && slot < table->rows * table->per_row ? table->slots[slot]
                                                                                              : nullptr;
    if (!tool) return;
    auto *settings = static_cast<const tag_tree_settings *>(tool_settings(tool));
    if (model && settings) m_output = make_tree_output(model, settings, tool_name(tool));
    if (m_output) {
        const tag_tree_node_rec *root = tree_node(m_output, m_output->root);
        // The root of a two-sided output only holds the halves: its first child is the causes
        // node, and that child's next sibling the uses node. Offset 0 means no node, and the
        // layout tests for it.
        if (m_output->kind == tree_kind_both && root) {
            m_treeRoot = root->child;
            const tag_tree_node_rec *causes = tree_node(m_output, m_treeRoot);
            m_usesRoot = causes ? causes->next : 0;
        } else {
            m_treeRoot = m_output->root;
        }
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxPelgorTroventTree::OnPaint, this);
}

wxPelgorTroventTree::~wxPelgorTroventTree() { free_tree_output(m_output); }

void wxPelgorTroventTree::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC paint(this);
    wxGCDC dc(paint);
    DrawToDC(dc, false, false);
}

// Lays the tree out afresh on each call, because text extents belong to the context given.
bool wxPelgorTroventTree::DrawToDC(wxDC &dc, bool frame, bool)
{
    wxColour background = GetBackgroundColour();
    dc.SetPen(frame ? *wxBLACK_PEN : wxPen(background, 1));
    dc.SetBrush(wxBrush(background));
    wxSize size = GetSize();
    dc.DrawRectangle(0, 0, static_cast<int>(size.x / scale), static_cast<int>(size.y / scale));
    LayOutTree(dc, true);
    return true;
}

void wxPelgorTroventTree::Measure()
{
    wxSize size = GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1));
    wxMemoryDC dc(bitmap);
    LayOutTree(dc, false);
}

// Measures first, since the sums need the m_sizes and m_gap that LayOutTree fills. Neither depends
// on the client size, so the result holds before the window is fitted.
wxSize wxPelgorTroventTree::NeededClientSize()
{
    Measure();
    if (!m_output || !m_treeRoot || !m_sizes.count(m_treeRoot)) return wxSize();
    const tag_size &causes = m_sizes[m_treeRoot];
    int width = causes.width + m_gap, extent = causes.extent;
    if (m_output->kind == tree_kind_both && m_usesRoot && m_sizes.count(m_usesRoot)) {
        // the uses half starts at the middle label's left end and shares that label
        const tag_size &uses = m_sizes[m_usesRoot];
        // With a gap of 30, causes 200 wide, a middle label of 50 and uses 180 wide, this is 200 +
        // 15 - 50 + 180 + 15 = 360. LayOutTree places the halves by the same terms.
        width = causes.width + m_gap / 2 - causes.label + uses.width + m_gap / 2;
        extent = std::max(extent, uses.extent);
    }
    return wxSize(width, extent + m_lineHeight);
}

// Works from the leaves up: a node's extent, its share of the height, is the sum of its
// children's, and its width is its label, a gap and its widest child. With a gap of 30, a label of
// 60 and children 45 and 40 wide, that is 60 + 45 + 30 = 135.
void wxPelgorTroventTree::MeasureNode(wxDC &dc, uint32_t off)
{
    const tag_tree_node_rec *node = tree_node(m_output, off);
    if (!node) return;
    tag_size s{};
    // The added sixth of a gap covers the twelfth that PlaceCauses and PlaceUses leave between
    // text and anchor, once for each end.
    s.label = dc.GetTextExtent(wxString::FromUTF8(tree_node_label(m_output, node))).x + m_gap / 6;
    int widest = 0;
    for (uint32_t c = node->child; c; c = tree_node(m_output, c)->next) {
        MeasureNode(dc, c);
        s.extent += m_sizes[c].extent;
        widest = std::max(widest, m_sizes[c].width);
    }
    if (node->child) {
        s.width = s.label + widest + m_gap;
    } else {
        s.width = s.label;
        // A leaf takes a line and two thirds, 25 for a line height of 15, which keeps neighbouring
        // labels apart.
        s.extent = m_lineHeight + 2 * m_lineHeight / 3;
    }
    m_sizes[off] = s;
}

// The order matters: the font decides the gap and line height, these go into the sizes, and the
// sizes into the positions. With draw false the same path fills m_placed without painting.
void wxPelgorTroventTree::LayOutTree(wxDC &dc, bool draw)
{
    m_placed.clear();
    if (!m_output || !m_treeRoot) return;
    const yfont *fonts = reinterpret_cast<const yfont *>(hblk_bytes(m_output->block, m_output->fonts));
    dc.SetFont(wxFont(yfont_to_wxFont(fonts[0])));
    m_output->font_index = 0;
    wxSize xxx = dc.GetTextExtent(wxS("XXX"));
    m_gap = xxx.x;
    m_lineHeight = xxx.y;
    m_sizes.clear();
    MeasureNode(dc, m_treeRoot);
    if (m_usesRoot) MeasureNode(dc, m_usesRoot);
    dc.SetTextForeground(get_display_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
    wxSize client = GetClientSize();
    int y = client.y / 2;
    switch (m_output->kind) {
    case tree_kind_uses: PlaceUses(dc, m_treeRoot, m_gap / 2, y, draw, true); break;
    case tree_kind_both: {
        int xr = m_sizes[m_treeRoot].width + m_gap / 2;
        PlaceCauses(dc, m_treeRoot, xr, y, draw);
        // Stepping back by the middle label's width makes the uses links start at that label's
        // right end when both roots carry the same label.
        if (m_usesRoot) PlaceUses(dc, m_usesRoot, xr - m_sizes[m_treeRoot].label, y, draw, false);
        break;
    }
    default: PlaceCauses(dc, m_treeRoot, client.x - m_gap / 2, y, draw); break;
    }
}

void wxPelgorTroventTree::DrawLink(wxDC &dc, const tag_tree_node_rec *child, wxPoint from, wxPoint to)
{
    wxColour colour = child->colour == -1 ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)
                                          : record_to_colour(child->colour);
    colour = get_display_colour(colour);
    int code = child->line_width;
    // Code 0 is a solid line of width 1, and negative codes are dashed at width 1: -1 takes index
    // 0, -4 index 3, and -5 wraps round to 0.
    wxPen pen(colour, code > 0 ? code : 1, code < 0 ? dash_styles[(-code - 1) % 4] : wxPENSTYLE_SOLID);
    dc.SetPen(pen);
    dc.DrawLine(from, to);
    wxPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
    if (child->spliced) dc.DrawLine(middle.x, middle.y - m_lineHeight / 3, middle.x, middle.y + m_lineHeight / 3);
    if (child->polarity) {
        wxString sign(static_cast<char>(child->polarity));
        wxSize extent = dc.GetTextExtent(sign);
        // Labels placed after this link are drawn on the same context, so the text colour has to
        // be put back.
        wxColour text = dc.GetTextForeground();
        dc.SetTextForeground(colour);
        // just above the line's middle: a minus centred on the line would vanish into it
        dc.DrawText(sign, middle.x - extent.x / 2, middle.y - extent.y);
        dc.SetTextForeground(text);
    }
}

// Grows the tree leftwards: x is the right end of this label, and the children's right ends line
// up one gap beyond its left end. The node must have been measured.
void wxPelgorTroventTree::PlaceCauses(wxDC &dc, uint32_t off, int x, int y, bool draw)
{
    const tag_tree_node_rec *node = tree_node(m_output, off);
    wxString label = wxString::FromUTF8(tree_node_label(m_output, node));
    m_placed.push_back({label, wxPoint(x, y), false, node->colour, node->line_width, static_cast<char>(node->polarity)});
    const tag_size &s = m_sizes[off];
    if (draw) {
        wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, x - m_gap / 12 - extent.x, y - extent.y / 2);
    }
    int cx = x - s.label - m_gap;
    int top = y - s.extent / 2;
    for (uint32_t c = node->child; c; c = tree_node(m_output, c)->next) {
        const tag_tree_node_rec *child = tree_node(m_output, c);
        int cy = top + m_sizes[c].extent / 2;
        if (draw) DrawLink(dc, child, wxPoint(x - s.label, y), wxPoint(cx, cy));
        PlaceCauses(dc, c, cx, cy, draw);
        // Half rounded down plus half rounded up is the full extent, so odd sizes do not drift.
        // With y 100 and two leaves of 25, top starts at 75, the children sit at 87 and 112, and
        // the second begins at 100.
        top = cy + (m_sizes[c].extent + 1) / 2;
    }
}

// Mirrors PlaceCauses to the right, with x as the label's left end. drawLabel affects this node
// alone, and the label's width is kept free even when it is not drawn.
void wxPelgorTroventTree::PlaceUses(wxDC &dc, uint32_t off, int x, int y, bool draw, bool drawLabel)
{
    const tag_tree_node_rec *node = tree_node(m_output, off);
    wxString label = wxString::FromUTF8(tree_node_label(m_output, node));
    // the uses half of a two-sided tree shares the middle label with the causes half
    if (drawLabel)
        m_placed.push_back(
            {label, wxPoint(x, y), true, node->colour, node->line_width, static_cast<char>(node->polarity)});
    const tag_size &s = m_sizes[off];
    if (draw && drawLabel) {
        wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, x + m_gap / 12, y - extent.y / 2);
    }
    int cx = x + s.label + m_gap;
    int top = y - s.extent / 2;
    for (uint32_t c = node->child; c; c = tree_node(m_output, c)->next) {
        const tag_tree_node_rec *child = tree_node(m_output, c);
        int cy = top + m_sizes[c].extent / 2;
        if (draw) DrawLink(dc, child, wxPoint(x + s.label, y), wxPoint(cx, cy));
        PlaceUses(dc, c, cx, cy, draw, true);
        top = cy + (m_sizes[c].extent + 1) / 2;
    }
}
