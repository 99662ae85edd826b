// Subscript records for window tests. The engine keeps ranges but expands them to no
// elements and keeps every variable scalar: a test gives a family and a variable the
// records an engine that expands ranges makes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/runtime/hblk.h"

namespace subscript_records {

// The head lists its elements, each sub-range its own, all naming the head as their
// family; the elements belong to the head's record.
inline void give_family(model_hnd model, uint32_t head, const std::vector<uint32_t> &elements,
                        const std::vector<std::pair<uint32_t, std::vector<uint32_t>>> &sub_ranges = {})
{
    auto record = [&](uint32_t range, const std::vector<uint32_t> &items) {
        tag_hblk_head **table = model_head(model)->range_block;
        const uint32_t n = static_cast<uint32_t>(items.size());
        const uint32_t off = hblk_append(table, (n + 2) * 4 + 16, 0);
        uint32_t *words = hblk_ptr(table, off);
        words[0] = head;
        words[1] = n;
        words[2] = 0;
        for (uint32_t i = 0; i < n; i++) words[3 + i] = items[i];
        sym_entry(model, range)->range_record = off;
        return off;
    };
    const uint32_t head_record = record(head, elements);
    for (uint32_t element : elements) sym_entry(model, element)->range_record = head_record;
    for (const auto &sub : sub_ranges) record(sub.first, sub.second);
}

// var over ranges (row-major, the last fastest), its values from first_slot on; the
// element count is the product of counts.
inline void give_subscripts(model_hnd model, uint32_t var, const std::vector<uint32_t> &ranges,
                            const std::vector<uint32_t> &counts, int64_t first_slot)
{
    tag_hblk_head **pool = model_head(model)->record_pool;
    const uint32_t off = hblk_append(pool, sizeof(tag_sub_rec), 0);
    auto *sub = reinterpret_cast<tag_sub_rec *>(hblk_ptr(pool, off));
    *sub = tag_sub_rec{};
    sub->n_dims = static_cast<int16_t>(ranges.size());
    uint32_t total = 1;
    for (uint32_t c : counts) total *= c;
    sub->element_count = total;
    int64_t stride = 1;
    for (size_t d = ranges.size(); d-- > 0;) {
        sub->ranges[d] = ranges[d];
        sub->strides[d] = stride;
        stride *= counts[d];
    }
    sym_entry(model, var)->subscripts = off;
    sym_entry(model, var)->first_slot = first_slot;
}

}  // namespace subscript_records
