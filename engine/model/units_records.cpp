// Units records of a model and their text, records of single units and of parsed units
// expressions, and the eight time-unit words.
#include "engine/model/units_records.h"

#include <cstdio>
#include <cstring>

#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/thread_exit.h"

namespace {

constexpr int n_time_unit_words = 8;
constexpr int time_unit_word_bytes = 400;
constexpr int units_text_bytes = 1024;

// Loaded once at engine start, after the language file; read from any thread afterwards.
char *time_unit_words[n_time_unit_words];

// A new one-unit record {head, 1, 0, sym} made the head of the list; its offset.
uint32_t append_single_unit_record(model_hnd model, uint32_t sym)
{
    tag_hblk_head **block = model_head(model)->units_block;
    uint32_t off = hblk_append(block, 12, 0);
    uint32_t *words = hblk_ptr(block, 0);
    tag_units_rec *rec = reinterpret_cast<tag_units_rec *>(words + off);
    rec->next = words[units_list_head_word];
    rec->numerator_count = 1;
    rec->denominator_count = 0;
    units_record_symbols(rec)[0] = sym;
    words[units_list_head_word] = off;
    return off;
}

// The first record of the list whose text equals name, without regard to case; 0 if none.
uint32_t find_record_by_text(model_hnd model, const char *name)
{
    for (uint32_t off = units_list_first(model); off; off = units_record(model, off)->next)
        if (compare_nocase(units_text(model, off), name) == 0) return off;
    return 0;
}

// Appends text to a units_text_bytes buffer, cutting it at the buffer's end.
void append_text(char *buffer, size_t *used, const char *text)
{
    size_t room = units_text_bytes - 1 - *used;
    size_t n = strnlen(text, room);
    memcpy(buffer + *used, text, n);
    *used += n;
    buffer[*used] = '\0';
}

void append_names(model_hnd model, char *buffer, size_t *used, uint32_t from, int count, uint32_t rec_off)
{
    for (int i = 0; i < count; i++) {
        if (i > 0) append_text(buffer, used, "*");
        // Display names take scratch memory only, but the record is re-read each time.
        uint32_t sym = units_record_symbols(units_record(model, rec_off))[from + i];
        append_text(buffer, used, symbol_display_name(model, sym, 0));
    }
}

}  // namespace

tag_units_rec *units_record(model_hnd model, uint32_t off)
{
    tag_model_block *head = model_head(model);
    if (!off || !head || !head->units_block) return nullptr;
    return reinterpret_cast<tag_units_rec *>(hblk_ptr(head->units_block, off));
}

uint32_t units_list_first(model_hnd model)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->units_block) return 0;
    return hblk_ptr(head->units_block, 0)[units_list_head_word];
}

// --- time-unit words ---

void load_time_unit_words()
{
    // the table holds the eight words in order, Year to Second
    for (int i = 0; i < n_time_unit_words; i++) {
        if (!time_unit_words[i]) time_unit_words[i] = static_cast<char *>(sized_alloc(time_unit_word_bytes));
        snprintf(time_unit_words[i], time_unit_word_bytes, "%s", GetResourceString(msg_unit_year + i));
    }
}

void free_time_unit_words()
{
    for (char *&word : time_unit_words) {
        if (word) sized_free(word);
        word = nullptr;
    }
}

const char *time_unit_word(int index)
{
    return index >= 0 && index < n_time_unit_words ? time_unit_words[index] : nullptr;
}

char *time_unit_name(int index)
{
    const char *word = time_unit_word(index);
    if (!word) return nullptr;
    char *name = static_cast<char *>(scratch_alloc(strlen(word) + 2));
    name[0] = '-';
    strcpy(name + 1, word);
    return name;
}

void add_time_unit_symbols(model_hnd model, int report_unknown)
{
    if (!model_head(model)) return;
    for (int i = 0; time_unit_word(i); i++) {
        uint32_t sym = add_symbol(model, time_unit_name(i), 0, report_unknown);
        if (!sym) continue;
        if (find_record_by_text(model, time_unit_word(i))) continue;
        sym_entry(model, sym)->type = UNITS;
        uint32_t rec = append_single_unit_record(model, sym);
        sym_entry(model, sym)->units_text = rec;
        sym_entry(model, sym)->units = sym;
    }
}

// --- text ---

char *units_text(model_hnd model, uint32_t units_record_off)
{
    tag_units_rec *rec = units_record(model, units_record_off);
    if (!rec) return scratch_strdup("");
    int n = rec->numerator_count > 0 ? rec->numerator_count : 0;
    int d = rec->denominator_count > 0 ? rec->denominator_count : 0;
    char buffer[units_text_bytes];
    size_t used = 0;
    buffer[0] = '\0';
    if (n == 0)
        append_text(buffer, &used, "1");
    else
        append_names(model, buffer, &used, 0, n, units_record_off);
    if (d > 0) {
        append_text(buffer, &used, "/");
        if (d > 1) append_text(buffer, &used, "(");
        append_names(model, buffer, &used, n, d, units_record_off);
        if (d > 1) append_text(buffer, &used, ")");
    }
    return scratch_strdup(buffer);
}

// --- records from names and expressions ---

uint32_t unit_symbol_record(model_hnd model, const char *name)
{
    if (!model_head(model) || !name) return 0;
    char *units_name = static_cast<char *>(scratch_alloc(strlen(name) + 2));
    units_name[0] = '-';
    strcpy(units_name + 1, name);
    uint32_t sym = add_symbol(model, units_name, 0, 0);
    if (!sym) return 0;
    sym_entry(model, sym)->type = UNITS;
    if (uint32_t found = find_record_by_text(model, name)) return found;
    uint32_t rec = append_single_unit_record(model, sym);
    tag_sym_entry *entry = sym_entry(model, sym);
    entry->units = sym;
    entry->units_text = rec;
    return rec;
}

namespace {

// The lists units_from_expression reads into, kept by each thread from one equation to the
// next: every equation of a model has its units read, and two new blocks for each cost
// more than the reading.
thread_local constinit tag_units_lists expression_lists{};

void release_expression_lists() { units_lists_free(&expression_lists); }

}  // namespace

uint32_t units_from_expression(model_hnd model, const tag_parse_node *tree)
{
    if (!tree || !model_head(model)) return 0;
    tag_units_lists &lists = expression_lists;
    if (!lists.numerator) {
        release_at_thread_exit<release_expression_lists>();
        units_lists_init(&lists);
    }
    lists.n_numerator = lists.n_denominator = 0;
    uint32_t rec = 0;
    if (collect_units_symbols(&lists, tree, 0) == 0) {
        normalise_units_lists(&lists, 0);
        rec = units_record_intern(model, &lists);
    }
    return rec;
}
