// The publish settings record and its PublishSettings file.
#include "engine/files/publish_settings.h"

#include <cstdio>
#include <cstring>

#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/names.h"
#include "engine/runtime/scratch_record.h"
#include "engine/runtime/scratch.h"

namespace {

constexpr char signature[] = "PublishSettings";
// Length of the signature without its terminating null. Only this prefix is compared, so text
// after it on the line does not matter.
constexpr int signature_length = 15;

// Takes an unsigned char because the value indexes a table; a negative char would index before its
// start.
bool is_blank(unsigned char c)
{
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return true;
    // The table may still be null, in which case only the four characters above count as blank.
    // Bytes from 128 up are not blank, so multi-byte characters are not cut.
    return char_class_table && c < 128 && (char_class_table[c] & char_white);
}

// Next logical line (continuations joined) into *line: false at the end of the input.
bool next_line(const char **line)
{
    if (read_nonblank_line(0, '\\') == 0) return false;
    *line = text_path.current_line;
    // The line belongs to the shared text_path, so a caller copies what it keeps before reading
    // the next one.
    return true;
}

void append_node(tag_publish_file **list, const char *name)
{
    // The record comes zeroed, so next is already null and the node ends the list. Walking the
    // address of each link lets an empty list take the same path as a filled one.
    auto *node = scratch_record<tag_publish_file>();
    node->name = scratch_strdup(name);
    while (*list) list = &(*list)->next;
    *list = node;
}

}  // namespace

tag_publish_settings *new_publish_settings()
{
    return scratch_record<tag_publish_settings>();
}

void publish_settings_add_file(tag_publish_settings *record, const char *name) { append_node(&record->files, name); }

const char *publish_settings_file(const tag_publish_settings *record, int n)
{
    // Counts n down along the list: for n = 2 the tests see 2, 1, 0 and the third name is
    // returned. A negative n or one past the end runs off the list and gives null.
    for (tag_publish_file *f = record ? record->files : nullptr; f; f = f->next)
        if (n-- == 0) return f->name;
    return nullptr;
}

int publish_settings_file_count(const tag_publish_settings *record)
{
    int n = 0;
    for (tag_publish_file *f = record ? record->files : nullptr; f; f = f->next) n++;
    return n;
}

// Checks signature and version first, then reads the value lines in the order
// write_publish_settings writes them. Once the input has ended, line is set to null and the later
// steps are skipped, so a short file still gives a record.
tag_publish_settings *read_publish_settings(const char *path)
{
    if (!path || !push_line_input_file(path, 0, 0, -1)) return nullptr;
    const char *line = nullptr;
    int version = 0;
    // The tests run left to right and each reads the line it needs, so their order is the order of
    // the file. A version other than 561, such as 560, is refused.
    bool ok = next_line(&line) && compare_nocase_prefix(line, signature, signature_length) == 0 &&
              next_line(&line) && sscanf(line, "%d", &version) == 1 && version == publish_settings_version;
    if (!ok) {
        // The pushed input is popped on this path as well as at the end, so the input that was
        // current before the call is restored.
        pop_line_input();
        return nullptr;
    }
    tag_publish_settings *r = new_publish_settings();
    // Each line read leaves the fields of the lines after it at 0 when the file ends.
    if (next_line(&line)) sscanf(line, "%d,%d,%d,%d", &r->include_settings, &r->check_2, &r->check_3, &r->check_4);
    if (line && next_line(&line)) sscanf(line, "%d", &r->kind);
    else line = nullptr;
    if (line && next_line(&line))
        sscanf(line, "%d,%d,%d,%d,%d,%d", &r->option_1, &r->option_2, &r->option_3, &r->option_4, &r->option_5,
               &r->option_6);
    else line = nullptr;
    if (line && next_line(&line)) {
        // Signed because the writer prints these bytes as signed numbers: 255 is written as -1,
        // read as -1 and cast back to 255. In the file restrict_b stands before restrict_a, the
        // reverse of their order in the record.
        signed char b = 0, a = 0, carried = 0, use = 0;
        sscanf(line, "%hhd,%hhd,%hhd,%hhd", &b, &a, &carried, &use);
        r->restrict_b = static_cast<uint8_t>(b);
        r->restrict_a = static_cast<uint8_t>(a);
        r->carried = static_cast<uint8_t>(carried);
        r->use_password = static_cast<uint8_t>(use);
    } else {
        line = nullptr;
    }
    if (line && next_line(&line)) {
        if (*line) r->password = scratch_strdup(line);
    } else {
        line = nullptr;
    }
    // Set before the line is read, so a file that ends early gives an empty description, not a
    // null one.
    r->description = scratch_strdup("");
    if (line && next_line(&line)) {
        r->description = scratch_strdup(line);
        while (next_line(&line)) {
            // Copied before trimming, which writes nulls into the text. Only trailing blanks go;
            // leading ones stay part of the name.
            char *name = scratch_strdup(line);
            size_t n = strlen(name);
            while (n > 0 && is_blank(static_cast<unsigned char>(name[n - 1]))) name[--n] = 0;
            if (n > 0) append_node(&r->files, name);
        }
    }
    pop_line_input();
    return r;
}

int write_publish_settings(const tag_publish_settings *r, const char *path)
{
    FILE *out = path ? file_fopen(path, "w") : nullptr;
    if (!out) return 0;
    fprintf(out, "PublishSettings\n%d\n", publish_settings_version);
    fprintf(out, "%d,%d,%d,%d\n", r->include_settings, r->check_2, r->check_3, r->check_4);
    fprintf(out, "%d\n", r->kind);
    fprintf(out, "%d,%d,%d,%d,%d,%d\n", r->option_1, r->option_2, r->option_3, r->option_4, r->option_5,
            r->option_6);
    fprintf(out, "%d,%d,%d,%d\n", static_cast<int8_t>(r->restrict_b), static_cast<int8_t>(r->restrict_a),
            static_cast<int8_t>(r->carried), static_cast<int8_t>(r->use_password));
    // The password is never written: the file is plain text, and a password kept there
    // could be read by anyone who can read the file. The line stays, empty, for the layout.
    fputc('\n', out);
    if (r->description) {
        // The description must stay on one line, as the reader takes every line after it for a
        // file name. CR LF therefore becomes two spaces.
        for (const char *c = r->description; *c; c++) fputc(*c == '\r' || *c == '\n' ? ' ' : *c, out);
    }
    fputc('\n', out);
    for (tag_publish_file *f = r->files; f; f = f->next) fprintf(out, "%s\n", f->name ? f->name : "");
    // Asked before fclose, after which the stream may not be touched. fclose is checked too,
    // because buffered text may be written only then and a full disk show up there.
    bool ok = !ferror(out);
    if (fclose(out) != 0) ok = false;
    return ok ? 1 : 0;
}

// Takes the head by value, so it can append behind an existing node but could not hand a first
// node back to the caller.
void add_listed_files(tag_publish_file *files, tag_hblk_head **store, uint32_t text_off, int extension_kind)
{
    if (!files || !store || !text_off) return;
    const char *text = hblk_text(store, text_off);
    if (!text || !*text) return;
    // Commas and trailing blanks are overwritten with nulls below, so the work is done on a copy
    // and the text in the store stays whole.
    char *copy = scratch_strdup(text);
    // With the save list kind, "a.lst, B, ,A.LST" adds a.lst and B.lst: the blank item is dropped
    // and the last one matches the first.
    for (char *item = copy; item;) {
        char *comma = strchr(item, ',');
        if (comma) *comma = 0;
        char *next = comma ? comma + 1 : nullptr;
        while (is_blank(static_cast<unsigned char>(*item))) item++;
        size_t n = strlen(item);
        while (n > 0 && is_blank(static_cast<unsigned char>(item[n - 1]))) item[--n] = 0;
        char *name = n ? change_extension(item, extension_kind, 0) : nullptr;
        if (name && *name) {
            bool listed = false;
            // Compared after the extension is put on, so that a name given with and without it
            // counts as one file. Names appended in earlier rounds are seen too.
            for (tag_publish_file *f = files; f && !listed; f = f->next) listed = compare_nocase(f->name, name) == 0;
            if (!listed) append_node(&files, name);
        }
        item = next;
    }
}
