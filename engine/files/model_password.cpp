// The password block of a binary model file.
#include "engine/files/model_password.h"

#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/hblk.h"

namespace {

// Null stands both for a missing block and for one with nothing past its head words, so callers
// test one pointer before reading the byte.
const unsigned char *first_data_byte(tag_hblk_head **block)
{
    if (!block || (*block)->size <= hblk_header_words) return nullptr;
    return hblk_bytes(block, hblk_header_words);
}

}  // namespace

bool model_has_password(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return false;
    const unsigned char *first = first_data_byte(m->run_file_block);
    return first && *first != 0;
}

void set_model_password(model_hnd model, const std::string &text)
{
    tag_model_block *m = model_head(model);
    if (!m || text.empty()) return;
    tag_hblk_head **block = hblk_create(0, 0, 0);
    // Leaving here keeps the earlier block: it is freed only after the new one has its mark and
    // hash.
    if (!block) return;
    uint32_t off = hblk_append(block, 1, 0);
    hblk_bytes(block, off)[0] = password_block_mark;
    (*block)->magic = protected_block_hash(text.data(), text.size());
    m = model_head(model);
    if (m->run_file_block) hblk_free(m->run_file_block);
    m->run_file_block = block;
}

void remove_model_password(model_hnd model)
{
    // Passing this test also proves that the model head and its block exist, which is why neither
    // is checked again before the free.
    if (!model_has_password(model)) return;
    tag_model_block *m = model_head(model);
    hblk_free(m->run_file_block);
    m->run_file_block = nullptr;
}
