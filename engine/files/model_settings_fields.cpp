// The model settings dialog's fields: read from the model, written back where changed.
#include "engine/files/model_settings_fields.h"

#include <cstdio>
#include <cstring>

#include "engine/files/model_password.h"
#include "engine/files/settings_lines.h"
#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_equivalences.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/message_ids.h"

namespace {

// A u32 of the settings record: set, the check leaves unused variables unreported.
constexpr uint32_t no_unused_warning_byte = 1115 * 4;

// The notes are the comment of the root group's symbol. 0 means no notes, and also no model or no
// root group.
uint32_t notes_offset(model_hnd model)
{
    tag_model_block *m = model_head(model);
    return m && m->root_group ? sym_entry(model, m->root_group)->comment : 0;
}

std::string heap_text(tag_model_settings *s, uint32_t off)
{
    const char *text = settings_heap_text(s, off);
    return text ? text : "";
}

}  // namespace

// Shown the way round a user reads them: the model keeps most of these bits as "hide".
const tag_option_box sketch_option_boxes[6] = {
    {870, 0, 0x02, true}, {871, 0, 0x04, true}, {866, 0, 0x10, false},
    {872, 0, 0x40, true}, {865, 0, 0x80, false, msg_settings_kept_flag_first},
    {862, 1, 0x01, false, msg_settings_kept_flag_second},
};
// Bit 0x01 of byte 0, apart from box 862, whose 0x01 lies in byte 1. Not inverted: a set bit shows
// as checked.
const tag_option_box notes_at_start_box = {863, 0, 0x01, false};

// For an inverted box the set bit means unchecked: box 870 with options[0] = 0x02 gives true !=
// true, so unchecked, and with 0x00 it shows checked.
bool option_box_checked(const tag_option_box &box, const uint8_t options[2])
{
    const bool set = (options[box.byte] & box.bit) != 0;
    return set != box.inverted;
}

// The reverse of option_box_checked, touching only the box's own bit: checking box 870 in 0x06
// clears 0x02 and leaves 0x04.
void set_option_box(const tag_option_box &box, bool checked, uint8_t options[2])
{
    if (checked != box.inverted) options[box.byte] |= box.bit;
    else options[box.byte] &= static_cast<uint8_t>(~box.bit);
}

namespace {
// Counts the bytes of a packed list, closing NULs included. Strings end in a NUL, an empty string
// ends each group, and one more ends the list: "a", "b" as a single group take 2 + 2 + 1 + 1 = 6
// bytes.
size_t packed_size(const char *packed)
{
    const char *p = packed;
    while (*p) {
        while (*p) p += strlen(p) + 1;
        p++;
    }
    return static_cast<size_t>(p - packed) + 1;
}
}  // namespace

// Tells whether the stored text changed: false without a settings record or when the bytes are the
// same. Null and an empty list both mean no equivalences.
bool store_units_equivalences(model_hnd model, const char *packed)
{
    tag_model_settings *s = settings_of(model);
    if (!s) return false;
    const char *old = packed_units_equivalences(model);
    const size_t size = packed && *packed ? packed_size(packed) : 0;
    const size_t old_size = old && *old ? packed_size(old) : 0;
    // Two empty lists are equal without a memcmp, whose pointers could be null then.
    if (size == old_size && (size == 0 || memcmp(old, packed, size) == 0)) return false;
    tag_hblk_head **heap = settings_heap(s);
    // The old text is freed and its offset zeroed before the new one is allocated, so the record
    // never points at freed text. packed must therefore not lie in this heap.
    if (uint32_t off = units_equivalences_offset(s)) hblk_heap_free(heap, off);
    set_units_equivalences_offset(s, 0);
    if (!size) return true;
    const uint32_t off = hblk_heap_alloc(heap, static_cast<uint32_t>(size), 1, 0);
    // Still a change: the old equivalences are gone even though no room was found for the new
    // ones.
    if (!off) return true;
    memcpy(hblk_bytes(heap, off), packed, size);
    set_units_equivalences_offset(s, off);
    return true;
}

std::string alias_line(const std::string &name, const std::string &value)
{
    const size_t start = name.find_first_not_of('?');
    return "?" + (start == std::string::npos ? std::string() : name.substr(start)) + "=" + value;
}

// Splits at the first equals sign, so a value may hold more of them: "?x=a=b" gives "?x" and
// "a=b". The name keeps its question mark, which alias_line accepts; a line without an equals sign
// is all name.
void split_alias_line(const std::string &line, std::string *name, std::string *value)
{
    const size_t equals = line.find('=');
    *name = equals == std::string::npos ? line : line.substr(0, equals);
    *value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

// Without a model the defaults come back; without a settings record only the notes, option bytes
// and password state are filled in.
tag_settings_fields read_settings_fields(model_hnd model)
{
    tag_settings_fields f;
    tag_model_block *m = model_head(model);
    if (!m) return f;
    if (uint32_t off = notes_offset(model); off && m->comment_pool) f.notes = hblk_text(m->comment_pool, off);
    f.options[0] = m->model_options;
    f.options[1] = m->byte_269;
    f.has_password = model_has_password(model);
    tag_model_settings *s = m->settings;
    if (!s) return f;
    f.no_unused_warning = *settings_field<uint32_t>(s, no_unused_warning_byte) != 0;
    const tag_settings_lines *lines = settings_lines(s);
    f.tolerance[0] = lines->active_initial_1;
    f.tolerance[1] = lines->active_initial_2;
    f.date_label = heap_text(s, *settings_field<uint32_t>(s, settings_date_label_byte));
    f.date_format = heap_text(s, lines->date_format);
    f.base_year = lines->base_year;
    f.base_day = lines->base_day;
    f.base_month = lines->base_month;
    f.date_unit = lines->date_time_unit;
    const uint32_t aliases = *settings_field<uint32_t>(s, settings_alias_list_byte);
    // The alias list is a run of NUL-terminated strings closed by an empty one; a null text gives
    // no aliases.
    for (const char *p = settings_heap_text(s, aliases); p && *p; p += strlen(p) + 1) f.aliases.emplace_back(p);
    f.equation_order = lines->equation_order;
    f.equation_text_mode = lines->equation_text_mode;
    f.view_zoom_form = lines->view_zoom_form;
    f.separate_working = lines->separate_working != 0;
    f.no_view_scroll = lines->option_98 != 0;
    if (const tag_kept_block_a *a = kept_block_a(s, 0)) f.settings_path = a->long_texts[0];
    return f;
}

// Most fields are written only where now differs from was, so both should start from one
// read_settings_fields result. The result tells whether anything was changed.
bool write_settings_fields(model_hnd model, const tag_settings_fields &was, const tag_settings_fields &now)
{
    tag_model_block *m = model_head(model);
    if (!m) return false;
    bool changed = false;
    if (now.notes != was.notes && m->root_group && m->comment_pool) {
        // The old notes are freed first; empty notes then store offset 0, the same value
        // notes_offset gives for none.
        if (uint32_t old = notes_offset(model)) hblk_heap_free(model_head(model)->comment_pool, old);
        const uint32_t off =
            now.notes.empty() ? 0 : hblk_heap_add_string(model_head(model)->comment_pool, now.notes.c_str(), 0);
        sym_entry(model, model_head(model)->root_group)->comment = off;
        changed = true;
    }
    m = model_head(model);
    if (now.options[0] != was.options[0] || now.options[1] != was.options[1]) {
        m->model_options = now.options[0];
        m->byte_269 = now.options[1];
        changed = true;
    }
    // A new password wins over a request to remove the old one; with neither, the protected block
    // is not touched.
    if (!now.new_password.empty()) {
        set_model_password(model, now.new_password);
        changed = true;
    } else if (now.remove_password && model_has_password(model)) {
        remove_model_password(model);
        changed = true;
    }
    tag_model_settings *s = model_head(model)->settings;
    // The notes, option bytes and password live outside the settings record, so they have been
    // written even when the model has none.
    if (!s) return changed;
    // Compares with the value now in the record, not with was, so writing an equal value does not
    // count as a change.
    auto store = [&changed](auto *field, auto value) {
        if (*field == value) return;
        *field = value;
        changed = true;
    };
    store(settings_field<uint32_t>(s, no_unused_warning_byte), static_cast<uint32_t>(now.no_unused_warning ? 1 : 0));
    tag_settings_lines *lines = settings_lines(s);
    // the doubles of the packed record are not 8-byte aligned: assigned, never pointed at
    if (now.tolerance[0] != was.tolerance[0]) {
        lines->active_initial_1 = now.tolerance[0];
        changed = true;
    }
    if (now.tolerance[1] != was.tolerance[1]) {
        lines->active_initial_2 = now.tolerance[1];
        changed = true;
    }
    if (now.date_label != was.date_label) {
        set_settings_text(s, settings_field<uint32_t>(s, settings_date_label_byte), now.date_label.c_str(), 0);
        changed = true;
    }
    if (now.date_format != was.date_format) {
        set_settings_text(s, &settings_lines(s)->date_format, now.date_format.c_str(), 0);
        changed = true;
    }
    // Taken again after the two texts were stored, rather than carrying the earlier pointer across
    // those calls.
    lines = settings_lines(s);
    store(&lines->base_year, now.base_year);
    store(&lines->base_day, static_cast<uint8_t>(now.base_day));
    store(&lines->base_month, static_cast<uint8_t>(now.base_month));
    store(&lines->date_time_unit, static_cast<uint8_t>(now.date_unit));
    // The list is compared and replaced as a whole, so a mere change of order counts too.
    if (now.aliases != was.aliases) {
        store_alias_list(s, now.aliases);
        changed = true;
    }
    lines = settings_lines(s);
    store(&lines->equation_order, now.equation_order);
    store(&lines->equation_text_mode, now.equation_text_mode);
    store(&lines->view_zoom_form, now.view_zoom_form);
    store(&lines->separate_working, static_cast<int32_t>(now.separate_working ? 1 : 0));
    store(&lines->option_98, static_cast<int32_t>(now.no_view_scroll ? 1 : 0));
    if (now.settings_path != was.settings_path) {
        // Without a block the path is not stored, and changed stays as it was.
        if (tag_kept_block_a *a = kept_block_a(s, 1)) {
            // A path longer than the field is cut to fit, its closing NUL included.
            snprintf(a->long_texts[0], sizeof a->long_texts[0], "%s", now.settings_path.c_str());
            changed = true;
        }
    }
    return changed;
}
