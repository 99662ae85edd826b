// The Trovent tree: the causes, the uses, or both around it, of the workbench variable as
// one tree tool of the analysis tool set defines them, built once when the widget is made
// and drawn with its links styled after the sketch arrows.
#pragma once

#include <unordered_map>

#include "engine/model/model_block.h"
#include "engine/analysis/tree_diagram.h"
#include "gui/output/wxPelgorOutputWidget.h"

struct tag_tool_set;

class wxPelgorTroventTree : public wxPelgorOutputWidget {
public:
    // The tool at slot of table; no tool: an empty widget that paints nothing. model null,
    // or a model without a workbench variable: no tree, only the background. The tree is
    // built from the engine's current model, which the caller makes model.
    wxPelgorTroventTree(model_hnd model, wxWindow *parent, const wxSize &size, const tag_tool_set *table, int slot);
    ~wxPelgorTroventTree() override;

    void SetSelected(bool on) override { selected = on; }
    bool DataChanged(void *, bool flag, double, double, double) override { return flag; }
    void SetScale(double) override {}
    bool DrawToDC(wxDC &dc, bool frame, bool overlay) override;

    // What a test reads: the tree output (null when none) and where each node was placed,
    // with its label, in drawing order.
    struct tag_placed {
        wxString label;
        wxPoint anchor;  // causes side: the right end of the label; uses side: its left end
        bool usesSide;
        int32_t colour;
        int8_t widthCode;
        char polarity;
    };
    const tag_tree_output *Output() const { return m_output; }
    const std::vector<tag_placed> &Placed() const { return m_placed; }
    // Lays the tree out on a context of the widget's size and records the placement, as
    // painting does.
    void Measure();
    // The client size the whole tree needs, a half gap of margin around it; empty without a
    // tree.
    wxSize NeededClientSize();

private:
    struct tag_size {
        int extent, label, width;
    };
    void OnPaint(wxPaintEvent &event);
    void MeasureNode(wxDC &dc, uint32_t off);
    void PlaceCauses(wxDC &dc, uint32_t off, int x, int y, bool draw);
    void PlaceUses(wxDC &dc, uint32_t off, int x, int y, bool draw, bool drawLabel);
    void DrawLink(wxDC &dc, const tag_tree_node_rec *child, wxPoint from, wxPoint to);
    void LayOutTree(wxDC &dc, bool draw);

    tag_tree_output *m_output = nullptr;
    uint32_t m_treeRoot = 0;  // the causes node of a two-sided tree
    uint32_t m_usesRoot = 0;  // its uses node
    std::unordered_map<uint32_t, tag_size> m_sizes;
    std::vector<tag_placed> m_placed;
    int m_gap = 0;
    int m_lineHeight = 0;
};
