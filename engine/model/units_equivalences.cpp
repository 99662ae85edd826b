// Units equivalences: packing text lines, their text form, reading them from the settings
// keys into a model's settings record, and applying them to a model's unit symbols.
#include "engine/model/units_equivalences.h"

#include <cstdio>
#include <cstring>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/settings_file.h"

namespace {

// Slack added on top of what a line needs, so that several short lines fit before the packed list
// is reallocated.
constexpr int buffer_growth_extra = 50;

// Largest number of names in one line packed so far; sizes the name arrays of callers.
int max_names_seen = 0;

bool is_blank(unsigned char c)
{
    // Bytes from 0x80 belong to multi-byte characters, which are never blanks here.
    return c < 0x80 && (char_class_of(c) & char_white) != 0;
}

}  // namespace

// Call it first with a null out for the size, then with a buffer of at least that many bytes.
// "Month, Months" gives the bound 2 x 2 + 1 + 13 = 18, while packing it writes 7 + 8 + 1 = 16
// bytes.
int split_equivalence_line(const char *line, char *out)
{
    if (!line) line = "";
    if (!out) {
        int commas = 0;
        for (const char *p = line; *p; p++)
            if (*p == ',') commas++;
        return 2 * (commas + 1) + 1 + static_cast<int>(strlen(line));
    }
    int written = 0, names = 0;
    const char *p = line;
    while (*p) {
        while (*p && is_blank(static_cast<unsigned char>(*p))) p++;
        if (*p) {
            out[written++] = '-';
            // Blanks inside a name are kept. Those before the comma are copied first and then cut
            // back, at most to this position.
            int start = written;
            while (*p && *p != ',') out[written++] = *p++;
            while (written > start && is_blank(static_cast<unsigned char>(out[written - 1]))) written--;
            out[written++] = '\0';
            names++;
        }
        // A comma that ends the line adds no name, whereas an empty field in front of a comma is
        // stored as "-" alone.
        if (*p == ',') p++;
    }
    // An empty or blank line yields just this one byte, which read_units_equivalences relies on to
    // skip it.
    out[written++] = '\0';
    if (names > max_names_seen) max_names_seen = names;
    return written;
}

int units_equivalence_max_names() { return max_names_seen; }

// The caller must stop at a class that starts with NUL: that is the list's end, and *out_next
// would then point behind the list.
char *write_units_equivalences(const char *packed_class, const char **out_next)
{
    // Each name is counted with its "-" and its NUL. The text drops both and needs one comma
    // between names, so this length suffices.
    size_t length = 0;
    const char *p = packed_class;
    for (; *p; p += strlen(p) + 1) length += strlen(p) + 1;
    if (out_next) *out_next = p + 1;
    char *text = static_cast<char *>(scratch_alloc(length + 1));
    size_t used = 0;
    for (const char *name = packed_class; *name; name += strlen(name) + 1) {
        if (used) text[used++] = ',';
        const char *plain = name[0] == '-' ? name + 1 : name;
        memcpy(text + used, plain, strlen(plain));
        used += strlen(plain);
    }
    text[used] = '\0';
    return text;
}

char *read_units_equivalences(tag_model_settings *settings, void *dialog, int control_id, int *out_size)
{
    if (dialog) {
        report(0, msg_box_internal, "read_units_equivalences: no list box %d", control_id);
        return nullptr;
    }
    // Only a table loaded here is released below; one that was already loaded stays as it was.
    bool loaded_here = !ini_table_loaded() && read_ini_file(nullptr, nullptr, -1) == 1;
    char *packed = nullptr;
    int capacity = 0, used = 0;
    for (int i = 0; i < n_units_equivalence_keys; i++) {
        char key[16];
        snprintf(key, sizeof key, "Units%d", i + 1);
        if (!get_profile_string(key, "")) continue;  // a missing key is an empty line
        const char *line = text_path.line_buffer;
        int bound = split_equivalence_line(line, nullptr);
        // The extra byte keeps room for the NUL that ends the whole list, written after the loop.
        if (used + bound + 1 > capacity) {
            capacity += bound + buffer_growth_extra;
            packed = static_cast<char *>(sized_realloc(packed, static_cast<size_t>(capacity)));
        }
        // A line of blanks and commas packs an empty class, which would end the list
        // early and hide the lines behind it: it is left out.
        int written = split_equivalence_line(line, packed + used);
        // When used stays put, the next line overwrites the empty class.
        if (written > 1) used += written;
    }
    if (loaded_here) write_ini_file(0);

    if (!settings) {
        // No key was found, so the list is its final NUL alone and the reported size is 1.
        if (!packed) packed = static_cast<char *>(sized_alloc(1));
        packed[used] = '\0';
        if (out_size) *out_size = used + 1;
        return packed;
    }
    tag_hblk_head **heap = settings->heap;
    if (uint32_t old = units_equivalences_offset(settings); old && heap) hblk_heap_free(heap, old);
    // Cleared before the allocation, so the record never refers to the freed block if there is
    // nothing to store or the allocation fails.
    set_units_equivalences_offset(settings, 0);
    if (used > 0 && heap) {
        uint32_t off = hblk_heap_alloc(heap, static_cast<uint32_t>(used + 1), 1, 0);
        if (off) {
            memcpy(hblk_bytes(heap, off), packed, static_cast<size_t>(used));
            hblk_bytes(heap, off)[used] = '\0';
            set_units_equivalences_offset(settings, off);
        }
    }
    sized_free(packed);
    if (out_size) *out_size = 0;
    return nullptr;
}

// Classes are not merged across calls: after "A,B" and then "B,C", B and C have B as
// representative while A keeps A.
uint32_t apply_units_equivalence(model_hnd model, const char *names)
{
    if (!model_head(model) || !names) return 0;
    uint32_t representative = 0;
    for (const char *name = names; *name; name += strlen(name) + 1) {
        char *writable = scratch_strdup(name);  // lookups normalise the text in place
        uint32_t sym = find_symbol(model, writable, 0);
        tag_sym_entry *entry = sym_entry(model, sym);
        if (!entry || entry->type != UNITS) continue;
        // The first name need not win: if "Month" is no unit of the model but "Months" is,
        // "Months" represents the class.
        if (!representative) representative = sym;
        entry->units = representative;
    }
    return representative;
}

uint32_t units_equivalences_offset(const tag_model_settings *settings)
{
    uint32_t off;
    // Copied bytewise because the offset is addressed by byte position, not through a member of
    // the record.
    memcpy(&off, reinterpret_cast<const unsigned char *>(settings) + settings_units_equivalences_byte, sizeof off);
    return off;
}

void set_units_equivalences_offset(tag_model_settings *settings, uint32_t off)
{
    memcpy(reinterpret_cast<unsigned char *>(settings) + settings_units_equivalences_byte, &off, sizeof off);
}

// The result points into the settings heap and is not the caller's to free.
// read_units_equivalences frees that block when it replaces the list, so fetch the pointer again
// afterwards.
const char *packed_units_equivalences(model_hnd model)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->settings || !head->settings->heap) return nullptr;
    uint32_t off = units_equivalences_offset(head->settings);
    return off ? reinterpret_cast<const char *>(hblk_bytes(head->settings->heap, off)) : nullptr;
}
