// The equation editor's name strip, units row, range page and documentation page on real
// windows under a private X server, over the edit block of a variable of a fixture model:
// what loading shows and never marks, what typing marks, the history steps, the units
// check, the copies the save path reads, and the group commands.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/arrstr.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/language_file.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/equations/panel_text_copy.h"
#include "gui/equations/wxPelgorEditGroupDialog.h"
#include "gui/equations/wxPelgorEquationEditor_Documentation.h"
#include "gui/equations/wxPelgorEquationEditor_Simulation.h"
#include "gui/equations/wxPelgorEquationEditor_VariableName.h"
#include "gui/dialogs/wxPelgorRichTextEditBox.h"
#include <wx/checkbox.h>
#include <wx/richtext/richtextctrl.h>
#include "gui/app/tests/bare_app_tests.h"

namespace {

// The tests lean on particular lines here. "no units" leaves its units empty, "wrong units" works
// out to Widgets but declares Year, and "units error" adds Widgets to Year. The starred blocks
// open groups, so "ranged aux" belongs to .Sales and "fee" to .Costs. A changed name, unit or
// range must be changed in the expectations too.
const char *const model_text =
    "Stock = INTEG(inflow - outflow, 100) ~ Widgets ~ |\n"
    "inflow = 5 ~ Widgets/Year ~ |\n"
    "outflow = Stock / delay ~ Widgets/Year ~ |\n"
    "delay = 2 ~ Year [0,100,1] ~ |\n"
    "big = 3 ~ Year [0.1,1e+06] ~ |\n"
    "no units = Stock / delay ~~ |\n"
    "wrong units = Stock * 2 ~ Year ~ |\n"
    "units error = Stock + delay ~ Widgets ~ |\n"
    "********************************************************\n"
    "\t.Sales\n"
    "********************************************************~\n"
    "\t\tWhat is sold\n"
    "\t|\n"
    "ranged aux = Stock / 2 ~ Widgets [?,500] ~ 50% of the stock, für Größe ~ :SUPPLEMENTARY |\n"
    "Größe = 1 ~ Stück ~ |\n"
    "rich = 1 ~ Dmnl ~ <?xml version=\"1.0\" encoding=\"UTF-8\"?><richtext version=\"1.0.0.0\" "
    "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph><text>Bold words</text></paragraph>"
    "</paragraphlayout></richtext> |\n"
    "********************************************************\n"
    "\t.Costs\n"
    "********************************************************~\n"
    "\t|\n"
    "fee = 4 ~ Dmnl ~ |\n";

// The main window: the model, a history kept as the main window keeps it, and opening a
// variable through the frame.
class FakeTop : public wxPelgorEquationTopHost {
public:
    model_hnd GetCurrentModel() override { return model; }
    bool IsRunInProgress() const override { return running; }
    bool CanMoveBackInEquationHistory() const override { return pos >= 1; }
    bool CanMoveForwardInEquationHistory() const override
    {
        return pos != -1 && pos + 1 < static_cast<int>(history.size());
    }
    // The marker moves first and the entry is read afterwards, so the result is the new current
    // entry. With nothing earlier, or with the marker outside the list, it returns 0 and does not
    // move.
    uint32_t MoveBackInEquationHistory() override
    {
        return pos >= 1 && pos < static_cast<int>(history.size()) ? history[--pos] : 0;
    }
    uint32_t MoveForwardInEquationHistory() override { return CanMoveForwardInEquationHistory() ? history[++pos] : 0; }
    void SetEquationHistoryCurrentMarker(int index) override { pos = index; }
    uint32_t GetEquationHistoryEntry(int index) const override
    {
        return index >= 0 && index < static_cast<int>(history.size()) ? history[index] : 0;
    }
    void ClearEquationHistory() override { history.clear(); }
    void AppendEquationHistoryToMenu(wxMenu *menu, bool backward) override
    {
        // The help string carries the entry's index in decimal, by which a picked item is traced
        // back to its entry. With pos at 2 the backward items are 1 and then 0.
        auto add = [&](int i) {
            menu->Append(wxID_ANY, wxString::FromUTF8(symbol_display_name(model, history[i], 1)),
                         wxString::Format(wxS("%d"), i));
        };
        if (backward)
            for (int i = pos - 1; i >= 0; i--) add(i);
        else
            for (int i = pos + 1; i < static_cast<int>(history.size()); i++) add(i);
    }
    // Follows the rule of equation_history::Add: opening the variable that is already last adds
    // nothing, the oldest of 20 entries makes room for a new one, and the marker goes to the end.
    void Add(uint32_t symbol)
    {
        if (!history.empty() && history.back() == symbol) return;
        if (history.size() == 20) history.erase(history.begin());
        history.push_back(symbol);
        pos = static_cast<int>(history.size()) - 1;
    }
    // Logs the request and passes it to the fixture's Open through the open callback. Without a
    // callback or a symbol it gives 16, the value Open itself returns when no edit block could be
    // built.
    int EditVariableEquation(uint32_t symbol, int, int) override
    {
        opened.push_back(symbol);
        return open && symbol ? open(symbol) : 16;
    }
    model_hnd model = nullptr;
    bool running = false;
    std::vector<uint32_t> history;
    int pos = -1;
    std::vector<uint32_t> opened;
    std::function<int(uint32_t)> open;
};

// The editor frame: the edit block, its change flags and the saves asked for.
class FakeEditor : public wxPelgorEquationEditorHost {
public:
    uint32_t GetSymbolTableIndex() const override { return symbol; }
    // build_edit_block writes the block's handle into slot as an integer; the cast turns it back
    // into the pointer the panels work with.
    tag_hblk_head **GetEditBlock() const override { return reinterpret_cast<tag_hblk_head **>(slot); }
    bool GetPopulatingFlag() const override { return populating; }
    // The kind is logged and then set as a flag in the block, so a test can check either. Kinds 0
    // to 3 are the group, header, text and units flags in this order: kind 3 shows up as {0, 0, 0,
    // 1} in flags(). Other kinds are only logged. An edit block must be open when this is called.
    void MarkModified(int kind, int value) override
    {
        marks.push_back(kind);
        tag_seq_head *h = seq_head(GetEditBlock());
        uint8_t *flag[] = {&h->group_changed, &h->header_changed, &h->text_changed, &h->units_changed};
        if (kind >= 0 && kind < 4) *flag[kind] = static_cast<uint8_t>(value);
    }
    // Stores nothing: it counts the request and reports success as long as a variable is open, so
    // tests can check when a save was asked for without changing the model.
    int SaveEquationToModel() override
    {
        saves++;
        return symbol != 0;
    }
    void ApplyEditorFontTo(wxWindow *window) override { window->SetFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE)); }
    uint32_t symbol = 0;
    intptr_t slot = 0;
    bool populating = false;
    std::vector<int> marks;
    int saves = 0;
};

// Answers every modal dialog at once with answer's result, keeping the message boxes' texts.
class dialog_answers : public wxModalDialogHook {
public:
    // OK is the default. An answer of wxID_NONE lets the dialog run its own modal loop, which the
    // group dialog test uses.
    std::function<int(wxDialog *)> answer = [](wxDialog *) -> int { return wxID_OK; };
    std::vector<wxString> messages;
    std::vector<int> saves_seen;  // the editor's saves when each box showed
    FakeEditor *editor = nullptr;
    // wxWidgets calls this before a modal dialog is shown, and a result other than wxID_NONE is
    // taken as the user's answer without showing it. The save count is noted at this moment, so a
    // test can tell a save made before the question from one made after it.
    int Enter(wxDialog *dialog) override
    {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) {
            messages.push_back(box->GetMessage());
            if (editor) saves_seen.push_back(editor->saves);
        }
        return answer(dialog);
    }
    void Exit(wxDialog *) override {}
};

// Focus changes and typed keys come back from the X server with a delay, so a single pass over the
// event queue could miss them. Five rounds with pauses of 10 ms give them at least 50 ms.
// Yield(true) returns quietly when a yield is already running.
void settle()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// Gives each test a fresh model, two fake hosts and a shown frame with the three panels. The
// panels are handed the addresses of top and editor, which are members of the fixture and so still
// exist when TearDown destroys the frame.
class EquationPanels : public testing::Test {
protected:
    void SetUp() override
    {
        file = new sketch_test::model_file(model_text, "");
        ASSERT_NE(file->model, nullptr);
        top.model = file->model;
        // With this the history buttons open a variable by the same path as a test's own call to
        // Open.
        top.open = [this](uint32_t symbol) { return Open(symbol); };
        frame = new wxFrame(nullptr, wxID_ANY, wxS("equation panels"), wxDefaultPosition, wxSize(700, 640));
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        name = new wxPelgorEquationEditor_VariableName(&top, &editor, frame);
        sizer->Add(name, 0, wxEXPAND);
        documentation = new wxPelgorEquationEditor_Documentation(&top, &editor, frame);
        sizer->Add(documentation, 1, wxEXPAND);
        simulation = new wxPelgorEquationEditor_Simulation(&top, &editor, frame);
        sizer->Add(simulation, 0, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        settle();
    }
    void TearDown() override
    {
        // The order matters: Destroy on a frame is carried out later, so settle gives the panels
        // time to go before the edit block and then the model they read from are freed.
        frame->Destroy();
        settle();
        edit_block_free(&editor.slot);
        delete file;
    }
    uint32_t sym(const char *n) const { return file->sym(n); }
    // What the frame does to open a variable: history, a new block, the panels filled.
    int Open(uint32_t symbol)
    {
        // During a history step the marker has already moved. Adding the symbol then would append
        // it again and throw the marker to the end of the list, so the step could not be repeated.
        if (!name->GetNavigatingFlag()) top.Add(symbol);
        // Set before the first box is filled and cleared after the last, so that text events sent
        // by the loading itself are not taken for the user's changes.
        editor.populating = true;
        if (!build_edit_block(top.model, 0, symbol, 0, &editor.slot)) return 16;
        // The symbol changes only once its block exists, and before the panels are filled, because
        // they ask the editor for both.
        editor.symbol = symbol;
        name->SetVariableName(symbol_display_name(top.model, symbol, 1));
        name->PopulateUnits();
        documentation->Populate();
        // The range page cannot tell a constant from a variable by itself; the subtype read from
        // the block's equation decides which of its rows is used.
        tag_shown_equation shown;
        show_equation_in_editor(&editor.slot, &shown);
        simulation->SetEquationType(shown.subtype);
        editor.populating = false;
        return 4;
    }
    int Open(const char *n) { return Open(sym(n)); }
    tag_seq_head *head() { return seq_head(editor.GetEditBlock()); }
    // The four change flags: group, documentation, text, units.
    std::vector<int> flags()
    {
        tag_seq_head *h = head();
        return {h->group_changed, h->header_changed, h->text_changed, h->units_changed};
    }
    // Hands the click straight to the button's handler, which has finished when this returns, so
    // results can be checked at once without settle.
    void press(wxWindow *button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Types text through the X server into window.
    void type(wxWindow *window, const char *text)
    {
        // The simulator's keys go to whichever window has the focus, so the focus must have
        // arrived before typing starts. The second settle waits for the text events the keys
        // cause.
        window->SetFocus();
        settle();
        wxUIActionSimulator sim;
        sim.Text(text);
        settle();
    }

    sketch_test::model_file *file = nullptr;
    FakeTop top;
    FakeEditor editor;
    wxFrame *frame = nullptr;
    wxPelgorEquationEditor_VariableName *name = nullptr;
    wxPelgorEquationEditor_Documentation *documentation = nullptr;
    wxPelgorEquationEditor_Simulation *simulation = nullptr;
};

// "ü" takes two bytes, so "Stück" has 6. A size of 4 leaves room for 3 bytes, which would end
// between the two bytes of "ü", so the cut goes back to "St". A size of 5 leaves room for 4 and
// gives "Stü".
TEST(PanelTextCopy, WritesUtf8BytesAndCutsAtAWholeCharacter)
{
    char buffer[32];
    struct row {
        int n;
        const char *text;
        size_t size;
        const char *written;
    } rows[] = {
        {1, "Widgets/Year", sizeof buffer, "Widgets/Year"},
        {2, "50% of %s", sizeof buffer, "50% of %s"},  // no formatting on the way
        {3, "Stück", sizeof buffer, "Stück"},
        {4, "Stück", 4, "St"},        // "ü" would be split: cut before it
        {5, "Stück", 5, "Stü"},
        {6, "abc", 1, ""},
    };
    for (const row &r : rows) {
        // The filler shows a missing terminating zero: the comparison would run on into the x
        // bytes and fail.
        std::memset(buffer, 'x', sizeof buffer);
        int n = copy_utf8_into(wxString::FromUTF8(r.text), buffer, r.size);
        EXPECT_STREQ(buffer, r.written) << "row " << r.n;
        EXPECT_EQ(n, static_cast<int>(std::strlen(r.written))) << "row " << r.n;
    }
    EXPECT_EQ(utf8_length(wxString::FromUTF8("Stück")), 6);
    EXPECT_EQ(copy_utf8_into(wxS("abc"), buffer, 0), 0);
}

// --- the name strip

TEST_F(EquationPanels, LoadingShowsTheNameAndMarksNothing)
{
    ASSERT_EQ(Open("Größe"), 4);
    EXPECT_EQ(name->GetVariableName(), wxString::FromUTF8("Größe"));
    EXPECT_FALSE(name->GetNameBox()->IsEnabled()) << "names are changed on the sketch";
    EXPECT_EQ(name->GetVariableNameLength(), 7);
    // Exactly the 7 bytes of "Größe" and the zero, so a copy that reserved more than one byte for
    // the end would cut the name.
    char buffer[8];
    EXPECT_EQ(name->CopyVariableName(buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Größe");
    EXPECT_EQ(name->GetUnits(), wxString::FromUTF8("Stück"));
    EXPECT_EQ(name->GetUnitsLength(), 6);
    EXPECT_TRUE(editor.marks.empty()) << "filling the panels records no change";
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 0}));
    // also a variable of the time control
    ASSERT_EQ(Open("FINAL TIME"), 4);
    EXPECT_FALSE(name->GetNameBox()->IsEnabled());
    EXPECT_TRUE(editor.marks.empty());
}

TEST_F(EquationPanels, HistoryButtonsStepThroughTheOpenedVariables)
{
    Open("Stock");
    EXPECT_FALSE(name->GetBackButton()->IsEnabled());
    EXPECT_FALSE(name->GetForwardButton()->IsEnabled());
    EXPECT_TRUE(name->GetBackButton()->GetBitmap().IsOk()) << "the chevron pictures are in the archive";
    EXPECT_TRUE(name->GetForwardButton()->GetBitmap().IsOk());
    Open("inflow");
    EXPECT_TRUE(name->GetBackButton()->IsEnabled());
    EXPECT_FALSE(name->GetForwardButton()->IsEnabled());
    // The list is now Stock, inflow, delay with the marker at 2. The presses below take it to 1,
    // then 0, then forward to 1, where both directions are open.
    Open("delay");
    press(name->GetBackButton());
    EXPECT_EQ(name->GetVariableName(), wxS("inflow"));
    // inflow differs from the last entry, delay, so an Add during the step would have made a
    // fourth entry.
    EXPECT_EQ(top.history.size(), 3u) << "a step adds nothing to the history";
    // The flag must be down again after the step, or the next variable opened would be left out of
    // the history.
    EXPECT_FALSE(name->GetNavigatingFlag());
    press(name->GetBackButton());
    EXPECT_EQ(name->GetVariableName(), wxS("Stock"));
    EXPECT_FALSE(name->GetBackButton()->IsEnabled());
    EXPECT_TRUE(name->GetForwardButton()->IsEnabled());
    press(name->GetForwardButton());
    EXPECT_EQ(name->GetVariableName(), wxS("inflow"));
    EXPECT_TRUE(name->GetBackButton()->IsEnabled());
    EXPECT_TRUE(name->GetForwardButton()->IsEnabled());
    EXPECT_TRUE(editor.marks.empty());
}

TEST_F(EquationPanels, HistoryMenuListsNearestFirstAndClears)
{
    for (const char *n : {"Stock", "inflow", "outflow", "delay"}) Open(n);
    // Puts the marker on outflow by hand, so that both directions have something to list: inflow
    // and Stock behind it, delay ahead.
    top.pos = 2;
    wxMenu back;
    name->FillHistoryMenu(&back, true);
    std::vector<wxString> labels;
    // Label and help string are joined to check both at once. The clear item has no index, so its
    // text ends in a bare bar.
    for (wxMenuItem *item : back.GetMenuItems())
        if (!item->IsSeparator()) labels.push_back(item->GetItemLabelText() + wxS("|") + item->GetHelp());
    EXPECT_EQ(labels, (std::vector<wxString>{wxS("inflow|1"), wxS("Stock|0"), GetMessageText(key_eqed_clear_history) + wxS("|")}));
    wxMenu forward;
    name->FillHistoryMenu(&forward, false);
    EXPECT_EQ(forward.GetMenuItemCount(), 3u) << "delay, the separator and the clear item";

    // choosing Stock opens it by its index, without a new history entry
    wxMenuItem *stock = back.FindItemByPosition(1);
    wxCommandEvent pick(wxEVT_MENU, stock->GetId());
    pick.SetEventObject(&back);
    name->OnHistoryMenu(pick);
    EXPECT_EQ(name->GetVariableName(), wxS("Stock"));
    EXPECT_EQ(top.pos, 0);
    EXPECT_EQ(top.history.size(), 4u);

    wxCommandEvent clear(wxEVT_MENU, 6505);
    clear.SetEventObject(&back);
    name->OnHistoryMenu(clear);
    EXPECT_FALSE(name->GetBackButton()->IsEnabled());
    EXPECT_FALSE(name->GetForwardButton()->IsEnabled());
    // After the clearing fee is the sole entry and the marker is at 0, which is what leaves the
    // backward menu below without variables.
    Open("fee");
    EXPECT_EQ(top.history, std::vector<uint32_t>{sym("fee")});
    // a menu with the marker at the start holds only the separator and the clear item
    wxMenu empty;
    name->FillHistoryMenu(&empty, true);
    EXPECT_EQ(empty.GetMenuItemCount(), 2u);
}

// --- the units row

TEST_F(EquationPanels, UnitsBoxOffersTheModelsUnitsAndColoursAMissingOne)
{
    Open("outflow");
    wxComboBox *box = name->GetUnitsBox();
    std::vector<wxString> items;
    for (unsigned i = 0; i < box->GetCount(); i++) items.push_back(box->GetString(i));
    // Both "rich" and "fee" declare Dmnl, so a single item shows that repeated units are merged.
    EXPECT_EQ(std::count(items.begin(), items.end(), wxString(wxS("Dmnl"))), 1);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
    for (const char *u : {"Widgets", "Year", "Widgets/Year"})
        EXPECT_NE(std::find(items.begin(), items.end(), wxString::FromUTF8(u)), items.end()) << u;
    EXPECT_EQ(box->GetValue(), wxS("Widgets/Year"));
    // The holder's colour is kept while units are present, because it turns red without them; the
    // later checks compare with this value and so do not depend on the desktop's theme.
    const wxColour own = name->GetUnitsHolder()->GetBackgroundColour();
    EXPECT_NE(own, wxColour(255, 0, 0));
    // 12 bytes for "Widgets/Year" and one for the zero.
    char buffer[13];
    EXPECT_EQ(name->CopyUnits(buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "Widgets/Year");

    Open("no units");
    EXPECT_EQ(box->GetValue(), wxString());
    EXPECT_EQ(name->GetUnitsHolder()->GetBackgroundColour(), wxColour(255, 0, 0));
    EXPECT_TRUE(editor.marks.empty());
    // Real keys are used so that the box sends its own text event. "m" is no unit of the model,
    // yet the red goes away: the colour depends on the box being empty, not on the unit being
    // known.
    type(box, "m");
    EXPECT_EQ(box->GetValue(), wxS("m"));
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 1})) << "typed units mark kind 3 only";
    EXPECT_EQ(name->GetUnitsHolder()->GetBackgroundColour(), own);
    // SetValue sends a text event where ChangeValue would not, so the panel sees the box emptied
    // and colours the holder again.
    box->SetValue(wxString());  // emptied again
    EXPECT_EQ(name->GetUnitsHolder()->GetBackgroundColour(), wxColour(255, 0, 0));

    // without a variable the row is disabled and the holder keeps its own colour
    editor.symbol = 0;
    name->PopulateUnits();
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_FALSE(name->GetCheckUnitsButton()->IsEnabled());
    EXPECT_EQ(name->GetUnitsHolder()->GetBackgroundColour(), own);
}

TEST_F(EquationPanels, CheckUnitsSavesFirstThenAgreesFillsOrAsks)
{
    dialog_answers hook;
    hook.editor = &editor;
    hook.Register();
    wxComboBox *box = name->GetUnitsBox();
    // The equations decide the outcome. Stock / delay is Widgets/Year, which agrees in row 1 and
    // is filled in unasked in row 2. Stock * 2 is Widgets against the declared Year, so rows 3 and
    // 4 ask, and the answer decides whether the box changes. Widgets plus Year has no valid unit,
    // so row 5 reports that and leaves the box alone.
    struct row {
        int n;
        const char *variable;
        int answer;           // to a question
        long message;         // the box shown
        const char *units;    // the box's text afterwards
        bool marked;
    } rows[] = {
        {1, "outflow", wxID_OK, key_eqed_units_agree, "Widgets/Year", false},
        {2, "no units", wxID_OK, 0, "Widgets/Year", true},         // empty: put in unasked
        {3, "wrong units", wxID_NO, key_eqed_units_replace, "Year", false},
        {4, "wrong units", wxID_YES, key_eqed_units_replace, "Widgets", true},
        {5, "units error", wxID_OK, key_eqed_units_unknown, "Widgets", false},
    };
    for (const row &r : rows) {
        // Opening builds a new block, so row 4 starts again from the declared Year whatever row 3
        // did.
        Open(r.variable);
        hook.messages.clear();
        hook.saves_seen.clear();
        editor.marks.clear();
        editor.saves = 0;
        hook.answer = [&r](wxDialog *) -> int { return r.answer; };
        name->OnCheckUnits(*new wxCommandEvent());
        // One save for each check, also where the units agree or are filled in without a question.
        EXPECT_EQ(editor.saves, 1) << "row " << r.n;
        EXPECT_EQ(box->GetValue(), wxString::FromUTF8(r.units)) << "row " << r.n;
        EXPECT_EQ(!editor.marks.empty(), r.marked) << "row " << r.n;
        if (r.message == 0) {
            EXPECT_TRUE(hook.messages.empty()) << "row " << r.n;
            continue;
        }
        ASSERT_EQ(hook.messages.size(), 1u) << "row " << r.n;
        EXPECT_EQ(hook.saves_seen[0], 1) << "row " << r.n << ": the equation was stored before the answer";
        if (r.message == key_eqed_units_replace)
            EXPECT_EQ(hook.messages[0], wxString::Format(GetMessageText(r.message), wxS("Year"), wxS("Widgets")))
                << "row " << r.n;
        else
            EXPECT_EQ(hook.messages[0], GetMessageText(r.message)) << "row " << r.n;
    }
    // a run holds the model: nothing is saved or checked
    top.running = true;
    hook.messages.clear();
    editor.saves = 0;
    name->OnCheckUnits(*new wxCommandEvent());
    EXPECT_EQ(editor.saves, 0);
    EXPECT_EQ(hook.messages, std::vector<wxString>{GetMessageText(key_run_in_progress)});
    hook.Unregister();
}

// --- the range page

TEST_F(EquationPanels, RangeRowsFollowTheEquationsKind)
{
    // delay and big are constants, so their ranges fill the constant row; big has no third number
    // and its increment stays empty. "ranged aux" is computed from Stock, so its range goes to the
    // variable row. Rows 4 and 5 load delay and then force another subtype, which must blank and
    // disable both ranges but keep the increment 1.
    struct row {
        int n;
        const char *variable;
        int subtype;  // -1: as loaded
        const char *constant[3];  // minimum, maximum, increment boxes
        const char *variable_range[2];
        bool constant_on, variable_on;
        const char *min_copy, *max_copy;
    } rows[] = {
        {1, "delay", -1, {"0", "100", "1"}, {"", ""}, true, false, "0", "100"},
        {2, "big", -1, {"0.1", "1e+06", ""}, {"", ""}, true, false, "0.1", "1e+06"},
        {3, "ranged aux", -1, {"", "", ""}, {"", "500"}, false, true, "", "500"},  // missing minimum: empty
        {4, "delay", 9, {"", "", "1"}, {"", ""}, false, false, "", ""},             // a test: no range
        {5, "delay", 10, {"", "", "1"}, {"", ""}, false, false, "", ""},
    };
    for (const row &r : rows) {
        Open(r.variable);
        // This is the second call for the variable, after the one in Open, so it also checks that
        // values put in by an earlier type are taken out again.
        if (r.subtype >= 0) simulation->SetEquationType(r.subtype);
        EXPECT_EQ(simulation->GetConstantMinimumBox()->GetValue(), wxString::FromUTF8(r.constant[0])) << "row " << r.n;
        EXPECT_EQ(simulation->GetConstantMaximumBox()->GetValue(), wxString::FromUTF8(r.constant[1])) << "row " << r.n;
        EXPECT_EQ(simulation->GetIncrementBox()->GetValue(), wxString::FromUTF8(r.constant[2])) << "row " << r.n;
        EXPECT_EQ(simulation->GetVariableMinimumBox()->GetValue(), wxString::FromUTF8(r.variable_range[0])) << "row " << r.n;
        EXPECT_EQ(simulation->GetVariableMaximumBox()->GetValue(), wxString::FromUTF8(r.variable_range[1])) << "row " << r.n;
        EXPECT_EQ(simulation->GetConstantMinimumBox()->IsEnabled(), r.constant_on) << "row " << r.n;
        EXPECT_EQ(simulation->GetConstantRangeGroup()->IsEnabled(), r.constant_on) << "row " << r.n;
        EXPECT_EQ(simulation->GetVariableMaximumBox()->IsEnabled(), r.variable_on) << "row " << r.n;
        EXPECT_EQ(simulation->GetVariableRangeGroup()->IsEnabled(), r.variable_on) << "row " << r.n;
        char buffer[20];
        // The copy has to come from the row in use: for "ranged aux" the minimum is an empty
        // string of length 0 and the maximum is the 500 of the variable row.
        EXPECT_EQ(simulation->CopyRangeMin(buffer, sizeof buffer), static_cast<int>(std::strlen(r.min_copy))) << "row " << r.n;
        EXPECT_STREQ(buffer, r.min_copy) << "row " << r.n;
        simulation->CopyRangeMax(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, r.max_copy) << "row " << r.n;
    }
    EXPECT_TRUE(editor.marks.empty()) << "filling the page records no change";
    // the increment is copied whether its row is enabled or not
    char buffer[20];
    // The page still shows delay from row 5, where neither range is enabled, and its increment is
    // 1.
    EXPECT_EQ(simulation->CopyRangeIncrement(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "1");
    // no variable: every box empty
    editor.symbol = 0;
    // The block still holds delay's range, so empty boxes prove that the page looks at the symbol
    // first.
    simulation->SetEquationType(3);
    for (wxTextCtrl *box : {simulation->GetConstantMinimumBox(), simulation->GetConstantMaximumBox(),
                            simulation->GetIncrementBox(), simulation->GetVariableMinimumBox(),
                            simulation->GetVariableMaximumBox()})
        EXPECT_TRUE(box->IsEmpty());
}

TEST_F(EquationPanels, TypingARangeMarksDocumentationAndTheCopyStaysInItsBuffer)
{
    Open("ranged aux");
    type(simulation->GetVariableMinimumBox(), "7");
    EXPECT_EQ(simulation->GetVariableMinimumBox()->GetValue(), wxS("7"));
    // A range has no flag of its own: it is recorded under the header flag, as the documentation
    // is.
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 0, 0}));
    // a text longer than the save path's buffer is cut, never written past it
    simulation->GetVariableMaximumBox()->ChangeValue(wxS("123456789012345678901234567890"));
    // The buffer has one byte more than the size passed on. Of the 30 digits 19 fit before the
    // zero at index 19, and the "#" at index 20 shows whether anything was written beyond.
    char buffer[21];
    buffer[20] = '#';
    EXPECT_EQ(simulation->CopyRangeMax(buffer, 20), 19);
    EXPECT_EQ(buffer[20], '#');
}

// --- the documentation page

TEST_F(EquationPanels, DocumentationPageShowsGroupFlagAndComment)
{
    Open("ranged aux");
    wxChoice *groups = documentation->GetGroupChoice();
    std::vector<wxString> items;
    for (unsigned i = 0; i < groups->GetCount(); i++) items.push_back(groups->GetString(i));
    // in alphabetical order, whatever the order of the symbol list
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(),
                               [](const wxString &a, const wxString &b) { return a.CmpNoCase(b) < 0; }))
        << wxJoin(wxArrayString(items.size(), items.data()), '|');
    EXPECT_NE(std::find(items.begin(), items.end(), wxString(wxS(".Costs"))), items.end());
    EXPECT_EQ(groups->GetStringSelection(), wxS(".Sales"));
    EXPECT_TRUE(documentation->GetSupplementaryCheckBox()->GetValue());
    EXPECT_TRUE(documentation->GetDocumentationFlag());
    // The per cent sign would expose a copy that passes through a format string, and the letters
    // outside ASCII take two bytes each, so the length check fails if characters are counted.
    const std::string comment = "50% of the stock, für Größe";
    EXPECT_EQ(documentation->GetCommentLength(), static_cast<int>(comment.size()));
    std::vector<char> buffer(comment.size() + 1);
    EXPECT_EQ(documentation->CopyComment(buffer.data(), buffer.size()), static_cast<int>(comment.size()));
    EXPECT_EQ(std::string(buffer.data()), comment);
    EXPECT_TRUE(editor.marks.empty()) << "loading the comment records no change";

    Open("fee");
    EXPECT_EQ(groups->GetStringSelection(), wxS(".Costs"));
    EXPECT_FALSE(documentation->GetDocumentationFlag());
    EXPECT_EQ(documentation->GetComment(), wxString());
    EXPECT_TRUE(editor.marks.empty());
    type(documentation->GetCommentBox()->GetTextControl(), "x");
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 0, 0}));

    Open("fee");  // same symbol: a fresh block
    // The event is sent without changing the box, since what is tested is the mark that the
    // handler makes.
    wxCommandEvent check(wxEVT_CHECKBOX, documentation->GetSupplementaryCheckBox()->GetId());
    check.SetEventObject(documentation->GetSupplementaryCheckBox());
    documentation->GetSupplementaryCheckBox()->GetEventHandler()->ProcessEvent(check);
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 0, 0}));
    Open("fee");
    // Selecting from code sends no event, so the choice event is sent by hand afterwards. A new
    // group sets the group flag and leaves the documentation flag alone, although both controls
    // are on one page.
    groups->SetStringSelection(wxS(".Sales"));
    wxCommandEvent choice(wxEVT_CHOICE, groups->GetId());
    choice.SetEventObject(groups);
    groups->GetEventHandler()->ProcessEvent(choice);
    EXPECT_EQ(flags(), (std::vector<int>{1, 0, 0, 0}));
    char group[16];
    EXPECT_EQ(documentation->CopyGroup(group, sizeof group), 6);
    EXPECT_STREQ(group, ".Sales");
}

TEST_F(EquationPanels, RichCommentIsShownFormattedAndKeptRich)
{
    // The box shows the parsed text without tags, while GetComment must give the XML back. If it
    // gave the plain words, saving an untouched comment would lose its formatting.
    Open("rich");
    wxRichTextCtrl *box = documentation->GetCommentBox()->GetTextControl();
    EXPECT_TRUE(box->IsEditable());
    EXPECT_TRUE(box->GetValue().Contains(wxS("Bold words")));
    EXPECT_FALSE(box->GetValue().Contains(wxS("<")));
    EXPECT_TRUE(documentation->GetCommentBox()->GetModeCheckBox()->GetValue());
    EXPECT_TRUE(documentation->GetComment().StartsWith(wxS("<?xml")));
    EXPECT_TRUE(documentation->GetComment().Contains(wxS("Bold words")));
    EXPECT_TRUE(editor.marks.empty());
    Open("fee");  // a plain comment is plain again
    EXPECT_FALSE(documentation->GetCommentBox()->GetModeCheckBox()->GetValue());
    EXPECT_EQ(documentation->GetComment(), wxString());
}

TEST_F(EquationPanels, GroupEditsRenameAddOrRefuse)
{
    Open("fee");
    model_hnd model = top.model;
    // Held as a string of its own, because the edits below change the model and row 3 still needs
    // the old text through c_str.
    const std::string sales_comment = display_name_text(model, sym_entry(model, sym(".Sales"))->comment, 0);
    EXPECT_NE(sales_comment.find("What is sold"), std::string::npos);
    // Looks the group up again on each call, as a rename makes the old name disappear; "(none)"
    // gives a readable failure where the group is missing.
    auto group_comment = [&](const char *n) {
        const uint32_t s = sym(n);
        return s ? std::string(display_name_text(model, sym_entry(model, s)->comment, 0)) : std::string("(none)");
    };
    // The rows build on each other and cannot be reordered: row 3 turns .Sales into .Revenue, row
    // 4 turns that into .Income, and row 5 tries to give .Income the name of the existing .Costs
    // and must leave it as it was. Names are given with or without dots and end up with one.
    struct row {
        int n;
        const char *existing;  // group renamed, null for a new one
        const char *name, *comment;
        bool changed;
        const char *now;       // the group that holds the comment afterwards
        const char *now_comment;
    } rows[] = {
        {1, nullptr, "..Costs Two", "", true, ".Costs Two", ""},     // leading dots: exactly one
        {2, nullptr, "...", "ignored", false, nullptr, nullptr},    // dots alone change nothing
        {3, ".Sales", "Revenue", "", true, ".Revenue", sales_comment.c_str()},  // empty comment keeps the old
        {4, ".Revenue", ".Income", "Money in", true, ".Income", "Money in"},
        {5, ".Income", "Costs", "clash", false, ".Income", "Money in"},  // another group's name
        {6, nullptr, "fee", "clash", true, ".fee", "clash"},          // a variable's name is no group's
    };
    for (const row &r : rows) {
        const int before = model_head(model)->symbol_count;
        editor.marks.clear();
        bool changed = wxPelgorEquationEditor_Documentation::ApplyGroupEdit(
            r.existing ? sym(r.existing) : 0, wxString::FromUTF8(r.name), wxString::FromUTF8(r.comment), model, &editor);
        EXPECT_EQ(changed, r.changed) << "row " << r.n;
        EXPECT_EQ(!editor.marks.empty(), r.changed) << "row " << r.n;
        // A refused new group must not leave a symbol behind, so the model's symbol count has to
        // be the same as before.
        if (!r.changed && !r.existing) {
            EXPECT_EQ(model_head(model)->symbol_count, before) << "row " << r.n;
        }
        if (r.now) {
            ASSERT_NE(sym(r.now), 0u) << "row " << r.n;
            EXPECT_EQ(group_comment(r.now), r.now_comment) << "row " << r.n;
        }
    }
    EXPECT_EQ(sym(".Sales"), 0u);
    // The symbol renamed twice must still be a group and not have turned into a variable.
    EXPECT_EQ(sym_entry(model, sym(".Income"))->type, GROUP);
    // the refill shows the variable's own group again; the new groups are listed
    documentation->Populate();
    // fee was never moved, and the refused rename in row 5 must not have disturbed its group.
    EXPECT_EQ(documentation->GetGroupChoice()->GetStringSelection(), wxS(".Costs"));
    EXPECT_NE(documentation->GetGroupChoice()->FindString(wxS(".Costs Two")), wxNOT_FOUND);
    EXPECT_NE(documentation->GetGroupChoice()->FindString(wxS(".Income")), wxNOT_FOUND);
}

// The group dialog's name field: the first text field inside it.
wxTextCtrl *group_name_field(wxWindow *window)
{
    // Searches depth first in child order: a text field among the children is returned before
    // later siblings are entered, and null means that the window holds none.
    for (wxWindow *child : window->GetChildren()) {
        if (auto *text = dynamic_cast<wxTextCtrl *>(child)) return text;
        if (wxTextCtrl *inner = group_name_field(child)) return inner;
    }
    return nullptr;
}

// Presses button id of dialog after the dialog's modal loop has started.
void press_later(wxDialog *dialog, wxWindowID id)
{
    // The hook runs before the dialog's modal loop, and a press at that point would try to end a
    // loop that has not begun. CallAfter queues the press until the loop handles events.
    dialog->CallAfter([dialog, id] {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog->FindWindow(id));
        dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    });
}

TEST_F(EquationPanels, GroupDialogCancelAndCloseBoxChangeNothing)
{
    Open("fee");
    dialog_answers hook;
    hook.Register();
    int dialogs = 0;
    // Tries two ways out, the Cancel button and closing the window, which must have the same
    // result.
    for (bool closeBox : {false, true}) {
        hook.answer = [&](wxDialog *dialog) -> int {
            if (!dynamic_cast<wxPelgorEditGroupDialog *>(dialog)) return wxID_OK;
            dialogs++;
            wxTextCtrl *field = group_name_field(dialog);
            // The group is passed in as "Sales" and shown with its leading dot.
            EXPECT_EQ(field->GetValue(), wxS(".Sales"));
            // An edit is made first, so the test shows that leaving the dialog discards it;
            // without one an unchanged model would prove nothing.
            field->ChangeValue(wxS("Other"));
            if (closeBox)
                dialog->CallAfter([dialog] { dialog->Close(); });
            else
                press_later(dialog, wxID_CANCEL);
            return wxID_NONE;
        };
        wxString n = wxS("Sales"), c;
        EXPECT_FALSE(wxPelgorEquationEditor_Documentation::EditOrAddGroup(n, c, top.model, &editor, frame));
    }
    // Makes sure that the dialog really appeared in both rounds, since a false result could also
    // come from a call that never showed it.
    EXPECT_EQ(dialogs, 2);
    EXPECT_NE(sym(".Sales"), 0u);
    EXPECT_EQ(sym(".Other"), 0u);
    EXPECT_TRUE(editor.marks.empty());
    // OK renames the group
    hook.answer = [](wxDialog *dialog) -> int {
        if (!dynamic_cast<wxPelgorEditGroupDialog *>(dialog)) return wxID_OK;
        group_name_field(dialog)->ChangeValue(wxS("Other"));
        press_later(dialog, wxID_OK);
        return wxID_NONE;
    };
    wxString n = wxS("Sales"), c;
    EXPECT_TRUE(wxPelgorEquationEditor_Documentation::EditOrAddGroup(n, c, top.model, &editor, frame));
    EXPECT_NE(sym(".Other"), 0u);
    EXPECT_EQ(sym(".Sales"), 0u);
    EXPECT_EQ(editor.marks, std::vector<int>{change_other});
    hook.Unregister();
}

// --- what the main window's edit commands ask

TEST_F(EquationPanels, TextFocusIsAnsweredByThePanelThatHoldsIt)
{
    // The three panels add to one shared set, so the count of 8 also shows that none of them adds
    // a control twice under different names or leaves one out.
    Open("ranged aux");
    std::set<wxWindow *> windows;
    name->AddTextControls(windows);
    documentation->AddTextControls(windows);
    simulation->AddTextControls(windows);
    EXPECT_EQ(windows.size(), 8u) << "name, units, comment and five range boxes";
    // The group choice in row 4 sits on the documentation page but holds no editable text, so no
    // panel may claim the focus for it.
    struct row {
        int n;
        wxWindow *focus;
        bool name_panel, documentation_page, simulation_page;
    } rows[] = {
        {1, name->GetUnitsBox(), true, false, false},
        {2, documentation->GetCommentBox()->GetTextControl(), false, true, false},
        {3, simulation->GetVariableMaximumBox(), false, false, true},
        {4, documentation->GetGroupChoice(), false, false, false},
    };
    for (const row &r : rows) {
        r.focus->SetFocus();
        settle();
        EXPECT_EQ(name->DoesATextControlHaveFocus(), r.name_panel) << "row " << r.n;
        EXPECT_EQ(documentation->DoesATextControlHaveFocus(), r.documentation_page) << "row " << r.n;
        EXPECT_EQ(simulation->DoesATextControlHaveFocus(), r.simulation_page) << "row " << r.n;
    }
}

// One screenshot of the three panels showing a variable, for a person to look at.
TEST_F(EquationPanels, Screenshot)
{
    // Opened first so that the history has an earlier entry and the back button appears enabled in
    // the picture.
    Open("delay");
    Open("ranged aux");
    frame->Raise();
    settle();
    // Gives the display time to draw the raised frame before the root window is captured.
    wxMilliSleep(200);
    settle();
    const std::string shot = std::string(PELGOR_SHOT_DIR) + "/equation_panels.png";
    // Removes the picture of an earlier run, which could otherwise be loaded below and hide a
    // failed capture. The test checks that the file loads, not what it looks like.
    std::remove(shot.c_str());
    ASSERT_EQ(std::system(("import -window root " + shot).c_str()), 0);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(shot)));
    Open("no units");  // the red holder
    settle();
    wxMilliSleep(200);
    settle();
    const std::string red = std::string(PELGOR_SHOT_DIR) + "/equation_panels_no_units.png";
    ASSERT_EQ(std::system(("import -window root " + red).c_str()), 0);
}

}  // namespace

// Runs the tests between two callbacks: the first opens the archive, loads the message texts and
// builds the message maps, the second releases them. resources is captured by reference because
// one callback sets it and the other deletes it; it lives in main and so outlasts both.
int main(int argc, char **argv)
{
    CResources *resources = nullptr;
    return bare_app_test::run_tests(
        argc, argv,
        [&resources] {
            // the history buttons' pictures come from the program's archive
            resources = new CResources(wxString::FromUTF8(PELGOR_ARCHIVE));
            // The archive is opened before it is made the program's resources object, so the
            // pictures can be found as soon as a panel asks for them.
            resources->Open();
            SetResourcesObject(resources);
            LoadResourceStrings(0, nullptr);
            RebuildMessageMaps();
            return true;
        },
        [&resources] {
            // The global pointer is cleared before the delete, so nothing can reach the archive
            // through it afterwards.
            SetResourcesObject(nullptr);
            delete resources;
            LoadResourceStrings(1, nullptr);
        });
}
