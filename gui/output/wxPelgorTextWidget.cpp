// The text widget: its label, font steps, wheel zoom and scrolling to new text.
#include "gui/output/wxPelgorTextWidget.h"

#include <algorithm>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "gui/app_support/scroll_bars.h"
#include "gui/output/wxPelgorSelectableLabel.h"

namespace {
constexpr double font_step = 1.2;
}

wxPelgorTextWidget::wxPelgorTextWidget(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                       const wxPoint &pos, const wxSize &size, long style)
    : wxPelgorOutputWidget(parent, wxID_ANY, pos, size, style)
{
    outputKind = output_text;
    label = new wxPelgorSelectableLabel(this, workbench, wxString(), GetFont(),
                                        wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT),
                                        wxTE_READONLY | wxTE_MULTILINE | wxTE_PROCESS_TAB | wxTE_RICH2 |
                                            wxTE_NOHIDESEL | wxBORDER_NONE | wxHSCROLL);
    label->Bind(wxEVT_MOUSEWHEEL, &wxPelgorTextWidget::OnMouseWheel, this);
    // lines are not wrapped: the bar under them shows that a long one goes on
    show_lasting_scroll_bars(label);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(label, 1, wxEXPAND);
    SetSizer(sizer);
}

void wxPelgorTextWidget::ApplyFont(const wxFont &font)
{
    SetFont(font);
    wxTextAttr style = label->GetDefaultStyle();
    style.SetFont(font, wxTEXT_ATTR_FONT);
    label->SetDefaultStyle(style);
    label->SetFont(font);
    label->SetStyle(0, label->GetLastPosition(), style);
}

void wxPelgorTextWidget::StepFont(double factor)
{
    wxFont font = label->GetDefaultStyle().HasFont() ? label->GetDefaultStyle().GetFont() : label->GetFont();
    font.SetFractionalPointSize(font.GetFractionalPointSize() * factor);
    ApplyFont(font);
}

void wxPelgorTextWidget::MakeFontLarger() { StepFont(font_step); }
void wxPelgorTextWidget::MakeFontSmaller() { StepFont(1.0 / font_step); }

void wxPelgorTextWidget::ShowLastPosition()
{
    // the first character added, at the start of its line: the character before it ends the
    // previous line, and showing that scrolled a long line's end into view, cutting off the
    // start of every line
    label->ShowPosition(std::min(static_cast<long>(endPosition), label->GetLastPosition()));
}

void wxPelgorTextWidget::OnMouseWheel(wxMouseEvent &event)
{
    if (!event.ControlDown() || event.GetWheelDelta() == 0) {
        event.Skip();
        return;
    }
    wheelRemainder += event.GetWheelRotation();
    int steps = wheelRemainder / event.GetWheelDelta();
    wheelRemainder -= steps * event.GetWheelDelta();
    for (; steps > 0; steps--) MakeFontLarger();
    for (; steps < 0; steps++) MakeFontSmaller();
}
