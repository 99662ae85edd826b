// Taking the settings a model file carries out of a settings record and putting them back.
#include "engine/files/settings_snapshot.h"

#include <cstring>
#include <iterator>

#include "engine/model/units_equivalences.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"
#include "engine/sim/run_driver.h"

namespace {

constexpr uint32_t text_spare = 10;  // the reader gives these texts room to grow in place

constexpr uint32_t request_byte(size_t member) { return settings_run_request_byte + static_cast<uint32_t>(member); }

struct carried_text {
    uint32_t byte;
    uint32_t spare;
};
// Every text of the settings lines the snapshot carries (the workbench name stays with
// the window), with the spare room the line reader gives it.
const carried_text carried_texts[] = {
    {settings_time_base_name_byte, 0},
    {request_byte(offsetof(tag_run_request, run_name)), text_spare},
    {settings_lines_byte(kept_text), text_spare},
    {settings_lines_byte(run_info), text_spare},
    {settings_lines_byte(payoff_file), text_spare},
    {settings_lines_byte(payoff_file_2), text_spare},
    {settings_lines_byte(kalman_params), text_spare},
    {settings_lines_byte(kalman_payoff), text_spare},
    {settings_lines_byte(optim_control), text_spare},
    {settings_lines_byte(optim_control_2), text_spare},
    {request_byte(offsetof(tag_run_request, data_runs)), text_spare},
    {settings_lines_byte(script_second), text_spare},
    {settings_lines_byte(script_first), text_spare},
    {request_byte(offsetof(tag_run_request, sens_control)), text_spare},
    {request_byte(offsetof(tag_run_request, sens_save_list)), text_spare},
    {settings_date_label_byte, 0},
    {settings_lines_byte(date_format), 0},
    {settings_lines_byte(based_on_run), text_spare},
    {settings_lines_byte(setup_text), text_spare},
};

struct carried_value {
    uint32_t byte;
    uint32_t size;
};
// The plain fields: line 23, then everything of the settings lines from line 15 up to the
// dictionary (zoom and view shown lie before it and stay), the dates-shown flag and the
// integration method of line 15.
const carried_value carried_values[] = {
    {settings_lines_byte(based_on_time), sizeof(float)},
    {settings_lines_byte(payoff_flag), settings_lines_byte(settings_lock) - settings_lines_byte(payoff_flag)},
    {settings_dates_shown_byte, sizeof(int32_t)},
    {request_byte(offsetof(tag_run_request, integration)), sizeof(uint8_t)},
};

// Bytes of a packed list of texts ended by an empty text, its final NUL included.
size_t text_list_bytes(const char *p)
{
    const char *start = p;
    while (*p) p += strlen(p) + 1;
    return static_cast<size_t>(p - start) + 1;
}

// Bytes of the packed units equivalences: classes of names, each class ended by an empty
// name, the list ended by an empty class.
size_t equivalence_list_bytes(const char *p)
{
    const char *start = p;
    while (*p) p += text_list_bytes(p);
    return static_cast<size_t>(p - start) + 1;
}

std::string packed_list(tag_model_settings *s, uint32_t byte, size_t (*measure)(const char *))
{
    const char *list = settings_heap_text(s, *settings_field<uint32_t>(s, byte));
    return list ? std::string(list, measure(list)) : std::string();
}

void restore_packed_list(tag_model_settings *s, uint32_t byte, const std::string &bytes,
                         size_t (*measure)(const char *))
{
    if (packed_list(s, byte, measure) == bytes) return;
    uint32_t off = 0;
    if (!bytes.empty()) {
        off = hblk_heap_alloc(settings_heap(s), static_cast<uint32_t>(bytes.size()), 1, 0);
        if (!off) return;  // out of memory: the record keeps the list it has
        memcpy(hblk_text(s->heap, off), bytes.data(), bytes.size());
    }
    uint32_t *field = settings_field<uint32_t>(s, byte);
    if (*field) hblk_heap_free(s->heap, *field);
    *field = off;
}

template <typename T>
void restore_kept_block(tag_model_settings *s, const std::optional<T> &saved, T *(*block)(tag_model_settings *, int),
                        uint32_t *field)
{
    if (saved) {
        if (T *b = block(s, 1)) memcpy(b, &*saved, sizeof(T));
    } else if (*field) {
        hblk_heap_free(s->heap, *field);
        *field = 0;
    }
}

// Kept blocks compare byte for byte: they hold no padding, only values and texts.
template <typename T>
bool same_block(const std::optional<T> *since, const std::optional<T> &block)
{
    if (!since || since->has_value() != block.has_value()) return false;
    return !block || memcmp(&**since, &*block, sizeof(T)) == 0;
}

// Frees a set as the record that owns it does: its heap, then its block.
void free_refmode_set(tag_refmode_set *set)
{
    if (!set) return;
    if (set->store) hblk_free(set->store);
    sized_free(set);
}

// A whole copy of set with a heap of its own; null when memory ran out.
tag_refmode_set *copy_refmode_set(const tag_refmode_set *set)
{
    tag_hblk_head **store = set->store ? hblk_copy(set->store) : nullptr;
    if (set->store && !store) return nullptr;
    size_t bytes = sized_length(set);
    auto *copy = static_cast<tag_refmode_set *>(sized_alloc_nofail(bytes));
    if (!copy) {
        if (store) hblk_free(store);
        return nullptr;
    }
    memcpy(copy, set, bytes);
    copy->store = store;
    return copy;
}

// Sets compare by their bytes and their heaps' words, the heap handle aside: copies of
// one set are alike to the byte.
bool same_refmode_set(const tag_refmode_set *a, const tag_refmode_set *b)
{
    if (a == b) return true;
    size_t bytes = sized_length(a);
    constexpr size_t after_store = offsetof(tag_refmode_set, name);
    if (bytes != sized_length(b) ||
        memcmp(reinterpret_cast<const unsigned char *>(a) + after_store,
               reinterpret_cast<const unsigned char *>(b) + after_store, bytes - after_store) != 0)
        return false;
    if (!a->store || !b->store) return a->store == b->store;
    return (*a->store)->size == (*b->store)->size && memcmp(*a->store, *b->store, size_t{(*a->store)->size} * 4) == 0;
}

bool same_refmode_sets(const tag_settings_snapshot &a, const tag_settings_snapshot &b)
{
    if (!a.refmodes_taken || !b.refmodes_taken || a.refmode_current != b.refmode_current ||
        a.refmode_sets.size() != b.refmode_sets.size())
        return false;
    for (size_t i = 0; i < a.refmode_sets.size(); i++)
        if (!same_refmode_set(a.refmode_sets[i]->set, b.refmode_sets[i]->set)) return false;
    return true;
}

bool record_holds_sets(tag_model_settings *s, const tag_settings_snapshot &snapshot)
{
    int32_t n = refmode_set_count(s);
    if (*settings_field<int32_t>(s, settings_refmode_current_byte) != snapshot.refmode_current ||
        static_cast<size_t>(n) != snapshot.refmode_sets.size())
        return false;
    for (int32_t i = 0; i < n; i++) {
        const tag_refmode_set *set = refmode_set(s, i);
        if (!set || !same_refmode_set(set, snapshot.refmode_sets[i]->set)) return false;
    }
    return true;
}

void take_refmode_sets(tag_model_settings *s, tag_settings_snapshot &out)
{
    out.refmode_current = *settings_field<int32_t>(s, settings_refmode_current_byte);
    for (int32_t i = 0; i < refmode_set_count(s); i++) {
        const tag_refmode_set *set = refmode_set(s, i);
        tag_refmode_set *copy = set ? copy_refmode_set(set) : nullptr;
        if (!copy) {
            out.refmode_sets.clear();
            return;  // a snapshot missing a set must not take it away on restore
        }
        out.refmode_sets.push_back(std::make_shared<const tag_refmode_set_copy>(copy));
    }
    out.refmodes_taken = true;
}

// The record's sets become fresh copies of the snapshot's, and the sets they replace are
// freed. Only a record that owns its sets frees them; out of memory, it keeps its sets.
void restore_refmode_sets(tag_model_settings *s, const tag_settings_snapshot &snapshot)
{
    if (!s->owns_runs || !snapshot.refmodes_taken || record_holds_sets(s, snapshot)) return;
    std::vector<tag_refmode_set *> fresh;
    for (const auto &kept : snapshot.refmode_sets) {
        tag_refmode_set *copy = copy_refmode_set(kept->set);
        if (!copy) {
            for (tag_refmode_set *made : fresh) free_refmode_set(made);
            return;
        }
        fresh.push_back(copy);
    }
    for (int32_t i = 0; i < refmode_set_count(s); i++) free_refmode_set(refmode_set(s, i));
    for (size_t i = 0; i < std::size(s->owned_records); i++)
        s->owned_records[i] = i < fresh.size() ? fresh[i] : nullptr;
    s->owned_record_count = static_cast<int32_t>(fresh.size());
    *settings_field<int32_t>(s, settings_refmode_current_byte) = snapshot.refmode_current;
}

}  // namespace

tag_refmode_set_copy::~tag_refmode_set_copy() { free_refmode_set(set); }

tag_settings_snapshot settings_snapshot_take(model_hnd model)
{
    tag_settings_snapshot out;
    tag_model_settings *s = settings_of(model);
    if (!s) return out;
    out.taken = true;
    for (const carried_text &t : carried_texts) {
        const char *text = settings_heap_text(s, *settings_field<uint32_t>(s, t.byte));
        out.texts.emplace_back(text ? text : "");
    }
    out.equivalences = packed_list(s, settings_units_equivalences_byte, equivalence_list_bytes);
    out.aliases = packed_list(s, settings_alias_list_byte, text_list_bytes);
    if (tag_kept_block_a *a = kept_block_a(s, 0)) out.block_a = *a;
    if (tag_kept_block_b *b = kept_block_b(s, 0)) out.block_b = *b;
    for (const carried_value &v : carried_values) {
        const unsigned char *from = settings_field<unsigned char>(s, v.byte);
        out.values.insert(out.values.end(), from, from + v.size);
    }
    take_refmode_sets(s, out);
    return out;
}

void settings_snapshot_restore(model_hnd model, const tag_settings_snapshot &snapshot,
                               const tag_settings_snapshot *since)
{
    tag_model_settings *s = settings_of(model);
    if (!s || !snapshot.taken) return;
    if (since && !since->taken) since = nullptr;
    // what since and snapshot agree on keeps its present value
    auto same = [&](auto member) { return since && since->*member == snapshot.*member; };
    for (size_t i = 0; i < std::size(carried_texts); i++) {
        const std::string &text = snapshot.texts[i];
        if (since && since->texts[i] == text) continue;
        const carried_text &t = carried_texts[i];
        uint32_t *field = settings_field<uint32_t>(s, t.byte);
        const char *now = settings_heap_text(s, *field);
        if (text == (now ? now : "")) continue;
        set_settings_text(s, field, text.c_str(), t.spare);
    }
    if (!same(&tag_settings_snapshot::equivalences))
        restore_packed_list(s, settings_units_equivalences_byte, snapshot.equivalences, equivalence_list_bytes);
    if (!same(&tag_settings_snapshot::aliases))
        restore_packed_list(s, settings_alias_list_byte, snapshot.aliases, text_list_bytes);
    tag_settings_lines *f = settings_lines(s);
    if (!same_block(since ? &since->block_a : nullptr, snapshot.block_a))
        restore_kept_block(s, snapshot.block_a, kept_block_a, &f->kept_block_a);
    if (!same_block(since ? &since->block_b : nullptr, snapshot.block_b))
        restore_kept_block(s, snapshot.block_b, kept_block_b, &f->kept_block_b);
    size_t at = 0;
    for (const carried_value &v : carried_values) {
        const unsigned char *value = snapshot.values.data() + at;
        if (!since || memcmp(since->values.data() + at, value, v.size) != 0)
            memcpy(settings_field<unsigned char>(s, v.byte), value, v.size);
        at += v.size;
    }
    if (!since || !same_refmode_sets(*since, snapshot)) restore_refmode_sets(s, snapshot);
}

size_t settings_snapshot_bytes(const tag_settings_snapshot &snapshot)
{
    size_t total = sizeof snapshot + snapshot.equivalences.capacity() + snapshot.aliases.capacity() +
                   snapshot.values.capacity();
    for (const std::string &text : snapshot.texts) total += sizeof text + text.capacity();
    for (const auto &copy : snapshot.refmode_sets) {
        total += sizeof copy + sizeof *copy + sized_length(copy->set);
        if (copy->set->store) total += size_t{(*copy->set->store)->size} * 4;
    }
    return total;
}
