// The live sliders in the running program (under a private X server): constants and
// input-slider objects get their ranges (an object's text before the declared range), the
// time slider sets the display time without a run, the arrow keys step the selected sliders
// only with the lock tool, a slider override gives its variable a slider with the override's
// range, and a slider array shows one slider per element of its constant.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "engine/files/live_overrides.h"
#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/test_support/live_test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/slider_drawing.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

using namespace program_test;

// Objects of the fixture: the words, the constants and the input/output objects.
constexpr int production_word = 4, shipping_time_word = 12, production_rate_word = 15;
constexpr int input_slider = 18, time_slider = 19, slider_array = 20;

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

void expect_inventory_for(double production)
{
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), "Inventory", nullptr, &slot, 0, 0);
    float *times = nullptr, *values = nullptr;
    ASSERT_EQ(get_var_series(slot, &times, &values, -1, 0, nullptr), 53);
    const std::vector<double> expected = inventory_by_hand(production);
    for (int i = 0; i <= 52; i += 13)
        EXPECT_NEAR(values[i], expected[size_t(i)], 1e-3 * std::fabs(expected[size_t(i)])) << "week " << i;
}

uint32_t symbol(const char *name)
{
    std::string text = name;
    return find_symbol(frame()->GetModel(), text.data(), 0);
}

int64_t slot_of(const char *name)
{
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), name, nullptr, &slot, 0, 0);
    return slot;
}

// The screen as the X server shows it, into the build folder under name.
void save_shot(const char *name)
{
    frame()->Refresh();
    frame()->Update();
    // the windows reach the X server before the picture is taken
    for (int i = 0; i < 30; i++) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const std::string command = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/" + name + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "no screenshot " << name;
}

// The point of a slider's track at value (sketch units).
wxPoint track_point(const wxPelgorLiveSketch::Slider &s, double value)
{
    const double f = (value - s.range.minimum) / (s.range.maximum - s.range.minimum);
    return wxPoint(s.track.x + static_cast<int>(std::lround(f * s.track.width)), s.track.y + 3);
}

// Each test opens the model afresh (the program's start comes back after every test), and
// starts live mode on it when it needs it.
class LiveSliders : public ::testing::Test {
protected:
    void SetUp() override
    {
        static test_support::temp_folder folder{"live_sliders"};
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/panes/gui_live_sliders.mdl",
                                    folder.file("inventory.mdl")));
        frame()->GetRunNameControl()->ChangeValue(wxS("live"));
        panel = frame()->GetSketchPanel();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override
    {
        live_overrides_clear();
        frame()->PressSketchTool(sketch_tool_lock);
        if (frame()->IsLiveSimulationOn()) stop_live_keeping_the_model([] { command(id_stop_live); });
    }
    void StartLive()
    {
        start_live_over_run_file([] { command(id_start_live); });
        ASSERT_EQ(session_live_state(), 2);
        settle_live_runs();
    }
    // No events are handled after the key: a live run's end names its workbench variable,
    // which empties the selection.
    void Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
    void Select(std::initializer_list<int> indices)
    {
        panel->SelectionClear();
        for (int index : indices) panel->SelectionAdd(index, false);
        panel->SelectionChanged(true);
    }
    const wxPelgorLiveSketch::Slider &slider(int index) { return panel->GetLiveSketch().GetSliders().at(index); }
    wxPelgorSketchPanel *panel = nullptr;
};

TEST_F(LiveSliders, WordsAndInputObjectsGetTheirRanges)
{
    StartLive();
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    const auto &sliders = live.GetSliders();
    ASSERT_EQ(sliders.size(), 4u) << "two constants, an input slider and the time slider";
    const struct {
        int row, index;
        tag_slider_range expected;
        uint32_t kind;
    } rows[] = {
        {1, shipping_time_word, {1, 10, 0.5}, wxPelgorLiveSketch::kind_value},    // the declared range
        {2, production_rate_word, {0, 200, 0}, wxPelgorLiveSketch::kind_value},    // that of the value 20
        {3, input_slider, {0, 100, 5}, wxPelgorLiveSketch::kind_value},           // the object's text
        {4, time_slider, {0, 52, 0.25}, wxPelgorLiveSketch::kind_time},           // the model's time
    };
    for (const auto &r : rows) {
        ASSERT_TRUE(sliders.count(r.index)) << "row " << r.row;
        const wxPelgorLiveSketch::Slider &s = sliders.at(r.index);
        EXPECT_EQ(s.range.minimum, r.expected.minimum) << "row " << r.row;
        EXPECT_EQ(s.range.maximum, r.expected.maximum) << "row " << r.row;
        EXPECT_EQ(s.range.step, r.expected.step) << "row " << r.row;
        EXPECT_EQ(s.kind, r.kind) << "row " << r.row;
    }
    EXPECT_EQ(slider(input_slider).slot, slider(production_rate_word).slot) << "the object names production rate";
    EXPECT_EQ(slider(shipping_time_word).units, wxS("Week"));
    save_shot("live_sliders_start.png");
    // a selected constant's outline takes in its slider and the value below it
    Select({shipping_time_word});
    EXPECT_GE(panel->GetSelectionOutline().GetBottom(), slider(shipping_time_word).track.GetBottom() + slider_number_height);
    panel->SelectionClear();

    // the input slider drives its constant: 30.5 of 100 snaps to 30
    ASSERT_TRUE(panel->LiveSliderPressed(track_point(slider(input_slider), 30.5)));
    panel->LiveSliderReleased();
    EXPECT_EQ(live.GetValue(production_rate_word), 30);
    EXPECT_EQ(live.GetCurrent(), input_slider);
    settle_live_runs();
    expect_inventory_for(30);

    // the time slider sets the display time and leaves the run buffers alone
    const std::vector<double> before(run_ctx->sess_vals, run_ctx->sess_vals + run_ctx->n_slots);
    ASSERT_TRUE(panel->LiveSliderPressed(track_point(slider(time_slider), 26.1)));
    panel->LiveSliderReleased();
    EXPECT_FALSE(live.DrivesRuns(time_slider));
    EXPECT_EQ(settings_value<double>(settings_of(frame()->GetModel()), settings_current_time_byte), 26);
    EXPECT_EQ(live.GetValue(time_slider), 26);
    EXPECT_EQ(std::vector<double>(run_ctx->sess_vals, run_ctx->sess_vals + run_ctx->n_slots), before);
    save_shot("live_sliders_moved.png");

    // reset: the value sliders go back to the start, the time slider keeps its time (until
    // a run's end shows its final time)
    frame()->ResetAllSliders();
    EXPECT_EQ(live.GetValue(production_rate_word), 20);
    EXPECT_EQ(live.GetValue(input_slider), 20);
    EXPECT_EQ(live.GetValue(time_slider), 26);
    settle_live_runs();
}

TEST_F(LiveSliders, ArrowKeysStepTheSelectedSlidersWithTheLockTool)
{
    StartLive();
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    const int64_t production = slider(production_rate_word).slot;
    ASSERT_TRUE(live.UpdateSlider(production_rate_word, {0, 1, 0.1}, production));
    live.SetValue(production_rate_word, 0.35);
    live.SetValue(shipping_time_word, 4.25);

    Select({production_rate_word});
    Key(WXK_LEFT);
    EXPECT_DOUBLE_EQ(live.GetValue(production_rate_word), 0.3);
    live.SetValue(production_rate_word, 0.35);
    Select({production_rate_word});
    Key(WXK_RIGHT);
    EXPECT_DOUBLE_EQ(live.GetValue(production_rate_word), 0.4);
    EXPECT_EQ(live.GetValue(shipping_time_word), 4.25) << "not selected";

    // every selected slider steps; a selected word without a slider is passed over
    Select({production_rate_word, shipping_time_word, production_word});
    Key(WXK_RIGHT);
    EXPECT_DOUBLE_EQ(live.GetValue(production_rate_word), 0.5);
    EXPECT_EQ(live.GetValue(shipping_time_word), 4.5);

    // without a selection the slider used last steps; without either no key is taken
    panel->SelectionClear();
    live.SetCurrent(shipping_time_word);
    Key(WXK_LEFT);
    EXPECT_EQ(live.GetValue(shipping_time_word), 4);
    live.SetCurrent(-1);
    EXPECT_FALSE(panel->LiveSliderKey(WXK_LEFT, sketch_tool_lock));

    // another tool leaves the keys to their editing meaning
    live.SetCurrent(shipping_time_word);
    EXPECT_FALSE(panel->LiveSliderKey(WXK_LEFT, sketch_tool_move));
    EXPECT_EQ(live.GetValue(shipping_time_word), 4);
    EXPECT_TRUE(panel->LiveSliderKey(WXK_LEFT, sketch_tool_lock));
    EXPECT_EQ(live.GetValue(shipping_time_word), 3.5);
    settle_live_runs();
}

TEST_F(LiveSliders, ASliderOverrideGivesItsVariableASlider)
{
    StartLive();
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    // on a constant: the entry's range replaces the one of its value, and the slider drives
    // the run
    tag_test_input_entry rate{};
    rate.function = test_input_slider;
    rate.slot = slot_of("production rate");
    rate.symbol = symbol("production rate");
    rate.p[0] = 0;
    rate.p[1] = 50;
    live_override_set(rate);
    const double value = 30;
    panel->CreateDrevlinSlider(production_rate_word, rate, &value);
    ASSERT_TRUE(live.GetSliders().count(production_rate_word));
    EXPECT_EQ(slider(production_rate_word).range.minimum, 0);
    EXPECT_EQ(slider(production_rate_word).range.maximum, 50);
    EXPECT_EQ(slider(production_rate_word).range.step, 1);
    EXPECT_EQ(live.GetValue(production_rate_word), 30);
    ASSERT_TRUE(panel->LiveSliderPressed(track_point(slider(production_rate_word), 12.4)));
    panel->LiveSliderReleased();
    EXPECT_EQ(live.GetValue(production_rate_word), 12) << "steps of 1";
    settle_live_runs();
    expect_inventory_for(12);

    // on an auxiliary: the slider takes the place of the word's behaviour graph
    ASSERT_TRUE(panel->GetFlashGraphs().count(production_word)) << "an auxiliary shows its behaviour";
    tag_test_input_entry production = rate;
    production.slot = slot_of("production");
    production.symbol = symbol("production");
    live_override_set(production);
    panel->CreateDrevlinSlider(production_word, production, nullptr);
    run_pending_events();
    ASSERT_TRUE(live.GetSliders().count(production_word));
    EXPECT_FALSE(panel->GetFlashGraphs().count(production_word));
    save_shot("live_sliders_override.png");

    // the sliders made again keep both, from the override list
    panel->UpdateDrevlinSliders();
    run_pending_events();
    ASSERT_TRUE(live.GetSliders().count(production_word));
    EXPECT_EQ(slider(production_word).range.maximum, 50);
    EXPECT_EQ(slider(production_rate_word).range.maximum, 50);
    EXPECT_FALSE(panel->GetFlashGraphs().count(production_word));

    // another kind of override takes the slider away, also from a constant
    tag_test_input_entry step = rate;
    step.function = test_input_step;
    panel->CreateDrevlinSlider(production_rate_word, step, nullptr);
    EXPECT_FALSE(live.GetSliders().count(production_rate_word));
    live_override_set(step);
    panel->UpdateDrevlinSliders();
    EXPECT_FALSE(live.GetSliders().count(production_rate_word));
    live_overrides_clear();
    panel->UpdateDrevlinSliders();
    run_pending_events();
    EXPECT_TRUE(live.GetSliders().count(production_rate_word));
    EXPECT_FALSE(live.GetSliders().count(production_word));
    EXPECT_TRUE(panel->GetFlashGraphs().count(production_word)) << "the graph is back";
}

// Without the declared range, the slider array's one slider gets one around the value 4 of
// shipping time that keeps its sign.
void expect_range_around_four(wxPelgorSketchPanel *panel)
{
    tag_sym_entry *e = sym_entry(frame()->GetModel(), symbol("shipping time"));
    const tag_sym_entry kept = *e;
    e->range_min = e->range_max = e->range_step = static_cast<float>(missing_value);
    panel->CreateSliderArrays(slider_array);
    *e = kept;
    ASSERT_TRUE(panel->GetSliderArrays().count(slider_array));
    const tag_slider_range &around = panel->GetSliderArrays().at(slider_array)->GetSliders()[0].range;
    EXPECT_EQ(around.minimum, 0);
    EXPECT_EQ(around.maximum, 20);
    EXPECT_EQ(around.step, 0);
}

// A model run and closed leaves its run's values behind for the next run; the model opened
// next shows its own values, not those under its slots in the closed one's.
TEST_F(LiveSliders, ASliderArrayAfterAnotherModelsRunShowsItsOwnValue)
{
    test_support::temp_folder folder{"live_sliders_other"};
    std::string text = "{UTF-8}\n";
    for (const char *name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})
        text += std::string(name) + " = 100\n\t~\tWidget\n\t~\t\t|\n\n";
    text += "INITIAL TIME = 0\n\t~\tWeek\n\t~\t\t|\n\nFINAL TIME = 4\n\t~\tWeek\n\t~\t\t|\n\n"
            "TIME STEP = 1\n\t~\tWeek\n\t~\t\t|\n\nSAVEPER = 1\n\t~\tWeek\n\t~\t\t|\n";
    test_support::write_file(folder.file("source.mdl"), text);
    ASSERT_TRUE(open_model_copy(folder.file("source.mdl"), folder.file("hundreds.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("hundreds"));
    command(id_simulate);
    settle_run();
    ASSERT_EQ(run_values(folder.file("hundreds.ydfx"), "a").size(), 5u) << "the other model ran";

    SetUp();  // the sliders' model in its place
    expect_range_around_four(panel);
}

TEST_F(LiveSliders, ASliderArrayShowsEveryElementOfItsConstant)
{
    panel->CreateSliderArrays(-1);
    const auto &arrays = panel->GetSliderArrays();
    ASSERT_TRUE(arrays.count(slider_array));
    wxPelgorSliderArray &array = *arrays.at(slider_array);
    EXPECT_EQ(array.GetSymbol(), symbol("shipping time"));
    ASSERT_EQ(array.GetElementNames().size(), 1u) << "a scalar constant: one slider";
    EXPECT_EQ(array.GetElementNames()[0], wxS("shipping time"));
    const tag_slider_range &range = array.GetSliders()[0].range;
    EXPECT_EQ(range.minimum, 1);  // the declared range
    EXPECT_EQ(range.maximum, 10);
    EXPECT_EQ(range.step, 0.5);
    save_shot("slider_array_scalar.png");
    expect_range_around_four(panel);

    // The engine checks no subscripted equations: the constant gets the subscript record an
    // expanding engine makes for shipping time[row, col], row of 3 and col of 4 elements.
    model_hnd model = frame()->GetModel();
    tag_hblk_head **pool = model_head(model)->record_pool;
    const uint32_t off = hblk_append(pool, sizeof(tag_sub_rec), 0);
    auto *record = reinterpret_cast<tag_sub_rec *>(hblk_ptr(pool, off));
    record->n_dims = 2;
    record->element_count = 12;
    record->ranges[0] = symbol("row");
    record->ranges[1] = symbol("col");
    record->strides[0] = 4;
    record->strides[1] = 1;
    tag_sym_entry *e = sym_entry(model, symbol("shipping time"));
    const uint32_t scalar = e->subscripts;
    e->subscripts = off;
    panel->CreateSliderArrays(slider_array);
    e->subscripts = scalar;

    wxPelgorSliderArray &grid = *panel->GetSliderArrays().at(slider_array);
    std::vector<wxString> names(grid.GetElementNames().begin(), grid.GetElementNames().end()), expected;
    for (const char *r : {"r1", "r2", "r3"})
        for (const char *c : {"c1", "c2", "c3", "c4"}) expected.push_back(wxString::FromUTF8(r) + wxS(",") + wxString::FromUTF8(c));
    EXPECT_EQ(names, expected) << "the model's element order, the last range fastest";
    ASSERT_EQ(grid.GetSliders().size(), 12u);
    const int64_t first = e->first_slot;
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(grid.GetSliders()[size_t(i)].slot, first + i) << i;
        EXPECT_EQ(grid.GetSliders()[size_t(i)].range.maximum, 10) << i;
    }

    // drawn into the object's box less 10 on each side, a twelfth of its height each; the
    // values are only read
    panel->Refresh();
    panel->Update();
    run_pending_events();
    const double *values = run_ctx->sess_vals ? run_ctx->sess_vals : model_head(model)->value_vector;
    const int64_t n_slots = static_cast<int64_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
    std::vector<double> before(values, values + n_slots);
    wxBitmap picture(1200, 800);
    wxMemoryDC memory(picture);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    const tag_node_object *object = GetSketchNode(part_view(frame()->GetSketchSpecific()), slider_array);
    ASSERT_TRUE(grid.DrawOnSketch(0, memory, 0, false, false, true, const_cast<tag_node_object *>(object)));
    memory.SelectObject(wxNullBitmap);
    EXPECT_EQ(std::vector<double>(values, values + n_slots), before);
    const int top = object->y - object->height + 10, band = (2 * object->height - 20) / 12;
    for (int i = 0; i < 12; i++) EXPECT_EQ(grid.GetSliders()[size_t(i)].track.y, top + band * i) << i;
    EXPECT_GT(grid.GetSliders()[0].track.x, object->x - object->width + 10) << "the labels come first";
    save_shot("slider_array_grid.png");
    picture.ConvertToImage().SaveFile(wxString::FromUTF8((std::string(PELGOR_SHOT_DIR) + "/slider_array_grid_dc.png").c_str()),
                                      wxBITMAP_TYPE_PNG);
    panel->CreateSliderArrays(slider_array);
}

TEST_F(LiveSliders, SliderColoursComeFromTheModelElseThePreferences)
{
    model_hnd model = frame()->GetModel();
    tag_settings_lines *lines = settings_lines(settings_of(model));
    const tag_settings_lines kept = *lines;
    const wxColour bar = colour_from_packed(session_preferences().slider_bar_colour),
                   knob = colour_from_packed(session_preferences().slider_knob_colour);
    // the fixture's record never had slider colours: all four zero
    tag_slider_look look = LoadDrevlinSliderColours(model);
    EXPECT_EQ(look.filled, bar);
    EXPECT_EQ(look.bead, knob);
    const int32_t set[4] = {0x0000FF, -1, 0, -1};  // red, automatic, black, automatic
    for (int i = 0; i < 4; i++) lines->more_colours[i] = set[i];
    look = LoadDrevlinSliderColours(model);
    EXPECT_EQ(look.filled, wxColour(255, 0, 0));
    EXPECT_EQ(look.track, colour_from_packed(session_preferences().slider_track_colour));
    EXPECT_EQ(look.bead, wxColour(0, 0, 0)) << "one black part among others is a colour";
    EXPECT_EQ(look.current_bead, colour_from_packed(session_preferences().slider_active_knob_colour));
    EXPECT_EQ(LoadDrevlinSliderColours(nullptr).filled, bar);
    *lines = kept;
}

TEST_F(LiveSliders, OneSliderShowsItsValueAsTheOptionsSay)
{
    wxBitmap picture(400, 80);
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(*wxNORMAL_FONT);
    const tag_slider_look look = LoadDrevlinSliderColours(nullptr);
    const wxColour black(0, 0, 0), grey = get_display_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    wxPelgorLiveSketch::Slider s;
    s.range = {0, 10, 0};
    // above the maximum: the bead at the right end, the value in grey
    double right = 200;
    EXPECT_TRUE(DrawSlider(dc, s, 15, false, 100, right, 10, 10 + slider_height, false, black, look));
    EXPECT_EQ(dc.GetTextForeground(), grey);
    EXPECT_EQ(s.track, wxRect(100, 10, 100, slider_height));
    EXPECT_TRUE(DrawSlider(dc, s, 5, false, 100, right, 10, 10 + slider_height, false, black, look));
    EXPECT_EQ(dc.GetTextForeground(), black);
    // a value that is no number: the track only
    EXPECT_FALSE(DrawSlider(dc, s, std::nan(""), false, 100, right, 10, 10 + slider_height, false, black, look));
    // static: no text
    s.number = wxRect();
    EXPECT_TRUE(DrawSlider(dc, s, 5, false, 100, right, 10, 10 + slider_height, true, black, look));
    EXPECT_TRUE(s.number.IsEmpty());
    // the value at the right (drawn lower down) keeps the room of its longest text and
    // narrows the track
    tag_slider_look at_right = look;
    at_right.number_right = true;
    right = 200;
    DrawSlider(dc, s, 123456, false, 100, right, 40, 40 + slider_height, false, black, at_right);
    const int room = s.number_width;
    EXPECT_GT(room, 0);
    EXPECT_EQ(right, 200 - room);
    right = 200;
    DrawSlider(dc, s, 1, false, 100, right, 40, 40 + slider_height, false, black, at_right);
    EXPECT_EQ(s.number_width, room) << "it never shrinks";
    EXPECT_EQ(s.track.width, 100 - room);
    dc.SelectObject(wxNullBitmap);
    // the bead of the value 5 sat in the middle of the track, in the bead colour
    const wxImage image = picture.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(150, 13), image.GetGreen(150, 13), image.GetBlue(150, 13)), get_display_colour(look.bead));
}

}  // namespace
