// Disassembler of instruction blocks into text listings.
#include "engine/sim/disassembler.h"

#include <cstdarg>
#include <cstdio>

#include "engine/runtime/gv.h"

namespace {

// Longest listing walked, in words: a bound for a block that lost its end word.
constexpr int64_t max_listing_words = 1000000;
// Used as the precision of %.*s, so a longer text is cut with no mark and no byte past this count
// is read.
constexpr int max_text_shown = 40;

// length counts what the whole listing needs, not what was stored, so it may pass size once the
// buffer is full.
struct tag_listing {
    char *out;
    size_t size;
    size_t length;
};

void put(tag_listing *l, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Appends at length. With size 10 and length 8, a five-character piece stores one character and
// the NUL, and length becomes 13; from then on the null target and zero room make vsnprintf only
// count.
void put(tag_listing *l, const char *format, ...)
{
    char *at = l->length < l->size ? l->out + l->length : nullptr;
    size_t room = at ? l->size - l->length : 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(at, room, format, args);
    va_end(args);
    if (n > 0) l->length += static_cast<size_t>(n);
}

// The index is the pointer difference in doubles, and the end of each vector is exclusive. Without
// bases, or outside both vectors, the raw address is printed.
void put_slot(tag_listing *l, const tag_disasm_bases *bases, const void *address)
{
    const auto *p = static_cast<const double *>(address);
    if (bases && bases->vals && p >= bases->vals && p < bases->vals + bases->n_vals) {
        put(l, " vals[%lld]", static_cast<long long>(p - bases->vals));
        return;
    }
    if (bases && bases->rates && p >= bases->rates && p < bases->rates + bases->n_rates) {
        put(l, " rates[%lld]", static_cast<long long>(p - bases->rates));
        return;
    }
    put(l, " @%p", address);
}

void put_operand(tag_listing *l, const tag_disasm_bases *bases, int kind, instruction_word w, int64_t pos)
{
    switch (kind) {
    case opnd_f64:
        if (w.f64 == missing_value)
            put(l, " :NA:");
        else
            put(l, " %.17g", w.f64);
        break;
    case opnd_slot: put_slot(l, bases, w.ptr); break;
    case opnd_text:
        if (w.ptr)
            put(l, " \"%.*s\"", max_text_shown, static_cast<const char *>(w.ptr));
        else
            put(l, " text(null)");
        break;
    case opnd_lookup: put(l, " lookup %lld", static_cast<long long>(w.i64)); break;
    case opnd_string: put(l, " string %lld", static_cast<long long>(w.i64)); break;
    case opnd_distance:
        // pos is the word holding the distance itself, and execution continues after it: +3 stored
        // in word 5 leads to word 9.
        put(l, " %+lld (to %lld)", static_cast<long long>(w.i64), static_cast<long long>(pos + w.i64 + 1));
        break;
    case opnd_u32: put(l, " %u", w.u32[0]); break;
    case opnd_symbol: put(l, " sym %u", w.u32[0]); break;
    case opnd_node_code: put(l, " code %u", w.u32[0]); break;
    case opnd_opcode: {
        const tag_opcode_info *info = opcode_info(w.u32[0]);
        put(l, " %s", info ? info->name : "?");
        break;
    }
    case opnd_record: put(l, w.ptr ? " record" : " record(null)"); break;
    case opnd_blocks: put(l, w.ptr ? " blocks" : " blocks(null)"); break;
    case opnd_zero: put(l, " %llu", static_cast<unsigned long long>(w.u64)); break;
    default: break;
    }
}

}  // namespace

size_t disassemble_block(const instruction_word *block, const tag_disasm_bases *bases, char *out, size_t out_size)
{
    tag_listing l{out, out_size, 0};
    if (out && out_size) out[0] = '\0';
    if (!block) return 0;
    // Read as signed, so a huge count turns negative, lists no bounds and ends the listing at the
    // range check below.
    const int32_t n_loops = static_cast<int32_t>(block[0].u32[0]);
    put(&l, "0: loops %d\n", n_loops);
    int64_t pos = 1;
    for (int32_t i = 0; i < n_loops && i < interp_max_loops; i++, pos++)
        put(&l, "%lld: bound %u\n", static_cast<long long>(pos), block[pos].u32[0]);
    if (n_loops < 0 || n_loops > interp_max_loops) return l.length;
    for (; pos < max_listing_words; pos++) {
        const instruction_word w = block[pos];
        // The end test needs all 64 bits zero, while the opcode lookup reads only the low u32
        // member.
        if (w.u64 == 0) {
            put(&l, "%lld: END\n", static_cast<long long>(pos));
            break;
        }
        const tag_opcode_info *info = opcode_info(w.u32[0]);
        if (!info) {
            put(&l, "%lld: ?word %u\n", static_cast<long long>(pos), w.u32[0]);
            continue;
        }
        put(&l, "%lld: %s", static_cast<long long>(pos), info->name);
        // Operands are consumed here, so a zero operand is not taken for the end word. pos stops
        // on the last operand and the outer loop steps past it: SET_TARGET at 1 has its operand at
        // 2, and the next instruction is at 3.
        for (int k = 0; k < info->n_operands; k++) {
            ++pos;
            put_operand(&l, bases, info->operands[k], block[pos], pos);
        }
        put(&l, "\n");
    }
    return l.length;
}
