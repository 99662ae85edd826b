// Variable list records, element-name texts, the variable-kind filter and the wildcard
// matcher of tool listings. The functions that walk a model's symbols build on these.
#include "engine/runtime/var_list.h"

#include <cstring>

#include "engine/runtime/gv.h"
#include "engine/runtime/names.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"
#include "engine/runtime/utf8_text.h"

tag_var_node *var_node_new(uint32_t sym_off, char *text)
{
    tag_var_node *node = scratch_record<tag_var_node>();
    node->sym_off = sym_off;
    node->text = text;
    return node;
}

tag_var_node *var_list_from_lines(tag_var_node *lines)
{
    for (tag_var_node *node = lines; node; node = node->next) {
        node->element_names = scratch_array<char *>(1);
        node->element_names[0] = node->text;
        node->n_elements = 1;
    }
    return lines;
}

int32_t var_element_names(const char *display_name, const tag_dim_elements *dims, int n_dims,
                          char ***names)
{
    *names = nullptr;
    size_t name_length = strlen(display_name);
    if (n_dims <= 0) {
        *names = scratch_array<char *>(1);
        (*names)[0] = scratch_strdup(display_name);
        return 1;
    }

    uint64_t n_combinations = 1;
    for (int d = 0; d < n_dims; d++) {
        if (dims[d].count == 0) return 0;
        n_combinations *= dims[d].count;
        if (n_combinations > INT32_MAX) return 0;
    }

    // Exact text size: every element of a dimension occurs in the same number of
    // combinations, so the total is known without walking them.
    uint64_t bytes = n_combinations * (name_length + 2);  // "[" and the terminator
    for (int d = 0; d < n_dims; d++) {
        uint64_t element_bytes = 0;
        for (uint32_t e = 0; e < dims[d].count; e++) element_bytes += strlen(dims[d].names[e]) + 1;
        bytes += n_combinations / dims[d].count * element_bytes;  // with "," or "]"
    }

    char **array = scratch_array<char *>(n_combinations);
    char *out = static_cast<char *>(scratch_alloc(bytes));
    uint32_t index[8] = {};
    uint32_t *position = n_dims <= 8 ? index : static_cast<uint32_t *>(scratch_alloc(n_dims * 4));

    for (uint64_t c = 0; c < n_combinations; c++) {
        array[c] = out;
        memcpy(out, display_name, name_length);
        out += name_length;
        for (int d = 0; d < n_dims; d++) {
            *out++ = d == 0 ? '[' : ',';
            size_t length = strlen(dims[d].names[position[d]]);
            memcpy(out, dims[d].names[position[d]], length);
            out += length;
        }
        *out++ = ']';
        *out++ = '\0';
        // Next combination: the last dimension varies fastest.
        for (int d = n_dims - 1; d >= 0; d--) {
            if (++position[d] < dims[d].count) break;
            position[d] = 0;
        }
    }
    *names = array;
    return (int32_t)n_combinations;
}

const uint8_t every_var_kind[var_kind_count] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

int var_type_listed(int type, const uint8_t *filter)
{
    switch (type) {
    case 0:
    case 131:  // subscript element
    case 132:  // subscript range
        return 1;
    case 8:  // level
        return filter[0] != 0;
    case 15:  // time base
    case 17:  // auxiliary
        return filter[1] != 0;
    case 5:  // data
        return filter[2] != 0;
    case 22:  // initial
        return filter[3] != 0;
    case 23:
    case 24:  // constants
        return filter[4] != 0;
    case 26:  // lookup
        return filter[5] != 0;
    case 28:  // test input
        return filter[6] != 0;
    case 29:  // constraint
        return filter[7] != 0;
    default:
        return 0;
    }
}

// Byte length of the character at pos (an invalid byte counts as one).
static int char_bytes(const char *text, int pos)
{
    int length = 0;
    utf8_decode_at(text, pos, &length);
    return length > 0 ? length : 1;
}

static bool is_wildcard(char c)
{
    return c == '*' || c == '?';
}

enum segment_result { segment_mismatch, segment_commits, segment_ends_match };

// Compares the pattern from p against the text from t up to the pattern's next
// wildcard (commit, positions returned) or its end (a match only when the text ends too).
static segment_result compare_segment(const char *text, int t, const char *pattern, int p, int *t_out,
                                      int *p_out)
{
    for (;;) {
        if (pattern[p] == '\0') return text[t] == '\0' ? segment_ends_match : segment_mismatch;
        if (is_wildcard(pattern[p])) {
            *t_out = t;
            *p_out = p;
            return segment_commits;
        }
        if (text[t] == '\0') return segment_mismatch;
        int matched = match_char_folded(pattern, p, text, t);
        if (matched == 0) return segment_mismatch;
        t += matched;
        p += char_bytes(pattern, p);
    }
}

int wildcard_match(const char *text, const char *pattern)
{
    int t = 0, p = 0;
    for (;;) {
        if (pattern[p] == '\0') return text[t] == '\0';
        if (text[t] == '\0') {
            while (is_wildcard(pattern[p])) p++;
            return pattern[p] == '\0';
        }
        if (pattern[p] == '?') {
            t += char_bytes(text, t);
            p++;
            continue;
        }
        if (pattern[p] != '*') {
            int matched = match_char_folded(pattern, p, text, t);
            if (matched == 0) return 0;
            t += matched;
            p += char_bytes(pattern, p);
            continue;
        }
        // A "*" takes every "*" and "?" that follow it.
        while (is_wildcard(pattern[p])) p++;
        if (pattern[p] == '\0') return 1;
        bool committed = false;
        for (int start = t; text[start] != '\0'; start += char_bytes(text, start)) {
            int t_next = 0, p_next = 0;
            segment_result result = compare_segment(text, start, pattern, p, &t_next, &p_next);
            if (result == segment_ends_match) return 1;
            if (result == segment_commits) {
                t = t_next;
                p = p_next;
                committed = true;
                break;
            }
        }
        if (!committed) return 0;
    }
}
