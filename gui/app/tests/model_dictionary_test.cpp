// The model dictionary dialog on the running program's model, under a private X server:
// the words in their order, removal of the first match in any case, nothing without a
// selection.
#include <gtest/gtest.h>

#include <wx/listbox.h>

#include "engine/runtime/tests/test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/dialogs/spell_model.h"
#include "gui/dialogs/wxPelgorModelDictionary.h"

namespace {
using namespace program_test;

std::vector<wxString> listed(wxListBox *list)
{
    std::vector<wxString> words;
    for (unsigned i = 0; i < list->GetCount(); i++) words.push_back(list->GetString(i));
    return words;
}

TEST(ModelDictionary, ListsTheWordsAndRemovesTheSelectedOne)
{
    test_support::temp_folder folder("model_dictionary");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl",
                                folder.file("m.mdl")));
    model_hnd model = frame()->GetModel();
    {
        wxPelgorModelDictionary empty(frame(), model);
        EXPECT_EQ(empty.GetWordList()->GetCount(), 0u);
        empty.RemoveSelectedWord();  // nothing selected, nothing to remove
    }
    for (const char *word : {"Tankful", "basinful", "TANKFUL"}) AddModelWord(model, wxString::FromUTF8(word));
    wxPelgorModelDictionary dialog(frame(), model);
    EXPECT_EQ(listed(dialog.GetWordList()), (std::vector<wxString>{wxS("Tankful"), wxS("basinful"), wxS("TANKFUL")}));
    dialog.RemoveSelectedWord();
    EXPECT_EQ(dialog.GetWordList()->GetCount(), 3u) << "no selection: nothing goes";
    dialog.GetWordList()->SetSelection(2);  // "TANKFUL": the first match in any case goes
    dialog.RemoveSelectedWord();
    EXPECT_EQ(listed(dialog.GetWordList()), (std::vector<wxString>{wxS("basinful"), wxS("TANKFUL")}));
    EXPECT_EQ(ModelWords(model), listed(dialog.GetWordList())) << "the model's list changed at once";
    dialog.Show();
    for (int i = 0; i < 10; i++) wxTheApp->Yield(true);
    std::string shot = std::string(PELGOR_SHOT_DIR) + "/model_dictionary.png";
    EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
}

}  // namespace
