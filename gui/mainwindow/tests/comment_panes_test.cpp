// The comment editor, the links a comment follows and the input/output object pane, in a
// real main window: results are read from the view's records and the undo list.
#include <fstream>

#include <sys/stat.h>

#include <wx/bmpcbox.h>
#include <wx/stattext.h>

#include "engine/files/graph_files.h"
#include "engine/runtime/gv.h"
#include "gui/app/tests/user_actions.h"
#include "gui/sketch/control_tools.h"
#include "gui/sketch/link_messages.h"
#include "engine/session/session.h"
#include "engine/sketch/comment_links.h"
#include "engine/sketch/io_settings.h"
#include "gui/sketch/object_pane_host.h"
#include "gui/sketch/wxPelgorCommentEditor.h"
#include "gui/sketch/wxPelgorIOObjectProperties.h"
#include "gui/sketch/wxPelgorIOObjectProperties_Graph.h"
#include "gui/sketch/wxPelgorIOObjectProperties_Slider.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/test_support/program_test_support.h"
#include "gui/test_support/recording_opener.h"
#include "gui/mainwindow/tests/sketch_editing_fixture.h"
#include "gui/app_support/comment_messages.h"

namespace {

using sketch_test::SketchEditing;

// Population is given units and Rate none, because the slider page is later expected to show
// "people" beside Population. Rate is the second variable, which tests can switch an object to and
// from.
const char *const model_equations = "Population = 10 ~ people ~|\n"
                              "Rate = 0.1 ~~|\n";

// 1 a plain comment, 2 a file link, 3 a web link (link bytes 253, 253), 4 a slider on
// Population, 5 a tool output, 6 a comment with the spider web picture, 7 a button
// control that opens a file (action 3), 8 a tool output of a tool the program lacks.
const std::string objects = "12,1,0,100,100,40,20,8,7,0,0,-1,0,0,0,0,0,0,0,0,0\n"
                            "one\n"
                            "12,2,0,300,100,40,20,8,7,0,0,-1,0,253,253,0,0,0,0,0,0\n"
                            "notes.txt|old\n"
                            "12,3,0,500,100,40,20,8,7,0,0,-1,0,253,253,0,0,0,0,0,0\n"
                            "https://example.org/page|see the page\n"
                            "12,4,0,100,300,40,20,0,12,0,0,0,0,0,0,0,0,0,0,0,0\n"
                            "Population,0,100,1\n"
                            "12,5,0,300,300,40,20,0,12,0,0,2,0,0,0,0,0,0,0,0,0\n"
                            "Rate,Causes\n"
                            "12,6,49,500,300,40,20,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
                            "12,7,0,100,450,40,20,8,7,0,0,50,0,3,0,0,0,0,0,0,0\n"
                            "settings|caption\n"
                            "12,8,0,500,450,40,20,0,12,0,0,2,0,0,0,0,0,0,0,0,0\n"
                            "Rate,No such tool\n";

// Fixture that reopens the same small model for each test. Tests drive the panes through their
// real controls and then judge the result by the node records, the stored text and the undo list,
// so a pane that merely looks right still fails. The helpers address objects by the index used in
// the list above.
class CommentPanes : public SketchEditing {
protected:
    void SetUp() override
    {
        Open(model_equations, objects);
        // the file has no way to write the separator's bytes in a test text: stored here
        std::string control = std::string("settings") + link_separator + "caption";
        // Replaces the "settings|caption" read from the file, so that object 7 holds its argument
        // and caption with link_separator between them, the form a control uses instead of the
        // bar.
        SetText(7, control);
    }
    void TearDown() override
    {
        // The answer hook goes first: a test may install a lambda that refers to its own local
        // variables, and these are gone once the test body has returned.
        SetLinkAnswersForTest(nullptr);
        SketchEditing::TearDown();
    }
    // Stores text directly in an object, without opening a pane. A failed assertion here returns
    // only from this helper; the calling test goes on.
    void SetText(int index, const std::string &text)
    {
        ASSERT_NE(wxPelgorFloatingPropertiesPanelBase::SetObjectText(frame, frame->GetSketchSpecific(),
                                                                     static_cast<uint16_t>(index), text.c_str()),
                  nullptr);
    }
    // An object without a text line reads as an empty string, so tests that must tell "no text"
    // from "empty text" also look at node_flag_text.
    std::string Text(int index)
    {
        const char *text = node_object_text(node(index));
        return text ? text : "";
    }
    // Opens the comment editor on an object, or moves the open one to it, and handles pending
    // events before looking the panel up. The result is null if the pane holds no such panel, so
    // callers check it before first use.
    wxPelgorCommentEditor *Editor(int index, bool new_object = false)
    {
        frame->ShowCommentEditorPane(index, new_object);
        Pump();
        return frame->GetObjectPanel<wxPelgorCommentEditor>(property_pane_comment);
    }
    // The description of the current undo point. Together with Undos it shows both that an edit
    // was recorded and under which name.
    wxString LastUndo() { return frame->GetUndoPoints().Current()->m_description; }
    int Undos() { return frame->GetUndoPoints().Count(); }
    // Stands for typing, where the pane reacts to each change. Tests that use ChangeValue instead
    // raise no text event, which leaves the edit waiting for SaveChanges or for the pane to close.
    void TypeInto(wxTextCtrl *text, const wxString &value)
    {
        text->SetValue(value);  // raises the text event, as typing does
        Pump();
    }
};

TEST_F(CommentPanes, CommentToolOpensTheEditorOnItsNewComment)
{
    const int before = count();
    Tool(sketch_tool_comment);
    // This spot is free: the nearest object on that row, number 8, is centred at x 500 with a size
    // of 40, so the click places a comment instead of hitting one.
    Click(wxPoint(600, 450));
    ASSERT_EQ(count(), before + 1);
    // A new object goes at the end of the sketch's records, so its index is the count taken before
    // the click.
    const int index = before;
    auto *editor = frame->GetObjectPanel<wxPelgorCommentEditor>(property_pane_comment);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetObjectIndex(), static_cast<uint32_t>(index));
    // the starting text is stored and selected, and counts as no edit
    EXPECT_EQ(editor->GetTextBox()->GetValue(), GetMessageText(key_cmt_new_comment_text));
    EXPECT_EQ(Text(index), std::string(GetMessageText(key_cmt_new_comment_text).utf8_str()));
    long from = 0, to = 0;
    editor->GetTextBox()->GetSelection(&from, &to);
    // The selection spans the whole starting text, so the first key typed replaces it.
    EXPECT_EQ(to - from, static_cast<long>(editor->GetTextBox()->GetValue().length()));
    // Counted after the comment was placed, so that any undo point for the placing itself is left
    // out of the comparisons below.
    const int undos = Undos();
    frame->CloseObjectPaneNow(property_pane_comment);
    Pump();
    EXPECT_EQ(Undos(), undos) << "closing without typing takes no undo point";

    editor = Editor(index);
    TypeInto(editor->GetTextBox(), wxS("a\nb"));
    // A line break is stored as the mark <<NnN>> between two bars: "a", newline, "b" becomes
    // a|<<NnN>>|b, which keeps the text on one line of the model file.
    EXPECT_EQ(Text(index), "a|<<NnN>>|b");
    EXPECT_TRUE(node(index)->flags & node_flag_text);
    EXPECT_EQ(Undos(), undos) << "typing takes none either";
    frame->CloseObjectPaneNow(property_pane_comment);
    Pump();
    // The whole typing session becomes a single undo point, taken when the pane closes.
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(LastUndo(), GetMessageText(key_cmt_undo_comment));
}

// The text box shows only the part after the link, and the argument box the part before it. Each
// row opens an object, checks both parts and the On Click entry, types a new text and compares
// what is stored.
TEST_F(CommentPanes, TextEditsKeepTheLinkInFront)
{
    // Rows run in order and build on each other. Row 2 empties the text of object 2, leaving
    // "notes.txt|", so row 3 finds an empty box with the argument still there; typing two lines
    // then gives notes.txt|new|<<NnN>>|note. Row 5 is a control, whose argument is followed by
    // link_separator even when the caption is empty.
    struct row {
        int n, index;
        const char *shown, *argument;
        int entry;
        const char *typed;
        std::string stored;
    } rows[] = {
        {1, 1, "one", "", 0, "", ""},
        {2, 2, "old", "notes.txt", 4, "", "notes.txt|"},
        {3, 2, "", "notes.txt", 4, "new\nnote", "notes.txt|new|<<NnN>>|note"},
        {4, 3, "see the page", "https://example.org/page", 5, "x", "https://example.org/page|x"},
        {5, 7, "caption", "settings", 3, "", std::string("settings") + link_separator},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        // The pane is not closed between rows, so this also covers moving an open editor from one
        // object to the next.
        wxPelgorCommentEditor *editor = Editor(r.index);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetTextBox()->GetValue(), wxString::FromUTF8(r.shown));
        EXPECT_EQ(editor->GetArgumentBox()->GetValue(), wxString::FromUTF8(r.argument));
        EXPECT_EQ(editor->GetActionChoice()->GetSelection(), r.entry);
        TypeInto(editor->GetTextBox(), wxString::FromUTF8(r.typed));
        EXPECT_EQ(Text(r.index), r.stored);
        // an empty plain comment has no text line at all
        EXPECT_EQ((node(r.index)->flags & node_flag_text) != 0, !r.stored.empty());
    }
}

// Takes one plain comment through several link kinds in turn, so each choice must also clear away
// what the previous one stored, and then does the same kind of edit on a control.
TEST_F(CommentPanes, OnClickChoiceWritesTheLink)
{
    wxPelgorCommentEditor *editor = Editor(1);
    ASSERT_NE(editor, nullptr);
    // previous view: bytes only, the text stays the shown text
    choose(editor->GetActionChoice(), 2);
    // A step link has no target to name: the two option bytes carry it alone, which is why the
    // argument box is greyed.
    EXPECT_EQ(node(1)->option11, 0);
    EXPECT_EQ(node(1)->option12, link_step_form);
    EXPECT_FALSE(editor->GetArgumentBox()->IsEnabled());
    // a web address in front of the shown text
    choose(editor->GetActionChoice(), 5);
    EXPECT_TRUE(editor->GetArgumentBox()->IsEnabled());
    TypeInto(editor->GetArgumentBox(), wxS("mailto:me@example.org"));
    EXPECT_EQ(node(1)->option11, link_bar_form);
    EXPECT_EQ(Text(1), "mailto:me@example.org|one");
    // Reads the link back with the engine's own reader, which shows that what the editor writes is
    // understood as a web link, a mailto address included.
    tag_comment_link link = read_comment_link(model(), node(1));
    EXPECT_EQ(link.action, comment_action_web);
    // a view link names its view by number: the shown view is 1
    choose(editor->GetActionChoice(), 1);
    EXPECT_EQ(editor->GetArgumentBox()->GetValue(), wxS("View 1"));
    // The two bytes form one view number, low byte first: view 1 is stored as 1 and 0. The address
    // written before is gone from the text, which is again just "one".
    EXPECT_EQ(node(1)->option11 + 256 * node(1)->option12, 1);
    EXPECT_EQ(Text(1), "one");
    // a control: its action byte and settings part
    editor = Editor(7);
    // Entries of a control match its action byte: object 7 came with action 3 and showed entry 3,
    // and entry 4 writes 4. For a comment, entry 4 is the file link, so the entry numbers cannot
    // be carried over between the two kinds.
    choose(editor->GetActionChoice(), 4);
    TypeInto(editor->GetArgumentBox(), wxS("https://example.org"));
    EXPECT_EQ(node(7)->option11, 4);
    EXPECT_EQ(Text(7), std::string("https://example.org") + link_separator + "caption");
    frame->CloseObjectPaneNow(property_pane_comment);
    Pump();
    EXPECT_EQ(LastUndo(), GetMessageText(key_cmt_undo_comment));
}

// The list position and the stored picture number differ in the upper part of the list, so both
// directions are checked: from picture to item when the editor opens, and from item to picture
// when one is chosen.
TEST_F(CommentPanes, ClipartItemsAndPictureNumbers)
{
    wxPelgorCommentEditor *editor = Editor(6);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetClipartChoice()->GetCount(), 41u);
    // Item 0 stands for no picture and is left out; each of the other 40 must have a usable
    // bitmap.
    for (unsigned item = 1; item < editor->GetClipartChoice()->GetCount(); item++)
        EXPECT_TRUE(editor->GetClipartChoice()->GetItemBitmap(item).IsOk()) << "clip art item " << item;
    EXPECT_EQ(editor->GetClipartChoice()->GetSelection(), 33) << "picture 49 is item 33";
    editor = Editor(1);
    EXPECT_EQ(editor->GetClipartChoice()->GetSelection(), 0);
    struct row {
        int item;
        uint64_t picture;
    } rows[] = {{33, 49}, {32, 32}, {40, 56}, {1, 1}, {0, 0}};
    // The rows lie on both sides of the jump in numbering: item 32 stores 32, but item 33 stores
    // 49 and item 40 stores 56, 16 higher. Item 0 comes last and takes the picture away again,
    // which counts as an edit too.
    for (const row &r : rows) {
        SCOPED_TRACE(r.item);
        const int undos = Undos();
        editor->GetClipartChoice()->SetSelection(r.item);
        // SetSelection raises no event, so the choice is announced by hand as a user's pick would
        // be.
        wxCommandEvent event(wxEVT_COMBOBOX, editor->GetClipartChoice()->GetId());
        editor->GetClipartChoice()->ProcessWindowEvent(event);
        EXPECT_EQ(node(1)->reference, r.picture);
        // Unlike typing, a picture choice is recorded at once, with the pane still open.
        EXPECT_EQ(Undos(), undos + 1);
        EXPECT_EQ(LastUndo(), GetMessageText(key_cmt_undo_clipart));
    }
    EXPECT_EQ(clipart_item_of(48), wxNOT_FOUND) << "a cloud is no clip art of the list";
}

TEST_F(CommentPanes, JunctionBoxesSetTheirBits)
{
    wxPelgorCommentEditor *editor = Editor(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->GetJunctionBoxA()->GetValue());
    tick(editor->GetJunctionBoxA(), false);
    // Box A stands for the two lowest bits together, and clearing it must clear both. Box B is the
    // single bit 0x40.
    EXPECT_EQ(node(1)->flags & 0x03, 0);
    tick(editor->GetJunctionBoxB(), true);
    EXPECT_EQ(node(1)->flags & 0x40, 0x40);
    tick(editor->GetJunctionBoxA(), true);
    // 0x43 is 0x40 and 0x03 together: ticking A again must not disturb the bit that B set.
    EXPECT_EQ(node(1)->flags & 0x43, 0x43);
    EXPECT_EQ(LastUndo(), GetMessageText(key_cmt_undo_junction));
}

TEST_F(CommentPanes, LockToolAsksBeforeALinkLeavesTheProgram)
{
    // Takes the place of the desktop's opener and writes down each target, so that the test can
    // read what would have been opened.
    recording_opener opener(folder.path().string());
    std::vector<wxString> asked;
    int answer = wxID_CANCEL;
    // The hook answers each question or message and keeps its text. It reads answer by reference,
    // so assigning a new value below changes the reply to the next click.
    SetLinkAnswersForTest([&](const wxString &text) {
        asked.push_back(text);
        return answer;
    });
    Tool(sketch_tool_lock);
    Click(wxPoint(500, 100));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].Find(wxS("https://example.org/page")), wxNOT_FOUND);
    // Gives an opener started by mistake time to leave its record; an empty record straight after
    // the click would prove little.
    wxMilliSleep(100);
    EXPECT_EQ(opener.opened(), "") << "Cancel opens nothing";

    answer = wxID_OK;
    Click(wxPoint(500, 100));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(opener.opened(), "https://example.org/page\n");
    // the answer is kept for that target while the model is open: opened without a question
    Click(wxPoint(500, 100));
    EXPECT_EQ(asked.size(), 2u);
    const std::string twice = "https://example.org/page\nhttps://example.org/page\n";
    // Opening may finish after the click has returned. The record is read up to 50 times, 20 ms
    // apart, about one second in all, and the wait ends as soon as the second address is there.
    for (int i = 0; i < 50 && opener.opened() != twice; i++) wxMilliSleep(20);
    EXPECT_EQ(opener.opened(), twice);

    // a missing file and a program are refused with a message, never opened
    Click(wxPoint(300, 100));
    // The file does not exist yet, so the text shown is a message naming it, and the OK answer
    // still opens nothing.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[2].Find(wxS("notes.txt")), wxNOT_FOUND);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its mode is changed. The execute permission set next makes it count as a program.
    std::ofstream(folder.file("notes.txt")) << "#!/bin/sh\n";
    chmod(folder.file("notes.txt").c_str(), 0755);
    answer = wxID_OK;
    Click(wxPoint(300, 100));
    ASSERT_EQ(asked.size(), 4u);
    // The message gives the full path: the bare name in the link was looked up in the test's
    // folder.
    EXPECT_EQ(asked[3], wxString::Format(GetMessageText(key_cmt_link_refused_program),
                                         wxString::FromUTF8(folder.file("notes.txt").c_str())));
    wxMilliSleep(100);
    EXPECT_EQ(opener.opened(), twice);
}

TEST_F(CommentPanes, SliderPageRecordsOneUndoPointPerChange)
{
    frame->ShowIOObjectPropertiesPane(4);
    Pump();
    auto *pane = frame->GetObjectPanel<wxPelgorIOObjectProperties>(property_pane_io_object);
    ASSERT_NE(pane, nullptr);
    wxPelgorIOObjectProperties_Slider *page = pane->GetSliderPage();
    ASSERT_NE(page, nullptr);
    // Only the page that suits the object exists; the other getter returns null.
    EXPECT_EQ(pane->GetGraphPage(), nullptr);
    EXPECT_EQ(page->GetNameText()->GetValue(), wxS("Population"));
    EXPECT_EQ(page->GetMaxText()->GetValue(), wxS("100"));
    EXPECT_EQ(page->GetUnitsLabel()->GetLabel(), wxS("people"));
    const std::string number = std::to_string(sym("Population"));
    // The file names the variable, but the stored text begins with its number and leaves the
    // literal name after it empty: "Population,0,100,1" has become the number, then ",,0,100,1".
    EXPECT_EQ(Text(4), number + ",,0,100,1") << "read from the file as a reference";

    const int undos = Undos();
    // No text event is raised, so the new maximum reaches the object only through SaveChanges.
    page->GetMaxText()->ChangeValue(wxS("50"));
    page->SaveChanges();
    EXPECT_EQ(Text(4), number + ",,0,50,1");
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(LastUndo(), GetMessageText(key_cmt_undo_io_change));
    page->SaveChanges();  // leaving a field without a change
    EXPECT_EQ(Undos(), undos + 1);

    // the simulation time is kept literally, with its variable kind
    choose(page->GetKindChoice(), 1);
    page->SaveChanges();
    // Time is no variable of the model, so the reference is 0 and the second field, empty for a
    // variable, holds the name.
    EXPECT_EQ(Text(4), "0,SPECIAL TIME,0,50,1");
    EXPECT_EQ(node(4)->option11, 1);
    EXPECT_EQ(Undos(), undos + 2);

    frame->CloseObjectPaneNow(property_pane_io_object);
    Pump();
    EXPECT_EQ(Undos(), undos + 2) << "closing records nothing";

    // a number typed but not yet committed is saved once when Escape closes the pane
    frame->ShowIOObjectPropertiesPane(4);
    Pump();
    // Looked up again, because the earlier pointer belongs to the pane that was closed.
    pane = frame->GetObjectPanel<wxPelgorIOObjectProperties>(property_pane_io_object);
    ASSERT_NE(pane, nullptr);
    choose(pane->GetSliderPage()->GetKindChoice(), 0);
    pane->GetSliderPage()->GetNameText()->ChangeValue(wxS("Rate"));
    // Escape is sent as a char hook event, the one a window gets before the focused control
    // handles the key.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    pane->ProcessWindowEvent(escape);
    Pump();
    EXPECT_FALSE(frame->IsObjectPaneOpen(property_pane_io_object));
    EXPECT_EQ(Text(4), std::to_string(sym("Rate")) + ",,0,50,1");
    // The kind and the name were both changed, yet they are saved together as one undo point.
    EXPECT_EQ(Undos(), undos + 3);
}

TEST_F(CommentPanes, PaneOpenedAndClosedWithoutAnEditChangesNothing)
{
    // with a default tool the user chose: an object naming no tool of the list shows it
    SetDefaultIOObjectWorkbenchTool(wxS("Causes"));
    // A slider, an output with a known tool and an output with an unknown one. The last is the
    // hard case: a save that wrote back the tool shown in the list would replace "No such tool" by
    // "Causes".
    for (int index : {4, 5, 8}) {
        const std::string text = Text(index);
        const int undos = Undos();
        frame->ShowIOObjectPropertiesPane(index);
        Pump();
        auto *pane = frame->GetObjectPanel<wxPelgorIOObjectProperties>(property_pane_io_object);
        ASSERT_NE(pane, nullptr) << "object " << index;
        // leaving a field saves, as Escape does when it closes the pane
        if (pane->GetGraphPage()) pane->GetGraphPage()->SaveChanges();
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        pane->ProcessWindowEvent(escape);
        Pump();
        EXPECT_FALSE(frame->IsObjectPaneOpen(property_pane_io_object)) << "object " << index;
        EXPECT_EQ(Text(index), text) << "object " << index;
        EXPECT_EQ(Undos(), undos) << "object " << index;
        EXPECT_FALSE(frame->IsModified()) << "object " << index;
    }
    // a variable typed in keeps the tool the object names
    frame->ShowIOObjectPropertiesPane(8);
    Pump();
    auto *pane = frame->GetObjectPanel<wxPelgorIOObjectProperties>(property_pane_io_object);
    ASSERT_NE(pane, nullptr);
    pane->GetGraphPage()->GetVariableText()->ChangeValue(wxS("Population"));
    pane->GetGraphPage()->SaveChanges();
    // Only the variable part changes, to the number of Population; the unknown tool name survives
    // an actual save as well.
    EXPECT_EQ(Text(8), std::to_string(sym("Population")) + ",,No such tool");
    // The default tool is set apart from the model and the frame, so it is cleared here to keep it
    // from later tests.
    SetDefaultIOObjectWorkbenchTool(wxString());
}

TEST_F(CommentPanes, GraphPageButtonsEditTheGraphAndExplainTheToolOutput)
{
    session_use_model(frame->GetModel());
    // Adds one custom graph, Levels, for the page to offer. After C++ escapes the first line ends
    // in three backslashes, and a result of 0 would mean that nothing was read.
    ASSERT_NE(read_model_graph_text(frame->GetModel(), "///---\\\\\\\n:GRAPH Levels\n:VAR Population\n"), 0);
    frame->ShowIOObjectPropertiesPane(5);
    Pump();
    auto *pane = frame->GetObjectPanel<wxPelgorIOObjectProperties>(property_pane_io_object);
    ASSERT_NE(pane, nullptr);
    wxPelgorIOObjectProperties_Graph *page = pane->GetGraphPage();
    ASSERT_NE(page, nullptr);
    // tool output: the hint explains, the edit button has nothing to edit
    EXPECT_TRUE(page->GetHintButton()->IsEnabled());
    EXPECT_FALSE(page->GetEditButton()->IsEnabled());
    // hooks.shown counts windows as they are shown. The count is taken again before each click, so
    // each check covers that click alone.
    int shown = hooks.shown;
    click(page->GetHintButton());
    Pump();
    EXPECT_EQ(hooks.shown, shown + 1);
    // a custom graph: the edit button opens the editor on the one chosen, none without one
    choose(page->GetTypeChoice(), 1);
    EXPECT_FALSE(page->GetHintButton()->IsEnabled());
    EXPECT_TRUE(page->GetEditButton()->IsEnabled());
    // With no graph chosen the edit button stays enabled, but clicking it must open nothing.
    page->GetMainChoice()->SetSelection(wxNOT_FOUND);
    shown = hooks.shown;
    click(page->GetEditButton());
    Pump();
    EXPECT_EQ(hooks.shown, shown);
    ASSERT_EQ(page->GetMainChoice()->GetString(0), wxS("Levels"));
    choose(page->GetMainChoice(), 0);
    shown = hooks.shown;
    click(page->GetEditButton());
    Pump();
    EXPECT_EQ(hooks.shown, shown + 1);
}

TEST_F(CommentPanes, PaneFollowsTheObjectKind)
{
    frame->ShowIOObjectPropertiesPane(5);
    Pump();
    auto *pane = frame->GetObjectPanel<wxPelgorIOObjectProperties>(property_pane_io_object);
    ASSERT_NE(pane, nullptr);
    wxPelgorIOObjectProperties_Graph *page = pane->GetGraphPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(pane->GetSliderPage(), nullptr);
    // Mode 0 is a tool output and mode 1 a custom graph, the same numbers as the entries of the
    // type choice.
    EXPECT_EQ(page->GetMode(), 0);
    EXPECT_EQ(page->GetVariableText()->GetValue(), wxS("Rate"));
    page->GetVariableText()->ChangeValue(wxS("Population"));
    const int undos = Undos();
    page->SaveChanges();
    // rfind with start 0 can match only at the beginning, so this tests the leading variable
    // number and the empty name field and leaves the rest of the text open.
    EXPECT_EQ(Text(5).rfind(std::to_string(sym("Population")) + ",,", 0), 0u) << Text(5);
    EXPECT_EQ(Undos(), undos + 1);
    // switching to a custom graph changes the kind at once
    choose(page->GetTypeChoice(), 1);
    // For this kind of object label_position holds the kind of output, and the choice writes it
    // without waiting for SaveChanges.
    EXPECT_EQ(node(5)->label_position, 1);
    EXPECT_EQ(page->GetMode(), 1);
    // the same pane on a slider shows the slider page instead
    frame->ShowIOObjectPropertiesPane(4);
    Pump();
    // The pane itself is reused and only its page is exchanged, so page must not be used from here
    // on.
    EXPECT_EQ(frame->GetObjectPanel<wxPelgorIOObjectProperties>(property_pane_io_object), pane);
    EXPECT_NE(pane->GetSliderPage(), nullptr);
    EXPECT_EQ(pane->GetGraphPage(), nullptr);
}

}  // namespace
