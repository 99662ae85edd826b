// What the sketch panel paints, checked on the pixels of real drawings of a view in a main
// window under a private X server: the fills of words by selection, run mode, tool, drag
// and edit, the hide-level and floating-point-fault frames, units after names, the words'
// own shadow and alignment options, and pictures drawn from bitmaps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/dcmemory.h>
#include <wx/dcgraph.h>
#include <wx/modalhook.h>

#include "engine/files/live_overrides.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/structure_paste.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/sketch/live_options.h"
#include "gui/sketch/sketch_records.h"

namespace {

using namespace sketch_window_test;

// A main window whose run mode, equation editor and floating-point notice the test sets;
// only the sketch's drawing asks them through these.
class painted_frame : public wxPelgorTopWindow {
public:
    int run_mode = run_mode_idle;
    uint32_t edited = 0;
    bool fault = false;
    int GetRunMode() override { return run_mode; }
    uint32_t GetEditedSymbol() override { return edited; }
    bool IsFloatingPointErrorShown() override { return fault; }
    wxString GetFloatingPointErrorNotice() override { return fault ? wxString(wxS("overflow")) : wxString(); }
};

// Boxed words (shape 3) far apart, so that a pixel near a box's top-left corner shows the
// word's fill and nothing else: a constant, a lookup, an auxiliary, a level, and a variable
// that still needs an equation for the models that have one.
const char *const equations =
    "con = 5 ~ Month ~|\n"
    "look((0,0),(1,1)) ~~|\n"
    "aux = con * look(0.5) ~ Month ~|\n"
    "stock = INTEG(aux, 0) ~ Month ~|\n";
const char *const needs_equation = "needs = A FUNCTION OF(con) ~~|\n";
const char *const words =
    "10,1,con,100,100,40,20,3,3,0,0,-1,0,0,0\n"
    "10,2,look,250,100,40,20,3,3,0,0,-1,0,0,0\n"
    "10,3,aux,400,100,40,20,3,3,0,0,-1,0,0,0\n"
    "10,4,stock,100,250,40,20,3,3,0,0,-1,0,0,0\n";
constexpr int con_word = 1, look_word = 2, aux_word = 3, stock_word = 4, needs_word = 5;

// Says No to every modal dialog without showing it.
class answer_no : public wxModalDialogHook {
public:
    int Enter(wxDialog *) override { return wxID_NO; }
    void Exit(wxDialog *) override {}
};

class SketchPainting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_quiet_messages(1); }

    void Open(const std::string &objects, const char *more_equations = "")
    {
        std::string text = std::string("{UTF-8}\n") + equations + more_equations + control_lines + view_head + objects +
                           sketch_end;
        frame = new painted_frame();
        panel = show_model(frame, folder.file("model.mdl"), text);
        ASSERT_NE(panel, nullptr);
        paint(panel);
    }
    void TearDown() override
    {
        live_overrides_clear();
        if (frame) {
            frame->Close(true);
            pump_events();
        }
        release_kept_structure();
    }

    tag_model_window_part *part() { return frame->GetSketchSpecific(); }
    tag_node_object *node(int i) { return GetSketchNode(part_view(part()), i); }
    uint32_t sym(const char *name)
    {
        std::string text = name;
        return find_symbol(frame->GetModel(), text.data(), 0);
    }

    // The panel's drawing of the part of the view in the window, as the screen shows it
    // (selection, beads and frames), into a bitmap of the window's size.
    wxImage Render()
    {
        paint(panel);  // the paint rectangle becomes the window's
        wxSize client = panel->GetClientSize();
        origin = panel->DeviceToLogical(wxPoint(0, 0));
        wxBitmap bitmap(client.x, client.y, 24);
        {
            wxMemoryDC memory(bitmap);
            wxColour background = wxPelgorSketchPanel::GetSketchBackgroundColour(part());
            memory.SetBackground(wxBrush(background));
            memory.Clear();
            wxGCDC dc(memory);
            dc.SetUserScale(panel->GetZoom(), panel->GetZoom());
            dc.SetLogicalOrigin(origin.x, origin.y);
            panel->DrawSketchONEDC(dc, background, true, true);
        }
        return bitmap.ConvertToImage();
    }
    // The whole view as View > Export Sketch > PNG writes it.
    wxImage Export()
    {
        wxString path = wxString::FromUTF8(folder.file("view.png").c_str());
        EXPECT_TRUE(panel->ExportPNG(path));
        origin = panel->GetSketchBounds().GetTopLeft();
        return wxImage(path);
    }
    void Simulate()
    {
        wxCommandEvent event(wxEVT_MENU, id_simulate);
        frame->ProcessWindowEvent(event);
        for (int i = 0; i < 200 && (frame->IsWaiting() || !model_head(frame->GetModel())->slot_types); i++) {
            pump_events();
            wxMilliSleep(20);
        }
    }
    wxColour At(const wxImage &image, int x, int y)
    {
        int px = x - origin.x, py = y - origin.y;
        return wxColour(image.GetRed(px, py), image.GetGreen(px, py), image.GetBlue(px, py));
    }
    // The fill of word index: a pixel inside its box near the top-left corner.
    wxColour Fill(const wxImage &image, int index)
    {
        const tag_node_object *w = node(index);
        return At(image, w->x - w->width + 4, w->y - w->height + 4);
    }

    test_support::temp_folder folder{"sketch_painting"};
    painted_frame *frame = nullptr;
    wxPelgorSketchPanel *panel = nullptr;
    wxPoint origin;
};

std::string rgb(const wxColour &c)
{
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
}

// The look of a pixel with the drawing's smoothing taken out of it.
std::string kind_of(const wxColour &c)
{
    auto high = [](int v) { return v > 200; };
    auto low = [](int v) { return v < 60; };
    if (high(c.Red()) && low(c.Green()) && low(c.Blue())) return "red";
    if (high(c.Red()) && high(c.Green()) && low(c.Blue())) return "yellow";
    if (high(c.Red()) && high(c.Green()) && high(c.Blue())) return "white";
    if (std::abs(c.Red() - 192) < 20 && c.Red() == c.Green() && c.Green() == c.Blue()) return "light grey";
    return rgb(c);
}

// The pixel 3 pixels in from the top-left corner of a picture: inside the frames.
std::string corner(const wxImage &image)
{
    return kind_of(wxColour(image.GetRed(3, 3), image.GetGreen(3, 3), image.GetBlue(3, 3)));
}

// Whether a pixel is part of a black text.
bool text_pixel(const wxColour &c) { return c.Red() < 100 && c.Green() < 100 && c.Blue() < 100; }

TEST_F(SketchPainting, WordFillsShowSelectionRunModesToolsAndEdits)
{
    Open(words);
    const uint32_t aux = sym("aux"), look = sym("look");
    tag_test_input_entry override{};
    override.slot = sym_entry(frame->GetModel(), aux)->first_slot;
    override.function = test_input_step;
    override.symbol = aux;
    struct {
        int row;
        int run_mode, tool;
        uint32_t edited;
        bool overridden;
        int word;
        const char *fill;
    } rows[] = {
        {1, run_mode_idle, sketch_tool_move, 0, false, con_word, "255,255,255"},              // a box without fill on white
        {2, run_mode_live, sketch_tool_lock, 0, false, look_word, "159,255,255"},             // live: lookups can be set
        {3, run_mode_live, sketch_tool_lock, 0, false, con_word, "255,255,255"},              // live: a constant has its slider
        {4, run_mode_live, sketch_tool_lock, 0, true, aux_word, "255,191,255"},               // live: an overridden variable
        {5, 5, sketch_tool_lock, 0, false, con_word, "255,250,100"},                          // sensitivity set-up: constants
        {6, run_mode_save_list_last, sketch_tool_lock, 0, false, stock_word, "204,255,229"},  // every variable with a value
        {7, run_mode_sim_setup, sketch_tool_lock, 0, false, look_word, "159,255,255"},        // simulation set-up: lookups
        {8, run_mode_sim_setup, sketch_tool_lock, 0, false, con_word, "159,255,255"},         //   and constants
        {9, run_mode_sim_setup, sketch_tool_lock, 0, false, aux_word, "255,255,255"},         //   but not auxiliaries
        {10, run_mode_idle, sketch_tool_move, aux, false, aux_word, "57,145,22"},             // open in the equation editor
        {11, run_mode_live, sketch_tool_lock, look, false, look_word, "159,255,255"},         // a run-mode fill wins
    };
    Simulate();  // the types of the values come with the model's first run
    for (const auto &r : rows) {
        frame->run_mode = r.run_mode;
        frame->edited = r.edited;
        panel->SwitchTool(r.tool);
        live_overrides_clear();
        if (r.overridden) live_override_set(override);
        EXPECT_EQ(rgb(Fill(Render(), r.word)), r.fill) << "row " << r.row;
    }
}

TEST_F(SketchPainting, TheEquationsToolShowsTheVariablesThatNeedAnEquation)
{
    Open(std::string(words) + "10,5,needs,250,250,40,20,3,3,0,0,-1,0,0,0\n", needs_equation);
    panel->SwitchTool(sketch_tool_equation);
    wxImage image = Render();
    EXPECT_EQ(rgb(Fill(image, needs_word)), "80,80,80");
    EXPECT_EQ(rgb(Fill(image, con_word)), "255,255,255");
    panel->SwitchTool(sketch_tool_move);
    EXPECT_EQ(rgb(Fill(Render(), needs_word)), "255,255,255") << "only that tool shows it";
}

TEST_F(SketchPainting, SelectedWordsAreHighlightedTheLastOneMost)
{
    Open(words);
    panel->SwitchTool(sketch_tool_move);
    panel->SelectOnly(con_word);
    panel->SelectionAdd(aux_word, true);  // selected last
    wxImage image = Render();
    // white XOR the highlight: (175, 175, 175) for the selection, (255, 255, 125) for the last
    EXPECT_EQ(rgb(Fill(image, con_word)), "80,80,80");
    EXPECT_EQ(rgb(Fill(image, aux_word)), "0,0,130");
    EXPECT_EQ(rgb(Fill(image, look_word)), "255,255,255");
}

TEST_F(SketchPainting, AMergeDragShowsItsTargetRedAndTheDraggedWordClear)
{
    Open(words);
    panel->SwitchTool(sketch_tool_merge);
    paint(panel);
    auto mouse = [&](wxEventType type, const wxPoint &at) {
        wxMouseEvent event(type);
        wxPoint p = panel->LogicalToDevice(at);
        event.m_x = p.x;
        event.m_y = p.y;
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    };
    // look, taken by its upper part, to the lower part of aux: it ends up half below aux
    const wxPoint from(250, 88), to(400, 112);
    mouse(wxEVT_LEFT_DOWN, from);
    for (int k = 1; k <= 4; k++)
        mouse(wxEVT_MOTION, wxPoint(from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4));
    wxImage image = Render();
    EXPECT_EQ(rgb(Fill(image, aux_word)), "255,0,0") << "the merge target";
    // the dragged word is clear and drops no shadow: just below it the view shows
    const tag_node_object *dragged = node(look_word);
    ASSERT_GT(dragged->y - dragged->height, node(aux_word)->y);
    EXPECT_EQ(kind_of(At(image, dragged->x, dragged->y + dragged->height + 1)), "white");
    // the drop asks whether to merge: no, and the drag is taken back
    answer_no no;
    no.Register();
    mouse(wxEVT_LEFT_UP, to);
    pump_events();
    no.Unregister();
    EXPECT_EQ(node(look_word)->x, 250);
}

TEST_F(SketchPainting, AFloatingPointFaultFramesTheViewAndMarksTheActiveSlider)
{
    Open(words);
    frame->run_mode = run_mode_live;
    frame->fault = true;
    panel->GetLiveSketch().SetCurrent(con_word);
    wxImage image = Render();
    EXPECT_EQ(corner(image), "red") << "the frame inside the window's edge";
    EXPECT_EQ(rgb(Fill(image, con_word)), "255,0,0") << "the slider the fault came from";
    EXPECT_EQ(rgb(Fill(image, aux_word)), "255,255,255");

    // on a red view the frame is yellow, and so is the active slider's word
    view_record(part_view(part()))->colours[0] = 0x0000FF;
    image = Render();
    EXPECT_EQ(corner(image), "yellow");
    EXPECT_EQ(rgb(Fill(image, con_word)), "255,255,0");

    frame->fault = false;
    image = Render();
    EXPECT_EQ(corner(image), "red") << "no fault, no frame: the red view";
}

TEST_F(SketchPainting, TheHideLevelFrameShowsTheLevelWhenTheModelAsksForIt)
{
    // a word far to the bottom right leaves the bottom left of the picture to the level
    Open(std::string(words) + "10,5,aux,600,500,40,20,3,2,0,0,-1,0,0,0\n");
    tag_model_block *head = model_head(frame->GetModel());
    struct {
        int row;
        bool option;
        int level, tool;
        const char *expected;
    } rows[] = {
        {1, true, 2, sketch_tool_move, "light grey"},
        {2, false, 2, sketch_tool_move, "white"},
        {3, true, 0, sketch_tool_move, "white"},  // level 0 needs no frame
        {4, true, 2, sketch_tool_lock, "white"},  // nor does the locked sketch
    };
    for (const auto &r : rows) {
        if (r.option) head->byte_269 |= display_option_hide_level_frame;
        else head->byte_269 &= static_cast<uint8_t>(~display_option_hide_level_frame);
        part()->hide_level = r.level;
        panel->SwitchTool(r.tool);
        wxImage image = Export();
        EXPECT_EQ(corner(image), r.expected) << "row " << r.row;
        // the level's text stands at the bottom left: light grey pixels there
        int grey = 0;
        for (int y = image.GetHeight() - 60; y < image.GetHeight() - 6; y++)
            for (int x = 8; x < 200; x++) grey += kind_of(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) == "light grey";
        EXPECT_EQ(grey > 20, std::string(r.expected) != "white") << "row " << r.row;
    }
}

TEST_F(SketchPainting, UnitsFollowTheNamesWhenTheModelAsksForThem)
{
    Open(words);
    tag_model_block *head = model_head(frame->GetModel());
    EXPECT_EQ(panel->GetWordDisplayText(part(), node(con_word), con_word), wxS("con"));
    head->byte_269 |= display_option_units_after_names;
    panel->ClearDrawingCaches();
    EXPECT_EQ(panel->GetWordDisplayText(part(), node(con_word), con_word), wxS("con (Month)"));
    // drawn: the name with its units takes more ink inside the box than the name alone
    auto ink = [&](const wxImage &image) {
        const tag_node_object *w = node(con_word);
        int n = 0;
        for (int x = w->x - w->width + 3; x < w->x + w->width - 3; x++)
            for (int y = w->y - w->height + 3; y < w->y + w->height - 3; y++) n += text_pixel(At(image, x, y));
        return n;
    };
    int with_units = ink(Render());
    head->byte_269 &= static_cast<uint8_t>(~display_option_units_after_names);
    panel->ClearDrawingCaches();
    EXPECT_GT(with_units, 2 * ink(Render()));
}

TEST_F(SketchPainting, AWordsOwnShadowAndAlignmentAreDrawn)
{
    Open("10,1,con,100,100,60,20,3,3,0,0,-1,0,0,0\n");
    const tag_node_object *w = node(con_word);
    const int below_x = w->x, below_y = w->y + w->height + 1;
    EXPECT_EQ(kind_of(At(Render(), below_x, below_y)), "light grey") << "the drop shadow";
    set_record_shadow_byte(node(con_word), 1);
    EXPECT_EQ(kind_of(At(Render(), below_x, below_y)), "white") << "hidden by the word's options";

    // the text's dark pixels: left aligned they start at the box, right aligned they end there
    auto text_span = [&](const wxImage &image) {
        int left = 10000, right = -1;
        // inside the border
        for (int x = w->x - w->width + 3; x < w->x + w->width - 3; x++)
            for (int y = w->y - w->height + 3; y < w->y + w->height - 3; y++)
                if (text_pixel(At(image, x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::make_pair(left - (w->x - w->width), (w->x + w->width) - right);
    };
    auto centred = text_span(Render());
    EXPECT_GT(centred.first, 15);
    EXPECT_GT(centred.second, 15);
    set_record_alignment_byte(node(con_word), 1);
    panel->ClearDrawingCaches();
    EXPECT_LT(text_span(Render()).first, 6) << "left";
    set_record_alignment_byte(node(con_word), 2);
    panel->ClearDrawingCaches();
    EXPECT_LT(text_span(Render()).second, 6) << "right";
}

TEST_F(SketchPainting, PicturesWithoutAVectorPictureDrawTheirBitmaps)
{
    // picture comments: reference n shows picture n + 27
    Open("12,1,33,100,100,24,24,3,3,0,0,-1,0,0,0\n"    // 60: a bitmap
         "12,2,47,200,100,24,24,3,3,0,0,-1,0,0,0\n"    // 74: a bitmap
         "12,3,51,300,100,24,24,3,3,0,0,-1,0,0,0\n"    // 78: a vector picture
         "12,4,63,400,100,24,24,3,3,0,0,-1,0,0,0\n");  // 90: no picture
    wxImage image = Render();
    auto coloured = [&](int index) {
        const tag_node_object *w = node(index);
        int n = 0;
        for (int x = w->x - w->width + 3; x < w->x + w->width - 3; x++)
            for (int y = w->y - w->height + 3; y < w->y + w->height - 3; y++) {
                wxColour c = At(image, x, y);
                n += c.Red() != c.Green() || c.Green() != c.Blue();
            }
        return n;
    };
    EXPECT_GT(coloured(1), 50);
    EXPECT_GT(coloured(2), 50);
    EXPECT_GT(coloured(3), 50);
    EXPECT_EQ(coloured(4), 0);
}

}  // namespace
