// The password page's block: made from the text, it opens through read_protected_block with
// the right answer and refuses a wrong one; a checksum block is no password.
#include <fcntl.h>

#include <fstream>
#include <string>

#include "engine/files/model_password.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/session/session.h"
#include "settings_test_engine.h"

namespace {

std::string typed_answer;
char *answer_prompt(const char *) { return scratch_strdup(typed_answer.c_str()); }

class ModelPassword : public ::testing::Test {
protected:
    test_support::temp_folder folder{"password"};
    model_hnd model = nullptr;

    void SetUp() override
    {
        model = create_empty_model(nullptr, 0);
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        session_forget_model(model);
        free_model(model, 0);
    }
    // The block as a binary model file holds it (head, then its data words), read back
    // with answer typed at the question; true when it opened.
    bool OpensWith(const std::string &answer)
    {
        tag_hblk_head **block = model_head(model)->run_file_block;
        std::string path = (folder.path() / "block.bin").string();
        {
            std::ofstream out(path, std::ios::binary);
            tag_hblk_head head = **block;
            head.size = (*block)->curind;  // the words in use: head and data
            out.write(reinterpret_cast<const char *>(&head), sizeof head);
            out.write(reinterpret_cast<const char *>(hblk_ptr(block, hblk_header_words)),
                      (head.size - hblk_header_words) * 4);
        }
        typed_answer = answer;
        tag_gui_services gui{};
        gui.password_prompt = answer_prompt;
        services_scope<tag_gui_services> scope(gui);
        int file = file_open(path.c_str(), O_RDONLY);
        EXPECT_GE(file, 0);
        tag_hblk_head **read = read_protected_block(file);
        file_close_handle(file);
        if (read) hblk_free(read);
        return read != nullptr;
    }
};

TEST_F(ModelPassword, BlockOpensWithTheRightAnswerOnly)
{
    EXPECT_FALSE(model_has_password(model));
    set_model_password(model, "Öl und Wasser");
    ASSERT_TRUE(model_has_password(model));
    tag_hblk_head **block = model_head(model)->run_file_block;
    EXPECT_EQ(hblk_bytes(block, hblk_header_words)[0], password_block_mark);
    const std::string text = "Öl und Wasser";
    EXPECT_EQ((*block)->magic, protected_block_hash(text.data(), text.size()));

    EXPECT_TRUE(OpensWith("Öl und Wasser"));
    // a wrong answer is told in a box, not as a damaged file
    const int32_t boxes = session_message_count(msg_box_warning);
    EXPECT_FALSE(OpensWith("öl und Wasser"));
    EXPECT_FALSE(OpensWith(""));
    EXPECT_EQ(session_message_count(msg_box_warning), boxes + 2);

    remove_model_password(model);
    EXPECT_EQ(model_head(model)->run_file_block, nullptr);
}

TEST_F(ModelPassword, ChecksumBlockIsNoPassword)
{
    tag_hblk_head **block = hblk_create(0, 0, 0);
    uint32_t off = hblk_append(block, 4, 0);
    hblk_bytes(block, off)[0] = 0;
    model_head(model)->run_file_block = block;
    EXPECT_FALSE(model_has_password(model));
    remove_model_password(model);
    EXPECT_EQ(model_head(model)->run_file_block, block);
}

// The question waits for the user in the middle of reading a file: the reader's scratch
// texts must not be freed meanwhile, whatever the windows do while it waits.
TEST_F(ModelPassword, ScratchOutlivesTheQuestion)
{
    static int chunks_while_asked;
    const char *kept = scratch_strdup("the file being read");
    const int chunks = scratch_chunk_count();
    tag_gui_services gui{};
    gui.password_prompt = [](const char *) -> char * {
        scratch_free_all();
        chunks_while_asked = scratch_chunk_count();
        return nullptr;
    };
    services_scope<tag_gui_services> scope(gui);
    EXPECT_EQ(prompt_password("question"), nullptr);
    EXPECT_EQ(chunks_while_asked, chunks);
    EXPECT_STREQ(kept, "the file being read");
}

}  // namespace
