// The work-in-progress window: layout, animation, texts and its end.
//
// Layouts:   labels top to bottom   SetTexts takes the second text   SetLabelTexts without one
//   0        first, second          no                               blanks it
//   1        second, first          yes                              keeps it
//   2        first, second          yes                              blanks it
//   3        first, second          no                               blanks it
//   4        second, first          no                               blanks it
#include "gui/mainwindow/wxPelgorWipWindow.h"

#include <wx/animate.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/app_support/resource_archive.h"

namespace {
constexpr int text_points = 14;
constexpr int label_width = 300;
constexpr int label_border = 5;
constexpr int row_border = 20;
const char animation_member[] = "rhombus_animation.gif";

bool second_on_top(unsigned layout) { return layout == 1 || layout == 4; }
bool second_changeable(unsigned layout) { return layout == 1 || layout == 2; }
}  // namespace

wxPelgorWipWindow::wxPelgorWipWindow(wxWindow *parent, const wxString &title, long buttonFlags,
                                     const wxString &firstText, const wxString &secondText, unsigned layout,
                                     bool fixedTexts)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxTAB_TRAVERSAL,
               wxS("dialog")),
      m_firstText(firstText),
      m_secondText(secondText),
      m_layout(layout),
      m_fixedTexts(fixedTexts)
{
    wxFont font(wxFontInfo(text_points).Family(wxFONTFAMILY_SWISS));
    auto *texts = new wxBoxSizer(wxVERTICAL);
    m_firstLabel = new wxStaticText(this, wxID_ANY, firstText, wxDefaultPosition, wxSize(FromDIP(label_width), -1),
                                    0, wxS("staticText"));
    m_secondLabel = new wxStaticText(this, wxID_ANY, secondText, wxDefaultPosition,
                                     wxSize(FromDIP(label_width), -1), 0, wxS("staticText"));
    if (m_layout <= 4) {
        wxStaticText *top = second_on_top(m_layout) ? m_secondLabel : m_firstLabel;
        wxStaticText *bottom = top == m_firstLabel ? m_secondLabel : m_firstLabel;
        texts->Add(top, wxSizerFlags(0).Border(wxALL, label_border));
        texts->Add(bottom, wxSizerFlags(0).Border(wxALL, label_border));
    } else {
        wxFAIL_MSG("false");
    }
    m_firstLabel->SetFont(font);
    m_secondLabel->SetFont(font);

    auto *row = new wxBoxSizer(wxHORIZONTAL);
    CreateAnimation();
    row->Add(m_animationCtrl, wxSizerFlags(0).Border(wxALL, row_border));
    row->Add(texts, wxSizerFlags(1).Border(wxRIGHT | wxTOP | wxBOTTOM, row_border));
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, wxSizerFlags(0));
    if (wxSizer *buttons = CreateStdDialogButtonSizer(buttonFlags))
        top->Add(buttons, wxSizerFlags(1).Expand().Border(wxALL));
    SetSizerAndFit(top);
    Centre(wxBOTH);
}

wxPelgorWipWindow::~wxPelgorWipWindow() = default;

void wxPelgorWipWindow::CreateAnimation()
{
    m_animationCtrl = new wxAnimationCtrl(this, wxID_ANY, wxNullAnimation, wxDefaultPosition, wxDefaultSize,
                                          wxBORDER_NONE, wxS("animationctrl"));
    // without the member the window works with an empty control
    if (LoadAnimationFromResourceFile(m_animationCtrl, wxString::FromUTF8(animation_member), -1)) {
        m_animationCtrl->SetSize(m_animationCtrl->GetAnimation().GetSize());
        m_animationCtrl->SetMinSize(m_animationCtrl->GetAnimation().GetSize());
        m_animationCtrl->Play();
    }
}

void wxPelgorWipWindow::End(int code)
{
    EndModal(code == 0 ? wxID_OK : code);
}

void wxPelgorWipWindow::SetTexts(const char *first, const char *second)
{
    wxMutexLocker guard(m_textMutex);
    if (m_fixedTexts) return;
    if (first) m_firstText = wxString::FromUTF8(first);
    if (second && second_changeable(m_layout)) m_secondText = wxString::FromUTF8(second);
}

void wxPelgorWipWindow::UpdateTexts()
{
    wxMutexLocker guard(m_textMutex);
    if (m_firstLabel->GetLabel() != m_firstText) m_firstLabel->SetLabel(m_firstText);
    if (m_secondLabel->GetLabel() != m_secondText) m_secondLabel->SetLabel(m_secondText);
}

void wxPelgorWipWindow::SetLabelTexts(const wxString *first, const wxString *second)
{
    if (m_fixedTexts) return;
    m_firstLabel->SetLabel(first ? *first : wxString());
    if (second) {
        m_secondLabel->SetLabel(*second);
    } else if (m_layout != 1) {
        if (m_layout != 0) wxFAIL_MSG("false");
        m_secondLabel->SetLabel(wxString());
    }
}

wxString wxPelgorWipWindow::GetFirstLabel() const { return m_firstLabel->GetLabel(); }
wxString wxPelgorWipWindow::GetSecondLabel() const { return m_secondLabel->GetLabel(); }
bool wxPelgorWipWindow::HasAnimation() const
{
    return m_animationCtrl && m_animationCtrl->GetAnimation().IsOk();
}
