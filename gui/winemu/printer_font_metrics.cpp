// Widths of text on printed pages from the metric files of the standard page fonts.
#include "gui/winemu/printer_font_metrics.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace winemu {

namespace {

// Where the page fonts' metric files are installed (the fonts the PostScript renderer
// substitutes for Helvetica, Times and Courier, with their widths).
constexpr const char metrics_folder[] = "/usr/share/fonts/type1/urw-base35/";
constexpr int units_per_em = 1000;

using width_table = std::array<int16_t, 256>;

// The face the printer DC picks for font, as it picks its page font.
std::string metric_file(const wxFont &font)
{
    const bool bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
    const bool italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
    const char *style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    switch (font.GetFamily()) {
    case wxFONTFAMILY_MODERN:
    case wxFONTFAMILY_TELETYPE: return std::string("NimbusMonoPS-") + style;
    case wxFONTFAMILY_ROMAN: return std::string("NimbusRoman-") + style;
    case wxFONTFAMILY_SCRIPT: return "Z003-MediumItalic";
    default: return std::string("NimbusSans-") + style;
    }
}

// The widths of the ISO Latin-1 codes the page encodes its text in: the metric file's
// encoded characters, with the two quotes Latin-1 places apart by their glyph names; a
// character the file does not give keeps half the size. False when the file is not there.
bool read_widths(const std::string &face, width_table *widths)
{
    widths->fill(units_per_em / 2);
    FILE *in = fopen((metrics_folder + face + ".afm").c_str(), "r");
    if (!in) return false;
    char line[512];
    while (fgets(line, sizeof line, in)) {
        int code = 0, width = 0;
        char name[64] = "";
        if (sscanf(line, "C %d ; WX %d ; N %63s", &code, &width, name) != 3) continue;
        if (strcmp(name, "quotesingle") == 0) code = '\'';
        else if (strcmp(name, "grave") == 0) code = '`';
        else if (code == '\'' || code == '`') continue;
        if (code >= 0 && code < 256) (*widths)[static_cast<size_t>(code)] = static_cast<int16_t>(width);
    }
    fclose(in);
    return true;
}

}  // namespace

bool printer_text_width(const wxFont &font, const wxString &text, double logical_per_point, int32_t *width)
{
    // read once per face, on the main thread that draws every page
    static std::map<std::string, std::pair<bool, width_table>> faces;
    const std::string face = metric_file(font);
    auto found = faces.find(face);
    if (found == faces.end()) {
        width_table widths{};
        const bool read = read_widths(face, &widths);
        found = faces.emplace(face, std::make_pair(read, widths)).first;
    }
    if (!found->second.first) return false;
    int64_t sum = 0;
    for (wxUniChar c : text) {
        const uint32_t code = c.GetValue();
        sum += found->second.second[code < 256 ? code : '?'];
    }
    const double points = static_cast<double>(sum) * font.GetFractionalPointSize() / units_per_em;
    *width = static_cast<int32_t>(points * logical_per_point + 0.5);
    return true;
}

}  // namespace winemu
