// Floating-point exception control: the three MXCSR operations of a run and the scope that
// puts a thread's masks back when its run ends.
#include "engine/model/fp_control.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define PELGOR_HAVE_MXCSR 1
#else
#include <cfenv>
#endif

#ifdef PELGOR_HAVE_MXCSR

void fp_clear_exception_flags() { _mm_setcsr(_mm_getcsr() & ~fp_flag_bits); }

// Both steps go into one register write: starting from all six masked (0x1F80), clearing the field
// and adding fp_run_masks leaves 0x1900, so just 0x0080, 0x0200 and 0x0400 are open.
void fp_unmask_exceptions() { _mm_setcsr((_mm_getcsr() & ~fp_mask_bits) | fp_run_masks); }

void fp_mask_exceptions() { _mm_setcsr(_mm_getcsr() | fp_mask_bits); }

uint32_t fp_current_masks() { return _mm_getcsr() & fp_mask_bits; }

void fp_restore_masks(uint32_t masks)
{
    // Bits of masks outside the mask field are dropped, so a caller's value cannot alter rounding
    // or set a flag.
    _mm_setcsr((_mm_getcsr() & ~(fp_mask_bits | fp_flag_bits)) | (masks & fp_mask_bits));
}

#else

// The C environment's exceptions with the MXCSR mask bit each stands for.
namespace {
struct tag_fp_bit {
    int except;
    uint32_t mask;
};
constexpr tag_fp_bit fp_bits[] = {
    {FE_INVALID, 0x0080}, {FE_DIVBYZERO, 0x0200}, {FE_OVERFLOW, 0x0400},
    {FE_UNDERFLOW, 0x0800}, {FE_INEXACT, 0x1000},
};

void enable_traps(uint32_t masks)
{
    // feenableexcept only adds traps, so earlier ones must be switched off first or they would
    // survive a call that masks them.
    fedisableexcept(FE_ALL_EXCEPT);
    int enable = 0;
    for (const tag_fp_bit &b : fp_bits)
        if (!(masks & b.mask)) enable |= b.except;
    if (enable) feenableexcept(enable);
}
}  // namespace

void fp_clear_exception_flags() { feclearexcept(FE_ALL_EXCEPT); }

void fp_unmask_exceptions() { enable_traps(fp_run_masks); }

void fp_mask_exceptions() { fedisableexcept(FE_ALL_EXCEPT); }

uint32_t fp_current_masks()
{
    int enabled = fegetexcept();
    // Starting from all masked makes the denormal bit 0x0100, which has no row in fp_bits, read as
    // masked.
    uint32_t masks = fp_mask_bits;
    for (const tag_fp_bit &b : fp_bits)
        if (enabled & b.except) masks &= ~b.mask;
    return masks;
}

void fp_restore_masks(uint32_t masks)
{
    feclearexcept(FE_ALL_EXCEPT);
    enable_traps(masks);
}

#endif

// The masks are saved before the body unmasks anything; a nested scope therefore saves 0x1900 and
// gives the outer run its traps back.
fp_run_scope::fp_run_scope() : saved_masks(fp_current_masks())
{
    fp_clear_exception_flags();
    fp_unmask_exceptions();
}

fp_run_scope::~fp_run_scope()
{
    fp_clear_exception_flags();
    fp_restore_masks(saved_masks);
}
