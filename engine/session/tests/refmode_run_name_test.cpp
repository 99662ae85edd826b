// The name of a reference-mode set: asked for a new set and checked against the list's
// sets and the run files on disk, the current set named again, the program-wide list, and
// the seventeenth set refused. The questions are answered from a script.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/files/refmode_store.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/session/refmode_run_name.h"
#include "engine/session/session.h"
#include "engine/session/tests/session_fixture.h"
#include "engine/sim/run_driver.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// What the user answers, in order, and what was asked.
struct script {
    std::deque<std::string> names;  // "" cancels
    std::deque<int> yes_no;
    std::vector<std::string> asked;  // "title|default"
    std::vector<std::string> told;
    int questions = 0;
    std::string typed;
};

tag_refmode_questions scripted(script &s)
{
    return {&s,
            [](void *c, const char *title, const char *dflt) -> const char * {
                auto *s = static_cast<script *>(c);
                s->asked.push_back(std::string(title) + "|" + dflt);
                if (s->names.empty()) return nullptr;
                s->typed = s->names.front();
                s->names.pop_front();
                return s->typed.empty() ? nullptr : s->typed.c_str();
            },
            [](void *c, const char *text) { static_cast<script *>(c)->told.push_back(text); },
            [](void *c, const char *) {
                auto *s = static_cast<script *>(c);
                s->questions++;
                int answer = s->yes_no.empty() ? 0 : s->yes_no.front();
                if (!s->yes_no.empty()) s->yes_no.pop_front();
                return answer;
            }};
}

std::string set_name(tag_refmode_set *set) { return hblk_text(set->store, set->name); }

class RefmodeRunName : public session_test::session_fixture {
protected:
    temp_folder folder{"refmode_name"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;
    // The fixture's model, with its one set "Observed" (or without any set).
    tag_model_settings *open(bool with_set)
    {
        std::string text = read_file(files_test::fixture("files_settings.mdl"));
        if (!with_set) {
            size_t at = text.find("31:1,Observed");
            text.erase(at, text.find("\n", text.find("33:", at)) + 1 - at);
        }
        std::string path = folder.file("growth.mdl");
        write_file(path, text);
        model = use(session_open_model(path.c_str(), 0));
        take_delivered_messages();
        return model ? settings_of(model) : nullptr;
    }
    // A run file of name: an earlier set's (kind 'A', " Edited ...") or any other run.
    void run_file(const char *name, bool earlier_set)
    {
        tag_run_header h{};
        for (int i = 0; i < 3; i++) h.magic[i] = run_magic[i];
        h.kind = earlier_set ? 'A' : 'S';
        snprintf(h.text, sizeof h.text, "%s", earlier_set ? " Edited Reference Modes for growth" : "a simulation");
        write_file(folder.file(std::string(name) + ".ydfx"),
                   std::string(reinterpret_cast<const char *>(&h), sizeof h));
    }
};

TEST_F(RefmodeRunName, AnEmptyNameAsksForANewSetAndTheFirstTakesTheDataList)
{
    tag_model_settings *s = open(false);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(refmode_set_count(s), 0);
    script answers;
    answers.names = {"sub/observed.txt"};
    char *name = add_reference_mode_run(model, "", refmode_list_model, scripted(answers));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "observed") << "the typed name without its folder and extension";
    EXPECT_EQ(answers.asked, (std::vector<std::string>{std::string(GetResourceString(msg_refmode_set_name_title)) +
                                                       "|ReferenceMode"}));
    ASSERT_EQ(refmode_set_count(s), 1);
    EXPECT_EQ(set_name(refmode_set(s, 0)), "observed");
    EXPECT_EQ(current_refmode_set_index(s), 0);
    EXPECT_STREQ(settings_heap_text(s, model_run_request(model)->data_runs), "observed");
}

TEST_F(RefmodeRunName, TakenNamesAndOtherRunsAreAskedAgain)
{
    tag_model_settings *s = open(true);
    ASSERT_EQ(refmode_set_count(s), 1);
    run_file("sim", false);
    run_file("before", true);
    std::string data = settings_heap_text(s, model_run_request(model)->data_runs)
                           ? settings_heap_text(s, model_run_request(model)->data_runs)
                           : "";
    script answers;
    // a set's name (case and all) is refused; a simulation's run asks, No asks again; an
    // earlier set's run is taken without a question
    answers.names = {"Observed", "sim", "before"};
    answers.yes_no = {0};
    char *name = add_reference_mode_run(model, "", refmode_list_model, scripted(answers));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "before");
    EXPECT_EQ(answers.told.size(), 1u);
    EXPECT_EQ(answers.questions, 1);
    EXPECT_EQ(answers.asked.size(), 3u);
    ASSERT_EQ(refmode_set_count(s), 2);
    EXPECT_EQ(set_name(refmode_set(s, 1)), "before");
    EXPECT_EQ(current_refmode_set_index(s), 1);
    const char *now = settings_heap_text(s, model_run_request(model)->data_runs);
    EXPECT_EQ(now ? now : "", data) << "only the first set fills the data list";

    // Yes to replacing a simulation's run takes it; a cancelled prompt gives nothing
    script yes;
    yes.names = {"sim"};
    yes.yes_no = {1};
    EXPECT_STREQ(add_reference_mode_run(model, "", refmode_list_model, scripted(yes)), "sim");
    script cancel;
    cancel.names = {""};
    EXPECT_EQ(add_reference_mode_run(model, "", refmode_list_model, scripted(cancel)), nullptr);
    EXPECT_EQ(refmode_set_count(s), 3);
}

TEST_F(RefmodeRunName, NoNameNamesTheCurrentSetAgain)
{
    tag_model_settings *s = open(true);
    *settings_field<int32_t>(s, settings_refmode_current_byte) = 7;  // out of range: set 0
    script quiet;
    EXPECT_STREQ(add_reference_mode_run(model, nullptr, refmode_list_model, scripted(quiet)), "Observed");
    EXPECT_TRUE(quiet.asked.empty()) << "its run can be written: nothing is asked";
    EXPECT_EQ(*settings_field<int32_t>(s, settings_refmode_current_byte), 0);

    // its run is a simulation's and the user keeps it: the name typed then renames the set
    run_file("Observed", false);
    script renamed;
    renamed.yes_no = {0};
    renamed.names = {"Observed2"};
    EXPECT_STREQ(add_reference_mode_run(model, nullptr, refmode_list_model, scripted(renamed)), "Observed2");
    ASSERT_EQ(renamed.asked.size(), 1u);
    EXPECT_EQ(renamed.asked[0], std::string(GetResourceString(msg_refmode_current_set_title)) + "|Observed");
    EXPECT_EQ(refmode_set_count(s), 1);
    EXPECT_EQ(set_name(refmode_set(s, 0)), "Observed2");

    // a name of the caller's own is checked and used, and adds nothing
    script given;
    EXPECT_STREQ(add_reference_mode_run(model, "elsewhere", refmode_list_model, scripted(given)), "elsewhere");
    EXPECT_TRUE(given.asked.empty());
    EXPECT_EQ(refmode_set_count(s), 1);
}

TEST_F(RefmodeRunName, TheSeventeenthSetIsRefused)
{
    tag_model_settings *s = open(true);
    for (int i = refmode_set_count(s); i < max_refmode_sets; i++)
        ASSERT_NE(new_refmode_set(s, ("set" + std::to_string(i)).c_str(), 10), nullptr);
    script answers;
    answers.names = {"one more"};
    files_test::loud shown;
    EXPECT_EQ(add_reference_mode_run(model, "", refmode_list_model, scripted(answers)), nullptr);
    EXPECT_EQ(answers.asked.size(), 1u) << "asked first, then refused";
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_refmode_no_room_for_set));
    EXPECT_EQ(refmode_set_count(s), max_refmode_sets);
}

TEST_F(RefmodeRunName, TheProgramWideListAsksAlways)
{
    open(false);
    const int32_t before = global_refmode_sets.count;
    script add;
    add.names = {"loaded"};
    EXPECT_STREQ(add_reference_mode_run(nullptr, "loaded.dat", refmode_list_add, scripted(add)), "loaded");
    ASSERT_EQ(add.asked.size(), 1u);
    EXPECT_EQ(add.asked[0].substr(add.asked[0].find('|')), "|loaded.dat") << "the given name is offered";
    ASSERT_EQ(global_refmode_sets.count, before + 1);
    tag_refmode_set *added = global_refmode_sets.sets[global_refmode_sets.count - 1];
    EXPECT_EQ(set_name(added), "loaded");
    EXPECT_EQ(added->room, 10);

    script rename;
    rename.names = {"loaded", "renamed"};  // its own name is taken in the list
    EXPECT_STREQ(add_reference_mode_run(nullptr, "loaded", refmode_list_rename, scripted(rename)), "renamed");
    EXPECT_EQ(rename.told.size(), 1u);
    EXPECT_EQ(global_refmode_sets.count, before + 1) << "the caller renames";
    EXPECT_EQ(settings_of(model) ? refmode_set_count(settings_of(model)) : 0, 0);

    hblk_free(added->store);
    sized_free(added);
    global_refmode_sets.sets[--global_refmode_sets.count] = nullptr;
}

}  // namespace
