// Helpers of the sketch defaults page and the view defaults dialog.
#include "gui/settings/sketch_default_controls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/preference_pages_messages.h"

// Turns a colour button and its optional automatic box into one number for the engine, and builds
// the notes about the automatic font. The two functions share no state.
void StoreButtonColour(const wxButton *button, const wxCheckBox *automatic, int32_t &out)
{
    if (automatic && automatic->GetValue()) {
        out = -1;
        return;
    }
    // The mask clears the top byte, so no colour can be mistaken for -1: 255, 128, 0 gives
    // 0x0080FF.
    out = static_cast<int32_t>(button->GetBackgroundColour().GetRGB() & 0xFFFFFF);
}

void AddDefaultFontNotes(wxWindow *parent, wxSizer *sizer)
{
    for (long key : {key_pp_vd_font_note_1, key_pp_vd_font_note_2}) {
        auto *note = new wxStaticText(parent, wxID_STATIC, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                                      wxS("staticText"));
        sizer->Add(note, wxSizerFlags().Border(wxALL, 5));
    }
}
