// The scrolled panel that draws one view of a model's sketch: words, valves, arrows, flow
// pipes, clouds and comments, at the view's zoom, with the hit regions of what it drew.
#pragma once

#include <map>
#include <vector>

#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "gui/sketch/model_window_part.h"

class wxGCDC;

// What a panel asks of the window that shows it.
class wxPelgorSketchHost {
public:
    virtual ~wxPelgorSketchHost() = default;
    virtual tag_model_window_part *GetSketchSpecific() = 0;
    virtual int GetSketchToolID() = 0;
    virtual int GetRunMode() = 0;
    virtual bool IsOldSketchActive() = 0;
    // The user picked view index of the model in the view list.
    virtual void SwitchToView(int index) = 0;
    // The user picked the display hide level (0 to 17) of the shown view.
    virtual void SetHideLevel(int level) = 0;
};

// Sketch tools the drawing looks at.
constexpr int sketch_tool_lock = 6313;
constexpr int sketch_tool_move = 6314;

// Hit region kinds.
enum {
    REGION_NOT_FOUND = 0,
    REGION_WORD_BOX = 1,
    REGION_WORD_TEMPLATE_BOX = 2,
    REGION_WORD_BEAD = 3,
    REGION_ARROW_BEAD = 4,
    REGION_ARROW_HEAD = 5,
    REGION_WORD_BEAD_NORTH_SOUTH = 9,
    REGION_WORD_BEAD_SOUTHWEST_NORTHEAST = 10,
};

struct wxPelgorMouseRegion {
    wxRect bounds;       // the region's bounding box in sketch units
    int type = REGION_NOT_FOUND;
    int object = 0;
    int part = 0;
};

class wxPelgorSketchPanel : public wxScrolled<wxWindow> {
public:
    // Laid-out text of one word.
    struct wxPelgorSketchLabelData {
        wxFont font;
        wxArrayString lines;
        std::vector<wxPoint> origins;
        std::vector<int> widths;
        std::vector<int> heights;
        bool vertical = false;
    };

    // kind 0: a model's own sketch with host as its window.
    wxPelgorSketchPanel(wxWindow *parent, wxPelgorSketchHost *host, int kind);

    // Drops the laid-out texts (after the model, the view or the look of words changed).
    void ClearDrawingCaches();
    // Fits the scroll area and the zoom to the shown view.
    void ResetVirtualSize();
    double GetZoom() const { return m_zoom; }
    const std::vector<wxPelgorMouseRegion> &GetRegions() const { return m_regions; }

    // Draws the whole shown view onto dc (already scaled to sketch units).
    void DrawSketchONEDC(wxDC &dc, const wxColour &background, bool on_screen, bool draw_selection);
    // The background colour of a view of a model (white when neither sets one).
    static wxColour GetSketchBackgroundColour(tag_model_window_part *part);

    // Text layout of words.
    wxArrayString BreakTextIntoLines(wxDC &dc, const wxString &text, int max_width, std::vector<int> &widths);
    wxPelgorSketchLabelData TextInRect(wxDC &dc, const wxFont &font, const wxString &text, const wxRect &rect,
                                       int position, int fit, int *max_width, int *total_height, bool vertical,
                                       int alignment);
    wxString GetWordDisplayText(tag_model_window_part *part, const tag_node_object *record, int index);
    wxFontInfo GetWordFontInfo(tag_model_window_part *part, const tag_node_object *record, bool *vertical);

private:
    struct word_context;

    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    wxPoint DeviceToLogical(const wxPoint &client) const;
    void AddRegion(const wxRect &bounds, int type, int object, int part);

    void drawWord(wxDC &dc, tag_model_window_part *part, tag_node_object *record, bool selected, int index,
                  const wxColour &background, bool register_regions, int tool, const wxColour &bead_outline,
                  bool old_graphics);
    void drawWordRegions(wxDC &dc, bool register_regions, int index, const tag_node_object *record, const wxRect &box,
                         int bead_type, int tool, const wxColour &background, const wxColour &bead_outline,
                         const wxPoint &bead);
    void drawValve(wxDC &dc, tag_model_window_part *part, const tag_node_object *record, int change_flag,
                   const wxColour &fill, bool old_graphics);
    void drawCloud(wxDC &dc, const tag_node_object *record, const wxColour &fill, const wxColour &background,
                   bool old_graphics);
    void drawPictureComment(wxDC &dc, const tag_node_object *record, int index, int picture);
    void drawLabel(wxDC &dc, tag_model_window_part *part, const tag_node_object *record, int index);

    void drawArrow(wxDC &dc, tag_model_window_part *part, tag_arrow_object *record, bool selected, int index,
                   const wxColour &background, bool register_regions, int tool, wxColour &outline, bool old_graphics);
    void drawArrowLine(tag_model_window_part *part, wxDC &dc, tag_arrow_object *record,
                       const tag_arrow_geometry &g, int pipe_width, bool old_graphics);
    void drawArrowHead(wxDC &dc, const tag_arrow_object *record, const tag_arrow_geometry &g, int index,
                       bool register_regions);
    void drawArrowPolarity(tag_model_window_part *part, wxDC &dc, tag_arrow_object *record,
                           const tag_arrow_geometry &g, const wxColour &colour);
    void drawArrowDelayBars(wxDC &dc, tag_arrow_object *record, const tag_arrow_geometry &g);
    void drawArrowDoubleLine(tag_model_window_part *part, wxDC &dc, tag_arrow_object *record,
                             const tag_arrow_geometry &g, int pipe_width, bool outline, bool old_graphics);

    wxPelgorSketchHost *m_host;
    int m_kind;
    double m_zoom = 1.0;
    wxPoint m_origin;            // sketch point shown at the panel's top-left at scroll 0
    wxRect m_paintRect;          // the part of the sketch being painted, sketch units
    bool m_drawingOffScreen = false;
    int m_shadowOffset = 2;
    std::vector<wxPelgorMouseRegion> m_regions;
    std::vector<int> m_selection;
    std::map<int, wxPelgorSketchLabelData> m_labelCache;
    std::map<int, wxImage> m_imageCache;  // pictures at the size of their box, by object index
    wxTimer m_focusTimer;  // gives the new panel the keyboard focus once it is on screen
};
