// Small text helpers: blank trimming, quote-aware splitting, string-list nodes and the
// start of a model comparison.
#include "engine/files/text_helpers.h"

#include <cstdint>

#include "engine/files/model_comparison.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"

static bool is_blank(char c)
{
    auto u = static_cast<unsigned char>(c);
    return u != 0 && u < 128 && (char_class_table[u] & char_white) != 0;
}

char *trim_blanks(char *text)
{
    while (is_blank(*text)) ++text;
    if (*text == 0) return text;
    char *last = text;
    for (char *p = text; *p; ++p)
        if (!is_blank(*p)) last = p;
    last[1] = 0;
    return text;
}

char **split_outside_quotes(char *text, char separator, int *count)
{
    if (!text || separator == 0) {
        if (count) *count = -1;
        return nullptr;
    }
    int n = 1;
    bool quoted = false;
    for (const char *p = text; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (*p == separator && !quoted) ++n;
    }
    auto **pieces = static_cast<char **>(scratch_alloc(sizeof(char *) * (n + 1) + 4));
    // scratch memory is 4-byte aligned; an array of pointers wants 8
    if (reinterpret_cast<uintptr_t>(pieces) % alignof(char *))
        pieces = reinterpret_cast<char **>(reinterpret_cast<char *>(pieces) + 4);
    int k = 0;
    pieces[k++] = text;
    quoted = false;
    for (char *p = text; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (*p == separator && !quoted) {
            *p = 0;
            pieces[k++] = p + 1;
        }
    }
    if (count) *count = n;
    return pieces;
}

tag_text_node *new_text_node(char *text, int copy)
{
    auto *node = static_cast<tag_text_node *>(scratch_alloc(sizeof(tag_text_node) + 4));
    if (reinterpret_cast<uintptr_t>(node) % alignof(tag_text_node))
        node = reinterpret_cast<tag_text_node *>(reinterpret_cast<char *>(node) + 4);
    node->text = copy ? scratch_strdup(text) : text;
    node->next = nullptr;
    return node;
}

static int comparison_job(void *path)
{
    return compare_models(static_cast<const char *>(path));
}

void start_model_comparison(const char *path)
{
    run_in_thread(comparison_job, scratch_strdup(path), 0);
}
