// Random streams (their lists, seeds and three generators) and the distributions drawn
// from them.
#include "engine/sim/random_numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/model/model_check.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/lookups.h"

namespace {

constexpr int subkind_generator = 206;
constexpr int subkind_sampling = 207;

// Serves twice: as the seed when no noise seed variable is found, and as the offset that
// init_stream_state adds to each SFMT seed.
constexpr int32_t default_noise_seed = 4487556;
// Equals INT32_MAX - 54773, so a reduced seed plus the 54773 that shuffle_init adds still fits 32
// bits.
constexpr int32_t seed_modulus = 2147428874;
constexpr size_t random_pool_chunk = 5072;
constexpr int reject_warning = 101;
constexpr int reject_limit = 2000;
constexpr double pi = 3.14159265358979323846;

// --- SFMT-19937 ---

constexpr int sfmt_n = sfmt_n32 / 4;  // 128-bit words
constexpr int sfmt_pos1 = 122;
constexpr int sfmt_sl1 = 18;
constexpr int sfmt_sl2 = 1;  // bytes
constexpr int sfmt_sr1 = 11;
constexpr int sfmt_sr2 = 1;  // bytes
constexpr uint32_t sfmt_mask[4] = {0xdfffffefu, 0xddfecb7fu, 0xbffaffffu, 0xbffffff6u};
constexpr uint32_t sfmt_parity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};

// 128-bit shifts by whole bytes, on four 32-bit words (low word first).
void shift_left_128(uint32_t out[4], const uint32_t in[4], int bytes)
{
    // The shift is done on two 64-bit halves with a carry between them. bytes must be 1 to 7: with
    // 0 the carry would be shifted by 64 bits, which is undefined. Both shift constants are 1.
    uint64_t th = (static_cast<uint64_t>(in[3]) << 32) | in[2];
    uint64_t tl = (static_cast<uint64_t>(in[1]) << 32) | in[0];
    uint64_t oh = (th << (bytes * 8)) | (tl >> (64 - bytes * 8));
    uint64_t ol = tl << (bytes * 8);
    out[0] = static_cast<uint32_t>(ol);
    out[1] = static_cast<uint32_t>(ol >> 32);
    out[2] = static_cast<uint32_t>(oh);
    out[3] = static_cast<uint32_t>(oh >> 32);
}

void shift_right_128(uint32_t out[4], const uint32_t in[4], int bytes)
{
    uint64_t th = (static_cast<uint64_t>(in[3]) << 32) | in[2];
    uint64_t tl = (static_cast<uint64_t>(in[1]) << 32) | in[0];
    uint64_t oh = th >> (bytes * 8);
    uint64_t ol = (tl >> (bytes * 8)) | (th << (64 - bytes * 8));
    out[0] = static_cast<uint32_t>(ol);
    out[1] = static_cast<uint32_t>(ol >> 32);
    out[2] = static_cast<uint32_t>(oh);
    out[3] = static_cast<uint32_t>(oh >> 32);
}

// r may be the same word as a, as it is in sfmt_regenerate: both shifted copies are taken before r
// is written, and each r[i] needs only element i of the other inputs.
void sfmt_recursion(uint32_t *r, const uint32_t *a, const uint32_t *b, const uint32_t *c, const uint32_t *d)
{
    uint32_t x[4], y[4];
    shift_left_128(x, a, sfmt_sl2);
    shift_right_128(y, c, sfmt_sr2);
    for (int i = 0; i < 4; i++) r[i] = a[i] ^ x[i] ^ ((b[i] >> sfmt_sr1) & sfmt_mask[i]) ^ y[i] ^ (d[i] << sfmt_sl1);
}

// Renews the whole state in place, in ascending order. r1 and r2 trail as the two words made last,
// starting with the last two of the old state.
void sfmt_regenerate(tag_sfmt_state *s)
{
    uint32_t *w = s->w;
    const uint32_t *r1 = w + 4 * (sfmt_n - 2);
    const uint32_t *r2 = w + 4 * (sfmt_n - 1);
    int i = 0;
    for (; i < sfmt_n - sfmt_pos1; i++) {
        sfmt_recursion(w + 4 * i, w + 4 * i, w + 4 * (i + sfmt_pos1), r1, r2);
        r1 = r2;
        r2 = w + 4 * i;
    }
    // Past this point the partner word wraps to the front, so it is one already renewed in this
    // pass: word 34 takes word 0, word 35 takes word 1.
    for (; i < sfmt_n; i++) {
        sfmt_recursion(w + 4 * i, w + 4 * i, w + 4 * (i + sfmt_pos1 - sfmt_n), r1, r2);
        r1 = r2;
        r2 = w + 4 * i;
    }
}

double sfmt_draw(tag_sfmt_state *s)
{
    // The half step keeps the result strictly between 0 and 1: word 0 gives 0.5 / 2^32, not 0, so
    // callers can take its logarithm.
    return (sfmt_next_word(s) + 0.5) / 4294967296.0;
}

// --- shuffled congruential ---

constexpr int64_t lcg_a_mod = 259200, lcg_b_mod = 134456, lcg_c_mod = 243000;

float shuffle_entry(int64_t a, int64_t b)
{
    // a picks one of 259200 coarse steps and b fills in the fraction of a step, so the entry is
    // finer than either sequence alone.
    return static_cast<float>((a + static_cast<double>(b) / lcg_b_mod) / lcg_a_mod);
}

void shuffle_init(tag_shuffle_state *s, int32_t seed)
{
    // One sequence seeds all three: a is stepped between taking b and c so that they start from
    // different values. The table is then filled from a and b alone; c is left for choosing slots.
    int64_t a = (static_cast<int64_t>(seed) + 54773) % lcg_a_mod;
    a = (7141 * a + 54773) % lcg_a_mod;
    int64_t b = a % lcg_b_mod;
    a = (7141 * a + 54773) % lcg_a_mod;
    int64_t c = a % lcg_c_mod;
    for (int j = 0; j < 98; j++) {
        a = (7141 * a + 54773) % lcg_a_mod;
        b = (8121 * b + 28411) % lcg_b_mod;
        s->table[j] = shuffle_entry(a, b);
    }
    s->a = static_cast<int32_t>(a);
    s->b = static_cast<int32_t>(b);
    s->c = static_cast<int32_t>(c);
}

double shuffle_draw(tag_shuffle_state *s)
{
    // All three sequences advance once per draw. c chooses the slot to hand out, and the new a and
    // b make the value that refills it, which breaks up the serial order of the sequence.
    int64_t a = (7141 * static_cast<int64_t>(s->a) + 54773) % lcg_a_mod;
    int64_t b = (8121 * static_cast<int64_t>(s->b) + 28411) % lcg_b_mod;
    int64_t c = (4561 * static_cast<int64_t>(s->c) + 51349) % lcg_c_mod;
    s->a = static_cast<int32_t>(a);
    s->b = static_cast<int32_t>(b);
    s->c = static_cast<int32_t>(c);
    // Scales c to a slot: 121500 gives 49, and the largest c, 242999, gives 97. The check below
    // therefore fires only for a c outside 0 to 242999.
    int64_t j = (98 * c) / lcg_c_mod;
    if (j < 0 || j > 97) {
        report(subkind_generator, msg_error, "%s", GetResourceString(msg_shuffle_index));
        j = 0;
    }
    double result = s->table[j];
    s->table[j] = shuffle_entry(a, b);
    return result;
}

// --- subtractive ---

constexpr int32_t sub_modulus = 1000000000;

void subtractive_init(tag_subtractive_state *s, int32_t seed)
{
    // Seeds from stream_seed run from 0 to 2147428874, so the difference lies between 161803398
    // and -1985625476 and fits 32 bits. It may be negative; the correction of k in the loop brings
    // the table values into range.
    int32_t m = static_cast<int32_t>(161803398 - static_cast<int64_t>(seed));
    m %= sub_modulus;
    s->seed_value = m;
    int32_t k = 1;
    for (int i = 0; i < 55; i++) {
        // 21 and 55 share no factor, so each slot is filled exactly once, in scattered order: 0,
        // 21, 42, 8 and so on.
        int j = (21 * i) % 55;
        s->v[j] = k;
        k = m - k;
        if (k < 0) k += sub_modulus;
        m = s->v[j];
    }
    // Four mixing passes remove the regular pattern of the fill. Each entry stays in 0 to
    // 999999999, the range subtractive_draw relies on for its single correction.
    for (int round = 0; round < 4; round++) {
        for (int i = 0; i < 55; i++) {
            s->v[i] -= s->v[(i + 30) % 55];
            if (s->v[i] < 0) s->v[i] += sub_modulus;
        }
    }
    // The two positions start 31 apart and move together, wrapping at 55. This lag is part of the
    // generator, so neither may be changed alone.
    s->first = 0;
    s->second = 31;
}

double subtractive_draw(tag_subtractive_state *s)
{
    // Positions advance before use, so the first draw after seeding combines slots 1 and 32 and
    // stores the difference back in slot 1.
    if (++s->first >= 55 || s->first < 0) s->first = 0;
    if (++s->second >= 55 || s->second < 0) s->second = 0;
    int32_t d = s->v[s->first] - s->v[s->second];
    if (d < 0) d += sub_modulus;
    s->v[s->first] = d;
    // The result can be exactly 0 but never reaches 1.
    return d / static_cast<double>(sub_modulus);
}

// --- streams ---

tag_random_stream **list_head(int kind)
{
    // Any kind other than sampling shares list 0. The address of the head is returned so that
    // append_stream can link into an empty list without a special case.
    return &run_ctx->random_streams[kind == random_kind_sampling ? 1 : 0];
}

void init_stream_state(tag_random_stream *s)
{
    // The seed is worked out anew from the key each time, so reseeding a stream with key 0 picks
    // up the present value of the noise seed variable.
    s->effective_seed = stream_seed(s->seed_key);
    switch (s->generator) {
    case rng_shuffled: shuffle_init(&s->region.g.shuffle, s->effective_seed); break;
    case rng_subtractive: subtractive_init(&s->region.g.subtractive, s->effective_seed); break;
    // The sum is unsigned because it can pass INT32_MAX. With the default seed it is 4487556 +
    // 4487556 = 8975112.
    default: sfmt_seed(&s->region.g.sfmt, static_cast<uint32_t>(s->effective_seed) + default_noise_seed); break;
    }
    // A normal deviate left over from the old sequence would otherwise be the first one returned
    // after reseeding.
    s->region.spare_valid = 0;
    s->region.spare_normal = 0.0f;
}

random_generator generator_for_new_stream(int kind)
{
    // Sampling streams use SFMT whatever the variable says. For the others the variable is read
    // only when a stream is made, so a later change does not affect existing streams.
    if (kind == random_kind_sampling) return rng_sfmt;
    const double *rng = value_slot_by_name(GV.noise_rng_name ? GV.noise_rng_name : "NOISE RNG");
    if (!rng) return rng_sfmt;
    // Fractions are cut toward zero: 0.7 selects SFMT and -1.5 the shuffled generator.
    double v = std::trunc(*rng);
    if (v == 0 || v == 1) return rng_sfmt;
    if (v == -1) {
        report(subkind_generator, msg_warning, "%s", GetResourceString(msg_rng_shuffled));
        return rng_shuffled;
    }
    if (v == -2) {
        report(subkind_generator, msg_warning, "%s", GetResourceString(msg_rng_subtractive));
        return rng_subtractive;
    }
    report(subkind_generator, msg_warning, "%s", GetResourceString(msg_rng_unknown));
    return rng_sfmt;
}

tag_random_region *new_saved_region()
{
    // Saved copies live in the same pool as the equation streams, so freeing that pool in
    // discard_random_streams releases both together.
    if (!run_ctx->random_pool) run_ctx->random_pool = create_block_pool(random_pool_chunk);
    return static_cast<tag_random_region *>(block_pool_alloc(run_ctx->random_pool, sizeof(tag_random_region), 0));
}

// Makes and appends one stream; the caller has settled that the list needs it.
tag_random_stream *append_stream(int kind, double seed)
{
    // Separate pools let discard_random_streams drop the equation streams while the sampling
    // streams stay.
    BlockPool **pool = kind == random_kind_sampling ? &run_ctx->sampling_pool : &run_ctx->random_pool;
    if (!*pool) *pool = create_block_pool(random_pool_chunk);
    auto *s = static_cast<tag_random_stream *>(block_pool_alloc(*pool, sizeof(tag_random_stream), 0));
    s->kind = static_cast<uint8_t>(kind);
    // The key and the generator must be set before init_stream_state, which reads both.
    s->seed_key = seed;
    s->generator = generator_for_new_stream(kind);
    init_stream_state(s);
    tag_random_stream **link = list_head(kind);
    while (*link) link = &(*link)->next;
    *link = s;
    // Under Runge-Kutta a stream made during a step joins the stages' common state.
    if (kind != random_kind_sampling && run_ctx->integration == 1) {
        // The copy is taken before the first draw, so restore_random_states can bring the new
        // stream back to its very start.
        s->saved_state = new_saved_region();
        std::memcpy(s->saved_state, &s->region, sizeof s->region);
    }
    return s;
}

tag_random_stream *find_stream(int kind, double seed)
{
    // Keys are compared exactly. Seeds 1 and 1.5 get two separate streams, although stream_seed
    // cuts both to 1 and they produce the same numbers. A stream is made on first use.
    for (tag_random_stream *s = *list_head(kind); s; s = s->next)
        if (s->seed_key == seed) return s;
    return new_random_stream(kind, seed);
}

double draw(tag_random_stream *s)
{
    switch (s->generator) {
    case rng_shuffled: return shuffle_draw(&s->region.g.shuffle);
    case rng_subtractive: return subtractive_draw(&s->region.g.subtractive);
    default: return sfmt_draw(&s->region.g.sfmt);
    }
}

// --- messages about the variable being computed ---

// Points the message context at the variable being computed; returns its display name.
const char *current_variable_context()
{
    note_current_variable();
    model_hnd model = run_ctx->model;
    // Symbol 0 means the slot has no symbol; the position is then cleared so that the message does
    // not carry the place of an earlier one.
    uint32_t sym = symbol_of_slot(model, run_ctx->cur_slot);
    if (sym) set_message_position(model, sym, sym_entry(model, sym)->first_equation);
    else text_path.err_line = text_path.err_symbol = 0;
    return slot_display_name(model, run_ctx->cur_slot);
}

void report_about_variable(int kind, int number)
{
    const char *name = current_variable_context();
    // The text looked up by number is itself the format, so it must take a string and then a
    // floating-point value.
    report(subkind_sampling, kind, GetResourceString(number), name, static_cast<double>(static_cast<float>(run_ctx->time)));
}

// --- the draws behind the distributions (no bounds) ---

// Standard normal deviate by the polar method, keeping the pair's second value.
double standard_normal(tag_random_stream *s)
{
    // The spare is part of the region, so saving and restoring the stream's state also keeps the
    // place within a pair.
    if (s->region.spare_valid) {
        s->region.spare_valid = 0;
        return s->region.spare_normal;
    }
    double a, b, sum;
    // Accepts only points inside the unit circle, about 79 percent of them. A sum of 0 is refused
    // because the logarithm below would be infinite.
    do {
        a = 2 * draw(s) - 1;
        b = 2 * draw(s) - 1;
        sum = a * a + b * b;
    } while (!(sum > 0 && sum < 1));
    double f = std::sqrt(-2 * std::log(sum) / sum);
    // The spare is held in f32, so the second deviate of a pair has less precision than the first.
    s->region.spare_normal = static_cast<float>(a * f);
    s->region.spare_valid = 1;
    return b * f;
}

// Gamma deviate of order a (> 0) and the given scale (Marsaglia and Tsang).
double gamma_deviate(tag_random_stream *s, double a, double scale)
{
    if (!(a > 0)) return NAN;  // would never leave the loop below
    // An order below 1 is drawn at order a + 1 and corrected by a uniform raised to 1/a. The
    // recursion is one level deep, since a + 1 is at least 1, and the scale is applied only here.
    if (a < 1) {
        double g = gamma_deviate(s, a + 1, 1);
        return scale * g * std::pow(draw(s), 1 / a);
    }
    double d = a - 1.0 / 3;
    double c = 1 / std::sqrt(9 * d);
    for (;;) {
        double x, v;
        // v is cubed and its logarithm taken, so it must be positive. For order 1, d is 2/3 and c
        // about 0.408, so x below about -2.45 is drawn again.
        do {
            x = standard_normal(s);
            v = 1 + c * x;
        } while (!(v > 0));
        v = v * v * v;
        double u = draw(s);
        // The cheap polynomial test accepts most candidates; the logarithms are computed only when
        // it fails.
        if (u < 1 - 0.0331 * x * x * x * x || std::log(u) < 0.5 * x * x + d * (1 - v + std::log(v))) return scale * d * v;
    }
}

double poisson_count(tag_random_stream *s, double mean)
{
    if (std::isnan(mean) || std::isinf(mean)) return NAN;  // the envelope would never accept
    // Small means multiply uniforms until the product falls to exp(-mean). With mean 1 the limit
    // is 0.368: draws 0.5 and 0.6 give 0.5, then 0.3, so the count is 1. Starting at -1 makes a
    // stop on the first draw count 0.
    if (mean < 12) {
        double g = std::exp(-mean);
        double count = -1, t = 1;
        do {
            count += 1;
            t *= draw(s);
        } while (t > g);
        return count;
    }
    // Larger means use rejection under a Cauchy-shaped envelope centred on the mean. Probabilities
    // are formed from logarithms because the factorials themselves would overflow.
    double sq = std::sqrt(2 * mean), lm = std::log(mean);
    double g = mean * lm - log_gamma(mean + 1);
    for (;;) {
        double y, e;
        do {
            y = std::tan(pi * draw(s));
            e = sq * y + mean;
        } while (e < 0);
        e = std::floor(e);
        // The factor 1 + y * y undoes the envelope's density, and 0.9 scales the ratio so that it
        // serves as an acceptance probability.
        double t = 0.9 * (1 + y * y) * std::exp(e * lm - log_gamma(e + 1) - g);
        if (draw(s) <= t) return e;
    }
}

double binomial_count(tag_random_stream *s, double p, double n)
{
    if (std::isnan(n) || std::isinf(n)) return NAN;  // the envelope would never accept
    // Works with the rarer outcome and mirrors the count at the end. For p = 0.8 and n = 10 it
    // counts with q = 0.2, and a count of 3 is returned as 7.
    double q = std::min(p, 1 - p);
    double m = n * q;
    double count = 0;
    if (n < 25) {
        for (double j = 0; j < n; j++)
            if (draw(s) < q) count++;
    } else if (m < 1) {
        // With many trials but fewer than one expected success, the count is drawn as a Poisson
        // count by multiplying uniforms, and capped at n.
        double g = std::exp(-m), t = 1;
        count = n;
        for (double j = 0; j <= n; j++) {
            t *= draw(s);
            if (t < g) {
                count = j;
                break;
            }
        }
    } else {
        double sq = std::sqrt(2 * m * (1 - q));
        for (;;) {
            double y, e;
            // Keeps e within 0 to n after the floor, so the arguments of log_gamma stay positive.
            do {
                y = std::tan(pi * draw(s));
                e = sq * y + m;
            } while (e < 0 || e >= n + 1);
            e = std::floor(e);
            double t = 1.2 * sq * (1 + y * y) *
                       std::exp(log_gamma(n + 1) - log_gamma(e + 1) - log_gamma(n - e + 1) + e * std::log(q) +
                                (n - e) * std::log(1 - q));
            if (draw(s) <= t) {
                count = e;
                break;
            }
        }
    }
    return q != p ? n - count : count;
}

// Draws from make until the result lies in [min, max]; see the header for what happens
// when it keeps falling outside.
template <typename Draw>
double truncated(int kind, double min, double max, double seed, Draw make)
{
    // NaN fails both comparisons below, so it counts as a rejection. That is how a NaN from the
    // gamma, Poisson or binomial draws ends here after 2000 tries instead of reaching the model.
    for (int rejected = 0;;) {
        double r = make();
        if (min <= r && r <= max) return r;
        rejected++;
        // Tested for equality so that the message appears once per call, at the 101st rejection.
        if (rejected == reject_warning) report_about_variable(msg_error, msg_draws_rejected);
        if (rejected >= reject_limit) {
            // Other kinds fall back to a uniform value between the bounds, drawn from the stream
            // with the same seed; equation draws give the missing value.
            if (kind != random_kind_equation) return random_uniform(kind, min, max, seed);
            report_about_variable(msg_warning, msg_no_draw);
            return missing_value;
        }
    }
}

}  // namespace

void sfmt_seed(tag_sfmt_state *s, uint32_t seed)
{
    s->w[0] = seed;
    for (uint32_t i = 1; i < sfmt_n32; i++) s->w[i] = 1812433253u * (s->w[i - 1] ^ (s->w[i - 1] >> 30)) + i;
    // Marks the block as used up, so the first request regenerates it and the raw seeding words
    // are never handed out.
    s->next = sfmt_n32;
    // period certification: make the state's parity odd
    uint32_t inner = 0;
    for (int i = 0; i < 4; i++) inner ^= s->w[i] & sfmt_parity[i];
    // Folds the word onto itself until bit 0 holds the parity of all 32 bits.
    for (int i = 16; i > 0; i >>= 1) inner ^= inner >> i;
    if (inner & 1) return;
    // Flips the lowest bit set in the parity mask, which is bit 0 of the first word. Without this
    // some seeds would not be guaranteed the full period.
    for (int i = 0; i < 4; i++) {
        for (uint32_t bit = 1; bit; bit <<= 1) {
            if (bit & sfmt_parity[i]) {
                s->w[i] ^= bit;
                return;
            }
        }
    }
}

uint32_t sfmt_next_word(tag_sfmt_state *s)
{
    if (s->next >= sfmt_n32 || s->next < 0) {
        sfmt_regenerate(s);
        s->next = 0;
    }
    return s->w[s->next++];
}

int32_t stream_seed(double seed_key)
{
    double value = default_noise_seed;
    if (seed_key != 0) value = seed_key;
    else if (const double *noise_seed = value_slot_by_name(GV.noise_seed_name ? GV.noise_seed_name : "NOISE SEED"))
        value = *noise_seed;
    value = std::trunc(value);
    // The range is tested before the cast, which is undefined for values that do not fit; NaN
    // fails the test too. INT32_MIN has no positive counterpart, so it becomes INT32_MAX. Thus
    // -12.7 gives 12, and 3e9 gives 2147483647 % 2147428874 = 54773.
    int32_t s = value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : INT32_MIN;
    if (s == INT32_MIN) s = INT32_MAX;
    else if (s < 0) s = -s;
    if (s > seed_modulus) s %= seed_modulus;
    return s;
}

tag_random_stream *new_random_stream(int kind, double seed)
{
    // A list always begins with the stream for key 0, even when the first request names another
    // seed.
    if (seed != 0 && !*list_head(kind)) append_stream(kind, 0);
    return append_stream(kind, seed);
}

double random_unit(int kind, double seed)
{
    return draw(find_stream(kind, seed));
}

double random_uniform(int kind, double min, double max, double seed)
{
    // A draw of 0.25 between 10 and 20 gives 12.5.
    return random_unit(kind, seed) * (max - min) + min;
}

double random_normal(int kind, double min, double max, double mean, double sd, double seed)
{
    // The stream is looked up once, outside the function passed to truncated, because that may run
    // up to 2000 times.
    tag_random_stream *s = find_stream(kind, seed);
    return truncated(kind, min, max, seed, [&] { return standard_normal(s) * sd + mean; });
}

double random_exponential(int kind, double min, double max, double shift, double stretch, double seed)
{
    tag_random_stream *s = find_stream(kind, seed);
    // The subtractive generator can draw 0, which makes the value infinite or NaN; finite bounds
    // reject it and another draw follows.
    return truncated(kind, min, max, seed, [&] { return -std::log(draw(s)) * stretch + shift; });
}

double random_gamma(int kind, double min, double max, double order, double shift, double stretch, double seed)
{
    tag_random_stream *s = find_stream(kind, seed);
    // Written as a negation so that NaN is refused along with zero and negative orders, before any
    // number is drawn.
    if (!(order > 0)) {
        report_about_variable(msg_warning, msg_no_draw);
        return missing_value;
    }
    return truncated(kind, min, max, seed, [&] { return gamma_deviate(s, order, 1) * stretch + shift; });
}

double random_beta(int kind, double min, double max, double alpha, double beta, double shift, double stretch,
                   double seed)
{
    tag_random_stream *s = find_stream(kind, seed);
    if (!(alpha > 0) || !(beta > 0)) {
        report_about_variable(msg_warning, msg_no_draw);
        return missing_value;
    }
    return truncated(kind, min, max, seed, [&] {
        // The ratio of two gamma deviates lies between 0 and 1, so results run from shift to shift
        // + stretch. Separate statements fix the order of the draws; inside one expression the
        // order could vary.
        double g1 = gamma_deviate(s, alpha, 1);
        double g2 = gamma_deviate(s, beta, 1);
        return g1 / (g1 + g2) * stretch + shift;
    });
}

double random_binomial(int kind, double min, double max, double p, double n, double shift, double stretch,
                       double seed)
{
    tag_random_stream *s = find_stream(kind, seed);
    // Rounds the number of trials to a whole number: 9.6 becomes 10.
    double trials = std::trunc(n + 0.5);
    if (p >= 1) return trials;
    if (p <= 0) return 0;
    // A p of 0 or 1 does not get this far, which keeps the logarithms in binomial_count finite.
    return truncated(kind, min, max, seed, [&] { return binomial_count(s, p, trials) * stretch + shift; });
}

double random_negative_binomial(int kind, double min, double max, double p, double n, double shift, double stretch,
                                double seed)
{
    tag_random_stream *s = find_stream(kind, seed);
    // The count is a Poisson draw whose mean is itself a gamma deviate of order n divided by k.
    // For p = 0.25 and n = 3, k is 1/3 and the means average 9.
    double k = p / (1 - p);
    return truncated(kind, min, max, seed, [&] {
        double mean = gamma_deviate(s, n, 1) / k;
        return poisson_count(s, mean) * stretch + shift;
    });
}

double random_poisson(int kind, double min, double max, double mean, double shift, double stretch, double seed)
{
    tag_random_stream *s = find_stream(kind, seed);
    return truncated(kind, min, max, seed, [&] { return poisson_count(s, mean) * stretch + shift; });
}

double random_triangular(int kind, double min, double max, double start, double peak, double stop, double seed)
{
    tag_random_stream *s = find_stream(kind, seed);
    double range = stop - start;
    // An empty range would divide by zero below. The first message is sent without a position; the
    // second sets it to the current variable.
    if (range == 0) {
        text_path.err_symbol = text_path.err_line = 0;
        report(subkind_sampling, msg_error, "%s", GetResourceString(msg_triangular_range));
        report_about_variable(msg_warning, msg_no_draw);
        return missing_value;
    }
    double c = (peak - start) / range;
    return truncated(kind, min, max, seed, [&] {
        double u = draw(s);
        // Inverts the cumulative distribution, with c the share of the area before the peak. For
        // start 0, peak 2, stop 10, c is 0.2: u = 0.05 gives 1 and u = 0.8 gives 6.
        return range * (u > c ? 1 - std::sqrt((1 - u) * (1 - c)) : std::sqrt(c * u)) + start;
    });
}

double random_weibull(int kind, double min, double max, double shape, double shift, double stretch, double seed)
{
    tag_random_stream *s = find_stream(kind, seed);
    // Mean of the Weibull distribution at scale 1. Dividing by it gives the draws mean 1, so the
    // untruncated mean is shift + stretch whatever the shape.
    double unit_mean = std::exp(log_gamma(1 + 1 / shape));
    return truncated(kind, min, max, seed,
                     [&] { return std::pow(-std::log(draw(s)), 1 / shape) / unit_mean * stretch + shift; });
}

double random_lookup(int kind, tag_lookup_rec *rec, double min, double max, double shift, double stretch,
                     double seed)
{
    tag_random_stream *s = find_stream(kind, seed);
    int32_t n = lookup_point_count(rec);
    if (n < 1) return missing_value;
    const float *X = lookup_x_points(rec);
    const float *Y = lookup_y_points(rec);
    if (n == 1) return X[0] * stretch + shift;

    double total;
    // The area under the curve is kept in the record's own segment fields: x0 at -FLT_MAX marks it
    // and dx holds it. A dx of exactly 4096 is not taken as a stored area, so the sum is made
    // again.
    if (rec->x0 == -FLT_MAX && rec->dx != 4096.0f) {
        total = rec->dx;
    } else {
        double sum = 0;
        for (int32_t k = 0; k + 1 < n; k++) sum += ((X[k + 1] - X[k]) * (Y[k + 1] + Y[k])) / 2;
        // the open segment below the first point, which a lookup call still reads right
        rec->x0 = -FLT_MAX;
        rec->dx = static_cast<float>(sum);
        // Read back from the f32 field so that the first call uses the same rounded total as later
        // ones.
        total = rec->dx;
        rec->segment = -1;
        rec->x1 = X[0];
        rec->y0 = Y[0];
        rec->dy = 0;
    }
    return truncated(kind, min, max, seed, [&] {
        // Picks a point on the area and walks the trapezoids until it falls inside one; the Y
        // values need not sum to 1. For points (0,0), (1,1), (2,0) and a draw of 0.75, 0.25 is
        // left in the second trapezoid and x is about 1.293.
        double t = draw(s) * total;
        for (int32_t k = 0; k + 1 < n; k++) {
            double a = ((X[k + 1] - X[k]) * (Y[k + 1] + Y[k])) / 2;
            if (a < t) {
                t -= a;
                continue;
            }
            double w = static_cast<double>(X[k + 1]) - X[k];
            double h = static_cast<double>(Y[k + 1]) - Y[k];
            // A segment without area gives its left end. A nearly flat one is interpolated
            // linearly, because the exact solution divides by h; the others solve the quadratic
            // for the area t.
            double x;
            if (!(a > 0)) x = X[k];
            else if (w * 0.0001 > std::fabs(h)) x = X[k] + (t / a) * w;
            else x = X[k] + (std::sqrt(static_cast<double>(Y[k]) * Y[k] + 2 * t * h / w) - Y[k]) * w / h;
            return x * stretch + shift;
        }
        // Reached when rounding leaves t slightly above the summed areas.
        return X[n - 1] * stretch + shift;
    });
}

void reseed_random_streams(int kind)
{
    // Streams keep their place, key and generator; only the seed and region start again. Saved
    // copies are left as they were.
    for (tag_random_stream *s = *list_head(kind == random_kind_sampling ? kind : random_kind_equation); s; s = s->next)
        init_stream_state(s);
}

void discard_random_streams(int keep_sampling)
{
    // The streams lie inside the pool, so the list head must be cleared with it. The next request
    // builds list and pool anew; a stream pointer kept across this call is invalid.
    run_ctx->random_streams[0] = nullptr;
    free_block_pool(run_ctx->random_pool);
    run_ctx->random_pool = nullptr;
    if (keep_sampling) return;
    run_ctx->random_streams[1] = nullptr;
    free_block_pool(run_ctx->sampling_pool);
    run_ctx->sampling_pool = nullptr;
}

void save_random_states()
{
    // Only equation streams are saved; sampling streams are not. The copy's memory is taken once
    // per stream and reused by later saves.
    for (tag_random_stream *s = run_ctx->random_streams[0]; s; s = s->next) {
        if (!s->saved_state) s->saved_state = new_saved_region();
        std::memcpy(s->saved_state, &s->region, sizeof s->region);
    }
}

void restore_random_states()
{
    // The saved copy stays in place, so the same state can be restored repeatedly and the same
    // numbers drawn again.
    for (tag_random_stream *s = run_ctx->random_streams[0]; s; s = s->next)
        if (s->saved_state) std::memcpy(&s->region, s->saved_state, sizeof s->region);
}
