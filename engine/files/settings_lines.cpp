// The numbered lines of the settings section: reading each into the settings record and
// writing the working settings and the model settings in their fixed order.
#include "engine/files/settings_lines.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/display_run_fields.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_equivalences.h"
#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/ptr_list.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/utf8_text.h"
#include "engine/sim/run_driver.h"

constexpr uint32_t text_spare = 10;  // texts marked "+10": room to grow in place
constexpr int first_points_per_line = 11;
constexpr int points_per_line = 10;

// Block A: the line of each integer, in record order.
constexpr int block_a_lines[16] = {57, 54, 111, 55, 59, 56, 45, 49, 50, 44, 46, 58, 71, 110, 82, 86};
// ... and the order in which they are written.
constexpr int block_a_write_order[16] = {57, 54, 55, 82, 86, 59, 56, 58, 71, 110, 111, 44, 46, 45, 49, 50};
constexpr int block_a_short_lines[3] = {51, 52, 53};
constexpr int block_a_long_lines[3] = {43, 48, 47};

// --- reading -----------------------------------------------------------------------------

// The missing value as "%lg" writes it reads back as a nearby number, not the value itself.
static bool is_missing(double v)
{
    // The tolerance is relative, one part in 100000. Six significant digits can be off by up to
    // five parts in a million, so a rounded missing value still falls inside it.
    return std::fabs(v - missing_value) <= 1e-5 * std::fabs(missing_value);
}

static bool read_int(const char *text, int *out) { return sscanf(text, "%d", out) == 1; }

static void read_byte(const char *text, uint8_t *field)
{
    int v;
    // Keeps the low eight bits: -1 is stored as 255, and the writer's int8_t cast turns it back
    // into -1. Text without a number leaves the field alone.
    if (read_int(text, &v)) *field = static_cast<uint8_t>(v);
}

static void read_i32(const char *text, int32_t *field)
{
    int v;
    if (read_int(text, &v)) *field = v;
}

static void read_number(const char *text, tag_model_settings *s, uint32_t byte)
{
    float v;
    // The number passes through a float before it is widened to the double field, so about seven
    // digits survive. A missing value is not stored and the field keeps what it had.
    if (sscanf(text, "%g", &v) == 1 && !is_missing(v)) set_settings_value<double>(s, byte, v);
}

static void read_fixed(const char *text, char *field, size_t size)
{
    size_t n = strlen(text);
    // Longer text is cut to size - 1 bytes to leave room for the terminator.
    if (n > size - 1) n = size - 1;
    memcpy(field, text, n);
    field[n] = 0;
}

static int block_a_index(int line)
{
    for (int i = 0; i < 16; i++)
        if (block_a_lines[i] == line) return i;
    // Tells the caller that the line does not belong to block A, so it goes on to the other
    // groups.
    return -1;
}

static tag_refmode_set *current_set(tag_model_settings *s, const tag_settings_read *state)
{
    // While a refused set is being skipped this gives null, and the slot and points lines that
    // follow store nothing.
    return state->skipping_set ? nullptr : refmode_set(s, state->set);
}

// A slot keeps the points it was given when it received fewer than it declared: the
// values move up behind the stored times so that count times and count values stay one
// block.
static void finish_slot(tag_model_settings *s, tag_settings_read *state)
{
    tag_refmode_set *set = current_set(s, state);
    // A slot that received no point at all is left with the count it declared.
    if (set && state->slot >= 0 && state->stored >= 1) {
        tag_refmode_slot *slot = refmode_slot(set, state->slot);
        if (state->stored < slot->n_points) {
            float *points = refmode_points(set, slot);
            // With 5 points declared and 3 stored, the times are at 0 to 2 and the values at 5 to
            // 7. The values move to 3 to 5, which overlaps their old place, hence memmove. This
            // must run before n_points changes, because the old count locates the values.
            memmove(points + state->stored, points + slot->n_points, sizeof(float) * state->stored);
            slot->n_points = state->stored;
        }
    }
    state->slot = -1;
    state->stored = 0;
    state->skipping_slot = false;
}

static void finish_set(tag_model_settings *s, tag_settings_read *state)
{
    // The slot is closed first, because finish_slot still needs state->set to find it.
    finish_slot(s, state);
    state->set = -1;
    state->skipping_set = false;
}

static void read_set_line(tag_model_settings *s, tag_settings_read *state, const char *text)
{
    // A new set line also ends the set before it, even when the new one is then refused.
    finish_set(s, state);
    if (refmode_set_count(s) >= max_refmode_sets) {
        report(0, msg_error, GetResourceString(msg_refmode_too_many_sets), text);
        *settings_field<int32_t>(s, settings_refmode_current_byte) = -1;
        // Slot and points lines are ignored from here until the next set line or the end of the
        // section.
        state->skipping_set = true;
        return;
    }
    int count = 0, used = 0;
    // %n is reached only after the comma has matched, so used stays 0 for a line such as "3" that
    // has no name part.
    if (sscanf(text, "%d,%n", &count, &used) < 1 || used == 0 || count < 1) {
        report(0, msg_error, GetResourceString(msg_refmode_bad_set), text);
        state->skipping_set = true;
        return;
    }
    // The room is rounded up past the count to a multiple of ten: 3 slots get room for 10, and 10
    // slots get room for 20.
    new_refmode_set(s, text + used, (count / 10 + 1) * 10);
    // The new set is taken to be the last one in the list.
    state->set = refmode_set_count(s) - 1;
}

static void read_slot_line(model_hnd model, tag_model_settings *s, tag_settings_read *state, const char *text)
{
    // Closing the previous slot compacts its points if fewer arrived than it declared.
    finish_slot(s, state);
    tag_refmode_set *set = current_set(s, state);
    if (!set) {
        state->skipping_slot = true;
        return;
    }
    // The room was fixed when the set was created; a slot beyond it is reported and its points
    // lines are skipped.
    if (set->n_used >= set->room) {
        report(0, msg_error, GetResourceString(msg_refmode_set_full), text);
        state->skipping_slot = true;
        return;
    }
    state->skipping_slot = true;  // until the line proves good
    int count = 0, used = 0;
    if (sscanf(text, "%d,%n", &count, &used) < 1 || used == 0 || count < 1) return;
    // The name is scanned in a scratch copy, so the line itself stays unchanged.
    char *name = scratch_strdup(text + used);
    tag_var_ref ref{};
    if (!scan_var_name(name, &ref, 0, 0) || ref.error || !ref.name || !*ref.name) return;
    uint32_t variable = find_symbol(model, ref.name, 0);
    // A slot whose variable or subscript element is not in the model is dropped without a report,
    // and its points lines are skipped with it.
    if (!variable) return;
    uint32_t elements[8] = {};
    for (int i = 0; i < ref.subscript_count; i++) {
        elements[i] = find_symbol(model, ref.subscripts[i], 0);
        if (!elements[i]) return;
    }
    // One block holds all the times followed by all the values: 12 points take 24 floats, or 96
    // bytes.
    uint32_t points = hblk_heap_alloc(set->store, sizeof(float) * 2 * static_cast<uint32_t>(count), 1, 0);
    if (!points) return;
    tag_refmode_slot *slot = refmode_slot(set, set->n_used);
    slot->variable = variable;
    memcpy(slot->elements, elements, sizeof elements);
    slot->n_elements = static_cast<uint32_t>(ref.subscript_count);
    slot->n_points = count;
    // This is an offset into the set's store; refmode_points turns it into an address when the
    // points are needed.
    slot->points = points;
    // The slot is counted only now that it is complete, so a line refused above leaves no
    // half-filled slot in the set.
    state->slot = set->n_used++;
    state->stored = 0;
    state->skipping_slot = false;
}

static void read_points_line(tag_model_settings *s, tag_settings_read *state, const char *text)
{
    tag_refmode_set *set = current_set(s, state);
    if (!set || state->skipping_slot || state->slot < 0) return;
    tag_refmode_slot *slot = refmode_slot(set, state->slot);
    // Each opening bracket starts a pair, so whatever stands between the pairs is passed over.
    // Several points lines in a row go on filling the same slot.
    for (const char *p = strchr(text, '('); p; p = strchr(p + 1, '(')) {
        // Points beyond the declared count are ignored, as the block has no room for them.
        if (state->stored >= slot->n_points) break;
        float time, value;
        // An unreadable or missing pair is not counted, so the slot may end up short; finish_slot
        // then closes the gap.
        if (sscanf(p + 1, "%g,%g", &time, &value) != 2 || is_missing(time) || is_missing(value)) continue;
        float *points = refmode_points(set, slot);
        points[state->stored] = time;
        // The values start after the declared number of times: with 12 points declared, the third
        // pair goes to places 2 and 14.
        points[slot->n_points + state->stored] = value;
        state->stored++;
    }
}

static void read_colours(const char *text, int32_t *colours, int n)
{
    const char *p = text;
    // Each call moves p on, so the next colour is read from where the last one ended.
    for (int i = 0; i < n; i++) colours[i] = read_colour_field(p, &p);
}

// Tries the two kept blocks first, since their lines are found by table or by range, and leaves
// the rest to the switch. The sets, equivalences and aliases need settings_read_finish after the
// last line to be complete.
void settings_line_read(model_hnd model, tag_settings_read *state, int number, char *text)
{
    tag_model_settings *s = settings_of(model);
    if (!s) return;
    tag_settings_lines *f = settings_lines(s);
    tag_run_request *request = model_run_request(model);
    auto text_to = [&](uint32_t *field, uint32_t spare) { set_settings_text(s, field, text, spare); };

    // line 71 is read back too, so that its value survives a save
    if (int a = block_a_index(number); a >= 0) {
        tag_kept_block_a *block = kept_block_a(s, 1);
        if (block) read_i32(text, &block->values[a]);
        return;
    }
    for (int i = 0; i < 3; i++) {
        if (number == block_a_short_lines[i] || number == block_a_long_lines[i]) {
            tag_kept_block_a *block = kept_block_a(s, 1);
            if (!block) return;
            if (number == block_a_short_lines[i]) read_fixed(text, block->short_texts[i], fixed_text_short);
            else read_fixed(text, block->long_texts[i], fixed_text_long);
            return;
        }
    }
    if (number >= 60 && number <= 70) {
        tag_kept_block_b *block = kept_block_b(s, 1);
        if (!block) return;
        if (number == 60) read_fixed(text, block->text, fixed_text_short);
        else if (number == 70) read_i32(text, &block->present);
        else read_i32(text, &block->values[number - 61]);
        return;
    }

    switch (number) {
    case 1:
        if (*text) engine_services.add_display_run(model, -2, text, 1, 0);
        break;
    case 4: text_to(settings_field<uint32_t>(s, settings_time_base_name_byte), 0); break;
    case 5: text_to(&f->workbench_name, 0); break;
    case 9: if (request) text_to(&request->run_name, text_spare); break;
    case 120: text_to(&f->kept_text, text_spare); break;
    case 21: text_to(&f->run_info, text_spare); break;
    case 11: text_to(&f->payoff_file, text_spare); break;
    case 100: text_to(&f->payoff_file_2, text_spare); break;
    case 107: text_to(&f->kalman_params, text_spare); break;
    case 106: text_to(&f->kalman_payoff, text_spare); break;
    case 12: text_to(&f->optim_control, text_spare); break;
    case 101: text_to(&f->optim_control_2, text_spare); break;
    case 13: if (request) text_to(&request->data_runs, text_spare); break;
    case 28: text_to(&f->script_second, text_spare); break;
    case 29: text_to(&f->script_first, text_spare); break;
    case 18: if (request) text_to(&request->sens_control, text_spare); break;
    case 20: if (request) text_to(&request->sens_save_list, text_spare); break;
    case 35: text_to(settings_field<uint32_t>(s, settings_date_label_byte), 0); break;
    case 36: text_to(&f->date_format, 0); break;
    case 19: {
        int zoom, view;
        // A line with just one number sets the zoom and leaves the view as it was.
        int n = sscanf(text, "%d,%d", &zoom, &view);
        if (n >= 1) f->zoom_percent = static_cast<int16_t>(zoom);
        if (n >= 2) f->current_view = static_cast<int16_t>(view);
        break;
    }
    case 24: read_number(text, s, settings_axis_start_byte); break;
    case 25: read_number(text, s, settings_axis_end_byte); break;
    case 26: read_number(text, s, settings_current_time_byte); break;
    case 91: read_number(text, s, settings_lines_byte(active_initial_1)); break;
    case 90: read_number(text, s, settings_lines_byte(active_initial_2)); break;
    case 15: {
        // The zeros matter: numbers missing from a short line are stored as 0 here, while most
        // other lines keep the old value.
        int v[6] = {};
        sscanf(text, "%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        f->payoff_flag = static_cast<uint8_t>(v[0]);
        f->based_on_flag = static_cast<uint8_t>(v[1]);
        f->kalman_option = static_cast<uint8_t>(v[2]);
        if (request) request->integration = static_cast<uint8_t>(v[3]);
        f->payoff_number = static_cast<uint8_t>(v[4]);
        // The sixth number is parsed but not kept, so the next save writes 0 in its place.
        f->line15_sixth = 0;
        break;
    }
    case 27: read_int(text, &state->option_27); break;
    case 34: read_int(text, &state->option_34); break;
    case 99: read_byte(text, &f->byte_99); break;
    case 42: read_byte(text, &f->byte_42); break;
    case 113: read_byte(text, &f->timing_flag); break;
    case 72: read_byte(text, &f->byte_72); break;
    case 73: read_byte(text, &f->byte_73); break;
    case 37: read_i32(text, &f->base_year); break;
    case 38: read_byte(text, &f->base_month); break;
    case 39: read_byte(text, &f->base_day); break;
    case 40: read_byte(text, &f->date_time_unit); break;
    case 95: read_i32(text, &f->separate_working); break;
    case 96: read_i32(text, &f->view_zoom_form); break;
    case 97: read_i32(text, &f->protection); break;
    case 98: read_i32(text, &f->option_98); break;
    case 77: read_i32(text, &f->reform_option_1); break;
    case 78: read_i32(text, &f->reform_option_2); break;
    case 102: read_byte(text, &f->byte_102); break;
    case 108: read_byte(text, &f->byte_108); break;
    case 93: read_i32(text, &f->equation_order); break;
    case 94: read_i32(text, &f->equation_text_mode); break;
    case 92: read_i32(text, &f->line_92); break;
    case 87: read_i32(text, &f->line_87); break;
    case 75: read_fixed(text, f->dictionary, fixed_text_short); break;
    case 103: {
        int v[5];
        // sscanf gives -1 for an empty line, so the loop below does not run. A short line changes
        // just the leading entries.
        int n = sscanf(text, "%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4]);
        for (int i = 0; i < n; i++) f->appearance[i] = static_cast<uint8_t>(v[i]);
        break;
    }
    case 105: {
        int v[10];
        int n = sscanf(text, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                       &v[7], &v[8], &v[9]);
        for (int i = 0; i < n; i++) f->after_run_actions[i] = v[i];
        break;
    }
    case 104: {
        // A copy is passed as the base because the same field is also the destination.
        yfont base = f->sketch_font;
        const char *p = text;
        // p is left behind the font text, which is where the five colours begin.
        read_font_field(&f->sketch_font, text, &base, &p);
        int32_t c[5];
        read_colours(p, c, 5);
        // written as colours 2, 4, 3, 5, 1
        f->colours[1] = c[0];
        f->colours[3] = c[1];
        f->colours[2] = c[2];
        f->colours[4] = c[3];
        f->colours[0] = c[4];
        f->appearance_set = 1;
        break;
    }
    case 109: read_colours(text, f->more_colours, 4); break;
    case 114: {
        yfont base = f->second_font;
        read_font_field(&f->second_font, text, &base, nullptr);
        break;
    }
    case 22: state->equivalences.emplace_back(text); break;
    case 30: state->aliases.emplace_back(text); break;
    case 74:
        // The list is created when the first word arrives; later lines append to it.
        if (!s->spell_words) s->spell_words = string_list_create();
        string_list_add(s->spell_words, text);
        break;
    case 31: read_set_line(s, state, text); break;
    case 32: read_slot_line(model, s, state, text); break;
    case 33: read_points_line(s, state, text); break;
    // read back so that a save keeps what the writer wrote
    case 14: text_to(&f->based_on_run, text_spare); break;
    case 17: text_to(&f->setup_text, text_spare); break;
    case 23: {
        float v;
        if (sscanf(text, "%g", &v) == 1) f->based_on_time = v;
        break;
    }
    case 41: read_i32(text, settings_field<int32_t>(s, settings_dates_shown_byte)); break;
    default:
        // 6, 112, 83, 84, 85 are known and carry nothing; unknown numbers are skipped
        break;
    }
}

void store_alias_list(tag_model_settings *s, const std::vector<std::string> &aliases)
{
    tag_hblk_head **heap = settings_heap(s);
    uint32_t *field = settings_field<uint32_t>(s, settings_alias_list_byte);
    // The strings are packed one after another, each with its terminator, and an extra zero ends
    // the list. "ab" and "c" need 3 + 2 + 1 = 6 bytes.
    size_t total = 1;
    for (const std::string &a : aliases) total += a.size() + 1;
    uint32_t off = hblk_heap_alloc(heap, static_cast<uint32_t>(total), 1, 0);
    // The old list is still in place at this point, so a failed allocation loses nothing.
    if (!off) return;
    char *out = hblk_text(heap, off);
    for (const std::string &a : aliases) {
        memcpy(out, a.c_str(), a.size() + 1);
        out += a.size() + 1;
    }
    *out = 0;
    // The old block is freed only after the new one has been filled.
    if (*field) hblk_heap_free(heap, *field);
    *field = off;
}

static void store_equivalences(tag_model_settings *s, const std::vector<std::string> &lines)
{
    size_t total = 1;
    // With a null output the call just returns the length. The second pass below makes the same
    // calls with a real buffer, so both passes must agree on each line's size.
    for (const std::string &line : lines) total += split_equivalence_line(line.c_str(), nullptr);
    tag_hblk_head **heap = settings_heap(s);
    uint32_t off = hblk_heap_alloc(heap, static_cast<uint32_t>(total), 1, 0);
    // On failure the earlier equivalences stay in force.
    if (!off) return;
    char *out = hblk_text(heap, off);
    for (const std::string &line : lines) out += split_equivalence_line(line.c_str(), out);
    *out = 0;
    uint32_t old = units_equivalences_offset(s);
    if (old) hblk_heap_free(heap, old);
    set_units_equivalences_offset(s, off);
}

void settings_read_finish(model_hnd model, tag_settings_read *state)
{
    tag_model_settings *s = settings_of(model);
    if (!s) return;
    // No further line comes to close the last slot, so its points are compacted here.
    finish_set(s, state);
    if (!state->equivalences.empty()) store_equivalences(s, state->equivalences);
    // Aliases are stored only when the settings have none yet, whereas equivalences that were read
    // replace the existing ones.
    if (!state->aliases.empty() && *settings_field<uint32_t>(s, settings_alias_list_byte) == 0)
        store_alias_list(s, state->aliases);
    tag_model_block *m = model_head(model);
    // A negative value means the line did not occur, and the model head then keeps its own option.
    if (state->option_27 >= 0) m->model_options = static_cast<uint8_t>(state->option_27);
    if (state->option_34 >= 0) m->byte_269 = static_cast<uint8_t>(state->option_34);
    state->equivalences.clear();
    state->aliases.clear();
    // Back to "not seen", so that the state can serve another section without carrying options
    // over.
    state->option_27 = state->option_34 = -1;
}

// --- writing -----------------------------------------------------------------------------

namespace {

// Writes lines to one descriptor and remembers whether every write went through.
struct line_writer {
    int descriptor;
    int mode;
    // Once false it stays false; later lines are still attempted, and the result is looked at when
    // the group is finished.
    bool ok = true;

    int text(int number, const char *value)
    {
        int r = write_settings_line(descriptor, number, value, mode);
        if (r < 0) ok = false;
        return r;
    }
    void text_if(int number, const char *value)
    {
        // An absent or empty text produces no line at all, so reading the section back leaves that
        // field untouched.
        if (value && *value) text(number, value);
    }
    void number(int number, double value)
    {
        if (write_settings_number(descriptor, number, mode, value) < 0) ok = false;
    }
    // Integers go out whole: "%lg" would keep six digits and the reader's "%d" would
    // take the mantissa of "1.23457e+06" for the value.
    void integer(int number, int32_t value) { format(number, "%d", value); }
    // The hidden object pointer counts as the first argument, which makes the format the third and
    // its values the fourth onwards.
    void format(int number, const char *fmt, ...) __attribute__((format(printf, 3, 4)))
    {
        char buffer[settings_line_max + 1];
        va_list args;
        va_start(args, fmt);
        // Text longer than the buffer is cut rather than written past its end.
        vsnprintf(buffer, sizeof buffer, fmt, args);
        va_end(args);
        text(number, buffer);
    }
};

}  // namespace

int write_working_lines(model_hnd model, int descriptor, int mode)
{
    tag_model_settings *s = settings_of(model);
    if (!s) return 0;
    line_writer w{descriptor, mode};
    tag_settings_lines *f = settings_lines(s);
    tag_run_request *request = model_run_request(model);

    uint32_t n_runs = s->display_run_count;
    // Limits the loop to the entries the record has room for, whatever the stored count says.
    if (n_runs > max_display_runs) n_runs = max_display_runs;
    for (uint32_t i = 0; i < n_runs; i++) {
        // Entries lie display_run_entry_bytes apart, and one word inside each holds the heap
        // offset of the run's name.
        uint32_t name = settings_field<uint32_t>(
            s, settings_display_runs_byte + i * display_run_entry_bytes)[display_run_name_word];
        w.text_if(1, settings_heap_text(s, name));
    }
    w.text_if(4, settings_heap_text(s, *settings_field<uint32_t>(s, settings_time_base_name_byte)));
    w.text_if(5, settings_heap_text(s, f->workbench_name));
    if (request) w.text_if(9, settings_heap_text(s, request->run_name));
    w.text_if(120, settings_heap_text(s, f->kept_text));
    w.format(19, "%d,%d", f->zoom_percent, f->current_view);
    w.text_if(21, settings_heap_text(s, f->run_info));
    w.number(24, settings_value<double>(s, settings_axis_start_byte));
    w.number(25, settings_value<double>(s, settings_axis_end_byte));
    w.number(26, settings_value<double>(s, settings_current_time_byte));

    if (tag_kept_block_a *a = kept_block_a(s, 0); a && a->values[0] != 0) {
        // The order of the lines differs from the order in the record, so each value is looked up
        // by its line number.
        for (int line : block_a_write_order) w.integer(line, kept_block_a(s, 0)->values[block_a_index(line)]);
        for (int i = 0; i < 3; i++) w.text(block_a_short_lines[i], kept_block_a(s, 0)->short_texts[i]);
        w.text(43, kept_block_a(s, 0)->long_texts[0]);
        w.text(47, kept_block_a(s, 0)->long_texts[2]);
        w.text(48, kept_block_a(s, 0)->long_texts[1]);
    }
    if (tag_kept_block_b *b = kept_block_b(s, 0); b && b->present != 0) {
        w.text(60, kept_block_b(s, 0)->text);
        for (int i = 0; i < 9; i++) w.integer(61 + i, kept_block_b(s, 0)->values[i]);
        w.integer(70, kept_block_b(s, 0)->present);
    }
    return w.ok ? 1 : 0;
}

static void write_refmode_sets(model_hnd model, tag_model_settings *s, line_writer &w)
{
    for (int32_t k = 0; k < refmode_set_count(s); k++) {
        tag_refmode_set *set = refmode_set(s, k);
        if (!set) continue;
        // The reader uses this count only to size the set's room, so a slot passed over below for
        // lack of points does no harm.
        w.format(31, "%d,%s", set->n_used, hblk_text(set->store, set->name));
        for (int32_t i = 0; i < set->n_used; i++) {
            tag_refmode_slot *slot = refmode_slot(set, i);
            float *points = refmode_points(set, slot);
            if (!points) continue;
            // A symbol without a name is written as "?", which keeps the line in its usual form.
            std::string name = symbol_name_text(model, slot->variable) ? symbol_name_text(model, slot->variable) : "?";
            if (slot->n_elements > 0) {
                name += '[';
                // Elements are joined inside one pair of brackets, as in "x[a,b]", the form the
                // reader scans again. The loop stops at the eight places a slot has.
                for (uint32_t e = 0; e < slot->n_elements && e < 8; e++) {
                    if (e) name += ',';
                    const char *element = symbol_name_text(model, slot->elements[e]);
                    name += element ? element : "?";
                }
                name += ']';
            }
            w.format(32, "%d,%s", slot->n_points, name.c_str());
            std::string items;
            // 25 points come out as lines of 11, 10 and 4. The reader does not depend on this
            // division.
            int on_line = 0, limit = first_points_per_line;
            for (int32_t p = 0; p < slot->n_points; p++) {
                char item[64];
                char time[float_text_bytes], value[float_text_bytes];
                // Enough digits are written for the float to read back unchanged, so repeated
                // saves do not make the points drift.
                float_round_trip_text(points[p], time);
                float_round_trip_text(points[slot->n_points + p], value);
                snprintf(item, sizeof item, "(%s,%s),", time, value);
                items += item;
                if (++on_line == limit) {
                    w.text(33, items.c_str());
                    items.clear();
                    on_line = 0;
                    limit = points_per_line;
                }
            }
            // Writes the last, partly filled line; when the points ended exactly on a full line
            // there is nothing left to write.
            if (!items.empty()) w.text(33, items.c_str());
        }
    }
}

// Writes the settings that belong to the model, in a fixed order. Many lines are left out when
// their value is empty or zero. Gives 0 when there are no settings or a write failed, and
// otherwise 1.
int write_model_lines(model_hnd model, int descriptor, int mode)
{
    tag_model_settings *s = settings_of(model);
    if (!s) return 0;
    line_writer w{descriptor, mode};
    tag_settings_lines *f = settings_lines(s);
    tag_run_request *request = model_run_request(model);
    tag_model_block *m = model_head(model);

    for (const char *group = packed_units_equivalences(model); group && *group;) {
        const char *next = nullptr;
        w.text(22, write_units_equivalences(group, &next));
        // Stops when the call reports no further group or does not move on, which would otherwise
        // repeat the same line for ever.
        if (!next || next == group) break;
        group = next;
    }
    // the list lives in the heap, which a write never grows
    if (uint32_t aliases = *settings_field<uint32_t>(s, settings_alias_list_byte)) {
        // Steps from string to string over each terminator until the empty string that
        // store_alias_list puts at the end.
        for (const char *a = hblk_text(s->heap, aliases); *a; a += strlen(a) + 1) w.text(30, a);
    }
    write_refmode_sets(model, s, w);
    w.text_if(11, settings_heap_text(s, f->payoff_file));
    w.text_if(100, settings_heap_text(s, f->payoff_file_2));
    w.text_if(107, settings_heap_text(s, f->kalman_params));
    w.text_if(106, settings_heap_text(s, f->kalman_payoff));
    w.text_if(12, settings_heap_text(s, f->optim_control));
    w.text_if(101, settings_heap_text(s, f->optim_control_2));
    if (request) w.text_if(13, settings_heap_text(s, request->data_runs));  // a cut list warns
    w.text_if(28, settings_heap_text(s, f->script_second));
    w.text_if(29, settings_heap_text(s, f->script_first));
    w.text_if(14, settings_heap_text(s, f->based_on_run));
    if (!is_missing(f->based_on_time)) w.number(23, f->based_on_time);
    w.text_if(17, settings_heap_text(s, f->setup_text));
    if (request) {
        w.text_if(18, settings_heap_text(s, request->sens_control));
        w.text_if(20, settings_heap_text(s, request->sens_save_list));
    }
    // Without a run request the fourth number is written as 0, so the other five keep their
    // places.
    w.format(15, "%d,%d,%d,%d,%d,%d", f->payoff_flag, f->based_on_flag, f->kalman_option,
             request ? request->integration : 0, f->payoff_number, f->line15_sixth);
    w.format(27, "%d,", m->model_options);
    w.format(34, "%d,", m->byte_269);
    if (f->byte_99) w.integer(99, static_cast<int8_t>(f->byte_99));
    w.integer(42, static_cast<int8_t>(f->byte_42));
    if (f->timing_flag) w.integer(113, static_cast<int8_t>(f->timing_flag));
    w.integer(72, static_cast<int8_t>(f->byte_72));
    w.integer(73, static_cast<int8_t>(f->byte_73));
    if (const char *label = settings_heap_text(s, *settings_field<uint32_t>(s, settings_date_label_byte));
        label && *label) {
        w.text(35, label);
        w.text_if(36, settings_heap_text(s, f->date_format));
        w.integer(37, f->base_year);
        w.integer(38, f->base_month);
        w.integer(39, f->base_day);
        w.integer(40, f->date_time_unit);
        w.integer(41, *settings_field<int32_t>(s, settings_dates_shown_byte));
    }
    w.integer(95, f->separate_working);
    w.integer(96, f->view_zoom_form);
    w.integer(97, f->protection);
    if (f->option_98) w.integer(98, f->option_98);
    w.integer(77, f->reform_option_1);
    w.integer(78, f->reform_option_2);
    w.integer(102, static_cast<int8_t>(f->byte_102));
    if (f->byte_108) w.integer(108, static_cast<int8_t>(f->byte_108));
    w.integer(93, f->equation_order);
    w.integer(94, f->equation_text_mode);
    w.integer(92, f->line_92);
    w.number(91, settings_value<double>(s, settings_lines_byte(active_initial_1)));
    w.number(90, settings_value<double>(s, settings_lines_byte(active_initial_2)));
    w.integer(87, f->line_87);
    w.text(75, f->dictionary);
    tag_kept_block_a *a = kept_block_a(s, 0);
    w.text(43, a ? a->long_texts[0] : "");
    w.format(103, "%d,%d,%d,%d,%d", f->appearance[0], f->appearance[1], f->appearance[2], f->appearance[3],
             f->appearance[4]);
    const int32_t *act = f->after_run_actions;
    w.format(105, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", act[0], act[1], act[2], act[3], act[4], act[5], act[6], act[7],
             act[8], act[9]);
    {
        char *font = nullptr;
        // With no file given, the text is handed back through the pointer, so that it can share
        // one line with the colours.
        write_font_field(&f->sketch_font, nullptr, &font, 1, 1);
        char c[5][16];
        const int order[5] = {1, 3, 2, 4, 0};
        for (int i = 0; i < 5; i++) write_colour_field(f->colours[order[i]], nullptr, c[i]);
        w.format(104, "%s|%s|%s|%s|%s|%s", font, c[0], c[1], c[2], c[3], c[4]);
    }
    // -1 stands for a colour that is not set. One set colour is enough to write all four, because
    // the reader tells them apart by position.
    if (f->more_colours[0] != -1 || f->more_colours[1] != -1 || f->more_colours[2] != -1 ||
        f->more_colours[3] != -1) {
        char c[4][16];
        for (int i = 0; i < 4; i++) write_colour_field(f->more_colours[i], nullptr, c[i]);
        w.format(109, "%s|%s|%s|%s", c[0], c[1], c[2], c[3]);
    }
    for (int32_t i = 0; i < string_list_count(s->spell_words); i++) w.text(74, string_list_get(s->spell_words, i));
    if (f->second_font.face[0]) {
        char *font = nullptr;
        write_font_field(&f->second_font, nullptr, &font, 1, 1);
        w.text(114, font);
    }
    return w.ok ? 1 : 0;
}
