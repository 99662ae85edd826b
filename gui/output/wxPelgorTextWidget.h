// The content of a text output window: a read-only, unwrapped text control in which a
// click on a variable name picks it, with font steps and Ctrl+wheel zoom.
#pragma once

#include <cstdint>

#include "gui/output/wxPelgorOutputWidget.h"

class SetWorkBenchVarCallbackClass;
class wxPelgorSelectableLabel;

class wxPelgorTextWidget : public wxPelgorOutputWidget {
public:
    wxPelgorTextWidget(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, const wxPoint &pos,
                       const wxSize &size, long style);

    // A text shows no series: these change nothing.
    void SetSelected(bool) override {}
    bool DataChanged(void *, bool, double, double, double) override { return false; }
    void SetScale(double) override {}
    bool DrawToDC(wxDC &, bool, bool) override { return false; }

    wxPelgorSelectableLabel *GetTextLabel() const { return label; }
    // The font times 1.2, or divided by 1.2, over the whole text and for text added later.
    void MakeFontLarger();
    void MakeFontSmaller();
    // Scrolls so that the start of the text added since endPosition was taken is in view.
    void ShowLastPosition();
    // The widget's font, made the label's default style and applied to all its text.
    void ApplyFont(const wxFont &font);

    // The label's last position after the previous addition of text.
    int64_t endPosition = 0;

private:
    void StepFont(double factor);
    void OnMouseWheel(wxMouseEvent &event);

    wxPelgorSelectableLabel *label = nullptr;
    int wheelRemainder = 0;
};
