// A read-only text control used as a label (graph titles, captions, legend rows): a click
// on a variable name in it selects the whole name and makes it the workbench variable;
// motion over it reaches the parent, so the parent's pointer feedback goes on over labels.
#pragma once

#include <wx/textctrl.h>

class SetWorkBenchVarCallbackClass;

class wxPelgorSelectableLabel : public wxTextCtrl {
public:
    // workbench may be null (then a click only selects). Without wxTE_MULTILINE the label is
    // as large as its text in font, plus 10 pixels across and 2 down.
    wxPelgorSelectableLabel(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, const wxString &text,
                            const wxFont &font, const wxColour &colour, long style);

    // A font of point size 0 is given size 1 first.
    virtual bool SetLabelFont(const wxFont &font);
    // The colour the label was made with: its text colour again when black text goes off.
    const wxColour &GetOwnColour() const { return m_colour; }

    // The range [from, to) of line that a click at column picks: a name alone when the
    // click is on the name of a reference, the whole reference on its subscripts, a
    // subscript list on its own; false when the click is before the next reference or no
    // reference follows. Needs the compiled name expressions.
    static bool PickNameRange(const wxString &line, long column, long *from, long *to);

private:
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void PickName();
    void AfterClick();

    int m_pressState = 0;
    wxPoint m_pressPosition;
    SetWorkBenchVarCallbackClass *m_workbench;
    wxColour m_colour;
    long m_pickFrom = -1, m_pickTo = -1;
};
