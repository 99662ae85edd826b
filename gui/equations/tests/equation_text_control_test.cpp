// The equation text control on a real styled text control under a private X server:
// styles and unknown-name marks from the engine's scanner over a model, brace boxes, the
// completion list, whole-name double click, the empty-field frame, indentation.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/edit/equation_edit_open.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/model/builtin_table.h"
#include "engine/model/edit_block.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/language_file.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "gui/equations/wxPelgorEquationEditor_TextControl.h"
#include "gui/equations/wxPelgorEquationTextHost.h"
#include "gui/app/tests/bare_app_tests.h"

namespace {

const char *const model_text =
    "region : north, south ~~|\n"
    "Inflow Rate = 2 ~~|\n"
    "income = 3 ~~|\n"
    "Größe = 4 ~~|\n"
    "Big Stock Level = INTEG(Inflow Rate + income, Größe) ~~|\n";

// The windows around the control: a model, the edit block of one variable, a type group.
class FakeHost : public wxPelgorEquationTextHost {
public:
    model_hnd GetCurrentModel() override { return model; }
    tag_hblk_head **GetEditBlock() override { return reinterpret_cast<tag_hblk_head **>(slot); }
    int GetEquationTypeInteger() override { return type; }
    void CloseEquationEditorPanel() override { closed++; }
    model_hnd model = nullptr;
    intptr_t slot = 0;
    int type = -1;
    int closed = 0;
};

class EquationText : public testing::Test {
protected:
    void SetUp() override
    {
        file = new sketch_test::model_file(model_text, "");
        ASSERT_NE(file->model, nullptr);
        host.model = file->model;
        frame = new wxFrame(nullptr, wxID_ANY, wxS("equation text"), wxDefaultPosition, wxSize(640, 200));
        control = new wxPelgorEquationEditor_TextControl(&host, frame, false);
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        Settle();
    }
    void TearDown() override
    {
        frame->Destroy();
        Settle();
        edit_block_free(&host.slot);
        delete file;
    }
    void Settle()
    {
        for (int i = 0; i < 5; i++) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }
    wxStyledTextCtrl *stc() { return control->GetTextControl(); }
    // Sets the text and has the control styled all of it.
    void Show(const wxString &text)
    {
        control->SetText(text);
        stc()->Colourise(0, -1);
    }

    sketch_test::model_file *file = nullptr;
    FakeHost host;
    wxFrame *frame = nullptr;
    wxPelgorEquationEditor_TextControl *control = nullptr;
};

// Where a piece of the sample text lies, in bytes.
int at(const std::string &text, const char *piece)
{
    size_t found = text.find(piece);
    EXPECT_NE(found, std::string::npos) << piece;
    return static_cast<int>(found);
}

TEST_F(EquationText, TokensTakeTheirStylesAndUnknownNamesAreMarked)
{
    const std::string text = "Big Stock Level * 2.5 + MAX(Größe, \"quoted name\") {a {nested} note} + unknownx"
                             " + INTEG(x[north], region) + \"\" + :AND: 1e3";
    Show(wxString::FromUTF8(text));
    struct row {
        int n;
        const char *piece;
        int style;
        bool marked;
    } rows[] = {
        {1, "Big Stock Level", NAME, false},
        {2, "Level", NAME, false},                  // the whole range of a three-word name
        {3, "2.5", NUMBER, false},
        {4, "*", TIMES, false},
        {5, "MAX", FUNCTION, false},
        {6, "(", LEFT_PAREN, false},
        {7, ")", LEFT_PAREN, false},                // both parentheses take one style
        {8, "Größe", NAME, false},                  // a known non-ASCII name
        {9, "\"quoted name\"", LITERAL, false},     // an unknown quoted name is no unknown
        {10, "{a {nested} note}", COMMENT, false},  // nested braces: one comment
        {11, "note}", COMMENT, false},
        {12, "unknownx", NAME, true},
        {13, "INTEG", INTEG, false},
        {15, "[", LEFT_BRACKET, false},
        {16, "]", LEFT_BRACKET, false},             // both square brackets take one style
        {17, "region", FVAR, false},                // a subscript range
        {18, "\"\"", NAME, false},                  // rejected by the scanner: left as a name
        {19, ":AND:", AND, false},
        {20, "1e3", NUMBER, false},
    };
    for (const row &r : rows) {
        int pos = at(text, r.piece);
        int last = pos + static_cast<int>(strlen(r.piece)) - 1;
        for (int p : {pos, last}) {
            EXPECT_EQ(stc()->GetStyleAt(p), r.style) << "row " << r.n << " at " << p;
            EXPECT_EQ(stc()->IndicatorValueAt(wxPelgorEquationEditor_TextControl::unknown_name_indicator, p) != 0,
                      r.marked) << "row " << r.n << " at " << p;
        }
    }
    EXPECT_NE(stc()->IndicatorValueAt(8, at(text, "x[")), 0) << "the model has no x";
    // The blank before a token is in its range: it carries the token's style and mark.
    EXPECT_EQ(stc()->GetStyleAt(at(text, " unknownx")), NAME);
    EXPECT_NE(stc()->IndicatorValueAt(8, at(text, " unknownx")), 0);
    EXPECT_EQ(stc()->GetStyleAt(at(text, " 2.5")), NUMBER);

    // Token ranges follow each other from 0 to the end, except over the rejected "".
    const auto &tokens = control->GetEqnFormatVector();
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.front().start, 0u);
    EXPECT_EQ(tokens.back().end, text.size());
    int gaps = 0;
    for (size_t i = 1; i < tokens.size(); i++)
        if (tokens[i].start != tokens[i - 1].end) {
            gaps++;
            EXPECT_EQ(text.substr(tokens[i - 1].end, tokens[i].start - tokens[i - 1].end), " \"\"");
        }
    EXPECT_EQ(gaps, 1);

    Show(wxString());
    EXPECT_TRUE(control->GetEqnFormatVector().empty());
}

TEST_F(EquationText, UnclosedCommentAndMissingModelLeaveNames)
{
    const std::string text = "income + {open comment";
    Show(wxString::FromUTF8(text));
    EXPECT_EQ(stc()->GetStyleAt(0), NAME);
    EXPECT_EQ(stc()->IndicatorValueAt(8, 0), 0);
    EXPECT_EQ(stc()->GetStyleAt(at(text, "comment")), NAME) << "the rest after an unclosed brace";

    host.model = nullptr;  // no model: every unquoted name is unknown
    Show(wxString::FromUTF8("income + \"quoted name\""));
    EXPECT_NE(stc()->IndicatorValueAt(8, 0), 0);
    EXPECT_EQ(stc()->GetStyleAt(12), LITERAL);
    EXPECT_EQ(stc()->IndicatorValueAt(8, 12), 0);
}

TEST_F(EquationText, BracesNextToTheCaret)
{
    Show(wxS("MAX(a, (b)) + () + (c"));
    struct row {
        int n;
        int caret;
        bool shown;
        int brace;
        int match;  // -1 unmatched
    } rows[] = {
        {1, 11, true, 10, 3},    // just after the outer ")", more text after it
        {2, 4, true, 3, 10},     // just after "("
        {3, 8, true, 7, 9},      // after the inner "(": the brace before the caret wins
        {4, 1, false, 0, 0},     // inside MAX: no brace
        {5, 15, true, 14, 15},   // between the two of "()": the "(" before is taken
        {6, 20, true, 19, -1},   // an unbalanced "(" before the caret
        {7, 21, false, 0, 0},    // at the very end nothing is looked at
    };
    for (const row &r : rows) {
        stc()->GotoPos(r.caret);
        int brace = 0, match = 0;
        EXPECT_EQ(control->BraceAtCaret(&brace, &match), r.shown) << "row " << r.n;
        if (!r.shown) continue;
        EXPECT_EQ(brace, r.brace) << "row " << r.n;
        EXPECT_EQ(match, r.match) << "row " << r.n;
    }
    Show(wxS("MAX(a, b)"));
    stc()->GotoPos(stc()->GetLength());
    int brace = 0, match = 0;
    EXPECT_FALSE(control->BraceAtCaret(&brace, &match)) << "a \")\" last in the text is not looked at";
}

// The completion list as separate entries, the image suffixes kept.
std::vector<std::string> entries(const wxString &list)
{
    std::vector<std::string> out;
    std::string all(list.utf8_str()), entry;
    for (char c : all) {
        if (c == ';') {
            out.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    EXPECT_TRUE(entry.empty()) << "every entry ends with ;";
    return out;
}

bool contains(const std::vector<std::string> &list, const std::string &entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

TEST_F(EquationText, CompletionOffersCausesThenFunctions)
{
    ASSERT_EQ(build_edit_block(file->model, 0, file->sym("Big Stock Level"), 0, &host.slot), 1);
    wxString list;
    control->BuildAutoCompList(wxS("in"), list);
    std::vector<std::string> got = entries(list);
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[0], "Inflow Rate?1");
    EXPECT_EQ(got[1], "income?1");
    EXPECT_TRUE(contains(got, "INTEG ( {rate} , {init} ) ?0")) << list;
    EXPECT_TRUE(contains(got, "INTEGER ( {x} ) ?0")) << list;
    for (size_t i = 2; i < got.size(); i++) EXPECT_EQ(got[i].substr(got[i].size() - 2), "?0") << got[i];

    list.clear();
    host.type = 1;
    control->BuildAutoCompList(wxS("big"), list);  // one equation: the variable itself is left out
    EXPECT_EQ(list, wxS(""));
    host.type = 4;
    control->BuildAutoCompList(wxS("big"), list);
    EXPECT_EQ(list, wxS("Big Stock Level?1;"));

    list.clear();
    control->SetFunctionKindFilter(func_condition);  // variables stay; functions of that kind only
    control->BuildAutoCompList(wxS("i"), list);
    got = entries(list);
    EXPECT_EQ(got[0], "Inflow Rate?1");
    for (size_t i = 2; i < got.size(); i++) EXPECT_EQ(got[i].find('('), std::string::npos) << got[i];
}

TEST_F(EquationText, TypingAWordShowsTheList)
{
    ASSERT_EQ(build_edit_block(file->model, 0, file->sym("Big Stock Level"), 0, &host.slot), 1);
    struct row {
        int n;
        const char *text;
        int caret;
        bool shown;
        const char *first;
    } rows[] = {
        {1, "2 * inc", 7, true, "income"},
        {2, "2 * ", 4, false, ""},        // a blank typed: no word at the caret
        {3, "2 * INflow", 6, true, "Inflow Rate"},  // the word after the caret is taken whole
        {4, "2 * qqq", 7, false, ""},     // nothing begins so
    };
    for (const row &r : rows) {
        control->SetText(wxString::FromUTF8(r.text));
        stc()->GotoPos(r.caret);
        wxStyledTextEvent added(wxEVT_STC_CHARADDED, stc()->GetId());
        added.SetEventObject(stc());
        added.SetKey(r.text[r.caret - 1]);
        stc()->GetEventHandler()->ProcessEvent(added);
        EXPECT_EQ(stc()->AutoCompActive(), r.shown) << "row " << r.n;
        if (r.shown) {
            EXPECT_EQ(stc()->AutoCompGetCurrent(), 0) << "row " << r.n;
            EXPECT_EQ(std::string(stc()->AutoCompGetCurrentText().utf8_str()), r.first) << "row " << r.n;
        }
        stc()->AutoCompCancel();
    }
}

TEST_F(EquationText, DoubleClickSelectsAWholeKnownName)
{
    Show(wxS("2 * Big Stock Level + unknown thing"));
    struct row {
        int n;
        int pos;
        int from, to;  // -1: the handler left the selection alone
    } rows[] = {
        {1, 10, 4, 19},    // inside "Stock"
        {2, 5, 4, 19},     // on the first letter of "Big"
        {3, 27, -1, -1},   // "unknown thing" is no variable
        {4, 0, -1, -1},    // the first column: a number
    };
    for (const row &r : rows) {
        stc()->SetSelection(1, 1);
        wxStyledTextEvent click(wxEVT_STC_DOUBLECLICK, stc()->GetId());
        click.SetEventObject(stc());
        click.SetPosition(r.pos);
        stc()->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(stc()->GetSelectionStart(), r.from < 0 ? 1 : r.from) << "row " << r.n;
        EXPECT_EQ(stc()->GetSelectionEnd(), r.to < 0 ? 1 : r.to) << "row " << r.n;
    }
    Show(wxS("income"));
    wxStyledTextEvent click(wxEVT_STC_DOUBLECLICK, stc()->GetId());
    click.SetEventObject(stc());
    click.SetPosition(0);  // column 0 stays 0
    stc()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(stc()->GetSelectedText(), wxS("income"));
}

TEST_F(EquationText, EmptyFieldFrameAndLoadedTextCannotBeUndone)
{
    wxColour normal = control->GetBackgroundColour();
    control->SetText(wxString());
    EXPECT_EQ(control->GetBackgroundColour(), wxColour(255, 0, 0));
    control->SetText(wxS("income * 2"));
    EXPECT_EQ(control->GetBackgroundColour(), normal) << "the colour the panel had when it was built";
    EXPECT_FALSE(stc()->CanUndo());
    stc()->Undo();
    EXPECT_EQ(stc()->GetValue(), wxS("income * 2"));
    frame->Hide();
    control->SetText(wxString());
    EXPECT_NE(control->GetBackgroundColour(), wxColour(255, 0, 0)) << "a hidden empty field keeps its colour";
}

TEST_F(EquationText, ALineBreakCarriesTheIndentation)
{
    struct row {
        int n;
        const char *text;
        int indent;
    } rows[] = {
        {1, "    income +\n", 4},
        {2, "income +\n", 0},
    };
    for (const row &r : rows) {
        control->SetText(wxString::FromUTF8(r.text));
        stc()->GotoPos(stc()->GetLength());
        wxStyledTextEvent added(wxEVT_STC_CHARADDED, stc()->GetId());
        added.SetEventObject(stc());
        added.SetKey('\n');
        stc()->GetEventHandler()->ProcessEvent(added);
        EXPECT_EQ(stc()->GetLineIndentation(1), r.indent) << "row " << r.n;
        EXPECT_EQ(stc()->GetCurrentPos(), stc()->PositionFromLine(1) + r.indent) << "row " << r.n;
    }
}

TEST_F(EquationText, EditingKeysOfItsOwn)
{
    // Real key presses through the X server, so the modifier state read from the keyboard
    // is the one pressed.
    Show(wxS("income * 2\n  + Inflow Rate"));
    frame->Raise();
    stc()->SetFocus();
    Settle();
    wxUIActionSimulator keys;
    struct row {
        int n;
        int caret;
        int key;
        int modifiers;
        int from, to;  // selection after; caret = to
    } rows[] = {
        {1, 15, WXK_HOME, wxMOD_CONTROL, 0, 0},                     // to the very start
        {2, 15, WXK_END, wxMOD_CONTROL | wxMOD_SHIFT, 15, 26},      // from the caret to the end
        {3, 15, WXK_HOME, wxMOD_CONTROL | wxMOD_SHIFT, 0, 15},
        {4, 15, WXK_HOME, 0, 13, 13},  // line start, then the control's own Home: the first non-blank
    };
    for (const row &r : rows) {
        stc()->GotoPos(r.caret);
        keys.Char(r.key, r.modifiers);
        Settle();
        EXPECT_EQ(stc()->GetSelectionStart(), r.from) << "row " << r.n;
        EXPECT_EQ(stc()->GetSelectionEnd(), r.to) << "row " << r.n;
    }

    stc()->GotoPos(0);
    keys.Char(WXK_DELETE, wxMOD_SHIFT);  // forward delete whatever the modifiers
    Settle();
    EXPECT_EQ(stc()->GetValue(), wxS("ncome * 2\n  + Inflow Rate"));
    keys.Char('z', wxMOD_CONTROL | wxMOD_SHIFT);  // Shift is not looked at: undo
    Settle();
    EXPECT_EQ(stc()->GetValue(), wxS("income * 2\n  + Inflow Rate"));
    keys.Char('y', wxMOD_CONTROL);
    Settle();
    EXPECT_EQ(stc()->GetValue(), wxS("ncome * 2\n  + Inflow Rate"));
    keys.Char(WXK_ESCAPE);
    Settle();
    EXPECT_EQ(host.closed, 1);
}

TEST_F(EquationText, ScreenshotOfAStyledSample)
{
    const std::string text = "Big Stock Level * MAX(Größe, \"quoted name\") {a comment}\n"
                             "    + unknownx + INTEG(income, region) + :AND: 1e3";
    Show(wxString::FromUTF8(text));
    stc()->GotoPos(at(text, ") {") + 1);  // just after MAX's ")": both parentheses boxed
    control->UpdateBraceHighlight();
    frame->Raise();
    Settle();
    const std::string shot = std::string(PELGOR_SHOT_DIR) + "/equation_text.png";
    std::remove(shot.c_str());
    ASSERT_EQ(std::system(("import -window root " + shot).c_str()), 0);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(shot)));
    // the names are drawn blue and the keywords purple somewhere in the window
    bool blue = false, purple = false;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 640; x++) {
            int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            blue = blue || (r < 60 && g < 60 && b > 200);
            purple = purple || (r > 80 && r < 140 && g < 40 && b > 110 && b < 170);
        }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(purple);
}

}  // namespace

int main(int argc, char **argv)
{
    return bare_app_test::run_tests(
        argc, argv,
        [] {
            LoadResourceStrings(0, nullptr);
            return true;
        },
        [] { LoadResourceStrings(1, nullptr); });
}
