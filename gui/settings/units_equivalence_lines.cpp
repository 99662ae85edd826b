// Units equivalence lines as the units page edits them.
#include "gui/settings/units_equivalence_lines.h"

#include <cstdio>
#include <cstring>

#include "engine/model/units_equivalences.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/settings_file.h"

namespace {

std::string packed_list(tag_model_settings *s)
{
    uint32_t off = units_equivalences_offset(s);
    if (!off || !s->heap) return std::string();
    const char *start = hblk_text(s->heap, off);
    const char *p = start;
    // a class is names, each ended by NUL, then one NUL; an empty class ends the list
    while (*p) {
        while (*p) p += strlen(p) + 1;
        p++;
    }
    // The inner NULs are kept but the one ending the list is not, the same form that
    // store_model_equivalence_lines builds and compares. "Person,People" and "Day,Days" give 15 +
    // 10 = 25 bytes.
    return std::string(start, static_cast<size_t>(p - start));
}

// The settings table for one operation: loaded here when nobody had it, released after.
struct ini_use {
    // There is no destructor, so a function that finds this true must itself end with
    // write_ini_file.
    bool loaded_here = false;
    bool ok = false;
    ini_use()
    {
        loaded_here = !ini_table_loaded();
        ok = !loaded_here || read_ini_file(nullptr, nullptr, 0) == 1;
    }
};

}  // namespace

std::vector<std::string> model_equivalence_lines(tag_model_settings *s)
{
    std::vector<std::string> lines;
    uint32_t off = s ? units_equivalences_offset(s) : 0;
    if (!off || !s->heap) return lines;
    const char *p = hblk_text(s->heap, off);
    while (*p) {
        const char *next = nullptr;
        char *line = write_units_equivalences(p, &next);
        if (line) lines.emplace_back(line);
        // Stops when the position does not move forward, which would otherwise loop for ever.
        if (!next || next <= p) break;
        p = next;
    }
    return lines;
}

bool store_model_equivalence_lines(tag_model_settings *s, const std::vector<std::string> &lines)
{
    std::string packed;
    for (const std::string &line : lines) {
        // a line of blanks and commas names no unit: it would pack to empty names
        if (line.find_first_not_of(" \t,") == std::string::npos) continue;
        // The first call, without a buffer, only measures; the second fills the room made from
        // that size.
        std::vector<char> room(static_cast<size_t>(split_equivalence_line(line.c_str(), nullptr)) + 1, '\0');
        int written = split_equivalence_line(line.c_str(), room.data());
        if (written > 1) packed.append(room.data(), static_cast<size_t>(written));
    }
    // Compared before the heap is touched, so an unchanged list keeps its block and offset.
    if (packed == packed_list(s)) return false;
    tag_hblk_head **heap = settings_heap(s);
    if (uint32_t old = units_equivalences_offset(s)) hblk_heap_free(heap, old);
    // Cleared before the allocation, so that if it fails the settings do not point at the freed
    // block. The result is still true then, since the old list is gone.
    set_units_equivalences_offset(s, 0);
    if (packed.empty()) return true;
    // One byte more than packed, for the NUL that ends the list.
    uint32_t off = hblk_heap_alloc(heap, static_cast<uint32_t>(packed.size() + 1), 1, 0);
    if (!off) return true;
    memcpy(hblk_bytes(heap, off), packed.data(), packed.size());
    hblk_bytes(heap, off)[packed.size()] = '\0';
    set_units_equivalences_offset(s, off);
    return true;
}

bool read_default_equivalence_lines(std::vector<std::string> *lines)
{
    lines->clear();
    ini_use ini;
    if (!ini.ok) return false;
    for (int n = 1; n <= n_units_equivalence_keys; n++) {
        char key[16];
        snprintf(key, sizeof key, "Units%d", n);
        // The text found is left in a shared buffer that the next lookup reuses, so it is copied
        // at once. Skipped keys leave no empty entry.
        if (get_profile_string(key, "")) lines->emplace_back(text_path.line_buffer);
    }
    // A table that was loaded before this call stays loaded for whoever uses it.
    if (ini.loaded_here) write_ini_file(0);
    return true;
}

bool write_default_equivalence_lines(const std::vector<std::string> &lines)
{
    ini_use ini;
    if (!ini.ok) return false;
    int n = 1;
    for (const std::string &line : lines) {
        char key[16];
        snprintf(key, sizeof key, "Units%d", n++);
        // An empty line still takes its number: with "" second, the third line goes under Units3,
        // and reading skips the gap.
        write_profile_string(key, line.c_str());
    }
    // A null value removes the key: after three lines, Units4 to Units100 go.
    for (; n <= n_units_equivalence_keys; n++) {
        char key[16];
        snprintf(key, sizeof key, "Units%d", n);
        write_profile_string(key, nullptr);
    }
    return write_ini_file(ini.loaded_here ? 1 : 3) == 1;
}
