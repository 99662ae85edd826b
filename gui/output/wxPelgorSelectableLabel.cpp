// The selectable label: picking a variable name by a click, pass-through of motion.
#include "gui/output/wxPelgorSelectableLabel.h"

#include <cstdlib>

#include "gui/app_support/name_expressions.h"
#include "gui/output/SetWorkBenchVarCallbackClass.h"

// Lets a text control act as a label whose names can be clicked, while a drag still selects text
// freely. A press records its position and queues PickName, which marks the name under it; a
// release queues AfterClick, which hands the selected text to the workbench. Queued calls run in
// order, so the pick is settled before it is used. The handlers share m_pressState, 1 while a
// press may still be a click, and the picked range, where -1 means none.
wxPelgorSelectableLabel::wxPelgorSelectableLabel(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                                 const wxString &text, const wxFont &font, const wxColour &colour,
                                                 long style)
    : wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, wxS("text")),
      m_workbench(workbench), m_colour(colour)
{
    SetLabelFont(font);
    SetBackgroundColour(*wxWHITE);
    if (!(style & wxTE_MULTILINE)) {
        SetMargins(0, 0);
        // Measured after the font is set, so the size fits the label's own font, with a little
        // room to spare. A multi-line label is not sized here.
        wxSize extent = GetTextExtent(text);
        wxSize size(extent.x + 10, extent.y + 2);
        SetMinSize(size);
        SetSize(size);
    }
    Bind(wxEVT_LEFT_DOWN, &wxPelgorSelectableLabel::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &wxPelgorSelectableLabel::OnLeftUp, this);
    Bind(wxEVT_MOTION, &wxPelgorSelectableLabel::OnMotion, this);
}

bool wxPelgorSelectableLabel::SetLabelFont(const wxFont &font)
{
    wxFont usable = font;
    // A font of point size 0 is raised to 1 on a copy, leaving the caller's font as it was.
    if (usable.IsOk() && usable.GetPointSize() == 0) usable.SetPointSize(1);
    return SetFont(usable);
}

// Walks the line from the left, match by match, until one reaches the column. With a reference at
// 4 to 10 whose first group spans 4 to 7, column 5 gives the group, column 9 the whole reference,
// and column 12 goes on to the text after 10. The outputs are written on success alone.
bool wxPelgorSelectableLabel::PickNameRange(const wxString &line, long column, long *from, long *to)
{
    if (!reVarRef || !reSubscriptsAtStart) return false;
    long offset = 0;
    wxString rest = line;
    while (!rest.empty()) {
        size_t start = 0, length = 0;
        bool reference = false;
        // Subscripts are tried first at each step, since the reference pattern might otherwise
        // match further along and skip them.
        if (reSubscriptsAtStart->Matches(rest)) {
            reSubscriptsAtStart->GetMatch(&start, &length, 0);
        } else if (reVarRef->Matches(rest)) {
            reVarRef->GetMatch(&start, &length, 0);
            reference = true;
        } else {
            return false;
        }
        // An empty match would not shorten rest, and the loop would never end.
        if (length == 0) return false;  // nothing more can be picked
        long p = column - offset;
        if (p < static_cast<long>(start)) return false;
        // The end counts as inside, so a click just behind the last letter still picks the match.
        if (p <= static_cast<long>(start + length)) {
            size_t name_start = 0, name_length = 0;
            if (reference && reVarRef->GetMatch(&name_start, &name_length, 1) &&
                static_cast<long>(name_start + name_length) > p) {
                start = name_start;
                length = name_length;
            }
            *from = offset + static_cast<long>(start);
            *to = offset + static_cast<long>(start + length);
            return true;
        }
        offset += static_cast<long>(start + length);
        rest = rest.Mid(start + length);
    }
    return false;
}

void wxPelgorSelectableLabel::OnLeftDown(wxMouseEvent &event)
{
    m_pressState = 1;
    m_pressPosition = event.GetPosition();
    m_pickFrom = m_pickTo = -1;
    // after the control's own handling of the press, which places the caret
    CallAfter(&wxPelgorSelectableLabel::PickName);
    event.Skip();
}

void wxPelgorSelectableLabel::PickName()
{
    long column = 0, row = 0;
    wxTextCtrlHitTestResult hit = HitTest(m_pressPosition, &column, &row);
    if (hit == wxTE_HT_BELOW || hit == wxTE_HT_UNKNOWN) return;
    long from = 0, to = 0;
    if (!PickNameRange(GetLineText(row), column, &from, &to)) return;
    // The range is in columns of one row, while the selection counts from the start of the whole
    // text.
    m_pickFrom = XYToPosition(from, row);
    m_pickTo = XYToPosition(to, row);
    SetSelection(m_pickFrom, m_pickTo);
}

void wxPelgorSelectableLabel::OnMotion(wxMouseEvent &event)
{
    // Four pixels either way make a drag; three or fewer still count as a click in OnLeftUp.
    if (m_pressState == 1 && event.Dragging() &&
        (std::abs(event.GetX() - m_pressPosition.x) >= 4 || std::abs(event.GetY() - m_pressPosition.y) >= 4)) {
        // a drag: an ordinary text selection from the press
        m_pressState = 0;
        m_pickFrom = m_pickTo = -1;
        long at = 0;
        // Collapses the picked name's highlight to the press point, so that the drag selects from
        // there.
        if (HitTest(m_pressPosition, &at) == wxTE_HT_ON_TEXT) SetSelection(at, at);
    }
    if (wxWindow *parent = GetParent()) {
        // Mouse events do not climb to the parent by themselves, so a new one is sent, its
        // position converted through screen coordinates.
        wxMouseEvent moved(wxEVT_MOTION);
        moved.SetPosition(parent->ScreenToClient(ClientToScreen(event.GetPosition())));
        moved.SetEventObject(parent);
        moved.SetId(parent->GetId());
        parent->GetEventHandler()->ProcessEvent(moved);
    }
    event.Skip();
}

void wxPelgorSelectableLabel::OnLeftUp(wxMouseEvent &event)
{
    bool still = std::abs(event.GetX() - m_pressPosition.x) <= 3 && std::abs(event.GetY() - m_pressPosition.y) <= 3;
    if (m_pressState != 1 || !still) {
        // After a drag the pick is dropped, and AfterClick takes whatever text the drag selected.
        m_pressState = 0;
        m_pickFrom = m_pickTo = -1;
    }
    CallAfter(&wxPelgorSelectableLabel::AfterClick);
    event.Skip();
}

void wxPelgorSelectableLabel::AfterClick()
{
    // The control's own handling of the release may have changed the selection, so the picked name
    // is selected again before it is read.
    if (m_pickFrom >= 0) SetSelection(m_pickFrom, m_pickTo);
    wxString picked = GetStringSelection();
    if (!picked.empty() && m_workbench) {
        m_workbench->SetWorkBenchVar(picked);
        // A single-line label drops its highlight once the name is passed on; a multi-line one
        // keeps it.
        if (!IsMultiLine()) {
            long from = 0, to = 0;
            GetSelection(&from, &to);
            SetSelection(to, to);
        }
    }
    if (GetParent()) GetParent()->SetFocus();
}
