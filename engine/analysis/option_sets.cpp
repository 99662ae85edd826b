// Writing and reading option-set lines by a settings record's descriptor table.
#include "engine/analysis/option_sets.h"

#include <cstdlib>
#include <cstring>

#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/yfont.h"

namespace {

// Types from 7 up are themselves the size of a text buffer, so type 7 is a buffer of seven bytes:
// six characters and the terminator.
constexpr int first_text_type = 7;

// The constant is narrowed to float before the comparison, because a stored float widened to
// double need not equal the double constant.
bool is_float_missing(float v) { return v == static_cast<float>(missing_value); }

bool line_end(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// A line end inside a value would split the line that holds it: it is written as a blank.
void put_field_text(FILE *file, const char *text, size_t n)
{
    for (size_t i = 0; i < n; i++) fputc(text[i] == '\n' || text[i] == '\r' ? ' ' : text[i], file);
}

}  // namespace

// Walks the descriptor table up to its negative offset and formats each field from its raw bytes.
// Fields carry no names in the line, so the order of the table is the format: a reader must use
// the same order.
void write_toptset(FILE *file, const void *record, const toptset_field *fields)
{
    if (!file || !record || !fields) return;
    const auto *bytes = static_cast<const unsigned char *>(record);
    for (const toptset_field *f = fields; f->offset >= 0; ++f) {
        const unsigned char *at = bytes + f->offset;
        if (f->type < 0) {
            report(0, msg_box_internal, "Unknown type %d in write_toptset", f->type);
            continue;
        }
        switch (f->type) {
        case toptset_int: {
            // The record is only known as bytes, so values are copied out instead of read through
            // a cast pointer that might be misaligned.
            int32_t v;
            memcpy(&v, at, sizeof v);
            fprintf(file, "%d,", v);
            break;
        }
        case toptset_byte: fprintf(file, "%d,", *at); break;
        case toptset_float: {
            float v;
            memcpy(&v, at, sizeof v);
            if (is_float_missing(v))
                fputs("NA,", file);
            else
                fprintf(file, "%g,", static_cast<double>(v));
            break;
        }
        case toptset_font: {
            yfont font;
            memcpy(&font, at, sizeof font);
            // The terminator goes into the copy, which bounds the face name for the text writer
            // and leaves the caller's const record unchanged.
            font.face[font_face_bytes - 1] = '\0';
            char *text = nullptr;
            write_font_field(&font, nullptr, &text, 1, 1);
            put_field_text(file, text, strlen(text));
            fputc(',', file);
            break;
        }
        case 4:
        case 5:
        case 6: {
            int32_t v;
            memcpy(&v, at, sizeof v);
            fprintf(file, "%ld,", static_cast<long>(v));
            break;
        }
        default: {
            // A text buffer of type bytes; a full buffer without terminator is cut.
            const char *text = reinterpret_cast<const char *>(at);
            // With type 8, a buffer holding eight characters and no terminator is written as its
            // first seven, which is also the most read_toptset stores.
            put_field_text(file, text, strnlen(text, static_cast<size_t>(f->type - 1)));
            fputc(',', file);
            break;
        }
        }
    }
    fputc('\n', file);
}

// Takes one comma-separated piece of the line per descriptor. Each branch parses from p, and the
// shared step at the end of the loop moves p past the next comma, whether or not the piece parsed.
void read_toptset(const char *line, void *record, const toptset_field *fields)
{
    if (!line || !record || !fields) return;
    auto *bytes = static_cast<unsigned char *>(record);
    const char *p = line;
    for (const toptset_field *f = fields; f->offset >= 0; ++f) {
        unsigned char *at = bytes + f->offset;
        if (f->type < 0) {
            report(0, msg_box_internal, "Unknown type %d in read_toptset", f->type);
        } else if (f->type >= first_text_type) {
            while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') p++;
            // Copying stops one byte short of the buffer size. With type 7 the text "abcdefgh,"
            // stores "abcdef", and the comma search below then skips the "gh".
            int n = 0;
            while (n < f->type - 1 && !line_end(*p) && *p != ',') at[n++] = static_cast<unsigned char>(*p++);
            at[n] = '\0';
        } else if (f->type == toptset_font) {
            // The font is parsed into a copy, so a failed parse leaves the record's font as it
            // was.
            yfont font;
            memcpy(&font, at, sizeof font);
            yfont current = font;
            const char *end = p;
            if (read_font_field(&font, p, &current, &end) != 0) {
                memcpy(at, &font, sizeof font);
                p = end;
            }
        } else if (f->type == toptset_float) {
            char *end = nullptr;
            double v = strtod(p, &end);
            // "NA" and other words do not parse; strtod would take "nan" and "inf".
            if (end != p && (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9'))) {
                // The test on the first character matters because strtod accepts more words than
                // the writer produces.
                float f32 = static_cast<float>(v);
                memcpy(at, &f32, sizeof f32);
            }
        } else {
            char *end = nullptr;
            long v = strtol(p, &end, 10);
            if (end != p) {
                // Only the low eight bits are kept: 300 is stored as 44 and -1 as 255.
                if (f->type == toptset_byte) {
                    *at = static_cast<unsigned char>(static_cast<unsigned long>(v) & 0xFF);
                } else {
                    int32_t v32 = static_cast<int32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu);
                    memcpy(at, &v32, sizeof v32);
                }
            }
        }
        const char *comma = strchr(p, ',');
        // Without a further comma the line is used up, and the remaining fields keep the values
        // the record came with.
        if (!comma) break;
        p = comma + 1;
    }
}
