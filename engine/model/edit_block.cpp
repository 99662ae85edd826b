// Reading the equation edit block: its header, its texts and its word lists, each checked
// against the words the block holds.
#include "engine/model/edit_block.h"

#include "engine/runtime/hblk.h"

tag_seq_head *seq_head(tag_hblk_head **block)
{
    if (!block || !*block) return nullptr;
    if ((*block)->curind < seq_head_off + sizeof(tag_seq_head) / 4) return nullptr;
    return reinterpret_cast<tag_seq_head *>(hblk_ptr(block, seq_head_off));
}

const char *seq_text(tag_hblk_head **block, uint32_t off)
{
    if (!block || !*block || !off || off >= (*block)->curind) return "";
    return hblk_text(block, off);
}

uint32_t seq_word(tag_hblk_head **block, uint32_t list_off, int64_t i)
{
    if (!block || !*block || !list_off || i < 0) return 0;
    int64_t off = int64_t{list_off} + i;
    if (off >= (*block)->curind) return 0;
    return *hblk_ptr(block, static_cast<uint32_t>(off));
}

const char *seq_equation_text(tag_hblk_head **block, int64_t i)
{
    tag_seq_head *head = seq_head(block);
    if (!head || i < 0 || i >= head->neq) return "";
    return seq_text(block, seq_word(block, head->equations, i));
}
