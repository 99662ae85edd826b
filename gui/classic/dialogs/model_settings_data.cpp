// Reference-mode datasets of the model settings dialog, their text file, and the model
// lookups the dialog's pages need.
#include "gui/classic/dialogs/model_settings_data.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/refmode_store.h"
#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/utf8_text.h"

namespace {

// Moves reference-mode datasets between the model's settings, a list of editable copies and a text
// file. Copies are taken first, the list is changed, and storing it back applies the difference:
// set_index ties a copy to its stored set, and a negative one asks for a new set. In the text form
// a name line heads its lines of time and value, and the reader resolves those names against the
// model. Apart from that flow, the code writes the names of the model's data variables to a chosen
// file and measures nested text lists.
constexpr uint8_t slot_kind_data = 5;

uint32_t symbol_named(model_hnd model, const char *name)
{
    if (!name || !*name) return 0;
    // find_symbol takes a writable buffer, so it gets a copy and the caller's text stays
    // untouched.
    std::string copy = name;
    return find_symbol(model, copy.data(), 0);
}

// The display name of the element a key names: "name" or "name[e1,e2]".
std::string key_text(model_hnd model, const tag_var_element &key)
{
    std::string text = key.variable ? symbol_display_name(model, key.variable, 0) : "";
    if (key.n_elements <= 0) return text;
    text += '[';
    // At most 8 elements are printed, matching the limit in resolve_var_ref; an element without a
    // symbol prints as "?".
    for (int32_t i = 0; i < key.n_elements && i < 8; i++) {
        if (i) text += ',';
        text += key.elements[i] ? symbol_display_name(model, key.elements[i], 0) : "?";
    }
    return text + ']';
}

bool starts_a_point(const char *line)
{
    while (*line == ' ' || *line == '\t') line++;
    // The cast matters because isdigit is undefined for negative values, which the bytes of UTF-8
    // names give where char is signed.
    return std::isdigit(static_cast<unsigned char>(*line)) || *line == '+' || *line == '-' || *line == '.';
}

// Two numbers, the second after the first word; false unless both read.
bool read_point(const char *line, float *time, float *value)
{
    char *end = nullptr;
    const double t = std::strtod(line, &end);
    if (end == line) return false;
    // The second number is read from where the first ended: "10 2.5" gives 10 and 2.5, while "10"
    // alone or "3x 4" fails because nothing converts there.
    const char *rest = end;
    char *after = nullptr;
    const double v = std::strtod(rest, &after);
    if (after == rest) return false;
    *time = static_cast<float>(t);
    *value = static_cast<float>(v);
    return true;
}

void keep_entry(tag_refmode_dataset *dataset, tag_refmode_points &entry, bool resolved)
{
    // An entry whose name did not resolve, or that gathered no points, is dropped. Either way it
    // is emptied for the next name.
    if (resolved && !entry.times.empty()) dataset->entries.push_back(std::move(entry));
    entry = tag_refmode_points{};
}

}  // namespace

int resolve_var_ref(model_hnd model, const tag_var_ref *parsed, tag_var_element *out)
{
    *out = tag_var_element{};
    if (!parsed || !parsed->name) return 0;
    out->variable = symbol_named(model, parsed->name);
    int found = out->variable != 0;
    const int n = parsed->subscript_count < 8 ? parsed->subscript_count : 8;
    for (int i = 0; i < n; i++) {
        out->elements[i] = symbol_named(model, parsed->subscripts[i]);
        // One unknown subscript makes the whole reference fail, yet the loop goes on and out still
        // receives the parts that did resolve. Subscripts past the eighth are ignored.
        if (!out->elements[i]) found = 0;
    }
    out->n_elements = n;
    return found;
}

int remove_handle_at(int index, std::vector<tag_refmode_dataset> &array)
{
    // An index out of range changes nothing and still returns 1. Only the list is edited; the
    // model loses the set when store_refmode_datasets finds its index missing.
    if (index >= 0 && index < static_cast<int>(array.size())) array.erase(array.begin() + index);
    return 1;
}

// The size in bytes includes the final empty text. The groups "a","b" and "c" take 5 and 3 bytes,
// and the closing byte makes 9; an empty list gives 1 and null gives 0.
size_t nested_list_size(const char *list)
{
    if (!list) return 0;
    const char *p = list;
    // a group is texts up to an empty one; the list ends with an empty group
    while (*p) {
        while (*p) p += std::strlen(p) + 1;
        p++;  // the empty text that ends the group
    }
    return static_cast<size_t>(p - list) + 1;
}

std::vector<tag_refmode_dataset> copy_refmode_datasets(model_hnd model)
{
    std::vector<tag_refmode_dataset> out;
    tag_model_settings *s = settings_of(model);
    if (!s) return out;
    for (int32_t i = 0; i < refmode_set_count(s); i++) {
        tag_refmode_set *set = refmode_set(s, i);
        if (!set) continue;
        tag_refmode_dataset dataset;
        // The index identifies the set when the list is stored again, so it must not be renumbered
        // as the list is edited.
        dataset.set_index = i;
        dataset.name = set->store && set->name ? hblk_text(set->store, set->name) : "";
        for (int32_t e = 0; e < set->n_used; e++) {
            tag_refmode_slot *slot = refmode_slot(set, e);
            const float *points = refmode_points(set, slot);
            if (!points || slot->n_points <= 0) continue;
            tag_refmode_points entry;
            entry.key = *refmode_slot_key(slot);
            // One block holds all times and then all values: with 3 points, floats 0 to 2 are
            // times and 3 to 5 are values.
            entry.times.assign(points, points + slot->n_points);
            entry.values.assign(points + slot->n_points, points + 2 * slot->n_points);
            dataset.entries.push_back(std::move(entry));
        }
        out.push_back(std::move(dataset));
    }
    return out;
}

int store_refmode_datasets(model_hnd model, const std::vector<tag_refmode_dataset> &datasets)
{
    tag_model_settings *s = settings_of(model);
    if (!s) return 0;
    // sets the list no longer holds go, the last first so that the indexes hold
    std::vector<bool> kept(static_cast<size_t>(refmode_set_count(s)), false);
    for (const tag_refmode_dataset &d : datasets)
        if (d.set_index >= 0 && d.set_index < static_cast<int32_t>(kept.size())) kept[static_cast<size_t>(d.set_index)] = true;
    const int32_t current = current_refmode_set_index(s);
    for (int32_t i = static_cast<int32_t>(kept.size()) - 1; i >= 0; i--)
        if (!kept[static_cast<size_t>(i)]) remove_refmode_set(s, i);
    // Removal can leave the current index past the end; it then moves to the last remaining set.
    if (current >= refmode_set_count(s)) set_current_refmode_set_index(s, refmode_set_count(s) - 1);
    for (const tag_refmode_dataset &d : datasets) {
        // Sets that already exist are left as they are, so changes to the name or points of such a
        // copy are not written.
        if (d.set_index >= 0) continue;
        if (!new_refmode_set(s, d.name.c_str(), 10)) return 0;
        for (const tag_refmode_points &entry : d.entries)
            if (store_refmode_points(s, &entry.key, entry.times.data(), entry.values.data(),
                                     static_cast<int32_t>(entry.times.size())) < 0)
                return 0;
    }
    return 1;
}

int write_refmode_text(model_hnd model, const tag_refmode_dataset &dataset, const char *path)
{
    FILE *out = path ? std::fopen(path, "w") : nullptr;
    if (!out) return 0;
    for (const tag_refmode_points &entry : dataset.entries) {
        if (entry.times.empty()) continue;
        std::fprintf(out, "%s\n", key_text(model, entry.key).c_str());
        for (size_t i = 0; i < entry.times.size() && i < entry.values.size(); i++)
            std::fprintf(out, "%g %g\n", static_cast<double>(entry.times[i]), static_cast<double>(entry.values[i]));
    }
    // Buffered output may only fail when the file is closed, so the result of fclose decides
    // success.
    return std::fclose(out) == 0 ? 1 : 0;
}

int read_refmode_text(model_hnd model, const char *path, tag_refmode_dataset *dataset)
{
    FILE *in = path ? std::fopen(path, "r") : nullptr;
    if (!in) return 0;
    // Reading goes into a copy that starts with the caller's entries, so new ones are appended,
    // and the caller's dataset stays unchanged if the file does not open.
    tag_refmode_dataset read = *dataset;
    tag_refmode_points entry;
    bool in_entry = false, resolved = false;
    char *line = nullptr;
    size_t room = 0;
    ssize_t length;
    while ((length = getline(&line, &room, in)) >= 0) {
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = 0;
        if (starts_a_point(line)) {
            float t = 0, v = 0;
            // Points before the first name, points under an unresolved name and lines without two
            // numbers are skipped silently.
            if (in_entry && resolved && read_point(line, &t, &v)) {
                entry.times.push_back(t);
                entry.values.push_back(v);
            }
            continue;
        }
        // The name is scanned in a copy because the scanner gets a writable buffer, while the
        // message below still needs the line as read.
        std::string text = line;
        tag_var_ref ref{};
        if (!scan_var_name(text.data(), &ref, 0, 0)) continue;
        // The previous entry must be kept before resolve_var_ref writes the new key, since both
        // use the same entry variable.
        if (in_entry) keep_entry(&read, entry, resolved);
        in_entry = true;
        resolved = resolve_var_ref(model, &ref, &entry.key) == 1;
        if (!resolved) report(0, msg_error, GetResourceString(msg_refmode_not_in_model), line);
    }
    // No further name line follows the last entry, so it is kept here.
    if (in_entry) keep_entry(&read, entry, resolved);
    std::free(line);
    std::fclose(in);
    *dataset = std::move(read);
    return 1;
}

int save_data_variable_names(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return 0;
    std::vector<std::string> names;
    // Level and auxiliary slots are numbered in one run, so the sum of both counts bounds the
    // walk.
    const int64_t n_slots = static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
    for (int64_t slot = 0; m->slot_types && slot < n_slots; slot++)
        if (m->slot_types[slot] == slot_kind_data) names.emplace_back(slot_display_name(model, slot));
    // This is tested before the prompt, so no file name is asked for when there is nothing to
    // write.
    if (names.empty()) {
        report(0, msg_box_error, "%s", GetResourceString(msg_no_data_variables));
        return 0;
    }
    char *path = prompt_file_name(GetResourceString(msg_save_data_names_title), "", 3, 0, 0, 0, 0, 0, "dat");
    // No path chosen ends the call without a message.
    if (!path || !*path) return 0;
    FILE *out = std::fopen(path, "w");
    if (!out) {
        report(0, msg_box_error, GetResourceString(msg_data_names_not_written), path);
        return 0;
    }
    for (const std::string &name : names) std::fprintf(out, "%s\n", name.c_str());
    return std::fclose(out) == 0 ? 1 : 0;
}
