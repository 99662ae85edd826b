// The spell-check dialog on the running program's model, under a private X server, with a
// small dictionary the test writes: the listed names, suggestions and the word in red,
// Replace through the window's renaming (a taken name refused), Ignore, the checker let go
// on Close, and a folder without dictionaries.
#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "engine/model/symbol_table.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/dialogs/spell_model.h"
#include "gui/dialogs/wxPelgorSpellCheckDialog.h"

namespace {
using namespace program_test;

// Passes the dialog's questions to the real main window, so a new name is judged by the program's
// own rule and edits land in the model that Symbol() reads.
class frame_host : public wxPelgorSpellCheckHost {
public:
    model_hnd GetCurrentModel() override { return frame()->GetModel(); }
    uint32_t ValidateVariableName(const wxString &typed, uint32_t existing, wxString *message) override
    {
        return frame()->ValidateVariableName(typed, existing, message);
    }
};

// While registered, Enter runs before a modal dialog is shown. Any result other than wxID_NONE
// becomes the dialog's answer and keeps it off the screen, so a test never waits for a click.
class message_record : public wxModalDialogHook {
public:
    std::vector<wxString> messages;
    int Enter(wxDialog *dialog) override
    {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) messages.push_back(box->GetMessage());
        return wxID_OK;
    }
    void Exit(wxDialog *) override {}
};

std::vector<wxString> listed(wxListBox *list)
{
    std::vector<wxString> out;
    for (unsigned i = 0; i < list->GetCount(); i++) out.push_back(list->GetString(i));
    return out;
}

class SpellCheckDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::write_file(folder.file("tiny.aff"), "SET UTF-8\nTRY aeioulnrst\n");
        // The first line is the word count. "Popluation" and "groth" are left out, so both are
        // misspelt.
        test_support::write_file(folder.file("tiny.dic"), "4\nPopulation\nbirth\nrate\ngrowth\n");
        // Both misspelt names occur twice, once defined and once used, yet each is expected in the
        // list once.
        test_support::write_file(folder.file("source.mdl"),
                                 "{UTF-8}\n"
                                 "Popluation = INTEG(birth rate, 10) ~~|\n"
                                 "birth rate = Popluation * groth ~~|\n"
                                 "groth = 0.1 ~ Dmnl ~|\n"
                                 "INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\n"
                                 "TIME STEP = 1 ~ Month ~|\nSAVEPER = TIME STEP ~ Month ~|\n");
        ASSERT_TRUE(open_model_copy(folder.file("source.mdl"), folder.file("m.mdl")));
        folders = {wxString::FromUTF8(folder.path().c_str())};
    }
    // Returns 0 when the model has no such name. The copy gives find_symbol a writable buffer.
    uint32_t Symbol(const char *name)
    {
        std::string text = name;
        return find_symbol(frame()->GetModel(), text.data(), 0);
    }
    test_support::temp_folder folder{"spell_dialog"};
    std::vector<wxString> folders;
    // A member, so it outlives the dialogs, which are locals of the test bodies and are given its
    // address.
    frame_host host;
};

TEST_F(SpellCheckDialog, ReplaceRenamesTheVariableAndIgnoreDropsTheName)
{
    wxPelgorSpellCheckDialog dialog(frame(), &host, folders);
    ASSERT_TRUE(dialog.HasChecker());
    // Later indexes rely on this order: 0 is groth, 1 is Popluation. Character codes would put P
    // (80) before g (103), and the model defines Popluation first, so neither of those orders
    // passes.
    EXPECT_EQ(listed(dialog.GetMisspeltList()), (std::vector<wxString>{wxS("groth"), wxS("Popluation")}));
    dialog.SelectMisspelt(1);
    EXPECT_EQ(dialog.GetCurrentWord(), wxS("Popluation"));
    // Fatal on failure, because the next line reads item 0.
    ASSERT_GT(dialog.GetSuggestionList()->GetCount(), 0u);
    EXPECT_EQ(dialog.GetSuggestionList()->GetString(0), wxS("Population"));
    dialog.SelectSuggestion(0);
    EXPECT_EQ(dialog.GetReplacementField()->GetValue(), wxS("Population"));
    dialog.Show();
    // Lets the dialog paint before the screenshot; handling one event can queue others, hence
    // several rounds.
    for (int i = 0; i < 10; i++) wxTheApp->Yield(true);
    std::string shot = std::string(PELGOR_SHOT_DIR) + "/spell_check_dialog.png";
    EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);

    // Taken before Replace, since the old name finds nothing afterwards. An equal symbol under the
    // new name rules out a second variable added beside the first.
    uint32_t sym = Symbol("Popluation");
    dialog.Replace();
    EXPECT_EQ(Symbol("Population"), sym) << "the variable itself is renamed";
    EXPECT_EQ(Symbol("Popluation"), 0u);
    EXPECT_TRUE(dialog.ChangedModel());
    EXPECT_EQ(listed(dialog.GetMisspeltList()), (std::vector<wxString>{wxS("groth")}));

    // SetSelection sends no event, unlike a user's click.
    dialog.GetMisspeltList()->SetSelection(0);
    dialog.Ignore();
    EXPECT_EQ(dialog.GetMisspeltList()->GetCount(), 0u);
    EXPECT_NE(Symbol("groth"), 0u) << "an ignored name stays";
    // The dialog lives on the stack and is still queried below, so closing must not delete it.
    dialog.CloseDialog();
    EXPECT_FALSE(dialog.HasChecker()) << "Close lets the checker go";
}

TEST_F(SpellCheckDialog, ATakenNameIsRefusedAndTheWordsOfTheModelCount)
{
    wxPelgorSpellCheckDialog dialog(frame(), &host, folders);
    dialog.SelectMisspelt(0);  // groth
    // Both words are in the dictionary, so the refusal comes from the name check and not from
    // spelling.
    dialog.GetReplacementField()->SetValue(wxS("birth rate"));
    message_record record;
    record.Register();
    dialog.Replace();
    record.Unregister();
    EXPECT_EQ(record.messages.size(), 1u) << "the name is taken";
    EXPECT_NE(Symbol("groth"), 0u);
    EXPECT_EQ(dialog.GetMisspeltList()->GetCount(), 2u) << "the list stays";

    dialog.SelectMisspelt(0);
    dialog.AddToModelDictionary();
    // Read from the model itself, not from the dialog.
    EXPECT_EQ(ModelWords(frame()->GetModel()), (std::vector<wxString>{wxS("groth")}));
    EXPECT_EQ(listed(dialog.GetMisspeltList()), (std::vector<wxString>{wxS("Popluation")}));
    EXPECT_TRUE(dialog.ChangedModel());
}

TEST_F(SpellCheckDialog, NoDictionaryIsToldAndNothingIsChecked)
{
    message_record record;
    // Registered before the dialog is built, because the message comes from its constructor.
    record.Register();
    wxPelgorSpellCheckDialog dialog(frame(), &host, {wxString::FromUTF8(folder.file("empty").c_str())});
    record.Unregister();
    ASSERT_EQ(record.messages.size(), 1u);
    EXPECT_FALSE(dialog.HasChecker());
    // The model still holds two misspelt names, so an empty list means no check ran.
    EXPECT_EQ(dialog.GetMisspeltList()->GetCount(), 0u);
}

}  // namespace
