// The definition page's tools and insertion, the equation text's context menu, the function
// picker, the subscript fillers, the comment box and the group dialog, on real windows under
// a private X server over a small model. Screenshots of the picker and the menu go to the
// build folder.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/run_flags.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/equations/function_list.h"
#include "gui/dialogs/subscript_fillers.h"
#include "gui/dialogs/tests/subscript_records.h"
#include "gui/equations/wxPelgorEditGroupDialog.h"
#include "gui/equations/wxPelgorEquationDefinitionHost.h"
#include "gui/equations/wxPelgorEquationEditor_ContextMenu.h"
#include "gui/equations/wxPelgorEquationEditor_DefinitionTools.h"
#include "gui/equations/wxPelgorEquationEditor_TextControl.h"
#include "gui/equations/wxPelgorFunctionList.h"
#include "gui/dialogs/wxPelgorRichTextEditBox.h"
#include <wx/richtext/richtextctrl.h>
#include <wx/checkbox.h>
#include "gui/app/tests/bare_app_tests.h"

namespace {

// Each line serves some test below. The causes of Big Stock Level appear in its equation in the
// order the variables menu is expected to list them, and "R&D" needs quotes in equations while its
// "&" collides with menu mnemonics. The range letters mixes cases for prefix matching. The groups
// .Finance and .Market are the names the group dialog is checked against.
const char *const model_text =
    "region : north, south ~~|\n"
    "sub region : north ~~|\n"
    "letters : Abc, abd, b ~~|\n"
    "plain : p1, p2 ~~|\n"
    "Inflow Rate = 2 ~~|\n"
    "income = 3 ~~|\n"
    "demand curve((0,0),(1,1)) ~~|\n"
    "\"R&D\" = 1 ~~|\n"
    "Big Stock Level = INTEG(Inflow Rate + income + demand curve(1) + \"R&D\", 1) ~~|\n"
    "********************************************************\n\t.Finance\n"
    "********************************************************~\n\t\tMoney\n\t|\n"
    "budget = 1 ~~|\n"
    "********************************************************\n\t.Market\n"
    "********************************************************~\n\t\tSales\n\t|\n"
    "sales = budget ~~|\n";

// The page and the frame around the tools: counts what was asked of them.
class FakeHost : public wxPelgorEquationDefinitionHost {
public:
    model_hnd GetCurrentModel() override { return model; }
    // The value of slot is itself the handle, so this gives null until a test has filled slot
    // through build_edit_block. Tests that never build a block run with a null edit block.
    tag_hblk_head **GetEditBlock() override { return reinterpret_cast<tag_hblk_head **>(slot); }
    // The default -1 means that no type group is chosen; the variables menu test sets 0 and 4 to
    // compare the lists.
    int GetEquationTypeInteger() override { return type; }
    void CloseEquationEditorPanel() override {}
    void StoreEquationNumber() override { stored++; }
    int CheckEquation() override
    {
        // Counts the call and returns whatever the test put into check_code. The default 0 leads
        // the check tool to its success bar, and a non-zero code to no bar.
        checks++;
        return check_code;
    }
    void ClearCheckErrors() override { cleared++; }
    void ChooseEditorFont() override { fonts++; }
    // Keeps the pairs in the order of the calls, so a test can ask both whether anything was
    // marked and with which values.
    void MarkModified(int kind, int value) override { marks.emplace_back(kind, value); }
    bool IsPopulating() override { return populating; }
    wxString GetDocumentationPage(const std::string &page) override
    {
        // An empty address gives an empty page name, and with it the help button and the menu's
        // help item are disabled. With an address set, the page is simply appended to it.
        return address.empty() ? wxString() : address + wxString::FromUTF8(page);
    }
    void EditVariableEquation(uint32_t symbol) override { opened.push_back(symbol); }

    model_hnd model = nullptr;
    intptr_t slot = 0;
    int type = -1;
    int stored = 0, checks = 0, check_code = 0, cleared = 0, fonts = 0;
    std::vector<std::pair<int, int>> marks;
    bool populating = false;
    wxString address;
    std::vector<uint32_t> opened;
};

void settle()
{
    // Runs the event loop five times with 10 ms between, so at least 50 ms pass for the X server
    // to answer with focus, expose and destroy events. One Yield alone could return before they
    // arrive. The argument true makes a nested call return quietly, which matters because settle
    // is also called from inside modal dialogs.
    for (int i = 0; i < 5; i++) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

std::string utf8(const wxString &text) { return std::string(text.utf8_str()); }

// The first top-level window of type T, or null.
template <class T> T *find_top_level()
{
    // A top-level window whose Destroy() is still pending stays in this list until idle processing
    // deletes it. To test that a dialog is gone, let the loop run first, as the picker test does
    // with settle().
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *found = dynamic_cast<T *>(window)) return found;
    return nullptr;
}

// Runs action on the modal dialog of type T as soon as its loop runs.
template <class T> void when_shown(std::function<void(T *)> action)
{
    // Must be called before the code that opens the dialog, since that code does not return until
    // the dialog closes. The queued call then runs inside the modal loop. The action is copied
    // into the queue, but anything it captures by reference has to live until the dialog has
    // closed.
    wxTheApp->CallAfter([action] {
        T *dialog = find_top_level<T>();
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

void click_button(wxWindow *dialog, int id)
{
    // wxDynamicCast gives null both for a missing id and for a window that is not a button, so one
    // assertion covers both cases.
    auto *button = wxDynamicCast(dialog->FindWindow(id), wxButton);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // The handlers run synchronously, and a command event that the button does not handle travels
    // up to the dialog. When this returns, the dialog has already reacted.
    button->GetEventHandler()->ProcessEvent(click);
}

void shoot(const char *name)
{
    const std::string shot = std::string(PELGOR_SHOT_DIR) + "/" + name;
    // An old picture is removed first, so that a failed capture leaves no file rather than one
    // from an earlier run.
    std::remove(shot.c_str());
    // The import program has to be on the path. It captures the whole root window, so callers let
    // the window paint before calling this. A failure is recorded, but the calling test goes on.
    EXPECT_EQ(std::system(("import -window root " + shot).c_str()), 0);
}

using subscript_records::give_family;

class EquationTools : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Opened once for the whole suite and shared through the static pointer. The global
        // resources object is set before any test builds its windows.
        resources = new CResources(wxString::FromUTF8(PELGOR_ARCHIVE));
        resources->Open();
        SetResourcesObject(resources);
    }
    static void TearDownTestSuite()
    {
        // The global pointer is cleared before the object is deleted, so nothing can reach the
        // archive through it afterwards.
        SetResourcesObject(nullptr);
        delete resources;
        resources = nullptr;
    }

    void SetUp() override
    {
        // Every test loads its own model, so flags and family records changed by one test do not
        // reach the next.
        file = new sketch_test::model_file(model_text, "");
        ASSERT_NE(file->model, nullptr);
        host.model = file->model;
        ASSERT_NE(model_head(file->model)->range_block, nullptr) << "the load checked the model";
        // Gives region two elements and one sub-range, and letters below three elements and no
        // sub-range. The range plain gets no such records on purpose: the context menu test
        // expects no submenu for it or for its element p1.
        give_family(file->model, file->sym("region"), {file->sym("north"), file->sym("south")},
                    {{file->sym("sub region"), {file->sym("north")}}});
        // Only south becomes active, so the filler test can tell the two elements of region apart:
        // the flags come back as false for north and true for south.
        sym_entry(file->model, file->sym("south"))->flags |= 0x0002;  // active
        give_family(file->model, file->sym("letters"), {file->sym("Abc"), file->sym("abd"), file->sym("b")}, {});
        // This is a program-wide variable which the picker writes, so a category chosen in one
        // test would otherwise be the starting category of the next.
        function_category_index = 0;

        frame = new wxFrame(nullptr, wxID_ANY, wxS("definition page"), wxDefaultPosition, wxSize(760, 420));
        page = new wxPanel(frame, wxID_ANY);
        // The tools and the menu are deleted by TearDown, unlike the windows created after them,
        // which are children of page and go with the frame.
        tools = new wxPelgorEquationEditor_DefinitionTools(page, &host);
        menu = new wxPelgorEquationEditor_ContextMenu(page, &host);
        toolBar = tools->CreateToolBar(page);
        infoBar = new wxInfoBar(page);
        first = new wxPelgorEquationEditor_TextControl(&host, page, false);
        second = new wxPelgorEquationEditor_TextControl(&host, page, false);
        variables = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
        help = new wxButton(page, wxID_HELP);
        auto *column = new wxBoxSizer(wxVERTICAL);
        column->Add(toolBar, wxSizerFlags().Expand());
        column->Add(infoBar, wxSizerFlags().Expand());
        column->Add(first, wxSizerFlags(100).Expand());
        column->Add(second, wxSizerFlags(60).Expand());
        auto *row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(column, wxSizerFlags(1).Expand());
        row->Add(variables, wxSizerFlags().Expand().Border());
        row->Add(help, wxSizerFlags().Top().Border());
        page->SetSizer(row);
        // Comes after all the windows exist, because it takes every one of them. From here on
        // insertions go to first until second gets the focus.
        tools->Attach(first, second, variables, infoBar, help);
        menu->Attach(first, second);
        frame->Show();
        frame->Layout();
        settle();
        // Throws away whatever set-up itself delivered, so a test that looks for a message sees
        // only its own.
        take_delivered_messages();
    }
    void TearDown() override
    {
        // the windows go first: the tools then have nothing left to unbind from
        frame->Destroy();
        // Destroy() only queues a top-level window for deletion, and the loop has to run for the
        // windows really to go. Without this the tools and the menu would be deleted while the
        // windows they are attached to still exist.
        settle();
        delete tools;
        delete menu;
        // Tests that built no edit block arrive here with slot still 0. The block is released
        // before the model it was built from.
        edit_block_free(&host.slot);
        delete file;
    }

    wxStyledTextCtrl *stc1() { return first->GetTextControl(); }
    wxStyledTextCtrl *stc2() { return second->GetTextControl(); }
    void Select(wxStyledTextCtrl *stc, const std::string &text, const char *piece)
    {
        // Finds the first occurrence, so a name that is also part of a longer one must come
        // earlier in the sample on its own. The offset counts UTF-8 bytes, as the control's
        // positions do: "b" in "a + b" is selected as 4 to 5, with the caret at 5.
        size_t at = text.find(piece);
        ASSERT_NE(at, std::string::npos) << piece;
        stc->SetSelection(static_cast<int>(at), static_cast<int>(at + std::string(piece).size()));
    }
    // The menu as text: fixed ids by number (6495 with its label), "-" for a separator,
    // a submenu as "label[items]", other items by label.
    std::string Describe(wxMenu *m)
    {
        std::string out;
        for (wxMenuItem *item : m->GetMenuItems()) {
            // The bar goes before each item but the first. A submenu is described by a nested call
            // with its own empty string, so its items begin without a bar: "region[sub
            // region|-|north|south]".
            if (!out.empty()) out += "|";
            if (item->IsSeparator()) {
                out += "-";
            } else if (item->IsSubMenu()) {
                out += utf8(item->GetItemLabelText()) + "[" + Describe(item->GetSubMenu()) + "]";
            } else if (item->GetId() >= 6495 && item->GetId() <= 6503) {
                out += std::to_string(item->GetId());
                // Of the fixed items only this one has a label that depends on the selection, so
                // only here is the text worth comparing; the others are told apart by id alone.
                if (item->GetId() == 6495) out += ":" + utf8(item->GetItemLabelText());
            } else {
                out += utf8(item->GetItemLabelText());
            }
        }
        return out;
    }
    // Chooses the item id of m as the user would.
    void Choose(wxMenu *m, int id)
    {
        // FindItem also looks into submenus, so the id of an element in a range's submenu works
        // here too. In that case item->GetMenu() is the submenu and not m, and the handler has to
        // find the text control from there.
        wxMenuItem *item = m->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(item->GetMenu());
        menu->OnEquationMenu(event);
    }

    static CResources *resources;
    sketch_test::model_file *file = nullptr;
    FakeHost host;
    wxFrame *frame = nullptr;
    wxPanel *page = nullptr;
    wxPelgorEquationEditor_DefinitionTools *tools = nullptr;
    wxPelgorEquationEditor_ContextMenu *menu = nullptr;
    wxAuiToolBar *toolBar = nullptr;
    wxInfoBar *infoBar = nullptr;
    wxPelgorEquationEditor_TextControl *first = nullptr;
    wxPelgorEquationEditor_TextControl *second = nullptr;
    wxListBox *variables = nullptr;
    wxButton *help = nullptr;
};
CResources *EquationTools::resources = nullptr;

TEST_F(EquationTools, InsertionGoesToTheEquationControlLastFocused)
{
    first->SetText(wxS("income + 1"));
    second->SetText(wxS("abc def"));
    // The insertion goes in at the caret, so the caret is put at the end first.
    stc1()->GotoPos(stc1()->GetLength());
    tools->InsertText(wxS(" + Inflow Rate"));
    EXPECT_EQ(stc1()->GetValue(), wxS("income + 1 + Inflow Rate")) << "the first control until another is focused";

    frame->Raise();
    // Uses the real focus, since the target follows focus events. The frame is raised and the loop
    // run so that the X server has delivered the change before anything is inserted.
    stc2()->SetFocus();
    settle();
    stc2()->SetSelection(4, 7);  // "def"
    variables->Append(wxS("Inflow Rate"));
    variables->SetSelection(0);
    wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, variables->GetId());
    dclick.SetEventObject(variables);
    variables->GetEventHandler()->ProcessEvent(dclick);
    EXPECT_EQ(stc2()->GetValue(), wxS("abc Inflow Rate"));
    // The inserted name replaces the selection: "abc " takes 4 positions and "Inflow Rate" 11, so
    // the caret ends at 15.
    EXPECT_EQ(stc2()->GetCurrentPos(), 15) << "the caret after the name";
    EXPECT_EQ(stc2()->GetSelectionStart(), stc2()->GetSelectionEnd());
    settle();
    EXPECT_EQ(wxWindow::FindFocus(), stc2()) << "the target has the focus";
    EXPECT_EQ(stc1()->GetValue(), wxS("income + 1 + Inflow Rate"));

    variables->SetFocus();  // a click into the list leaves the target alone
    settle();
    // The list now counts as the last focused child, yet the insertion below still goes to the
    // second control. The two are tracked apart; otherwise each double click in the list would
    // lose its target.
    EXPECT_EQ(tools->GetLastFocusedChild(), variables);
    tools->InsertText(wxS("*2"));
    EXPECT_EQ(stc2()->GetValue(), wxS("abc Inflow Rate*2"));

    variables->SetSelection(wxNOT_FOUND);
    // The event carries no line of its own, so the same event object can be sent again: the
    // handler goes by the list's current selection.
    variables->GetEventHandler()->ProcessEvent(dclick);
    EXPECT_EQ(stc2()->GetValue(), wxS("abc Inflow Rate*2")) << "no selection: nothing";

    second->SetText(wxString());
    variables->Append(wxS("R&D"));  // as the list shows it, without its quotes
    variables->SetSelection(1);
    variables->GetEventHandler()->ProcessEvent(dclick);
    EXPECT_EQ(stc2()->GetValue(), wxS("\"R&D\"")) << "written as equations need it";
    variables->Delete(1);

    variables->Append(wxS("no such name"));
    variables->SetSelection(1);
    set_quiet_messages(0);  // message boxes are dropped while quiet
    variables->GetEventHandler()->ProcessEvent(dclick);
    // Quiet is switched back on at once, so that only this one message box can be delivered.
    set_quiet_messages(1);
    EXPECT_EQ(stc2()->GetValue(), wxS("\"R&D\"")) << "an unknown name inserts nothing";
    // The message must name the rejected entry and come exactly once. The text already in the
    // control stays as it was.
    EXPECT_EQ(sketch_test::mentions(take_delivered_messages(), "no such name is not a variable"), 1);
}

TEST_F(EquationTools, VariablesToolOffersTheNameListByTypeGroup)
{
    // The menu takes its names from this edit block: the variable itself, then its causes in the
    // order of the equation. Type 0 leaves the variable itself out, while 4 and -1 keep it.
    ASSERT_EQ(build_edit_block(file->model, 0, file->sym("Big Stock Level"), 0, &host.slot), 1);
    struct row {
        int n;
        int type;
        const char *labels;
    } rows[] = {
        {1, 0, "Inflow Rate|income|demand curve|R&D"},  // one equation: the variable itself left out
        {2, 4, "Big Stock Level|Inflow Rate|income|demand curve|R&D"},
        {3, -1, "Big Stock Level|Inflow Rate|income|demand curve|R&D"},  // no group chosen
    };
    for (const row &r : rows) {
        host.type = r.type;
        wxMenu *popup = tools->BuildVariablesMenu();
        std::string labels;
        // GetItemLabelText strips mnemonics and turns a doubled "&&" back into "&", so the label
        // compares as the user sees it: R&D.
        for (wxMenuItem *item : popup->GetMenuItems()) labels += (labels.empty() ? "" : "|") + utf8(item->GetItemLabelText());
        EXPECT_EQ(labels, r.labels) << "row " << r.n;
        delete popup;
    }
    // Puts the list back to the form without the variable itself. Position 1 below is then income
    // and position 3 is R&D; with the variable listed, position 1 would be Inflow Rate.
    host.type = 0;
    wxMenu *popup = tools->BuildVariablesMenu();
    first->SetText(wxS("2 * "));
    stc1()->GotoPos(4);
    wxCommandEvent chosen(wxEVT_MENU, popup->FindItemByPosition(1)->GetId());
    chosen.SetEventObject(popup);
    tools->OnVariablesMenu(chosen);
    EXPECT_EQ(stc1()->GetValue(), wxS("2 * income"));
    wxCommandEvent quoted(wxEVT_MENU, popup->FindItemByPosition(3)->GetId());
    quoted.SetEventObject(popup);
    tools->OnVariablesMenu(quoted);
    // The first choice left the caret after "income", so the second lands directly behind it with
    // no blank between.
    EXPECT_EQ(stc1()->GetValue(), wxS("2 * income\"R&D\"")) << "the \"&\" no mnemonic, the quotes kept";
    delete popup;
}

TEST_F(EquationTools, CheckToolShowsTheResultOnThisPageOnly)
{
    wxCommandEvent tool(wxEVT_TOOL, wxPelgorEquationEditor_DefinitionTools::id_check_tool);
    tool.SetEventObject(toolBar);
    // The whole chain runs inside this call: the equation number is stored, the equation checked
    // and, on code 0, the errors cleared and the bar shown. Each counter therefore goes from 0 to
    // 1.
    toolBar->GetEventHandler()->ProcessEvent(tool);
    EXPECT_EQ(host.stored, 1);
    EXPECT_EQ(host.checks, 1);
    EXPECT_EQ(host.cleared, 1) << "the other pages' bars are hidden";
    EXPECT_TRUE(infoBar->IsShown());

    // The bar has to be hidden again before the error case. Otherwise the last look at it could
    // not tell a bar left from the first check from one shown anew.
    wxCommandEvent close(wxEVT_BUTTON, wxID_ANY);
    close.SetEventObject(infoBar);
    infoBar->GetEventHandler()->ProcessEvent(close);
    EXPECT_FALSE(infoBar->IsShown());

    host.check_code = 1003;  // an error: the check shows it itself
    toolBar->GetEventHandler()->ProcessEvent(tool);
    EXPECT_EQ(host.checks, 2);
    // Still 1 from the first run: with an error code the errors are not cleared.
    EXPECT_EQ(host.cleared, 1);
    EXPECT_FALSE(infoBar->IsShown());

    wxCommandEvent font(wxEVT_TOOL, wxPelgorEquationEditor_DefinitionTools::id_font_tool);
    font.SetEventObject(toolBar);
    toolBar->GetEventHandler()->ProcessEvent(font);
    EXPECT_EQ(host.fonts, 1);
    EXPECT_FALSE(help->IsEnabled()) << "no documentation address: no help";
}

TEST_F(EquationTools, OnlyUserChangesMarkTheEquationsEdited)
{
    // Filling the controls changes their text just as typing does; this flag is what tells the two
    // apart. Both a non-empty and an empty text are loaded to show that neither marks anything.
    host.populating = true;
    first->SetText(wxS("income"));
    second->SetText(wxString());
    EXPECT_TRUE(host.marks.empty()) << "the loader's fills";
    host.populating = false;
    stc1()->GotoPos(6);
    // Typed at position 6, right after "income". How many marks one edit makes is left open; what
    // counts is that there is at least one and that each is the pair (2, 1).
    stc1()->AddText(wxS("2"));
    ASSERT_FALSE(host.marks.empty());
    for (const auto &mark : host.marks) EXPECT_EQ(mark, std::make_pair(2, 1)) << "the equations were edited";
    host.marks.clear();
    tools->InsertText(wxS("+1"));
    EXPECT_FALSE(host.marks.empty()) << "an insertion is an edit";
}

TEST_F(EquationTools, FunctionPickerInsertsTheChosenCallForm)
{
    const std::string text = "a + b";
    struct row {
        int n;
        int category;
        const char *line;  // the line to select; null: none
        int how;           // 0 OK, 1 Cancel, 2 close box, 3 double click
        const char *after;
    } rows[] = {
        {1, 2, "MAX ( {x1} , {x2} ) ", 0, "a + MAX ( {x1} , {x2} ) "},
        {2, 2, "MAX ( {x1} , {x2} ) ", 1, "a + b"},
        {3, 2, "MAX ( {x1} , {x2} ) ", 2, "a + b"},
        {4, 2, nullptr, 0, "a + b"},  // OK without a line keeps the selected text
        {5, 5, "demand curve ( {x} ) ", 3, "a + demand curve ( {x} ) "},
    };
    wxCommandEvent tool(wxEVT_TOOL, wxPelgorEquationEditor_DefinitionTools::id_function_tool);
    tool.SetEventObject(toolBar);
    for (const row &r : rows) {
        first->SetText(wxString::FromUTF8(text));
        Select(stc1(), text, "b");
        // Has to be queued before the tool event below, because the tool opens the picker modally
        // and returns only when it is closed. Capturing r by reference is fine, as the dialog
        // closes within the same pass of the loop.
        when_shown<wxPelgorFunctionList>([&r](wxPelgorFunctionList *picker) {
            // The category is changed in the cancelled rows as well: it is kept program-wide even
            // when no function is inserted.
            picker->SelectCategory(r.category);
            if (r.line) { EXPECT_TRUE(picker->GetList()->SetStringSelection(wxString::FromUTF8(r.line))) << r.line; }
            if (r.n == 1) {
                picker->Update();
                // Lets the picker paint before the picture is taken. This runs inside the modal
                // loop, so settle is a nested run of the event loop here.
                settle();
                shoot("function_picker.png");
            }
            if (r.how == 0) click_button(picker, wxID_OK);
            if (r.how == 1) click_button(picker, wxID_CANCEL);
            if (r.how == 2) picker->Close();
            if (r.how == 3) {
                wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, picker->GetList()->GetId());
                dclick.SetEventObject(picker->GetList());
                picker->GetList()->GetEventHandler()->ProcessEvent(dclick);
            }
        });
        toolBar->GetEventHandler()->ProcessEvent(tool);
        EXPECT_EQ(utf8(stc1()->GetValue()), r.after) << "row " << r.n;
        if (r.line && (r.how == 0 || r.how == 3)) {
            // The caret belongs after the inserted form. In row 1 that is 4 for "a + " plus 20 for
            // the call form with its trailing blank, so 24. The texts are plain ASCII, so their
            // size equals the position.
            EXPECT_EQ(stc1()->GetCurrentPos(), static_cast<int>(std::string(r.after).size())) << "row " << r.n;
        }
        EXPECT_EQ(function_category_index, r.category) << "row " << r.n << ": the choice is kept program-wide";
        settle();
        EXPECT_EQ(find_top_level<wxPelgorFunctionList>(), nullptr) << "row " << r.n << ": the picker is gone";
    }
}

TEST_F(EquationTools, PickerStartsAtTheLastCategoryAndIgnoresADoubleClickOnNothing)
{
    // Set before the picker is built, because the constructor takes its starting category from
    // here.
    function_category_index = 3;
    wxPelgorFunctionList picker(frame, host.model);
    EXPECT_TRUE(picker.GetList()->FindString(wxS("DELAY1 ( {in} , {dtime} ) "), true) != wxNOT_FOUND);
    EXPECT_EQ(picker.GetList()->FindString(wxS("ABS ( {x} ) "), true), wxNOT_FOUND);
    EXPECT_TRUE(picker.GetSelectedFunction().empty());
    picker.SelectCategory(4);
    // An exact count, so a change to the lines of category 4 has to be followed here.
    EXPECT_EQ(picker.GetList()->GetCount(), 21u);
    EXPECT_EQ(function_category_index, 4);
    // Shown without a modal loop, so that the last check means something: a handler that closed
    // the dialog on an empty selection would leave it hidden.
    picker.Show();
    wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, picker.GetList()->GetId());
    dclick.SetEventObject(picker.GetList());
    picker.GetList()->GetEventHandler()->ProcessEvent(dclick);
    EXPECT_TRUE(picker.IsShown()) << "no line selected: the dialog stays";
}

TEST_F(EquationTools, PickerListsEveryTickedCategoryOnce)
{
    function_category_index = 3;
    wxPelgorFunctionList picker(frame, host.model);
    EXPECT_TRUE(picker.GetCategoryBox(3)->GetValue()) << "the category chosen last starts ticked";
    const unsigned delays = picker.GetList()->GetCount();
    // SetValue changes the tick but sends no event, so the event below is made by hand to have the
    // list rebuilt.
    picker.GetCategoryBox(6)->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, picker.GetCategoryBox(6)->GetId());
    tick.SetEventObject(picker.GetCategoryBox(6));
    picker.GetCategoryBox(6)->GetEventHandler()->ProcessEvent(tick);
    EXPECT_GT(picker.GetList()->GetCount(), delays) << "both categories listed";
    EXPECT_NE(picker.GetList()->FindString(wxS("DELAY1 ( {in} , {dtime} ) "), true), wxNOT_FOUND);

    picker.SetAllCategories(true);
    const unsigned every = picker.GetList()->GetCount();
    // The lines go into a set in lower case, so a function listed twice, even in different
    // letters, would make the set smaller than the list.
    std::set<wxString> lines;
    for (unsigned i = 0; i < every; i++) lines.insert(picker.GetList()->GetString(i).Lower());
    EXPECT_EQ(lines.size(), every) << "a function of two categories is listed once";
    EXPECT_NE(picker.GetList()->FindString(wxS("demand curve ( {x} ) "), true), wxNOT_FOUND)
        << "a model lookup's line: its name and one input";
    picker.SetAllCategories(false);
    EXPECT_EQ(picker.GetList()->GetCount(), 0u) << "nothing ticked, nothing listed";
}

// The picker shows, category by category, the lines the engine gives every editor.
TEST_F(EquationTools, PickerShowsTheEngineLinesOfEachCategory)
{
    wxPelgorFunctionList picker(frame, host.model);
    for (int index = 0; index < n_function_categories; index++) {
        picker.SelectCategory(index);
        // current_function_lines takes its category from this variable, so it is set to the same
        // index the picker shows.
        function_category_index = index;
        std::vector<std::string> expected = current_function_lines(host.model);
        // Compared as sets, so neither the order of the lines nor a repeated line is checked here.
        // The test for an empty set matters because two empty sets would count as equal.
        std::set<std::string> want(expected.begin(), expected.end()), shown;
        for (unsigned i = 0; i < picker.GetList()->GetCount(); i++)
            shown.insert(std::string(picker.GetList()->GetString(i).utf8_str()));
        EXPECT_FALSE(want.empty()) << "category " << index;
        EXPECT_EQ(shown, want) << "category " << index;
    }
}

TEST_F(EquationTools, ContextMenuFollowsTheSelection)
{
    const std::string text = "INTEG( income, 1) + Time + region + north + sub region + nothing + plain + p1";
    first->SetText(wxString::FromUTF8(text));
    // Places 4 bytes on the clipboard, so every menu below is built with something to paste.
    stc1()->CopyText(4, "Time");  // something to paste
    // As the next tests show, 6496 edits a variable, 6497 undoes, 6498 redoes, 6499 cuts, 6500
    // copies, 6501 pastes, 6502 deletes and 6503 selects all. Cut and copy appear only with a
    // selection. Undo and redo are missing from every row because text loaded by SetText cannot be
    // undone. A range, its sub-range and its element all bring the same submenu.
    struct row {
        int n;
        const char *selected;  // null: nothing selected
        const char *menu;
    } rows[] = {
        {1, nullptr, "6501|6502|-|6503"},
        {2, "INTEG", "6495:Help on INTEG|-|6499|6500|6501|6502|-|6503"},
        {3, "( income", "6499|6500|6501|6502|-|6503"},  // not a name of the model
        {4, "income", "6496|-|6499|6500|6501|6502|-|6503"},
        {5, "Time", "6496|-|6499|6500|6501|6502|-|6503"},
        {6, "region", "region[sub region|-|north|south]|-|6499|6500|6501|6502|-|6503"},
        {7, "north", "region[sub region|-|north|south]|-|6499|6500|6501|6502|-|6503"},
        {8, "sub region", "region[sub region|-|north|south]|-|6499|6500|6501|6502|-|6503"},
        {9, "nothing", "6499|6500|6501|6502|-|6503"},
        // the engine's own records of a range list no elements: nothing to insert
        {10, "plain", "6499|6500|6501|6502|-|6503"},
        {11, "p1", "6499|6500|6501|6502|-|6503"},
    };
    for (const row &r : rows) {
        if (r.selected)
            Select(stc1(), text, r.selected);
        else
            stc1()->GotoPos(0);
        wxMenu *m = menu->BuildEquationMenu(stc1());
        EXPECT_EQ(Describe(m), r.menu) << "row " << r.n;
        // The menu carries the control it was built for. The command handler needs this to act on
        // the control that was clicked and not on the one last focused.
        EXPECT_EQ(m->GetClientData(), stc1()) << "row " << r.n;
        delete m;
    }

    const std::string spaced = "a + INTEG (b)";
    first->SetText(wxString::FromUTF8(spaced));
    // The blanks around the selection are ignored when the function is looked up, but they stay in
    // the label, which is why "Help on" is followed by two of them.
    Select(stc1(), spaced, " INTEG ");
    wxMenu *m = menu->BuildEquationMenu(stc1());
    ASSERT_NE(m->FindItem(6495), nullptr);
    EXPECT_EQ(m->FindItem(6495)->GetItemLabelText(), wxS("Help on  INTEG ")) << "the label keeps the blanks";
    EXPECT_FALSE(m->IsEnabled(6495)) << "no documentation address";
    delete m;
    // The address is asked for when a menu is built, so the same selection gives an enabled help
    // item in the next menu.
    host.address = wxS("https://docs.example.org/");
    m = menu->BuildEquationMenu(stc1());
    EXPECT_TRUE(m->IsEnabled(6495));
    delete m;

    stc1()->GotoPos(stc1()->GetLength());
    stc1()->AddText(wxS("x"));  // the user's own typing can be undone, then redone
    m = menu->BuildEquationMenu(stc1());
    EXPECT_EQ(Describe(m), "6497|-|6501|6502|-|6503");
    // Undoing the one typed letter leaves nothing more to undo, since the loaded text is no step
    // of its own. The next menu therefore offers 6498 in place of 6497.
    Choose(m, 6497);
    delete m;
    m = menu->BuildEquationMenu(stc1());
    EXPECT_EQ(Describe(m), "6498|-|6501|6502|-|6503");
    delete m;
}

TEST_F(EquationTools, ContextMenuCommandsActOnTheClickedControl)
{
    const std::string text = "income + Time + north";
    second->SetText(wxString::FromUTF8(text));
    first->SetText(wxS("untouched"));
    // The rows build on each other: each starts with the text and clipboard the one before left.
    // Row 3 copies "income", row 4 cuts "Time" and so replaces it on the clipboard, and row 5
    // pastes "Time" at the end. Without a selection 6502 takes the character before the caret (row
    // 6); with one it takes the selection (row 7), which rows 9 and 10 undo and redo. Reordering
    // the rows breaks the expected texts.
    struct row {
        int n;
        const char *selected;  // null: caret at the end
        int id;                // 0: the submenu's item named by label
        const char *label;
        const char *after;
        int caret;  // -1: not looked at
    } rows[] = {
        {1, "north", 0, "south", "income + Time + south", 21},
        {2, "Time", 0, nullptr, nullptr, -1},  // no submenu: skipped below
        {3, "income", 6500, nullptr, "income + Time + south", -1},
        {4, "Time", 6499, nullptr, "income +  + south", 9},
        {5, nullptr, 6501, nullptr, "income +  + southTime", -1},
        {6, nullptr, 6502, nullptr, "income +  + southTim", 20},
        {7, "income", 6502, nullptr, " +  + southTim", 0},
        {8, nullptr, 6503, nullptr, " +  + southTim", -1},
        {9, nullptr, 6497, nullptr, "income +  + southTim", -1},
        {10, nullptr, 6498, nullptr, " +  + southTim", -1},
    };
    for (const row &r : rows) {
        if (r.id == 0 && !r.label) continue;
        // Read again in each row, because the offsets of the selection must fit the text as it
        // stands now.
        std::string now = utf8(stc2()->GetValue());
        if (r.selected)
            Select(stc2(), now, r.selected);
        else
            stc2()->GotoPos(stc2()->GetLength());
        wxMenu *m = menu->BuildEquationMenu(stc2());
        int id = r.id;
        if (id == 0) {
            // With an element selected the range's submenu is the first item. Its items have no
            // fixed ids, so the id is looked up by label.
            wxMenuItem *sub = m->FindItemByPosition(0);
            ASSERT_TRUE(sub->IsSubMenu()) << "row " << r.n;
            id = sub->GetSubMenu()->FindItem(wxString::FromUTF8(r.label));
            ASSERT_NE(id, wxNOT_FOUND) << "row " << r.n;
        }
        Choose(m, id);
        delete m;
        EXPECT_EQ(utf8(stc2()->GetValue()), r.after) << "row " << r.n;
        if (r.caret >= 0) { EXPECT_EQ(stc2()->GetCurrentPos(), r.caret) << "row " << r.n; }
        if (r.id == 6503) {
            // Selecting all leaves the text unchanged, so the result shows only in the selection.
            EXPECT_EQ(stc2()->GetSelectionStart(), 0);
            EXPECT_EQ(stc2()->GetSelectionEnd(), stc2()->GetLength());
        }
    }
    EXPECT_EQ(stc1()->GetValue(), wxS("untouched"));
}

TEST_F(EquationTools, EditVariableOpensOnlyVariablesTheEditorTakes)
{
    const std::string text = "income + Time + region + demand curve + Big Stock Level";
    first->SetText(wxString::FromUTF8(text));
    struct row {
        int n;
        const char *selected;
        bool opens;
    } rows[] = {
        {1, "income", true},
        {2, "Time", false},  // offered, but the editor does not take Time
        {3, "demand curve", true},
        {4, "Big Stock Level", true},
    };
    for (const row &r : rows) {
        host.opened.clear();
        Select(stc1(), text, r.selected);
        wxMenu *m = menu->BuildEquationMenu(stc1());
        Choose(m, 6496);
        delete m;
        // The number is asserted before opened[0] is read, so a row in which nothing was opened
        // ends the test instead of reading an empty vector.
        ASSERT_EQ(host.opened.size(), r.opens ? 1u : 0u) << "row " << r.n;
        if (r.opens) { EXPECT_EQ(host.opened[0], file->sym(r.selected)) << "row " << r.n; }
    }
    host.opened.clear();
    // The menu still offers 6496 for a variable flagged as deleted, and Choose would fail if it
    // did not. It is the command itself that refuses to open it.
    sym_entry(file->model, file->sym("income"))->flags |= sym_flag_delete;
    Select(stc1(), text, "income");
    wxMenu *m = menu->BuildEquationMenu(stc1());
    Choose(m, 6496);
    delete m;
    EXPECT_TRUE(host.opened.empty()) << "a deleted variable";
    // The operator ~ yields an int, so the mask is cast back to 16 bits before it is applied.
    sym_entry(file->model, file->sym("income"))->flags &= static_cast<uint16_t>(~sym_flag_delete);
}

TEST_F(EquationTools, RightClickPopsTheMenuUpAtTheMouse)
{
    first->SetText(wxS("income + INTEG"));
    stc1()->SetSelection(0, 6);
    frame->Raise();
    settle();
    bool opened = false;
    page->Bind(wxEVT_MENU_OPEN, [&opened](wxMenuEvent &event) {
        opened = true;
        // Skip lets any further handler of the event run as well; this one only notes that a menu
        // opened.
        event.Skip();
    });
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [](wxTimerEvent &) {
        shoot("equation_context_menu.png");
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    // Started before the click, because an open popup menu can hold up the code after it. The
    // timer fires while the menu is up, takes the picture and then sends Escape to close it.
    timer.StartOnce(700);
    wxUIActionSimulator mouse;
    mouse.MouseMove(stc1()->ClientToScreen(wxPoint(30, 10)));
    settle();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    // Ends once the one-shot timer has fired. The limit of 150 rounds, each at least 50 ms, keeps
    // a menu that never opens from hanging the test.
    for (int i = 0; i < 150 && timer.IsRunning(); i++) settle();
    settle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(stc1()->GetSelectedText(), wxS("income")) << "the right click leaves the selection";
}

TEST_F(EquationTools, SubscriptFillersListFamiliesAndElements)
{
    auto *list = new wxListBox(page, wxID_ANY);
    auto *choice = new wxChoice(page, wxID_ANY);
    wxString text;
    int32_t length = 2;
    uint32_t head = file->sym("region");
    bool found = false;
    std::vector<uint32_t> symbols;
    // The prefix "SU" is compared over 2 characters without regard to case, so it matches "sub
    // region". The joined text gets the name, the suffix "[x]" and a semicolon.
    PopulateSubscriptFamilyRanges(file->model, list, choice, nullptr, &text, wxS("SU"), length, wxS("[x]"), head,
                                  found, &symbols);
    EXPECT_TRUE(found);
    EXPECT_EQ(list->GetStrings(), wxArrayString(2, std::vector<wxString>{wxS("---"), wxS("sub region")}.data()));
    EXPECT_EQ(choice->GetStrings(), wxArrayString(1, std::vector<wxString>{wxS("sub region")}.data()));
    // The symbols run parallel to the list: the separator line "---" takes a 0, so a list index
    // can be used directly. The choice gets no separator, so its indexes are one lower.
    EXPECT_EQ(symbols, (std::vector<uint32_t>{0, file->sym("sub region")}));
    EXPECT_EQ(text, wxS("sub region[x];"));

    list->Clear();
    head = file->sym("letters");
    // found is still true from the first call, so finding it false afterwards shows that the
    // filler resets it.
    PopulateSubscriptFamilyRanges(file->model, list, nullptr, nullptr, nullptr, wxString(), length, wxString(), head,
                                  found, nullptr);
    EXPECT_FALSE(found) << "no sub-ranges: not even the separator";
    EXPECT_EQ(list->GetCount(), 0u);

    struct row {
        int n;
        const char *prefix;
        int32_t length;
        const char *text;
    } rows[] = {
        {1, "ab", 2, "Abc[x];abd[x];"},  // b fails the test
        {2, "b", 5, "b[x];"},            // longer than a name: the whole name is compared
        {3, "", 0, "Abc[x];abd[x];b[x];"},
    };
    for (const row &r : rows) {
        wxString joined;
        int32_t n = r.length;
        uint32_t range = file->sym("letters");
        // The result is 0 here, where no element of letters is active, and 1 for region further
        // down, where set-up made south active. Null receivers are skipped, and the suffix and a
        // semicolon follow each name in the joined text.
        EXPECT_EQ(PopulateSubscriptElements(file->model, nullptr, nullptr, nullptr, nullptr, nullptr, &joined,
                                            wxString::FromUTF8(r.prefix), n, wxS("[x]"), range, nullptr, nullptr,
                                            nullptr),
                  0);
        EXPECT_EQ(utf8(joined), r.text) << "row " << r.n;
    }

    wxArrayString names;
    auto *active = new wxListBox(page, wxID_ANY);
    std::vector<uint32_t> elements, active_symbols;
    std::vector<bool> flags;
    uint32_t range = file->sym("region");
    EXPECT_EQ(PopulateSubscriptElements(file->model, &names, nullptr, nullptr, active, nullptr, nullptr, wxString(),
                                        length, wxString(), range, &elements, nullptr, &flags),
              1);
    EXPECT_EQ(names, wxArrayString(2, std::vector<wxString>{wxS("north"), wxS("south")}.data()));
    // One flag for each name, in the same order: north is not active and south is.
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
    EXPECT_EQ(active->GetCount(), 0u) << "no active-symbols vector: the active list stays empty";
    PopulateSubscriptElements(file->model, nullptr, nullptr, nullptr, active, nullptr, nullptr, wxString(), length,
                              wxString(), range, nullptr, &active_symbols, nullptr);
    EXPECT_EQ(active->GetStrings(), wxArrayString(1, std::vector<wxString>{wxS("south")}.data()));
    EXPECT_EQ(active_symbols, (std::vector<uint32_t>{file->sym("south")}));

    int asserts = 0;
    // Keeps an assertion raised for a symbol that is no range from interrupting the run. The
    // lambda captures nothing, as it must to serve as a plain function pointer. The former handler
    // is put back right after the call.
    wxAssertHandler_t was = wxSetAssertHandler(
        [](const wxString &, int, const wxString &, const wxString &, const wxString &) { /* counted below */ });
    uint32_t not_range = file->sym("income");
    names.clear();
    EXPECT_EQ(PopulateSubscriptElements(file->model, &names, nullptr, nullptr, nullptr, nullptr, nullptr, wxString(),
                                        length, wxString(), not_range, nullptr, nullptr, nullptr),
              0);
    // Becomes 1 when the array is still empty after the call, so the check below is about the
    // receiver.
    asserts += names.empty() ? 1 : 0;
    wxSetAssertHandler(was);
    EXPECT_EQ(asserts, 1) << "no receiver touched";

    EXPECT_EQ(GetSubscriptFamilyEntry(nullptr, 5), nullptr);
    // Offset 0 means that there is no record and gives null, as do a missing model and an offset
    // beyond the table. The offset stored in the symbol region gives an entry.
    EXPECT_EQ(GetSubscriptFamilyEntry(file->model, 0), nullptr);
    EXPECT_EQ(GetSubscriptFamilyEntry(file->model, 0x7fffffff), nullptr) << "an offset past the table";
    EXPECT_NE(GetSubscriptFamilyEntry(file->model, sym_entry(file->model, file->sym("region"))->range_record), nullptr);
}

TEST_F(EquationTools, CommentBoxLoadsAndHandsBackRichOrPlainText)
{
    const wxString rich = wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">\n"
                              "<paragraphlayout><paragraph><text>Hello rich</text></paragraph>"
                              "<paragraph><text>second</text></paragraph></paragraphlayout></richtext>\n");
    auto *box = new wxPelgorRichTextEditBox(page, true, wxID_ANY, wxString());
    // This local hides the fixture's member of the same name: within this test, tools is the
    // toolbar of the comment box.
    wxAuiToolBar *tools = box->GetToolBar();
    ASSERT_NE(tools, nullptr);
    int changes = 0;
    // Counts text events from the control itself. The count is looked at after the four loads, and
    // before the bold and indent steps, which are not meant to be covered by it.
    box->GetTextControl()->Bind(wxEVT_TEXT, [&changes](wxCommandEvent &) { changes++; });
    struct row {
        int n;
        wxString content;
        wxString shown;
        bool rich;
    } rows[] = {
        {1, wxS("plain words"), wxS("plain words"), false},
        {2, rich, wxS("Hello rich\nsecond"), true},
        {3, wxS(" \n") + rich, wxS("Hello rich\nsecond"), true},  // white space before it: still a document
        {4, wxString(), wxString(), false},
    };
    for (const row &r : rows) {
        // The content alone decides the mode: a text that begins with the XML header, white space
        // aside, is loaded as a document, ticks the box and enables the formatting tools. Row 4
        // follows two rich rows, so it also shows that the mode goes back to plain.
        box->SetContentString(r.content);
        EXPECT_EQ(box->GetTextControl()->GetValue(), r.shown) << "row " << r.n;
        EXPECT_EQ(box->GetModeCheckBox()->GetValue(), r.rich) << "row " << r.n;
        EXPECT_EQ(tools->GetToolEnabled(wxPelgorRichTextEditBox::id_bold), r.rich) << "row " << r.n;
        EXPECT_TRUE(box->GetModeCheckBox()->IsEnabled()) << "row " << r.n;
        if (r.rich) {
            EXPECT_TRUE(box->GetContentString().StartsWith(wxS("<?xml"))) << "row " << r.n;
            EXPECT_TRUE(box->GetContentString().Contains(wxS("Hello rich"))) << "row " << r.n;
        } else {
            EXPECT_EQ(box->GetContentString(), r.content) << "row " << r.n;
        }
    }
    EXPECT_EQ(changes, 0) << "loading content is no user change";

    // bold text survives a round trip; unticking hands back the plain text
    box->SetContentString(wxS("note"));
    box->GetModeCheckBox()->SetValue(true);
    // Called by hand because SetValue on the check box sends no event.
    box->UpdateFormattingTools();
    box->GetTextControl()->SetSelection(0, 4);
    box->GetTextControl()->ApplyBoldToSelection();
    wxString saved = box->GetContentString();
    EXPECT_TRUE(saved.StartsWith(wxS("<?xml")));
    // Emptied in between, so the bold text found afterwards can only come from the saved string.
    box->SetContentString(wxString());
    box->SetContentString(saved);
    wxRichTextAttr attr;
    ASSERT_TRUE(box->GetTextControl()->GetStyle(1, attr));
    EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    // The tick alone decides what GetContentString gives: with it cleared, the same bold text
    // comes back as "note" without any markup.
    box->GetModeCheckBox()->SetValue(false);
    EXPECT_EQ(box->GetContentString(), wxS("note"));

    // the list menu holds only its first item without a selection
    box->GetTextControl()->SelectNone();
    wxMenu menu;
    box->BuildListMenu(menu);
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
    box->GetTextControl()->SelectAll();
    wxMenu full;
    box->BuildListMenu(full);
    EXPECT_EQ(full.GetMenuItemCount(), 8u);

    // indents move by 100 and never below 0
    box->GetTextControl()->SelectNone();
    box->GetTextControl()->SetInsertionPoint(0);
    // Reads the left indent that applies at the first character, so each step below can be checked
    // against the paragraph itself.
    auto indent = [&] {
        wxRichTextAttr a;
        a.SetFlags(wxTEXT_ATTR_LEFT_INDENT);
        box->GetTextControl()->GetStyle(0, a);
        return a.GetLeftIndent();
    };
    // Already at 0, so nothing moves, but the call still reports success.
    EXPECT_TRUE(box->ChangeIndent(-100));
    EXPECT_EQ(indent(), 0);
    EXPECT_TRUE(box->ChangeIndent(100));
    EXPECT_EQ(indent(), 100);
    wxRichTextAttr fifty;
    // Starts from a value that is no multiple of 100: 50 less 100 would be -50, and the result is
    // held at 0.
    fifty.SetLeftIndent(50, 0);
    box->GetTextControl()->SetStyle(0, 1, fifty);
    EXPECT_TRUE(box->ChangeIndent(-100));
    EXPECT_EQ(indent(), 0);
    // A child window is deleted at once, so the box and its handler go while changes, which the
    // handler refers to, is still in scope.
    box->Destroy();
}

TEST_F(EquationTools, GroupDialogRefusesANameTakenByAnotherSymbol)
{
    struct row {
        int n;
        const char *given;
        bool existing;
        const char *typed;
        const char *refusal;  // "" accepted
    } rows[] = {
        {1, ".Finance", true, ".Finance", ""},   // unchanged: no lookup
        {2, ".Finance", true, ".FINANCE", ""},   // its own name in other letters is no clash
        {3, ".Finance", true, "Market",
         "Another variable or group is already named .Market, .Market. Choose another name for the group."},
        {4, "", false, "..Market", ".Market is already the name of a variable or group. Choose another name."},
        {5, "", false, "Sales", ""},
        {6, "", false, "", "A group needs a name."},  // "." names nothing: refused
    };
    for (const row &r : rows) {
        wxPelgorEditGroupDialog dialog(host.model, wxString::FromUTF8(r.given), wxS("Money"), frame, r.existing);
        // The typed name is brought to exactly one leading dot before it is compared: "Market" and
        // "..Market" both become ".Market". Row 5 passes because ".Sales" is a different name from
        // the variable sales in the model.
        wxString name = wxPelgorEditGroupDialog::NormaliseGroupName(wxString::FromUTF8(r.typed));
        EXPECT_EQ(utf8(dialog.NameClash(name)), r.refusal) << "row " << r.n;
    }
    EXPECT_EQ(wxPelgorEditGroupDialog::NormaliseGroupName(wxS("...x")), wxS(".x"));

    struct modal {
        int n;
        int how;  // 0 OK, 1 Cancel, 2 close box
        // ShowModal gives wxOK or wxCANCEL here, not the button ids wxID_OK and wxID_CANCEL. The
        // close box counts as Cancel.
        int result;
    } runs[] = {{1, 0, wxOK}, {2, 1, wxCANCEL}, {3, 2, wxCANCEL}};
    for (const modal &m : runs) {
        wxPelgorEditGroupDialog dialog(host.model, wxS(".Finance"), wxS("Money"), frame, true);
        EXPECT_EQ(dialog.GetGroupName(), wxS(".Finance"));
        EXPECT_EQ(dialog.GetSecondText(), wxS("Money"));
        when_shown<wxPelgorEditGroupDialog>([&m](wxPelgorEditGroupDialog *shown) {
            // ChangeValue sends no text event, so the new name can reach GetGroupName only if it
            // is taken from the field itself.
            wxDynamicCast(shown->FindWindowByName(wxS("text")), wxTextCtrl)->ChangeValue(wxS("Budget"));
            if (m.n == 1) {
                settle();
                shoot("group_dialog.png");
            }
            if (m.how == 0) click_button(shown, wxID_OK);
            if (m.how == 1) click_button(shown, wxID_CANCEL);
            if (m.how == 2) shown->Close();
        });
        EXPECT_EQ(dialog.ShowModal(), m.result) << "run " << m.n;
        // The typed name comes back even after Cancel or the close box, and without a leading dot.
        // A caller has to look at the result of ShowModal before using it, and normalise the name
        // itself.
        EXPECT_EQ(dialog.GetGroupName(), wxS("Budget")) << "run " << m.n;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    return bare_app_test::run_tests(
        argc, argv,
        [] {
            // The strings are loaded before the message maps are rebuilt, and both steps are done
            // before the first test runs. The second function makes the closing call to the same
            // loader.
            LoadResourceStrings(0, nullptr);
            RebuildMessageMaps();
            return true;
        },
        [] { LoadResourceStrings(1, nullptr); });
}
