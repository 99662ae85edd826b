// Lookup evaluation during a run: the cached-segment lookup call, the LOOKUP functions
// and the per-user range notes.
#include "engine/sim/lookups.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/engine_state.h"
#include "engine/runtime/live_state.h"

namespace {

constexpr int subkind_lookup_range = 202;
constexpr float open_segment_width = 4096.0f;

// Range flag of one user slot: the side it was last reported on.
constexpr uint8_t range_inside = 0;
constexpr uint8_t range_above = 1;
constexpr uint8_t range_below = 2;

// Message-mask bits that silence the notes of one side.
constexpr uint8_t mask_above = 0x20;
constexpr uint8_t mask_below = 0x40;

void cache_segment(tag_lookup_rec *rec, const float *X, const float *Y, int32_t i)
{
    rec->segment = i;
    rec->x0 = X[i];
    rec->x1 = X[i + 1];
    rec->y0 = Y[i];
    rec->dy = static_cast<float>(static_cast<double>(Y[i + 1]) - rec->y0);
    rec->dx = static_cast<float>(static_cast<double>(rec->x1) - rec->x0);
}

void cache_below(tag_lookup_rec *rec, const float *X, const float *Y)
{
    rec->segment = -1;
    rec->x0 = -FLT_MAX;
    rec->x1 = X[0];
    rec->y0 = Y[0];
    rec->dy = 0.0f;
    rec->dx = open_segment_width;
}

void cache_above(tag_lookup_rec *rec, const float *X, const float *Y, int32_t n)
{
    rec->segment = n - 1;
    rec->x0 = X[n - 1];
    rec->x1 = FLT_MAX;
    rec->y0 = Y[n - 1];
    rec->dy = 0.0f;
    rec->dx = open_segment_width;
}

// The slope of segment p..q in single precision; missing_value unless X[q] > X[p].
double segment_slope(const float *X, const float *Y, int32_t p, int32_t q)
{
    if (!(X[q] > X[p])) return missing_value;
    return (Y[q] - Y[p]) / (X[q] - X[p]);
}

double half_slope(double slope)
{
    return slope == missing_value ? missing_value : slope / 2;
}

bool is_lookup_symbol(const tag_sym_entry *e) { return e && (e->type == LOOKUP || e->type == LOOKUPDEF_FUNC); }

int64_t lookup_element_count(model_hnd model, uint32_t sym)
{
    const tag_sub_rec *sub = symbol_sub_record(model, sym);
    return sub ? sub->element_count : 1;
}

// The lookup symbol (type LOOKUP, or a lookup made by a data function) whose records hold
// record index, the first of the model's ordered list; 0 when none.
uint32_t walk_for_owner(model_hnd model, int64_t index, int64_t *element)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->sorted_symbols) return 0;
    for (int32_t i = 0; i < head->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!is_lookup_symbol(e)) continue;
        int64_t count = lookup_element_count(model, sym);
        if (e->first_slot <= index && index < e->first_slot + count) {
            *element = index - e->first_slot;
            return sym;
        }
    }
    return 0;
}

// The first block of rec's chain, its own included, that covers slot, walking the chain as
// it stands; null when none.
tag_lookup_warn_block *walk_chain(model_hnd model, tag_lookup_rec *rec, int64_t slot)
{
    tag_lookup_warn_block *block = &rec->warn;
    while (block && !(block->first_slot <= slot && slot < block->first_slot + block->n_slots)) {
        tag_hblk_head **uses = model_head(model) ? model_head(model)->uses_block : nullptr;
        block = block->next && uses ? reinterpret_cast<tag_lookup_warn_block *>(hblk_ptr(uses, block->next)) : nullptr;
    }
    return block;
}

// ---------------------------------------------------------------------------------------
// The note index
//
// A lookup shared by many variables has one warning block per user in its chain, and
// every call from a user behind the first would walk the chain to its block: the run would
// take time in the square of the users. So would the search for the owning lookup, which
// walks the symbols for every note, and so would the search for the user's name. The index
// answers all three by a search: per record, its chained blocks sorted by first slot (built
// at the record's first call that its own block does not cover), and per record its owner
// and per value slot its variable (built at the first note). It lives in the run's pool
// and holds no flags, only where the blocks are, so binding new flags keeps it right;
// binding clears it all the same, for chains the check built anew.
//
// Blocks of one chain that overlap (only a damaged file makes them) leave the record to
// the walk, whose first match in chain order an ordered search could not promise.

struct tag_chained_block {
    int64_t first_slot;
    int64_t end_slot;  // first slot + slot count
    uint32_t off;      // in the model's uses block
};

struct tag_record_blocks {
    tag_chained_block *blocks;  // sorted by first slot
    uint32_t n_blocks;
    uint8_t built;
    uint8_t overlap;  // the record's blocks are walked
};

struct tag_note_index {
    int64_t n_records;
    tag_record_blocks *records;
    uint32_t *owner;   // per record: the owning lookup, 0 none; null until the first note
    int64_t *element;  // per record: its element of the owner
    int64_t n_slots;
    uint32_t *slot_variable;  // per value slot: the variable the note names; null until then
};

// The run's index, made empty at first use; null without a run pool or records.
tag_note_index *note_index(model_hnd model)
{
    tag_run_ctx *rc = run_ctx;
    if (rc->lookup_note_index) return static_cast<tag_note_index *>(rc->lookup_note_index);
    tag_model_block *head = model_head(model);
    if (!rc->run_pool || !rc->lookup_records || !head || head->lookup_count == 0) return nullptr;
    auto *index = static_cast<tag_note_index *>(block_pool_alloc(rc->run_pool, sizeof(tag_note_index), 0));
    auto *records = static_cast<tag_record_blocks *>(
        block_pool_alloc(rc->run_pool, head->lookup_count * sizeof(tag_record_blocks), 0));
    if (!index || !records) return nullptr;
    index->n_records = static_cast<int64_t>(head->lookup_count);
    index->records = records;
    rc->lookup_note_index = index;
    return index;
}

// The record's chained blocks that cover any slot, in order of first slot. The walk stops
// at a link that leaves the uses block and after as many links as the block could hold,
// as a damaged chain would otherwise lead it on for ever.
void build_record_blocks(model_hnd model, const tag_lookup_rec *rec, tag_record_blocks *out)
{
    out->built = 1;
    tag_hblk_head **uses = model_head(model)->uses_block;
    if (!uses || !rec->warn.next) return;
    constexpr uint32_t block_words = sizeof(tag_lookup_warn_block) / 4;
    const uint32_t n_words = (*uses)->curind;
    if (n_words < block_words) return;
    auto valid = [&](uint32_t next) { return next >= hblk_header_words && next <= n_words - block_words; };
    uint32_t n = 0;
    for (uint32_t next = rec->warn.next; valid(next) && n < n_words / block_words; n++)
        next = reinterpret_cast<const tag_lookup_warn_block *>(hblk_ptr(uses, next))->next;
    out->blocks = static_cast<tag_chained_block *>(block_pool_alloc(run_ctx->run_pool, (n ? n : 1) * sizeof(tag_chained_block), 0));
    if (!out->blocks) return;
    uint32_t next = rec->warn.next;
    for (uint32_t i = 0; i < n; i++) {
        const auto *block = reinterpret_cast<const tag_lookup_warn_block *>(hblk_ptr(uses, next));
        const tag_chained_block entry{block->first_slot, block->first_slot + block->n_slots, next};
        if (entry.end_slot > entry.first_slot) out->blocks[out->n_blocks++] = entry;
        next = block->next;
    }
    // blocks of equal first slots overlap and go to the walk, so their order does not matter
    std::sort(out->blocks, out->blocks + out->n_blocks,
              [](const tag_chained_block &a, const tag_chained_block &b) { return a.first_slot < b.first_slot; });
    for (uint32_t i = 1; i < out->n_blocks; i++)
        if (out->blocks[i - 1].end_slot > out->blocks[i].first_slot) out->overlap = 1;
}

// The block of rec's chain that covers slot, the first in chain order; null when none.
tag_lookup_warn_block *find_warn_block(model_hnd model, tag_lookup_rec *rec, int64_t slot)
{
    tag_lookup_warn_block *own = &rec->warn;
    if (own->first_slot <= slot && slot < own->first_slot + own->n_slots) return own;
    if (!own->next) return nullptr;
    tag_note_index *index = note_index(model);
    const auto *records = static_cast<const tag_lookup_rec *>(run_ctx->lookup_records);
    if (!index || rec < records || rec - records >= index->n_records) return walk_chain(model, rec, slot);
    tag_record_blocks &entry = index->records[rec - records];
    if (!entry.built) build_record_blocks(model, rec, &entry);
    if (entry.overlap || !entry.blocks) return walk_chain(model, rec, slot);
    // blocks do not overlap: only the last one that starts at or before slot may cover it
    const tag_chained_block *after =
        std::upper_bound(entry.blocks, entry.blocks + entry.n_blocks, slot,
                         [](int64_t s, const tag_chained_block &b) { return s < b.first_slot; });
    if (after == entry.blocks || slot >= after[-1].end_slot) return nullptr;
    return reinterpret_cast<tag_lookup_warn_block *>(hblk_ptr(model_head(model)->uses_block, after[-1].off));
}

// The owner of every record in one pass over the ordered symbols: the first lookup whose
// records hold it, as the walk would find.
void build_owners(model_hnd model, tag_note_index *index)
{
    auto *owner = static_cast<uint32_t *>(block_pool_alloc(run_ctx->run_pool, index->n_records * sizeof(uint32_t), 0));
    auto *element = static_cast<int64_t *>(block_pool_alloc(run_ctx->run_pool, index->n_records * sizeof(int64_t), 0));
    if (!owner || !element) return;
    tag_model_block *head = model_head(model);
    for (int32_t i = 0; head->sorted_symbols && i < head->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!is_lookup_symbol(e)) continue;
        const int64_t first = e->first_slot;
        const int64_t count = lookup_element_count(model, sym);
        for (int64_t r = std::max<int64_t>(first, 0); r < index->n_records && r - first < count; r++) {
            if (owner[r]) continue;
            owner[r] = sym;
            element[r] = r - first;
        }
    }
    index->owner = owner;
    index->element = element;
}

// The variable of every value slot in one pass over the ordered symbols: the first whose
// slots hold it, as slot_display_name finds it.
void build_slot_variables(model_hnd model, tag_note_index *index)
{
    const int64_t n = run_ctx->n_slots > 0 ? run_ctx->n_slots : 0;
    auto *variable = static_cast<uint32_t *>(block_pool_alloc(run_ctx->run_pool, (n ? n : 1) * sizeof(uint32_t), 0));
    if (!variable) return;
    tag_model_block *head = model_head(model);
    for (int32_t i = 0; head->sorted_symbols && i < head->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type < 1 || e->type > 25) continue;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        const int64_t first = e->first_slot, count = sub ? sub->element_count : 1;
        for (int64_t slot = std::max<int64_t>(first, 0); slot < n && slot - first < count; slot++)
            if (!variable[slot]) variable[slot] = sym;
    }
    index->n_slots = n;
    index->slot_variable = variable;
}

// The display name of the variable element at slot, as slot_display_name gives it.
const char *user_display_name(model_hnd model, int64_t slot)
{
    tag_note_index *index = note_index(model);
    if (!index) return slot_display_name(model, slot);
    if (!index->slot_variable) build_slot_variables(model, index);
    if (!index->slot_variable || slot < 0 || slot >= index->n_slots) return slot_display_name(model, slot);
    const uint32_t sym = index->slot_variable[slot];
    if (!sym) return GetResourceString(msg_no_variable);
    return element_display_name(model, sym, slot - sym_entry(model, sym)->first_slot);
}

// The lookup symbol whose records hold rec, and rec's element of it; 0 when none.
uint32_t lookup_owner(model_hnd model, const tag_lookup_rec *rec, int64_t *element)
{
    const auto *records = static_cast<const tag_lookup_rec *>(run_ctx->lookup_records);
    if (!records || rec < records) return 0;
    const int64_t at = rec - records;
    tag_note_index *index = note_index(model);
    if (!index) return walk_for_owner(model, at, element);
    if (at >= index->n_records) return 0;
    if (!index->owner) build_owners(model, index);
    if (!index->owner || !index->owner[at]) return 0;
    *element = index->element[at];
    return index->owner[at];
}

// The range flag a report would leave for the cached segment of rec.
uint8_t range_side(const tag_lookup_rec *rec)
{
    const int32_t n = lookup_point_count(rec);
    if (rec->segment >= 0 && rec->segment < n - 1) return range_inside;
    return rec->segment < 0 ? range_below : range_above;
}

// True when the variable being computed is covered by rec's first warning block and its
// flag already stands on the side of the cached segment: report_lookup_range would then
// change and report nothing. Nearly every call of a run ends here, so it skips the walk of
// the chain and the owner's names. Brings run_ctx->cur_slot up to date as the report would.
bool range_side_unchanged(const tag_lookup_rec *rec)
{
    note_current_variable();
    const tag_lookup_warn_block &first = rec->warn;
    const int64_t slot = run_ctx->cur_slot;
    if (!first.flags || slot < first.first_slot || slot >= first.first_slot + first.n_slots) return false;
    const uint8_t *flag = reinterpret_cast<const uint8_t *>(first.flags) + (slot - first.first_slot);
    return *flag == range_side(rec);
}

}  // namespace

double lookup_interpolate(tag_lookup_rec *rec, double x)
{
    int32_t n = lookup_point_count(rec);
    if (n < 1) return missing_value;
    const float *X = lookup_x_points(rec);
    const float *Y = lookup_y_points(rec);
    if (n == 1) return Y[0];

    if (x < rec->x0) {
        int32_t i = rec->segment - 1;
        if (i > n - 2) i = n - 2;
        while (i >= 0 && !(X[i] <= x)) i--;
        if (i >= 0) cache_segment(rec, X, Y, i);
        else cache_below(rec, X, Y);
    } else if (x > rec->x1) {
        int32_t k = rec->segment + 1;
        if (k < 0) k = 0;
        while (k < n && X[k] < x) k++;
        if (k < n) cache_segment(rec, X, Y, k - 1);
        else cache_above(rec, X, Y, n);
    }
    if (message_quiet_level() == 0 && !live_mode_on() && !range_side_unchanged(rec))
        report_lookup_range(rec);
    return ((x - rec->x0) / rec->dx) * rec->dy + rec->y0;
}

int report_lookup_range(tag_lookup_rec *rec)
{
    note_current_variable();
    model_hnd model = run_ctx->model;
    int64_t slot = run_ctx->cur_slot;

    tag_lookup_warn_block *block = find_warn_block(model, rec, slot);
    if (!block || !block->flags) return 0;
    uint8_t *flag = reinterpret_cast<uint8_t *>(block->flags) + (slot - block->first_slot);

    int32_t n = lookup_point_count(rec);
    uint8_t silence;
    const char *side;
    if (rec->segment >= 0 && rec->segment < n - 1) {
        if (*flag == range_inside) return 0;
        silence = *flag == range_below ? mask_below : mask_above;
        side = "In";
        *flag = range_inside;
    } else if (rec->segment < 0) {
        if (*flag == range_below) return 0;
        *flag = range_below;
        silence = mask_below;
        side = GetResourceString(msg_lookup_below);
    } else {
        if (*flag == range_above) return 0;
        *flag = range_above;
        silence = mask_above;
        side = GetResourceString(msg_lookup_above);
    }
    if (run_ctx->slot_message_mask && (run_ctx->slot_message_mask[slot] & silence)) return 0;

    int64_t element = 0;
    uint32_t sym = lookup_owner(model, rec, &element);
    if (!sym) {
        report(0, msg_box_internal, "Lookup not found for message reporting");
        return -1;
    }
    // both display names come from one shared buffer
    char lookup_name[512];
    std::snprintf(lookup_name, sizeof lookup_name, "%s", element_display_name(model, sym, element));
    report(subkind_lookup_range, msg_warning, GetResourceString(msg_lookup_range), side, lookup_name,
           user_display_name(model, slot), run_ctx->time);
    return 0;
}

double lookup_area(const tag_lookup_rec *rec, double a, double b)
{
    if (a >= b) return 0.0;
    int32_t n = lookup_point_count(rec);
    if (n < 1) return missing_value;
    const float *X = lookup_x_points(rec);
    const float *Y = lookup_y_points(rec);

    int32_t i = 0;
    while (i < n && !(X[i] >= a)) i++;
    int32_t j = 0;
    while (j < n && !(X[j] >= b)) j++;
    j--;
    if (i == n) return (b - a) * Y[n - 1];
    if (j < 0) return (b - a) * Y[0];

    double area = 0.0;
    if (i > 0 && X[i] > a)
        area = (X[i] - a) * (Y[i] + (Y[i - 1] - Y[i]) * (X[i] - a) / (2 * (static_cast<double>(X[i]) - X[i - 1])));
    else if (i == 0)
        area = (X[0] - a) * Y[0];
    for (int32_t k = i; k < j; k++) {
        float twice = (X[k + 1] - X[k]) * (Y[k + 1] + Y[k]);
        area += twice / 2.0;
    }
    if (j >= i) {
        if (j < n - 1)
            return area + (b - X[j]) * (Y[j] + (Y[j + 1] - Y[j]) * (b - X[j]) / (2 * (static_cast<double>(X[j + 1]) - X[j])));
        return area + Y[n - 1] * (b - X[n - 1]);
    }
    // a and b in one segment: take back the part from b to X[i]
    return area - (X[i] - b) * (Y[i] + (Y[i - 1] - Y[i]) * (X[i] - b) / (2 * (static_cast<double>(X[i]) - X[i - 1])));
}

double lookup_slope(const tag_lookup_rec *rec, double x, double mode)
{
    int32_t n = lookup_point_count(rec);
    if (n < 2) return missing_value;
    const float *X = lookup_x_points(rec);
    const float *Y = lookup_y_points(rec);
    if (x <= X[0]) {
        if (mode != 0) return mode > 0 ? segment_slope(X, Y, 0, 1) : missing_value;
        return x == X[0] ? half_slope(segment_slope(X, Y, 0, 1)) : 0.0;
    }
    if (x >= X[n - 1]) {
        if (mode != 0) return mode > 0 ? segment_slope(X, Y, n - 2, n - 1) : missing_value;
        return x == X[n - 1] ? half_slope(segment_slope(X, Y, n - 2, n - 1)) : 0.0;
    }
    int32_t k = 1;
    while (k < n - 1 && X[k] < x) k++;
    if (X[k] != x) return segment_slope(X, Y, k - 1, k);
    double left = segment_slope(X, Y, k - 1, k);
    double right = segment_slope(X, Y, k, k + 1);
    if (left == missing_value || right == missing_value) return missing_value;
    return (left + right) / 2;
}

double lookup_backward(const tag_lookup_rec *rec, double x)
{
    int32_t n = lookup_point_count(rec);
    if (n < 1) return missing_value;
    const float *X = lookup_x_points(rec);
    const float *Y = lookup_y_points(rec);
    if (n == 1 || x < X[1]) return Y[0];
    if (x >= X[n - 1]) return Y[n - 1];
    int32_t k = 1;
    while (k < n - 1 && !(X[k] > x)) k++;
    return Y[k - 1];
}

double lookup_forward(const tag_lookup_rec *rec, double x)
{
    int32_t n = lookup_point_count(rec);
    if (n < 1) return missing_value;
    const float *X = lookup_x_points(rec);
    const float *Y = lookup_y_points(rec);
    if (x <= X[0]) return Y[0];
    if (x >= X[n - 1]) return Y[n - 1];
    int32_t k = 1;
    while (k < n - 1 && !(X[k] >= x)) k++;
    return Y[k];
}

double lookup_invert(const tag_lookup_rec *rec, double y)
{
    int32_t n = lookup_point_count(rec);
    if (n < 1) return missing_value;
    const float *X = lookup_x_points(rec);
    const float *Y = lookup_y_points(rec);
    if (n == 1) return y == Y[0] ? X[0] : missing_value;
    for (int32_t k = 1; k < n; k++) {
        double lo = Y[k - 1], hi = Y[k], width = static_cast<double>(X[k]) - X[k - 1];
        if (lo <= y && y <= hi) return hi > lo ? X[k - 1] + width * (y - lo) / (hi - lo) : X[k - 1];
        if (hi < y && y <= lo) return lo > hi ? X[k - 1] + width * (lo - y) / (lo - hi) : X[k - 1];
    }
    return missing_value;
}

double lookup_extrapolate(tag_lookup_rec *rec, double x)
{
    int32_t n = lookup_point_count(rec);
    if (n < 2) return lookup_interpolate(rec, x);
    const float *X = lookup_x_points(rec);
    const float *Y = lookup_y_points(rec);
    if (x < X[0]) return Y[0] - (static_cast<double>(Y[1]) - Y[0]) * (X[0] - x) / (static_cast<double>(X[1]) - X[0]);
    if (x > X[n - 1])
        return Y[n - 1] + (static_cast<double>(Y[n - 1]) - Y[n - 2]) * (x - X[n - 1]) /
                              (static_cast<double>(X[n - 1]) - X[n - 2]);
    return lookup_interpolate(rec, x);
}
