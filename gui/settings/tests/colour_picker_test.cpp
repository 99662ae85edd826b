// The colour picker and the colour dialog in real windows: the native dialog is answered
// from a timer, and what the picker shows is read back from the X server's screen.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/arrstr.h>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "gui/app/tests/native_windows.h"
#include "gui/settings/tests/preferences_test_support.h"
#include "gui/settings/wxPelgorColourData.h"
#include "gui/settings/wxPelgorColourDialog.h"
#include "gui/settings/wxPelgorColourPickerControl.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {
using namespace preferences_test;

using namespace native_windows;

// The shown colour dialog as the user leaves it: colour chosen, one colour of the palette
// (the custom colours) changed, then the GTK response. Runs from a timer inside the
// dialog's modal loop; false while none shows.
bool answer_colour_dialog(const wxColour &colour, int custom_index, const wxColour &custom, int response)
{
    struct rgba {
        double red, green, blue, alpha;
    } value{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
    auto selection_of = gtk_entry<void *(*)(void *)>("gtk_color_selection_dialog_get_color_selection");
    auto set_rgba = gtk_entry<void (*)(void *, const rgba *)>("gtk_color_selection_set_current_rgba");
    auto settings = gtk_entry<void *(*)()>("gtk_settings_get_default");
    auto get_property = gtk_entry<void (*)(void *, const char *, ...)>("g_object_get");
    auto set_property = gtk_entry<void (*)(void *, const char *, ...)>("g_object_set");
    if (!selection_of || !set_rgba || !settings || !get_property || !set_property) return false;
    void *dialog = find_visible_window("gtk_color_selection_dialog_get_type");
    if (!dialog) return false;
    set_rgba(selection_of(dialog), &value);
    // the palette is one text of "#rrggbb" entries joined by colons
    char *palette_text = nullptr;
    get_property(settings(), "gtk-color-palette", &palette_text, nullptr);
    wxArrayString entries = wxSplit(wxString::FromUTF8(palette_text ? palette_text : ""), ':');
    free(palette_text);
    while (static_cast<int>(entries.size()) <= custom_index) entries.push_back(wxS("#000000"));
    entries[custom_index] = custom.GetAsString(wxC2S_HTML_SYNTAX);
    set_property(settings(), "gtk-color-palette", wxJoin(entries, ':').utf8_str().data(), nullptr);
    respond_native_dialog(dialog, response);
    return true;
}

class answer_timer : public wxTimer {
public:
    explicit answer_timer(std::function<bool()> answer) : m_answer(std::move(answer)) { Start(100); }
    void Notify() override
    {
        if (!m_answered && m_answer()) m_answered = true;
    }
    bool answered() const { return m_answered; }

private:
    std::function<bool()> m_answer;
    bool m_answered = false;
};

constexpr int gtk_ok = -5, gtk_cancel = -6;

// The pixel at a point of window as the X server shows it, as "#RRGGBB". The toolkit's
// screen copy can lag behind GTK's redraws; the server's own picture does not.
std::string screen_pixel(wxWindow *window, const wxPoint &at)
{
    const wxPoint p = window->ClientToScreen(at);
    const std::string command = "import -window root -crop 1x1+" + std::to_string(p.x) + "+" + std::to_string(p.y) +
                                " -depth 8 txt:- 2>/dev/null";
    std::string text;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    // "0,0: (255,0,0)  #FF0000  red"
    const size_t hash = text.find('#', text.find('\n'));
    return hash == std::string::npos ? text : text.substr(hash, 7);
}

// The pixel once it matches (GTK redraws when its own loop comes round), or the last one
// seen after two seconds.
std::string pixel_when(wxWindow *window, const wxPoint &at, const std::function<bool(const std::string &)> &wanted)
{
    std::string pixel;
    for (int wait = 0; wait < 40; wait++) {
        pump_events();
        pixel = screen_pixel(window, at);
        if (wanted(pixel)) break;
        wxMilliSleep(50);
    }
    return pixel;
}

std::string pixel_when(wxWindow *window, const wxPoint &at, const std::string &expected)
{
    return pixel_when(window, at, [&expected](const std::string &pixel) { return pixel == expected; });
}

class ColourPicker : public testing::Test {
protected:
    void SetUp() override
    {
        set_engine_defaults();
        // the start-up defaults leave the custom colours to the settings file
        for (size_t i = 0; i < std::size(session_preferences().custom_colours); i++)
            set_preference(&tag_engine_preferences::custom_colours, i, 0);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("picker"));
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        m_picker = new wxPelgorColourPickerControl(m_frame, wxID_ANY, wxColour(255, 0, 0), wxDefaultPosition,
                                                   m_frame->FromDIP(wxSize(80, 40)));
        sizer->Add(m_picker, wxSizerFlags().Border(wxALL, 10));
        m_frame->SetSizerAndFit(sizer);
        m_frame->Show();
        pump_events();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        pump_events();
    }
    void click()
    {
        wxCommandEvent event(wxEVT_BUTTON, m_picker->GetId());
        event.SetEventObject(m_picker);
        m_picker->ProcessWindowEvent(event);
    }

    wxFrame *m_frame = nullptr;
    wxPelgorColourPickerControl *m_picker = nullptr;
};

TEST_F(ColourPicker, ConfirmedChoiceTakesColourAndCustomColours)
{
    // custom colour 4 is black in the program's set, so its stale key goes
    write_settings("[pelgor]\nCustomColor 4=1-2-3\n");
    set_preference(&tag_engine_preferences::custom_colours, 1, 0x0000FF);
    answer_timer answer([] { return answer_colour_dialog(wxColour(0, 128, 255), 2, wxColour(10, 20, 30), gtk_ok); });
    click();
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(m_picker->GetColour(), wxColour(0, 128, 255));
    EXPECT_EQ(session_preferences().custom_colours[2], 0x1E140A);
    EXPECT_EQ(settings_value("CustomColor 2"), "10-20-30");
    EXPECT_EQ(settings_value("CustomColor 1"), "255-0-0");  // loaded from the set, kept
    EXPECT_EQ(settings_value("CustomColor 4"), "-");

    // the next dialog starts from the set the first one confirmed
    wxPelgorColourDialog next(m_frame, wxColour(1, 2, 3));
    EXPECT_EQ(next.GetColourData().GetCustomColour(2), wxColour(10, 20, 30));
    EXPECT_EQ(next.GetColourData().GetColour(), wxColour(1, 2, 3));
}

TEST_F(ColourPicker, CancelChangesNothing)
{
    write_settings("[pelgor]\nCustomColor 4=1-2-3\n");
    set_preference(&tag_engine_preferences::custom_colours, 4, 0x030201);
    answer_timer answer([] { return answer_colour_dialog(wxColour(0, 0, 255), 4, wxColour(9, 9, 9), gtk_cancel); });
    click();
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(m_picker->GetColour(), wxColour(255, 0, 0));
    EXPECT_EQ(session_preferences().custom_colours[4], 0x030201);
    EXPECT_EQ(settings_value("CustomColor 4"), "1-2-3");
}

TEST_F(ColourPicker, DialogOnCallersDataLoadsTheSetIntoIt)
{
    set_preference(&tag_engine_preferences::custom_colours, 15, 0x00FF00);
    wxColourData data;
    data.SetColour(wxColour(7, 8, 9));
    data.SetCustomColour(15, wxColour(1, 1, 1));
    wxPelgorColourDialog dialog(m_frame, &data);
    EXPECT_EQ(data.GetCustomColour(15), wxColour(0, 255, 0));
    EXPECT_EQ(dialog.GetColourData().GetCustomColour(15), wxColour(0, 255, 0));
    EXPECT_EQ(dialog.GetColourData().GetColour(), wxColour(7, 8, 9));
    EXPECT_EQ(wxPelgorColourData().GetCustomColour(15), wxColour(0, 255, 0));
}

TEST_F(ColourPicker, SwatchGreyWhenDisabledAndOutlinedUnderThePointer)
{
    const std::string red = "#FF0000", black = "#000000";
    const wxSize size = m_picker->GetClientSize();
    const wxPoint centre(size.x / 2, size.y / 2);
    EXPECT_EQ(pixel_when(m_picker, centre, red), red);
    // the swatch fills the button inside the toolkit's frame: its left edge is near
    wxPoint edge(0, size.y / 2);
    while (edge.x < centre.x && screen_pixel(m_picker, edge) != red) edge.x++;
    EXPECT_LT(edge.x, size.x / 4);

    wxUIActionSimulator pointer;
    pointer.MouseMove(m_picker->ClientToScreen(centre));
    EXPECT_EQ(pixel_when(m_picker, edge, black), black);
    EXPECT_TRUE(m_picker->IsHovered());

    // disabled: a grey swatch (the toolkit lightens it further), no outline, at once
    auto grey = [](const std::string &pixel) {
        if (pixel.size() != 7) return false;
        const long value = std::strtol(pixel.c_str() + 1, nullptr, 16);
        const int r = value >> 16, g = (value >> 8) & 0xFF, b = value & 0xFF;
        return r >= 0xC0 && std::abs(r - g) <= 4 && std::abs(g - b) <= 4;
    };
    m_picker->Enable(false);
    EXPECT_PRED1(grey, pixel_when(m_picker, centre, grey));
    EXPECT_PRED1(grey, pixel_when(m_picker, edge, grey));
    save_screenshot(m_frame, "colour_picker_disabled.png");

    m_picker->Enable(true);
    pointer.MouseMove(m_frame->ClientToScreen(wxPoint(0, 0)));
    m_picker->SetColour(wxColour(0, 0, 255));
    EXPECT_EQ(pixel_when(m_picker, edge, "#0000FF"), "#0000FF");
    EXPECT_FALSE(m_picker->IsHovered());
    save_screenshot(m_frame, "colour_picker.png");
}

}  // namespace
