// Text dump of a handle block: header fields, heap free list, then words in hex.
#include "engine/runtime/hblk_dump.h"

static void dump_free_list(FILE *out, tag_hblk_head **h)
{
    const uint32_t *w = hblk_ptr(h, 0);
    uint32_t size = (*h)->size;
    std::fprintf(out, "free:");
    uint32_t link = 5;
    for (uint32_t off = w[5]; off != 0; link = off, off = w[off]) {
        if (off <= link || off >= size) {  // a damaged list would not end
            std::fprintf(out, " %u(bad link)", off);
            break;
        }
        std::fprintf(out, " %u(%u)", off, w[off - 1]);
    }
    std::fprintf(out, "\n");
}

void hblk_dump(FILE *out, tag_hblk_head **h, uint32_t first_off, uint32_t n_words)
{
    if (!h || !*h) {
        std::fprintf(out, "handle block: none\n");
        return;
    }
    const tag_hblk_head *head = *h;
    uint8_t kind = hblk_kind(head);
    std::fprintf(out, "handle block: kind %s%s magic %s size %u curind %u growth %u\n",
                 kind == 0 ? "plain" : kind == hblk_kind_heap ? "heap" : kind == hblk_kind_segmented_heap ? "heap(H)" : "?",
                 hblk_is_segmented(head) ? " segmented" : "", head->magic == hblk_magic ? "ok" : "BAD", head->size,
                 head->curind, head->growth);
    if (kind != 0 && head->magic == hblk_magic && head->size > 6) dump_free_list(out, h);
    const uint32_t *w = hblk_ptr(h, 0);
    uint32_t end = first_off + n_words < first_off || first_off + n_words > head->size ? head->size : first_off + n_words;
    for (uint32_t off = first_off; off < end; off++) {
        if ((off - first_off) % 8 == 0) std::fprintf(out, "%s%8u:", off == first_off ? "" : "\n", off);
        std::fprintf(out, " %08x", w[off]);
    }
    if (end > first_off) std::fprintf(out, "\n");
}
