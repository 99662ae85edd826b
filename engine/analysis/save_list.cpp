// Reading a save list into per-slot save flags.
#include "engine/analysis/save_list.h"

#include <cctype>
#include <cstring>
#include <string>

#include "engine/model/model_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/reserved_list_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/utf8_text.h"

namespace {

// Lines longer than this are shown cut, so a stray binary file gives short warnings.
constexpr size_t shown_line_max = 120;
constexpr size_t shown_line_cut = 100;

// A simulated variable's slot type: levels, auxiliaries, rates and the other types below
// the lookups.
bool is_simulated_type(int type) { return type >= 1 && type < LOOKUP; }

void warn_line(int message, const char *line)
{
    std::string shown = line;
    if (shown.size() > shown_line_max) shown = shown.substr(0, shown_line_cut) + "...";
    report(0, msg_warning, GetResourceString(message), shown.c_str());
}

// Every element of the subscripted reference that is a simulated variable is flagged; 0
// when none is (the caller reports the line).
int flag_elements(model_hnd model, const char *text, uint8_t *flags, int64_t n_slots)
{
    char **names = nullptr;
    int32_t count = expand_variable_reference(model, nullptr, text, &names, 1);
    int flagged = 0;
    for (int32_t i = 0; i < count && names; i++) {
        int64_t slot = -1;
        int type = var_slot_from_name(model, names[i], nullptr, &slot, 0, 0);
        if (!is_simulated_type(type) || slot < 0 || slot >= n_slots) continue;
        flags[slot] = static_cast<uint8_t>(type);
        flagged++;
    }
    return flagged;
}

// The message for a plain name (0 when its slots were flagged).
int flag_variable(model_hnd model, const char *text, uint8_t *flags, int64_t n_slots)
{
    std::string name = text;
    uint32_t sym = find_symbol(model, name.data(), 0);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return msg_save_list_bad_line;
    tag_model_block *head = model_head(model);
    const tag_sub_rec *r = symbol_sub_record(model, sym);
    int64_t first = e->first_slot;
    int64_t count = r ? r->element_count : 0;
    if (!is_simulated_type(e->type) || first < 0 || count <= 0 || first > n_slots - count)
        return msg_save_list_not_simulated;
    for (int64_t s = first; s < first + count; s++) flags[s] = head->slot_types[s];
    return 0;
}

void read_line_of_list(model_hnd model, const char *line, uint8_t *flags, int64_t n_slots)
{
    while (*line == ' ' || *line == '\t') line++;
    std::string text = line;
    while (!text.empty() && isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.empty() || text[0] == '!') return;
    if (text[0] == '*') {
        if (strncasecmp(text.c_str() + 1, "LEVEL", 5) != 0) {
            warn_line(msg_save_list_bad_line, text.c_str());
            return;
        }
        tag_model_block *head = model_head(model);
        int64_t n_levels = static_cast<int64_t>(head->level_slot_count);
        for (int64_t s = 0; s < n_levels && s < n_slots; s++) flags[s] = head->slot_types[s];
        return;
    }
    std::string copy = text;
    tag_var_ref ref = {};
    if (!scan_var_name(copy.data(), &ref, 0, 0) || ref.error || !ref.name || !*ref.name) {
        warn_line(msg_save_list_bad_line, text.c_str());
        return;
    }
    if (ref.subscript_count > 0) {
        if (!flag_elements(model, text.c_str(), flags, n_slots)) warn_line(msg_save_list_bad_line, text.c_str());
        return;
    }
    if (int message = flag_variable(model, ref.name, flags, n_slots)) warn_line(message, text.c_str());
}

}  // namespace

void tools_read_save_list(const char *name, uint8_t *save_flags)
{
    model_hnd model = run_ctx->model;
    tag_model_block *head = model_head(model);
    if (!name || !head || !save_flags || !head->slot_types) return;
    int64_t n_slots = static_cast<int64_t>(head->level_slot_count + head->aux_slot_count);
    tag_reserved_lines kept;  // the main window's lines live until the input is popped
    if (is_reserved_list_name(name, reserved_save_list)) {
        if (!push_reserved_list_input(reserved_save_list, &kept)) return;
    } else if (!push_line_input_file(name, 0, 0, -1)) {
        report_input_not_opened(msg_error, msg_cannot_open_save_list, msg_save_list_not_opened, name);
        return;
    }
    int got;
    while ((got = read_nonblank_line(1, 0)) != 0) {
        // the line is copied: resolving names reuses the scanner's buffers
        std::string line = text_path.current_line ? text_path.current_line : "";
        read_line_of_list(model, line.c_str(), save_flags, n_slots);
    }
    pop_line_input();
}
