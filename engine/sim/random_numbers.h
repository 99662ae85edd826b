// Named random streams and the random distributions of the equation language, the
// sensitivity sampling and the calibration statistics.
//
// A stream is named by the seed argument of a call: each distinct seed value has its own
// stream on its list, made on first use and restarted from its seed at every run, so a
// model's noise repeats run after run and streams of different seeds do not disturb each
// other. Two lists: equations (kinds 0 and 1, run_ctx->random_streams[0]) and sampling (kind 2,
// run_ctx->random_streams[1]); the head of a non-empty list is always its seed-0 stream.
//
// Generators (chosen when a stream is made from the model's NOISE RNG; sampling streams
// always use the first):
//   SFMT-19937            624 state words and the next index; u = (w + 0.5) / 2^32
//   shuffled congruential 98 f32 table entries and three congruential states
//   subtractive           55 values modulo 10^9, the initial seed value, two indexes
//
// Memory: equation streams and every saved-state copy come from run_ctx->random_pool (chunks of
// 5072 bytes, made on first use, freed when the equation list is discarded); sampling
// streams from run_ctx->sampling_pool, freed when the sampling list is discarded. Nothing is
// allocated per draw.
#pragma once

#include <cstdint>

#include "engine/model/constant_values.h"

enum random_generator : int32_t {
    rng_sfmt = 0,
    rng_shuffled = 1,
    rng_subtractive = 2,
};

// Stream kinds.
constexpr uint8_t random_kind_equation = 0;
constexpr uint8_t random_kind_calibration = 1;
constexpr uint8_t random_kind_sampling = 2;

constexpr int sfmt_n32 = 624;
constexpr int random_state_bytes = 2512;

struct tag_sfmt_state {
    uint32_t w[sfmt_n32];
    int32_t next;  // index of the next output word; sfmt_n32 when all are used
};
struct tag_shuffle_state {
    float table[98];
    int32_t a, b, c;
};
struct tag_subtractive_state {
    int32_t v[55];
    int32_t seed_value;
    int32_t first, second;
};

// The region saved and restored around Runge-Kutta stages: the generator state followed
// by the spare normal deviate.
struct tag_random_region {
    union {
        tag_sfmt_state sfmt;
        tag_shuffle_state shuffle;
        tag_subtractive_state subtractive;
    } g;
    float spare_normal;   // second deviate of the last polar pair
    int8_t spare_valid;   // 1 while spare_normal is unused
    uint8_t pad[7];
};
static_assert(sizeof(tag_random_region) == random_state_bytes);

struct tag_random_stream {
    random_generator generator;
    double seed_key;           // the seed argument naming the stream; 0 the default stream
    int32_t effective_seed;    // stream_seed(seed_key) at the last initialisation
    tag_random_region *saved_state;  // Runge-Kutta copy; null until first saved
    tag_random_region region;
    uint8_t kind;
    tag_random_stream *next;
};

// The SFMT-19937 generator ("SFMT-19937:122-18-1-11-1:dfffffef-ddfecb7f-bffaffff-bffffff6"):
// its initialisation from one 32-bit integer and its 32-bit outputs in state order (the
// whole state is regenerated when all 624 words are used).
void sfmt_seed(tag_sfmt_state *s, uint32_t seed);
uint32_t sfmt_next_word(tag_sfmt_state *s);

// The integer seed of a seed key: key 0 reads the model's NOISE SEED (4487556 without
// one); the value is truncated to 32 bits (out of range: -2147483648), made non-negative
// (-2147483648 becomes 2147483647) and reduced modulo 2147428874 when above it.
int32_t stream_seed(double seed_key);

// A new stream for seed on kind's list (the seed-0 stream first when the list is empty).
tag_random_stream *new_random_stream(int kind, double seed);

// The next number in [0, 1) of the stream named by seed (open at both ends for SFMT).
double random_unit(int kind, double seed);
double random_uniform(int kind, double min, double max, double seed);

// Distributions, in the argument order of the equation language. Each draws again while
// its result lies outside [min, max]: after 101 rejections in a row it reports 4968, after
// 2000 it gives up with missing_value (kind 0, after message 2490) or a uniform draw
// (kinds 1 and 2). Invalid parameters report 2490 and give missing_value.
double random_normal(int kind, double min, double max, double mean, double sd, double seed);
double random_exponential(int kind, double min, double max, double shift, double stretch, double seed);
double random_gamma(int kind, double min, double max, double order, double shift, double stretch, double seed);
double random_beta(int kind, double min, double max, double alpha, double beta, double shift, double stretch,
                   double seed);
// p >= 1 gives trunc(n + 0.5) and p <= 0 gives 0, without shift, stretch or bounds.
double random_binomial(int kind, double min, double max, double p, double n, double shift, double stretch,
                       double seed);
double random_negative_binomial(int kind, double min, double max, double p, double n, double shift, double stretch,
                                double seed);
double random_poisson(int kind, double min, double max, double mean, double shift, double stretch, double seed);
double random_triangular(int kind, double min, double max, double start, double peak, double stop, double seed);
double random_weibull(int kind, double min, double max, double shape, double shift, double stretch, double seed);
// The lookup's points are the density. Its total area is cached in the record (open
// segment -1 with dx holding the area), which leaves the plain lookup call correct.
double random_lookup(int kind, tag_lookup_rec *rec, double min, double max, double shift, double stretch,
                     double seed);

// Restarts every stream of a list from its seed (kind 2 the sampling list, any other kind
// the equation list) and drops its spare normal.
void reseed_random_streams(int kind);
// Forgets the equation list and frees its pool; keep_sampling 0 also forgets the sampling
// list and frees its pool.
void discard_random_streams(int keep_sampling);
// Runge-Kutta: copy the state region of every equation stream aside, and back.
void save_random_states();
void restore_random_states();
