// Applying an edited control object to its control: caption, colours and font of the kind,
// the items of a choice or list box from the display part (one per line), the number a box
// shows, the picture of a button.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "engine/sketch/control_kinds.h"
#include "engine/sketch/control_text.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/sketch/sketch_pictures.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchGUIObject.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

// The display part's lines as items: empty lines give none, blanks stay.
template <class T> void PopulateListbox_FromListInCommentString(T *control, const tag_node_object *record)
{
    // Clearing first makes repeated application replace the items instead of appending a second
    // set.
    control->Clear();
    wxArrayString items;
    for (const std::string &item : control_list_items(std::string(GetCommentStringFromWord(record, 0).utf8_str())))
        items.Add(wxString::FromUTF8(item));
    if (!items.empty()) control->Append(items);
}

}  // namespace

// Entry point after an edit: it re-reads the record and hands it to the handler for the control's
// kind.
void wxPelgorSketchGUIObject::OnPropertiesChanged()
{
    const tag_node_object *record = GetRecord();
    if (!record) {
        wxFAIL_MSG(wxS("OnPropertiesChanged: false"));
        return;
    }
    if (!m_control) return;  // kinds 65 to 70
    // The variant must be refreshed before the switch, because the text box, choice and list box
    // handlers branch on it.
    m_variant = record->option11;
    switch (m_controlType) {
    case control_button: OnPropertiesChanged_wxButton(record); break;
    case control_text_box: OnPropertiesChanged_wxTextCtrl(record); break;
    case control_choice: OnPropertiesChanged_wxChoice(record); break;
    case control_list_box: OnPropertiesChanged_wxListbox(record); break;
    default:
        // Kinds in this range without a case of their own get only a caption and a background
        // colour.
        if (m_controlType >= control_static_text && m_controlType <= control_check_list)
            OnPropertiesChanged_Default(record);
        else
            wxFAIL_MSG(wxS("OnPropertiesChanged: false"));
        break;
    }
}

void wxPelgorSketchGUIObject::SetLabelFromRecord(const tag_node_object *record)
{
    const wxString label = GetObjectLabelText(record);
    // The label is set only when it differs, which spares the control a needless update.
    if (m_control->GetLabel() != label) m_control->SetLabel(label);
}

void wxPelgorSketchGUIObject::OnPropertiesChanged_Default(const tag_node_object *record)
{
    SetLabelFromRecord(record);
    SetControlBackgroundColour(m_control, record, GetViewBackgroundColour());
}

void wxPelgorSketchGUIObject::OnPropertiesChanged_wxButton(const tag_node_object *record)
{
    auto *button = static_cast<wxButton *>(m_control);
    SetLabelFromRecord(record);
    SetControlBackgroundColour(button, record, get_display_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    // The text colour applies only when bit 0x02 of extras is set and the stored colour is not -1,
    // the value for no colour.
    if ((record->extras & 0x02) && record->font.colour != -1)
        button->SetForegroundColour(get_display_colour(colour_from_packed(record->font.colour)));
    // Bit 0x20 of extras does the same for the font, which also has to be valid before it is
    // applied.
    if (record->extras & 0x20) {
        wxFont font(GetSketchObjectFont(GetObjectDefaultsView(m_sketchState, record), record));
        if (font.IsOk()) button->SetFont(font);
    }
    // The old picture is removed first, so a button whose reference is now 0, or whose picture
    // fails to load, ends up without one.
    button->SetBitmap(wxNullBitmap);
    const int picture = static_cast<int>(record->reference);
    const wxString svg = picture > 0 ? SketchPictureSvgName(picture) : wxString();
    if (!svg.empty()) {
        wxBitmap bitmap = LoadSvgBitmap(svg, sketch_icon_size(), sketch_icon_size());
        if (bitmap.IsOk()) button->SetBitmap(bitmap, wxLEFT);
    }
    button->Refresh(true);
}

// Order matters here: a variant 0 box is bound to its variable first, and only then is its initial
// value set, so the value shown follows the new binding.
void wxPelgorSketchGUIObject::OnPropertiesChanged_wxTextCtrl(const tag_node_object *record)
{
    // a changed settings text binds the box again at once
    if (m_variant == 0) BindToModelVariable(GetModel(), record);
    SetInitialValue_wxTextCtrl();
}

// Variant 0 takes its items from the record's text and variant 1 from the model's subscripts;
// anything else is reported as a failure.
void wxPelgorSketchGUIObject::OnPropertiesChanged_wxChoice(const tag_node_object *record)
{
    auto *choice = static_cast<wxChoice *>(m_control);
    if (m_variant == 0) {
        PopulateListbox_FromListInCommentString(choice, record);
    } else if (m_variant == 1) {
        // FillSubscriptControl serves both kinds of control: the list box goes second and the
        // choice third, with null for the one not used.
        FillSubscriptControl(record, nullptr, choice);
    } else {
        wxFAIL_MSG(wxS("OnPropertiesChanged_wxChoice: false"));
    }
}

void wxPelgorSketchGUIObject::OnPropertiesChanged_wxListbox(const tag_node_object *record)
{
    auto *list = static_cast<wxListBox *>(m_control);
    // Emptying the list here covers every variant, so an unknown one leaves an empty list instead
    // of the previous items.
    list->Clear();
    if (m_variant == 0) {
        PopulateListbox_FromListInCommentString(list, record);
    } else if (m_variant == 1) {
        FillSubscriptControl(record, list, nullptr);
    } else {
        wxFAIL_MSG(wxS("OnPropertiesChanged_wxListbox: false"));
    }
    const long style = GetStyle_wxListbox(record);
    // The old selection-mode bits are masked out before the new style is added; otherwise a list
    // changed from multiple to extended would carry both. The other window style bits survive.
    list->SetWindowStyleFlag((list->GetWindowStyleFlag() & ~(wxLB_SINGLE | wxLB_MULTIPLE | wxLB_EXTENDED)) | style);
}
