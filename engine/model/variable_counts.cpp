// Counting a model's variables by kind, as the model settings' information shows them.
#include "engine/model/variable_counts.h"

#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/session_record.h"

namespace {

// The time settings and Time are the program's, not the modeller's.
bool is_time_setting(const tag_builtin_symbols &b, uint32_t sym)
{
    return sym == b.time || sym == b.initial_time || sym == b.final_time || sym == b.time_step || sym == b.saveper;
}

}  // namespace

tag_variable_counts count_model_variables(model_hnd model)
{
    tag_variable_counts counts{};
    tag_model_block *m = model ? model_head(model) : nullptr;
    if (!m || !m->sorted_symbols) return counts;
    const tag_builtin_symbols time_settings = builtin_symbols(model);
    int32_t own_lookups = 0;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        prefetch_listed_symbol(model, i, false);
        const uint32_t sym = m->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || is_time_setting(time_settings, sym)) continue;
        switch (e->type) {
        case LEVEL: counts.n_levels++; break;
        case AUXILIARY:
            // the lookup a WITH LOOKUP keeps for itself is part of this variable
            if (uint32_t own = embedded_lookup_of(model, sym))
                if (const tag_sym_entry *lookup = sym_entry(model, own); lookup && lookup->type == LOOKUP) own_lookups++;
            counts.n_auxiliaries++;
            break;
        case RATE:
        case GAMING_VAR:
        case TIME_BASE: counts.n_auxiliaries++; break;
        case EXG:
        case EXG_DYNAMIC:
        case DATA_EQ: counts.n_data++; break;
        case INITIAL: counts.n_initials++; break;
        case CONSTANT:
        case UNCHANGABLE_CONSTANT: counts.n_constants++; break;
        case LOOKUP: counts.n_lookups++; break;
        default: break;  // subscripts, units, groups and the like are no variables
        }
    }
    counts.n_lookups -= own_lookups;
    return counts;
}
