// Stored equation text: cutting an equation's part of the scanner's token log into the
// model's text pool, and printing a stored text back token by token.
#include "engine/model/stored_text.h"

#include <array>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/number_format.h"

namespace {

// Long comments and literals are written in pieces of at most this many bytes.
constexpr int piece_limit = 1022;

constexpr bool has_symbol_payload(int c)
{
    switch (c) {
    case UNITS:
    case FUNCTION:
    case VFUNCTION:
    case PQV_FUNC:
    case PQV_FUNC_CHECK:
    case CONSTDEF_FUNC:
    case DATADEF_FUNC:
    case NAME:
    case MACRONAME:
    case MACROUNIT:
    case DELAY_FUNCTION:
    case MEMORY_FUNCTION:
    case LOOKUPDEF_FUNC:
    case VSFUNCTION:
    case SUBDEF_FUNC:
    case NUMBER:
        return true;
    default:
        return false;
    }
}

bool is_blank_token(int c) { return c == SPACE_TOKEN || c == MSPACE_TOKEN || c == EOL_TOKEN || c == TAB_TOKEN; }

uint32_t read_u32(const unsigned char *p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// Writes text[0..n) as one piece.
void put_piece(const char *text, size_t n)
{
    char buffer[piece_limit + 2];
    memcpy(buffer, text, n);
    buffer[n] = 0;
    write_text(buffer);
}

// code is the token's: names of variables and macro entries are written so that they
// scan back as the same names; units and built-ins as they are.
void put_symbol_name(model_hnd model, int code, uint32_t sym)
{
    uint8_t saved = parse_state.macro_expanding;
    if (code == MACRONAME || code == MACROUNIT) parse_state.macro_expanding = 1;
    const char *name = symbol_display_name(model, sym, 0);
    parse_state.macro_expanding = saved;
    if (code == NAME || code == MACRONAME) name = equation_name_text(name);
    write_text(name ? name : "");
}

// value as the shortest text that reads back as it (float_round_trip_text). Whole numbers
// below a million come out as their digits and are written here without printf: numbers
// are the most common token after names.
const char *float_text_g(float value, char *out, size_t size)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e6f && !(value == 0 && std::signbit(value))) {
        auto whole = static_cast<int32_t>(value);
        uint32_t magnitude = static_cast<uint32_t>(whole < 0 ? -whole : whole);
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        int k = 0;
        if (whole < 0) out[k++] = '-';
        while (n > 0) out[k++] = digits[--n];
        out[k] = 0;
        return out;
    }
    // Other values go through printf once per thread and value: a model repeats its
    // constants and lookup points. The cache only remembers printf's own answers, which
    // stay the same: the programs fix the numeric locale once at start.
    struct tag_g_cache {
        uint32_t bits[64];
        char text[64][16];
    };
    thread_local tag_g_cache cache{};
    uint32_t bits;
    memcpy(&bits, &value, 4);
    uint32_t row = (bits * 2654435761u) >> 26;
    if (cache.text[row][0] && cache.bits[row] == bits && size >= sizeof cache.text[row]) {
        memcpy(out, cache.text[row], sizeof cache.text[row]);
        return out;
    }
    char text[float_text_bytes];
    int n = float_round_trip_text(value, text);
    snprintf(out, size, "%s", text);
    if (n > 0 && static_cast<size_t>(n) < sizeof cache.text[row]) {
        memcpy(cache.text[row], out, static_cast<size_t>(n) + 1);
        cache.bits[row] = bits;
    }
    return out;
}

// Bytes of the comment body from its "{" through the brace that closes it (or up to the
// NUL when it is not closed).
int comment_length(const unsigned char *p)
{
    int depth = 0;
    int i = 0;
    for (; p[i]; i++) {
        if (p[i] == '{') depth++;
        else if (p[i] == '}' && --depth <= 0) return i + 1;
    }
    return i;
}

}  // namespace

namespace {

// The length of most tokens follows from their code alone; the rest read their bytes.
constexpr uint8_t length_from_bytes = 0xFF;
constexpr auto token_lengths = [] {
    std::array<uint8_t, 256> lengths{};
    for (int c = 0; c < 256; c++) {
        if (c == 0 || c == PIPE) lengths[c] = 0;
        else if (has_symbol_payload(c)) lengths[c] = 5;
        else if (c == COMMENT || c == LITERAL || c == LITERAL_TOKEN || c == BAD_TOKEN || c == MSPACE_TOKEN)
            lengths[c] = length_from_bytes;
        else lengths[c] = 1;
    }
    return lengths;
}();

int length_from_token_bytes(const unsigned char *p)
{
    switch (*p) {
    case COMMENT:
        return 1 + comment_length(p + 1);
    case BAD_TOKEN:
    case MSPACE_TOKEN:
        return p[1] ? 2 : 1;
    default:  // LITERAL, LITERAL_TOKEN
        return 1 + static_cast<int>(strlen(reinterpret_cast<const char *>(p + 1))) + 1;
    }
}

// Every token of every stored text is stepped over: inlined in the walks below.
[[gnu::always_inline]] inline int token_length(const unsigned char *p)
{
    uint8_t length = token_lengths[*p];
    return length != length_from_bytes ? length : length_from_token_bytes(p);
}

}  // namespace

int stored_token_length(const unsigned char *p) { return token_length(p); }

uint32_t token_log_text_start(uint32_t from)
{
    const unsigned char *log = reinterpret_cast<const unsigned char *>(parse_state.buffers.token_log);
    if (!log || from >= parse_state.token_log_length) return parse_state.token_log_length;
    const unsigned char *p = log + from;
    const unsigned char *limit = log + parse_state.token_log_length;
    while (p < limit && is_blank_token(*p)) p += token_length(p);
    return p < limit ? static_cast<uint32_t>(p - log) : parse_state.token_log_length;
}

namespace {

constexpr uint32_t no_mark = UINT32_MAX;

// The end the scanner marked for the text cut from `text`, or no_mark: a text cut
// elsewhere, or before its end was logged, has none.
uint32_t marked_text_end(uint32_t text, int units)
{
    uint32_t marked = no_mark;
    if (!units && text == 0 && parse_state.token_log_text_ended) marked = parse_state.token_log_text_end;
    if (units && text == parse_state.token_log_units_start && parse_state.token_log_units_ended)
        marked = parse_state.token_log_units_end;
    return marked <= parse_state.token_log_length ? marked : no_mark;
}

// The end of the last token that is no blank, walked from start up to the 0 that ends
// the part (or with units set a "["). Bytes past the length may be left over from an
// earlier item: the walk stops at the length as well.
unsigned char *walked_text_end(unsigned char *start, unsigned char *limit, int units)
{
    unsigned char *end = start;
    for (unsigned char *p = start; p < limit && *p;) {
        if (units && *p == LEFT_BRACKET) break;
        int step = token_length(p);
        if (step == 0) break;
        if (p + step > limit) break;
        if (!is_blank_token(*p)) end = p + step;
        p += step;
    }
    return end;
}

}  // namespace

uint32_t store_equation_text(model_hnd model, uint32_t text, int units)
{
    tag_model_block *mb = model_head(model);
    if (!mb || !parse_state.buffers.token_log || text >= parse_state.token_log_length) return 0;
    unsigned char *log = reinterpret_cast<unsigned char *>(parse_state.buffers.token_log);
    unsigned char *limit = log + parse_state.token_log_length;
    unsigned char *start = log + token_log_text_start(text);
    uint32_t marked = marked_text_end(text, units);
    unsigned char *end = marked != no_mark ? log + marked : walked_text_end(start, limit, units);
    if (end <= start) return 0;

    size_t n = static_cast<size_t>(end - start);
    uint32_t off = hblk_heap_alloc(mb->text_pool, static_cast<uint32_t>(n + 1), 1, 0);
    if (!off) return 0;
    unsigned char *dest = hblk_bytes(model_head(model)->text_pool, off);
    memcpy(dest, start, n);
    dest[n] = 0;
    return off;
}

uint32_t store_text_as_written(model_hnd model, const std::string &text)
{
    tag_model_block *mb = model_head(model);
    if (!mb || text.empty()) return 0;
    // the code, the text with its NUL, and the 0 that ends a stored text
    uint32_t off = hblk_heap_alloc(mb->text_pool, static_cast<uint32_t>(text.size() + 3), 1, 0);
    if (!off) return 0;
    unsigned char *dest = hblk_bytes(model_head(model)->text_pool, off);
    dest[0] = LITERAL_TOKEN;
    memcpy(dest + 1, text.c_str(), text.size() + 1);
    dest[text.size() + 2] = 0;
    return off;
}

namespace {
constexpr unsigned char unparsed_code_marker = 0xC0;
}  // namespace

uint32_t store_unparsed_equation(model_hnd model, const std::string &text, int code)
{
    tag_model_block *mb = model_head(model);
    if (!mb || text.empty()) return 0;
    // as store_text_as_written, then the marker and the code
    uint32_t off = hblk_heap_alloc(mb->text_pool, static_cast<uint32_t>(text.size() + 6), 1, 0);
    if (!off) return 0;
    unsigned char *dest = hblk_bytes(model_head(model)->text_pool, off);
    dest[0] = LITERAL_TOKEN;
    memcpy(dest + 1, text.c_str(), text.size() + 1);
    dest[text.size() + 2] = 0;
    dest[text.size() + 3] = unparsed_code_marker;
    dest[text.size() + 4] = static_cast<unsigned char>(code & 0xFF);
    dest[text.size() + 5] = static_cast<unsigned char>((code >> 8) & 0xFF);
    return off;
}

int unparsed_equation_code(model_hnd model, uint32_t eq)
{
    if (!equation_kept_as_written(model, eq)) return 0;
    const unsigned char *text = hblk_bytes(model_head(model)->text_pool, equation_record(model, eq)->text);
    const size_t end = strlen(reinterpret_cast<const char *>(text + 1)) + 2;
    if (text[end + 1] != unparsed_code_marker) return 0;
    return text[end + 2] | (text[end + 3] << 8);
}

bool equation_kept_as_written(model_hnd model, uint32_t eq)
{
    tag_model_block *mb = model_head(model);
    const tag_eq_rec *rec = mb && eq ? equation_record(model, eq) : nullptr;
    if (!rec || !rec->text) return false;
    const tag_expr_node *nodes = equation_nodes(model, eq);
    if (nodes && nodes->code != 0) return false;
    const unsigned char *text = hblk_bytes(mb->text_pool, rec->text);
    return text[0] == LITERAL_TOKEN && text[strlen(reinterpret_cast<const char *>(text + 1)) + 2] == 0;
}

const unsigned char *write_comment_text(const unsigned char *text)
{
    uint8_t saved_spacing = text_path.docprint_spacing;
    int32_t saved_indent = text_path.output_indent;
    text_path.docprint_spacing = 0;
    text_path.output_indent = 0;

    int n = comment_length(text);
    const char *piece = reinterpret_cast<const char *>(text);
    int piece_len = 0;
    for (int i = 0; i < n; i++) {
        piece_len++;
        if (text[i] == '\n' || piece_len >= piece_limit) {
            put_piece(piece, text[i] == '\n' ? piece_len - 1 : piece_len);
            write_text("\n");
            piece += piece_len;
            piece_len = 0;
        }
    }
    if (piece_len) put_piece(piece, piece_len);

    const unsigned char *after = text + n;
    const unsigned char *p = after;
    while (*p == SPACE_TOKEN || *p == TAB_TOKEN || (*p == MSPACE_TOKEN && p[1]))
        p += *p == MSPACE_TOKEN ? 2 : 1;
    if (*p == EOL_TOKEN) {
        write_text("\n");
        after = p + 1;
    }
    text_path.docprint_spacing = saved_spacing;
    text_path.output_indent = saved_indent;
    return after;
}

const unsigned char *write_literal_text(const unsigned char *text)
{
    char buffer[piece_limit + 2];
    int n = 0;
    buffer[n++] = '\'';
    const unsigned char *p = text;
    for (; *p; p++) {
        if (n >= piece_limit - 1) {
            buffer[n++] = '\n';
            buffer[n] = 0;
            write_text(buffer);
            n = 0;
        }
        if (*p == '\'') buffer[n++] = '\\';
        buffer[n++] = static_cast<char>(*p);
    }
    buffer[n++] = '\'';
    buffer[n] = 0;
    write_text(buffer);
    return p + 1;
}

void write_equation_text(model_hnd model, uint32_t text)
{
    tag_model_block *mb = model_head(model);
    if (!mb || !text) return;
    // Printing adds nothing to the text pool, so the address holds for the whole walk.
    const unsigned char *p = hblk_bytes(mb->text_pool, text);
    char number[32];
    for (;;) {
        int c = *p;
        if (c == 0 || c == PIPE) return;
        switch (c) {
        case MACRONAME:
        case MACROUNIT:
            put_symbol_name(model, c, read_u32(p + 1));
            p += 5;
            break;
        case NUMBER: {
            float value;
            memcpy(&value, p + 1, 4);
            write_text(float_text_g(value, number, sizeof number));
            p += 5;
            break;
        }
        case COMMENT:
            p = write_comment_text(p + 1);
            break;
        case LITERAL:
            p = write_literal_text(p + 1);
            break;
        case LITERAL_TOKEN: {
            const char *s = reinterpret_cast<const char *>(p + 1);
            size_t len = strlen(s);
            // Line by line, and in pieces, so that no line of it exceeds the piece limit.
            size_t at = 0;
            while (at < len) {
                size_t line = strcspn(s + at, "\n");
                size_t take = line < static_cast<size_t>(piece_limit) ? line : piece_limit;
                put_piece(s + at, take);
                at += take;
                if (s[at] == '\n') {
                    write_text("\n");
                    at++;
                }
            }
            p += len + 2;
            break;
        }
        case BAD_TOKEN:
            if (!p[1]) return;
            number[0] = static_cast<char>(p[1]);
            number[1] = 0;
            write_text(number);
            p += 2;
            break;
        case MSPACE_TOKEN: {
            char blanks[257];
            int count = p[1];
            memset(blanks, ' ', count);
            blanks[count] = 0;
            write_text(blanks);
            p += count ? 2 : 1;
            break;
        }
        default:
            if (has_symbol_payload(c)) {
                put_symbol_name(model, c, read_u32(p + 1));
                p += 5;
            } else {
                write_text(node_code_text(c));
                p += 1;
            }
            break;
        }
    }
}
