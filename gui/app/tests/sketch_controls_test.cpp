// On-sketch controls in the running program (under a private X server): number box, check
// box, choice, list and radio button write the constant they name and follow each other,
// live a typed number re-simulates and the live series are the model's with that constant,
// a subscript choice flags the chosen element alone, texts show values through their
// placeholders, the tool decides whether the controls take the mouse, and the input/output
// tool places a control with its editor open.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/session/live_requests.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/sketch/control_kinds.h"
#include "engine/sketch/sketch_object_text.h"
#include "gui/test_support/program_test_support.h"
#include "gui/test_support/recording_opener.h"
#include "gui/app/tests/user_actions.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/sketch/control_tools.h"
#include "gui/sketch/wxPelgorIOObjectProperties.h"
#include "gui/sketch/wxPelgorIOObjectProperties_Graph.h"
#include "gui/sketch/wxPelgorCommentEditor.h"
#include "gui/sketch/link_messages.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchGUIObject.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/test_support/live_test_support.h"

namespace {

using namespace program_test;

const char *const model_text =
    "{UTF-8}\n"
    "Inventory = INTEG(production - shipments, 100) ~ widgets ~|\n"
    "production = production rate ~ widgets/Week ~|\n"
    "production rate = 20 ~ widgets/Week ~|\n"
    "shipments = Inventory / shipping time ~ widgets/Week ~|\n"
    "shipping time = 4 ~ Week ~|\n"
    "switch = 0 ~ Dmnl ~|\n"
    "scenario = 1 ~ Dmnl ~|\n"
    "effect lookup((0,0),(10,1)) ~ Dmnl ~|\n"
    "region : north, south, east ~~|\n"
    "INITIAL TIME = 0 ~ Week ~|\n"
    "FINAL TIME = 52 ~ Week ~|\n"
    "TIME STEP = 0.25 ~ Week ~|\n"
    "SAVEPER = 1 ~ Week ~|\n"
    "\\\\\\---/// Sketch information - do not modify anything except names\n"
    "V300  Do not put anything below this section - it will be ignored\n"
    "*View 1\n"
    "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n"
    "10,1,Inventory,400,80,60,30,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,2,effect lookup,700,80,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "///---\\\\\\\n";

const std::string separator = "\x7C\xA3\xAC\x24";

// Inventory of pelgor-cli's run of the model with production rate written as rate, as its
// table gives it; empty when the run or the table failed.
std::vector<double> cli_inventory(test_support::temp_folder &folder, double rate)
{
    std::string text = model_text;
    const std::string from = "production rate = 20 ";
    text.replace(text.find(from), from.size(), "production rate = " + std::to_string(rate) + " ");
    std::ofstream(folder.file("cli.mdl")) << text;
    const std::string command = "cd '" + folder.path().string() + "' && '" PELGOR_CLI "' run cli.mdl --table cli.tab >/dev/null 2>&1";
    std::vector<double> inventory;
    if (std::system(command.c_str()) != 0) return inventory;
    std::ifstream table(folder.file("cli.tab"));
    std::string line;
    int column = -1;
    while (std::getline(table, line)) {
        std::vector<std::string> cells;
        size_t start = 0;
        for (size_t tab = line.find('\t'); ; tab = line.find('\t', start)) {
            cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (column < 0) {
            for (size_t i = 0; i < cells.size(); i++)
                if (cells[i] == "Inventory") column = static_cast<int>(i);
            continue;
        }
        if (column < static_cast<int>(cells.size())) inventory.push_back(std::stod(cells[size_t(column)]));
    }
    return inventory;
}

wxPelgorSketchPanel *panel() { return frame()->GetSketchPanel(); }

// A control of kind and action at (x, y) whose text line is settings, the separator and
// shown; its object index.
int add_control(int kind, int action, int x, int y, const std::string &settings, const std::string &shown)
{
    tag_model_window_part *part = frame()->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    tag_node_object record{};
    record.kind = sketch_kind_comment;
    record.x = static_cast<int16_t>(x);
    record.y = static_cast<int16_t>(y);
    record.width = 70;
    record.height = kind == control_list_box ? 30 : 12;
    record.shape = 8;
    record.flags = 0x03;
    record.label_position = static_cast<int8_t>(kind);
    record.option11 = static_cast<uint8_t>(action);
    record.size = static_cast<uint16_t>(node_record_bytes(0));
    int index = part_next_index(part);
    EXPECT_TRUE(grow_object_table(view, 1));
    EXPECT_NE(add_node_object(view, &record, nullptr, index), 0u);
    EXPECT_NE(set_sketch_object_name(view, index, (settings + separator + shown).c_str()), nullptr);
    return index;
}

wxPelgorSketchGUIObject *widget(int index) { return panel()->GetSketchControls().Find(index); }
template <class T> T *control(int index) { return dynamic_cast<T *>(widget(index)->GetControl()); }

int64_t slot_of(const char *name)
{
    int64_t slot = 0;
    var_slot_from_name(frame()->GetModel(), name, nullptr, &slot, 0, 0);
    return slot;
}

double value_of(const char *name) { return run_ctx->sess_vals ? run_ctx->sess_vals[slot_of(name)] : missing_value; }

void type_and_enter(wxTextCtrl *box, const wxString &text)
{
    box->ChangeValue(text);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, box->GetId());
    enter.SetEventObject(box);
    enter.SetString(text);
    box->ProcessWindowEvent(enter);
}

void select_in(wxListBox *list, int entry)
{
    list->SetSelection(entry);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(entry);
    list->ProcessWindowEvent(event);
}

void pick(wxRadioButton *radio)
{
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    radio->ProcessWindowEvent(event);
}

uint32_t symbol_of(const char *name)
{
    std::string copy = name;
    return find_symbol(frame()->GetModel(), copy.data(), 0);
}

bool element_shown(const char *name)
{
    const tag_sym_entry *e = sym_entry(frame()->GetModel(), symbol_of(name));
    return e && (e->flags & 0x2);
}

class SketchControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(folder.file("controls.mdl")) << model_text;
        ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(folder.file("controls.mdl").c_str())));
        run_pending_events();
        frame()->GetRunNameControl()->ChangeValue(wxS("controls"));
        number = add_control(control_text_box, 0, 120, 200, "production rate", "");
        check = add_control(control_check_box, 0, 120, 240, "switch", "Switch on");
        choice = add_control(control_choice, 0, 120, 280, "scenario", "low|<<NnN>>|mid|<<NnN>>|high");
        list = add_control(control_list_box, 0, 320, 280, "scenario", "low|<<NnN>>||<<NnN>>|mid|<<NnN>>|high|<<NnN>>|");
        radio = add_control(control_radio_button, 0, 120, 330, " scenario = 3 ", "High");
        regions = add_control(control_choice, 1, 320, 200, "region", "");
        text = add_control(control_static_text, 0, 520, 200, "", "@%.1f,Inventory@ / @%n,Inventory@ / @Nothing@");
        panel()->GetSketchControls().Sync();
        run_pending_events();
    }
    void TearDown() override
    {
        if (frame()->IsLiveSimulationOn()) frame()->StopLiveSimulation(false, true);
        // a lookup editor a test opened would still be there for the next one
        frame()->ClosePropertyPane(property_pane_lookup);
        close_shown_model();
    }

    test_support::temp_folder folder{"sketch_controls"};
    int number = 0, check = 0, choice = 0, list = 0, radio = 0, regions = 0, text = 0;
};

TEST_F(SketchControls, WritesReachTheConstantAndLiveRunsFollow)
{
    for (int index : {number, check, choice, list, radio, regions, text}) ASSERT_NE(widget(index), nullptr) << index;
    // the list's empty line gives no item
    EXPECT_EQ(control<wxChoice>(choice)->GetCount(), 3u);
    EXPECT_EQ(control<wxListBox>(list)->GetCount(), 3u);

    wxCommandEvent move(wxEVT_MENU, sketch_tool_move);
    panel()->OnSketchTool(move);
    wxCommandEvent start(wxEVT_MENU, id_start_live);
    frame()->ProcessWindowEvent(start);
    run_pending_events();
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    settle_live_runs();
    panel()->GetSketchControls().Sync();
    // live mode lets the controls take the mouse whatever tool was current
    EXPECT_TRUE(control<wxCheckBox>(check)->IsEnabled());
    EXPECT_TRUE(control<wxTextCtrl>(number)->IsEditable());
    // bound again for the live runs, the box shows the constant's value
    EXPECT_EQ(control<wxTextCtrl>(number)->GetValue(), wxS("20"));

    type_and_enter(control<wxTextCtrl>(number), wxS("2.5"));
    EXPECT_EQ(value_of("production rate"), 2.5);
    settle_live_runs();
    std::vector<double> expected = inventory_by_hand(2.5);
    float *times = nullptr, *values = nullptr;
    ASSERT_EQ(get_var_series(slot_of("Inventory"), &times, &values, -1, 0, nullptr), 53);
    for (int i = 0; i <= 52; i += 13) EXPECT_NEAR(values[i], expected[size_t(i)], 1e-3 * std::fabs(expected[size_t(i)])) << i;
    // and pelgor-cli's run of the model with the constant written in gives the same series
    std::vector<double> cli = cli_inventory(folder, 2.5);
    ASSERT_EQ(cli.size(), 53u);
    // the table holds six significant digits, so the live values are compared as it writes them
    auto as_table_writes = [](double v) { char text[32]; *std::to_chars(text, text + sizeof text - 1, v, std::chars_format::general, 6).ptr = 0; return std::string(text); };
    for (size_t i = 0; i < cli.size(); i++) EXPECT_EQ(as_table_writes(values[i]), as_table_writes(cli[i])) << i;
    // the text shows the last live value with the format it gives; other formats show NA,
    // a name that is no variable NA as well
    panel()->GetSketchControls().Sync();
    EXPECT_EQ(control<wxStaticText>(text)->GetLabel(), wxString::Format(wxS("%.1f / NA / NA"), expected.back()));

    // text that is no number changes nothing
    type_and_enter(control<wxTextCtrl>(number), wxS("lots"));
    EXPECT_EQ(value_of("production rate"), 2.5);

    tick(control<wxCheckBox>(check), true);
    EXPECT_EQ(value_of("switch"), 1);
    tick(control<wxCheckBox>(check), false);
    EXPECT_EQ(value_of("switch"), 0);

    // the third item sets 3; the list and the radio button bound to it follow
    choose(control<wxChoice>(choice), 2);
    EXPECT_EQ(value_of("scenario"), 3);
    EXPECT_EQ(control<wxListBox>(list)->GetSelection(), 2);
    EXPECT_TRUE(control<wxRadioButton>(radio)->GetValue());
    select_in(control<wxListBox>(list), 0);
    EXPECT_EQ(value_of("scenario"), 1);
    EXPECT_EQ(control<wxChoice>(choice)->GetSelection(), 0);
    EXPECT_FALSE(control<wxRadioButton>(radio)->GetValue());
    pick(control<wxRadioButton>(radio));
    EXPECT_EQ(value_of("scenario"), 3);
    EXPECT_TRUE(control<wxRadioButton>(radio)->GetValue());
    type_and_enter(control<wxTextCtrl>(number), wxS("2.5"));
    settle_live_runs();

    // a picture of the controls in live mode, for a person to look at
    panel()->Refresh();
    for (int i = 0; i < 20; i++) {
        run_pending_events();
        wxMilliSleep(10);
    }
    const std::string shot = std::string(PELGOR_SHOT_DIR) + "/sketch_controls_live.png";
    std::system(("import -window root '" + shot + "' 2>/dev/null").c_str());
}

TEST_F(SketchControls, SubscriptPickersFlagTheChosenElements)
{
    // the engine's ranges expand to no elements yet: the range gets its element list here
    // as a check that expands ranges will give it
    model_hnd model = frame()->GetModel();
    std::vector<uint32_t> names;
    for (const char *name : {"north", "south", "east"}) names.push_back(symbol_of(name));
    tag_hblk_head **table = model_head(model)->range_block;
    ASSERT_NE(table, nullptr);
    uint32_t off = hblk_append(table, (3 + 2) * 4 + 16, 0);
    uint32_t *words = hblk_ptr(table, off);
    words[0] = symbol_of("region");
    words[1] = 3;
    words[2] = 0;
    for (uint32_t i = 0; i < 3; i++) words[3 + i] = names[i];
    sym_entry(model, symbol_of("region"))->range_record = off;
    const int one = add_control(control_choice, 1, 120, 100, "region", "");
    const int some = add_control(control_list_box, 1, 320, 100, "region", "");
    panel()->GetSketchControls().Sync();
    wxChoice *elements = control<wxChoice>(one);
    ASSERT_EQ(elements->GetCount(), 3u);
    choose(elements, 1);
    EXPECT_FALSE(element_shown("north"));
    EXPECT_TRUE(element_shown("south"));
    EXPECT_FALSE(element_shown("east"));
    choose(elements, 2);
    EXPECT_FALSE(element_shown("south"));
    EXPECT_TRUE(element_shown("east"));

    wxListBox *list = control<wxListBox>(some);
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_TRUE(list->HasMultipleSelection());
    list->SetSelection(0);
    select_in(list, 1);
    EXPECT_TRUE(element_shown("north"));
    EXPECT_TRUE(element_shown("south"));
    EXPECT_FALSE(element_shown("east"));
    // taking the last chosen element away shows the flagged ones again and changes nothing
    list->DeselectAll();
    wxCommandEvent none(wxEVT_LISTBOX, list->GetId());
    none.SetEventObject(list);
    list->ProcessWindowEvent(none);
    EXPECT_TRUE(list->IsSelected(0) && list->IsSelected(1) && !list->IsSelected(2));
    EXPECT_TRUE(element_shown("north"));
}

TEST_F(SketchControls, ButtonsSwitchViewsAndAskBeforeOpening)
{
    recording_opener opener(folder.path().string());
    std::vector<wxString> asked;
    int answer = wxID_CANCEL;
    SetLinkAnswersForTest([&](const wxString &text) {
        asked.push_back(text);
        return answer;
    });
    std::ofstream(folder.file("notes.txt")) << "notes\n";
    const int file = add_control(control_button, 3, 700, 300, "notes.txt", "Notes");
    const int page = add_control(control_button, 4, 700, 340, "example.org/guide", "Guide");
    const int previous = add_control(control_button, 1, 700, 380, "", "Back");
    panel()->GetSketchControls().Sync();
    EXPECT_EQ(control<wxButton>(file)->GetLabel(), wxS("Notes"));

    // a file in the model's folder is asked for first: Cancel opens nothing, Open opens it
    click(control<wxButton>(file));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].Find(wxS("notes.txt")), wxNOT_FOUND);
    answer = wxID_OK;
    click(control<wxButton>(file));
    EXPECT_EQ(opener.opened(), folder.file("notes.txt") + "\n");
    // a page without a scheme is an address all the same, asked for as one
    click(control<wxButton>(page));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[2].Find(wxS("example.org/guide")), wxNOT_FOUND);
    SetLinkAnswersForTest(nullptr);

    // on the first of one view the previous-view button stays where it is
    click(control<wxButton>(previous));
    EXPECT_EQ(frame()->GetSketchSpecific()->view_index, 0);
}

TEST_F(SketchControls, LookupEditorOnTheSketchAndInLiveMode)
{
    const int on_sketch = add_control(control_lookup_editor, 0, 300, 600, "", "effect lookup");
    panel()->GetSketchControls().Sync();
    auto *editor = control<wxPelgorLookupEditorPanel>(on_sketch);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetLookupMode(), lookup_mode_sketch);
    EXPECT_EQ(editor->GetPoints().size(), 2u) << "the caption names the lookup it shows";

    // outside live mode a click on the lookup's word opens no editor
    auto click_word = [] {
        panel()->Refresh();
        panel()->Update();
        run_pending_events();
        bool flags[9] = {true, true, true, true, true, true, true, true, true};
        panel()->MouseLeftClick_Aux(wxPoint(700, 80), flags);
        run_pending_events();
        return !flags[property_pane_lookup - 1];
    };
    EXPECT_FALSE(click_word());
    EXPECT_EQ(frame()->GetLookupEditor(), nullptr);
    wxCommandEvent start(wxEVT_MENU, id_start_live);
    frame()->ProcessWindowEvent(start);
    run_pending_events();
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    settle_live_runs();
    EXPECT_TRUE(click_word());
    ASSERT_NE(frame()->GetLookupEditor(), nullptr);
    EXPECT_EQ(frame()->GetLookupEditor()->GetLookupMode(), lookup_mode_live);
    EXPECT_EQ(frame()->GetLookupEditor()->GetPoints().size(), 2u);
}

TEST_F(SketchControls, APlainRunShowsItsValuesInTheControls)
{
    // a number typed before the run is not the model's: the run takes the model's constant,
    // and the controls, made anew after it, show that
    type_and_enter(control<wxTextCtrl>(number), wxS("7"));
    wxCommandEvent simulate(wxEVT_MENU, id_simulate);
    frame()->ProcessWindowEvent(simulate);
    run_pending_events();
    EXPECT_FALSE(frame()->GetSketchWindow()->IsRedrawPending());
    ASSERT_NE(widget(number), nullptr);
    EXPECT_EQ(control<wxTextCtrl>(number)->GetValue(), wxS("20")) << "the model's constant, which the run took";
    EXPECT_TRUE(control<wxCheckBox>(check)->IsEnabled());
}

TEST_F(SketchControls, ToolOutputsStartWithTheDefaultTool)
{
    // a tool output placed with the tool gets its pane, its half size and one undo point
    wxCommandEvent item(wxEVT_MENU, 6329);
    frame()->ProcessWindowEvent(item);
    run_pending_events();
    auto place = [](const wxPoint &at) {
        const int next = part_next_index(frame()->GetSketchSpecific());
        bool flags[9] = {true, true, true, true, true, true, true, true, true};
        panel()->MouseLeftClick_Aux(at, flags);
        run_pending_events();
        return next;
    };
    const int first = place(wxPoint(900, 500));
    const tag_node_object *record = GetSketchNode(part_view(frame()->GetSketchSpecific()), first);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->label_position, 2);
    EXPECT_EQ(record->width, 150);
    auto *pane = frame()->GetObjectPanel<wxPelgorIOObjectProperties>(property_pane_io_object);
    ASSERT_NE(pane, nullptr);
    wxChoice *tools = pane->GetGraphPage()->GetMainChoice();
    ASSERT_GT(tools->GetCount(), 1u);
    EXPECT_EQ(tools->GetSelection(), wxNOT_FOUND);
    tools->SetSelection(1);
    wxCommandEvent use(wxEVT_MENU, 6506);
    pane->GetGraphPage()->ProcessWindowEvent(use);
    const wxString chosen = tools->GetString(1);
    EXPECT_EQ(GetDefaultIOObjectWorkbenchTool(), chosen);

    place(wxPoint(900, 900));
    pane = frame()->GetObjectPanel<wxPelgorIOObjectProperties>(property_pane_io_object);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetGraphPage()->GetMainChoice()->GetStringSelection(), chosen);
    SetDefaultIOObjectWorkbenchTool(wxString());
}

TEST_F(SketchControls, ToolDecidesWhetherControlsTakeTheMouse)
{
    wxCommandEvent move(wxEVT_MENU, sketch_tool_move);
    panel()->OnSketchTool(move);
    panel()->GetSketchControls().Sync();
    // a number box stays readable: read-only, never greyed; a static text is never greyed
    EXPECT_FALSE(control<wxTextCtrl>(number)->IsEditable());
    EXPECT_TRUE(control<wxTextCtrl>(number)->IsEnabled());
    EXPECT_FALSE(control<wxCheckBox>(check)->IsEnabled());
    EXPECT_TRUE(widget(check)->GetPassMouseToParent());
    EXPECT_TRUE(control<wxStaticText>(text)->IsEnabled());
    wxCommandEvent lock(wxEVT_MENU, sketch_tool_lock);
    panel()->OnSketchTool(lock);
    panel()->GetSketchControls().Sync();
    EXPECT_TRUE(control<wxTextCtrl>(number)->IsEditable());
    EXPECT_TRUE(control<wxCheckBox>(check)->IsEnabled());
    EXPECT_FALSE(widget(check)->GetPassMouseToParent());

    // a removed control loses its widget at the next paint
    tag_node_object *record = GetSketchNode(part_view(frame()->GetSketchSpecific()), check);
    record->kind = 0;
    panel()->GetSketchControls().Sync();
    EXPECT_EQ(widget(check), nullptr);
}

TEST_F(SketchControls, TheInputOutputToolPlacesAControl)
{
    wxCommandEvent item(wxEVT_MENU, GetToolIDFromControlType(control_text_box));
    frame()->ProcessWindowEvent(item);
    run_pending_events();
    EXPECT_EQ(frame()->GetSketchToolID(), sketch_tool_io_button);
    EXPECT_EQ(frame()->GetIOObjectToolID(), 6333);
    const int next = part_next_index(frame()->GetSketchSpecific());
    bool flags[9] = {true, true, true, true, true, true, true, true, true};
    panel()->MouseLeftClick_Aux(wxPoint(600, 400), flags);
    run_pending_events();
    const tag_node_object *placed = GetSketchNode(part_view(frame()->GetSketchSpecific()), next);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->label_position, control_text_box);
    EXPECT_EQ(placed->x, 600);
    uint16_t w = 0, h = 0;
    GetObjectDefaultDimensions(control_text_box, &w, &h);
    EXPECT_EQ(placed->width, w);
    EXPECT_EQ(panel()->GetSelection().count(next), 1u);
    EXPECT_TRUE(frame()->IsPropertyPaneOpen(property_pane_comment));
    ASSERT_NE(widget(next), nullptr);
    EXPECT_EQ(widget(next)->GetControlType(), control_text_box);

    // the editor names the constant; live, the new box sets it and the run follows
    auto *editor = frame()->GetObjectPanel<wxPelgorCommentEditor>(property_pane_comment);
    ASSERT_NE(editor, nullptr);
    editor->GetArgumentBox()->SetValue(wxS("production rate"));
    run_pending_events();
    EXPECT_EQ(GetCommentStringFromWord(GetSketchNode(part_view(frame()->GetSketchSpecific()), next), 1),
              wxS("production rate"));
    frame()->CloseObjectPanes();
    wxCommandEvent start(wxEVT_MENU, id_start_live);
    frame()->ProcessWindowEvent(start);
    run_pending_events();
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    settle_live_runs();
    panel()->GetSketchControls().Sync();
    type_and_enter(control<wxTextCtrl>(next), wxS("30"));
    EXPECT_EQ(value_of("production rate"), 30);
    settle_live_runs();
    std::vector<double> expected = inventory_by_hand(30);
    float *times = nullptr, *values = nullptr;
    ASSERT_EQ(get_var_series(slot_of("Inventory"), &times, &values, -1, 0, nullptr), 53);
    EXPECT_NEAR(values[52], expected[52], 1e-3 * expected[52]);
}

}  // namespace
