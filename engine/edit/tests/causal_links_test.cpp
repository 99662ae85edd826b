// The causes an edit removed and added, worked out against the uses list the edit block
// took when the edit began, and the one report of that change.
#include <gtest/gtest.h>

#include "engine/edit/causal_links.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/model/reparse.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/session/equation_editor_opened.h"

namespace {

const char *const model_text =
    "a = b + c ~~|\n"
    "b = 1 ~~|\nc = 2 ~~|\nd = 3 ~~|\n"
    "tbl((0,0),(1,1)) ~~|\n"
    "s = INTEG(b, c) ~~|\n";

// Each test works as after an equation editor has opened: the uses list holds references in
// initial values too.
class CausalLinks : public ::testing::Test {
protected:
    void TearDown() override { edit_block_free(&slot); }

    // Opens an edit on name, then stores new_text in the model as the save path does.
    void edit(sketch_test::model_file &file, const char *name, const char *new_text)
    {
        edit_block_free(&slot);
        slot = reinterpret_cast<intptr_t>(edit_block_create());
        tag_seq_head head{};
        load_variable_into_edit_block(file.model, file.sym(name), &head, &slot);
        auto **block = reinterpret_cast<tag_hblk_head **>(slot);
        *seq_head(block) = head;
        uint32_t text = hblk_add_string(block, new_text);
        hblk_ptr(block, seq_head(block)->equations)[0] = text;
        ASSERT_EQ(parse_edit_block(file.model, block, 0), 0) << new_text;
        take_delivered_messages();
    }

    intptr_t slot = 0;
    setting_scope<uint8_t, session_set_equation_editor_opened> editor_opened_{1};
};

TEST_F(CausalLinks, ChangedCausesAreReportedOnce)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    tag_link_changes changes;
    edit(file, "a", "a = b + d");
    files_test::loud loud;  // the change is shown in a message box, as news and no error
    EXPECT_EQ(update_causal_links(file.model, 0, &slot, &changes), 0);
    EXPECT_EQ(changes.removed, std::vector<uint32_t>{file.sym("c")});
    EXPECT_EQ(changes.added, std::vector<uint32_t>{file.sym("d")});
    auto messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, msg_box_info);
    EXPECT_EQ(messages[0].text, std::string(GetResourceString(msg_causes_removed)) + "c\n" +
                                    GetResourceString(msg_causes_added) + "d.    ");
    EXPECT_EQ(messages[1].kind, msg_info);
    EXPECT_NE(messages[1].text.find(GetResourceString(msg_causes_changed)), std::string::npos);

    // the editor frame has each part as a row of the error list: no box
    edit(file, "a", "a = b + c");
    EXPECT_EQ(update_causal_links(file.model, 0, &slot, &changes, true), 0);
    messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 3u);
    for (const tag_delivered_message &m : messages) EXPECT_EQ(m.kind, msg_error) << m.text;
    EXPECT_NE(messages[0].text.find(std::string(GetResourceString(msg_causes_removed)) + "d"), std::string::npos);
    EXPECT_NE(messages[1].text.find(std::string(GetResourceString(msg_causes_added)) + "c"), std::string::npos);
}

// Edits whose causes stay the same go on at once and report nothing.
TEST_F(CausalLinks, UnchangedCausesLetTheSaveGoOn)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    struct row {
        int n;
        const char *name, *text;
    } rows[] = {
        {1, "a", "a = b + c"},
        {2, "a", "a = c * 2 + b"},         // reordered terms
        {3, "a", "a = b + c + tbl(b)"},    // a lookup is no cause that needs an arrow
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        tag_link_changes changes;
        edit(file, r.name, r.text);
        EXPECT_EQ(update_causal_links(file.model, 0, &slot, &changes), 1);
        EXPECT_TRUE(changes.removed.empty());
        EXPECT_TRUE(changes.added.empty());
        EXPECT_TRUE(take_delivered_messages().empty());
    }
}

// Moving a reference out of the initial value keeps the cause but changes the arrow's kind.
TEST_F(CausalLinks, ACauseLeavingTheInitialValueRefreshesTheSketch)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    tag_link_changes changes;
    edit(file, "s", "s = INTEG(b + c, 1)");
    model_head(file.model)->sketch_refresh = 0;
    EXPECT_EQ(update_causal_links(file.model, 0, &slot, &changes), 1);
    EXPECT_EQ(model_head(file.model)->sketch_refresh, 1);
}

// For an ignore list the removed causes are only handed back.
TEST_F(CausalLinks, IgnoreListRequestListsRemovedCausesQuietly)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    tag_link_changes changes;
    edit(file, "a", "a = b");
    EXPECT_EQ(update_causal_links(file.model, 1, &slot, &changes), 0);
    EXPECT_EQ(changes.removed, std::vector<uint32_t>{file.sym("c")});
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST_F(CausalLinks, NoEditBlockStopsTheSave)
{
    sketch_test::model_file file(model_text, "");
    tag_link_changes changes;
    intptr_t none = 0;
    EXPECT_EQ(update_causal_links(file.model, 0, &none, &changes), 0);
}

}  // namespace
