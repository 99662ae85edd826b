// The preferences store on the toolkit's file configuration: what each kind of key does to
// its field when the file holds it and when it does not, and the built-in defaults.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "gui/settings/settings_config.h"
#include "gui/settings/settings_folder.h"
#include "engine/runtime/pooled_preference.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

class SettingsConfig : public testing::Test {
protected:
    void SetUp() override
    {
        // the texts are copied, as a read of the settings may free those the record holds
        for (int i = 0; i < 2; i++) {
            const char *text = session_preferences().*texts[i];
            keptTexts[i] = text ? std::optional<std::string>(text) : std::nullopt;
        }
        for (int i = 0; i < 3; i++) keptPooled[i] = pooled(session_preferences().*pooledFields[i]);
    }
    void TearDown() override
    {
        std::filesystem::remove(path());
        // the rest of the preferences are put back when the test ends
        for (int i = 0; i < 2; i++) set_preference_text(texts[i], keptTexts[i] ? keptTexts[i]->c_str() : nullptr);
        for (int i = 0; i < 3; i++) set_pooled_preference(pooledFields[i], keptPooled[i].empty() ? nullptr : keptPooled[i].c_str());
    }
    static constexpr char *tag_engine_preferences::*texts[2] = {&tag_engine_preferences::print_caption,
                                                               &tag_engine_preferences::printer_name};
    static constexpr uint32_t tag_engine_preferences::*pooledFields[3] = {
        &tag_engine_preferences::io_object_tool, &tag_engine_preferences::struxel_path, &tag_engine_preferences::lumadoc_path};
    std::optional<std::string> keptTexts[2];
    std::string keptPooled[3];
    static std::string path() { return std::string(GetSettingsFileName().utf8_str()); }
    static void write(const std::string &text) { std::ofstream(path()) << text; }
    static std::string pooled(uint32_t offset)
    {
        return offset && GV.engine_strings ? hblk_text(GV.engine_strings, offset) : "";
    }
    settings_config_holder holder;
};

TEST_F(SettingsConfig, TheFileNameFollowsTheSettingsFolder)
{
    const wxString folder = GetSettingsFolder();
    EXPECT_TRUE(folder.EndsWith(wxS("/")));
    EXPECT_EQ(GetSettingsFileName(), folder + wxS("Pelgor Nilo settings.ini"));
    // the object reads that file, its keys at the top
    write("IconSize=4\n");
    EXPECT_EQ(CreateSettingsConfig(holder), 1);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->ReadLong(wxS("IconSize"), 0), 4);
}

TEST_F(SettingsConfig, KeysFillTheirFields)
{
    write("PrintOrient=1\nExcelRowLetter=76\nExcelConnectionType=1\nPrintWidth=7.5\n"
          "PrintTextHandle=Page caption\nConsoleWidth=800\nSketchDefaultFont=Arial|14|B|255-0-0\n"
          "DefaultVariableFaceFont=Arial\nnewgui_sketch=1\nDefaultIOObjectType=2\n"
          "DefaultIOObjectWorkbenchTool=Graph\nIconSize=3\nStruxelPath=/opt/struxel\n");
    set_preference(&tag_engine_preferences::print_options, 0, 9);  // no key: becomes 0
    set_preference(&tag_engine_preferences::err_dim, 0, 33);       // no key: stays
    set_preference_font_size(&tag_engine_preferences::default_fonts, 0, 11);
    int32_t ioType = -1;
    EXPECT_EQ(ReadSettingsConfig(holder, &ioType), 0);
    const tag_engine_preferences &p = session_preferences();
    EXPECT_EQ(p.print_options[0], 0);
    EXPECT_EQ(p.print_options[2], 1);
    EXPECT_EQ(p.xls_row_char, 'L');
    EXPECT_EQ(p.xls_column_char, 0) << "a letter without its key";
    EXPECT_EQ(p.xls_options[1], 1);
    EXPECT_FLOAT_EQ(p.print_dimensions[0], 7.5f);
    ASSERT_NE(p.print_caption, nullptr);
    EXPECT_STREQ(p.print_caption, "Page caption");
    EXPECT_EQ(p.err_dim[0], 33);
    EXPECT_EQ(p.err_dim[2], 800);
    EXPECT_STREQ(p.default_fonts[1].face, "Arial");
    EXPECT_EQ(p.default_fonts[1].size, 14);
    EXPECT_EQ(p.default_fonts[1].colour, 0x0000FF) << "red, stored as 0xBBGGRR";
    EXPECT_EQ(p.default_fonts[0].size, 11) << "a font without its key stays";
    EXPECT_STREQ(p.proportional_face, "Arial");
    EXPECT_EQ(p.NewGui[2], 1);
    EXPECT_EQ(ioType, 2);
    EXPECT_EQ(pooled(p.io_object_tool), "Graph");
    EXPECT_EQ(p.icon_size, 3);
    EXPECT_EQ(pooled(p.struxel_path), "/opt/struxel");
    // reading writes nothing back
    std::ifstream in(path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("PrintTime"), std::string::npos);
}

TEST_F(SettingsConfig, AnEmptyFileEmptiesTextsAndBytesAndKeepsNumbers)
{
    write("PrintTextHandle=caption\nStruxelPath=/opt/struxel\nDefaultVariableFaceFont=Arial\n");
    ReadSettingsConfig(holder);
    ASSERT_NE(session_preferences().struxel_path, 0u);
    write("");
    set_preference(&tag_engine_preferences::icon_size, 2);
    set_preference(&tag_engine_preferences::print_dimensions, 1, 4.25f);
    set_preference(&tag_engine_preferences::screen_opt2, 3, 1);
    int32_t ioType = 5;
    ReadSettingsConfig(holder, &ioType);
    const tag_engine_preferences &p = session_preferences();
    EXPECT_EQ(p.screen_opt2[3], 0);
    EXPECT_EQ(p.icon_size, 2);
    EXPECT_FLOAT_EQ(p.print_dimensions[1], 4.25f);
    ASSERT_NE(p.print_caption, nullptr);
    EXPECT_STREQ(p.print_caption, "");
    EXPECT_EQ(p.struxel_path, 0u);
    EXPECT_EQ(p.io_object_tool, 0u);
    EXPECT_STREQ(p.proportional_face, "");
    EXPECT_EQ(ioType, 5);
}

TEST_F(SettingsConfig, DefaultsLeaveTheFonts)
{
    set_preference_font_size(&tag_engine_preferences::graph_fonts, 1, 27);
    set_preference_font_face(&tag_engine_preferences::graph_fonts, 1, "Arial");
    set_preference_text(&tag_engine_preferences::print_caption, "old");
    set_preference(&tag_engine_preferences::xls_row_char, 'X');
    set_preference(&tag_engine_preferences::NewGui, 1, 0);
    set_preference(&tag_engine_preferences::sel_dim, 3, 5);
    SetDefaultPreferences();
    const tag_engine_preferences &p = session_preferences();
    EXPECT_EQ(p.graph_fonts[1].size, 27);
    EXPECT_STREQ(p.graph_fonts[1].face, "Arial");
    EXPECT_STREQ(p.proportional_face, "Verdana");
    EXPECT_EQ(p.print_caption, nullptr);
    EXPECT_EQ(p.xls_row_char, 82);
    EXPECT_EQ(p.xls_column_char, 67);
    EXPECT_EQ(p.xls_options[1], 2);
    EXPECT_EQ(p.print_options[0], 1);
    EXPECT_EQ(p.NewGui[1], 1);
    EXPECT_EQ(p.NewGui2[0], 1);
    EXPECT_EQ(p.graphics_options[3], 2);
    EXPECT_EQ(p.screen_opt2[3], 1);
    EXPECT_EQ(p.sel_dim[3], 647);
    EXPECT_EQ(p.err_dim[2], 1679);
    EXPECT_EQ(p.icon_size, 1);
    EXPECT_FLOAT_EQ(p.print_dimensions[0], 10);
}

}  // namespace
