// Floating-point work done four values at a time with every exception masked, where a
// trap must still come from the one value that makes it: the results are looked at, and
// those that are not all finite are done again one at a time, unmasked. Under rounding to
// nearest an exception the run traps on (an invalid operation, a division by zero, an
// overflow) gives a value that is not finite, and so does every operation on it but a
// division by it (x / inf is 0): the caller looks at its divisors too.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/model/fp_control.h"

#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define PELGOR_PAIR_AVX 1

// Whether the processor runs AVX, the four-wide code. (Set before main: the processor's
// features are read first.)
inline const bool four_wide_division = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));

// A value or a pointer handed through an empty volatile statement: volatile statements keep
// their order with one another and with the changes of the control word, so that what is
// computed from it, or what computed it, stays on its side of such a change.
template <typename T>
inline T *ordered(T *p)
{
    asm volatile("" : "+r"(p));
    return p;
}
inline double ordered(double x)
{
    asm volatile("" : "+x"(x));
    return x;
}

// Whether the control word lets masked results show the exceptions: the denormal,
// underflow and inexact exceptions masked (their results can be finite, and are not looked
// at) and rounding to nearest (rounding towards zero, an overflow gives the largest finite
// value).
constexpr uint32_t fp_rounding_bits = 0x6000;
inline bool masked_results_show_traps() { return (_mm_getcsr() & (fp_run_masks | fp_rounding_bits)) == fp_run_masks; }

// Masks every exception, keeping the flags; returns the control word to go back to.
inline uint32_t mask_for_run()
{
    const uint32_t words = _mm_getcsr();
    _mm_setcsr(words | fp_mask_bits);
    return words;
}

// Back to the masks of words, with the flags the masked operations raised, but for those
// of the exceptions words traps on: the value that raised one is done again, and raises it
// again if it was its own.
inline void unmask_after_run(uint32_t words)
{
    const uint32_t trapped = ~words >> 7 & fp_flag_bits;  // an exception's mask bit is its flag's, 7 up
    _mm_setcsr(words | (_mm_getcsr() & fp_flag_bits & ~trapped));
}

// All ones in each lane where x is finite: a quiet comparison, which raises no flag, not
// even for a NaN.
__attribute__((target("avx"))) inline __m256d four_wide_finite(__m256d x)
{
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
    return _mm256_cmp_pd(_mm256_and_pd(x, magnitude), _mm256_set1_pd(INFINITY), _CMP_LT_OQ);
}
#endif
