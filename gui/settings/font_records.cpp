// Font record conversions.
#include "gui/settings/font_records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <wx/font.h>

int32_t colour_to_record(const wxColour &colour)
{
    return static_cast<int32_t>(colour.GetRGB());
}

wxColour record_to_colour(int32_t colour)
{
    // -1 and -2 mean "none" and "the owner's default": both draw as black text
    if (colour < 0) return *wxBLACK;
    wxColour result;
    result.SetRGB(static_cast<wxUint32>(colour));
    return result;
}

wxFontData yfont_to_wxFontData(const yfont &font)
{
    wxFontInfo info(font.size > 0 ? font.size : 12);
    info.FaceName(wxString::FromUTF8(font.face))
        .Bold((font.style & font_bold) != 0)
        .Italic((font.style & font_italic) != 0)
        .Underlined((font.style & font_underline) != 0)
        .Strikethrough((font.style & font_strikeout) != 0);
    wxFontData data;
    const wxFont made(info);
    data.SetInitialFont(made);
    data.SetChosenFont(made);
    data.SetColour(record_to_colour(font.colour));
    return data;
}

void wxFontData_to_yfont(const wxFontData &data, yfont &font)
{
    const wxFont chosen = data.GetChosenFont();
    // held in a string of its own: the buffer of a temporary name would be gone at the copy
    const std::string face = chosen.GetFaceName().utf8_string();
    std::memset(font.face, 0, sizeof font.face);
    std::strncpy(font.face, face.c_str(), sizeof font.face - 1);
    font.size = static_cast<int8_t>(std::clamp(chosen.GetPointSize(), 1, 127));
    uint8_t style = font.style & (font_style_v | font_style_d);
    if (chosen.GetWeight() >= wxFONTWEIGHT_BOLD) style |= font_bold;
    if (chosen.GetStyle() != wxFONTSTYLE_NORMAL) style |= font_italic;
    if (chosen.GetUnderlined()) style |= font_underline;
    if (chosen.GetStrikethrough()) style |= font_strikeout;
    font.style = style;
    font.colour = colour_to_record(data.GetColour());
}
