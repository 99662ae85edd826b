// Floating-point exception control for simulation runs: clearing the sticky exception
// flags, unmasking the three exceptions that stop a run (invalid, divide-by-zero,
// overflow) and masking them all again, on the SSE control register of the calling thread.
//
// MXCSR bits used (x86-64):
//   0..5   sticky flags: invalid, denormal, divide-by-zero, overflow, underflow, precision
//   7..12  the matching masks 0x0080 0x0100 0x0200 0x0400 0x0800 0x1000 (all: 0x1F80)
// Rounding, flush-to-zero and denormals-are-zero are never changed; nor is the x87 word.
// Elsewhere the same three operations go through the C floating-point environment.
//
// Each operation affects only the calling thread, the one that runs the simulation.
#pragma once

#include <cstdint>

constexpr uint32_t fp_flag_bits = 0x003F;
constexpr uint32_t fp_mask_bits = 0x1F80;
// Masks kept while a run body executes: denormal, underflow and precision.
constexpr uint32_t fp_run_masks = 0x1900;

// Clears the six sticky flags; the masks and the rounding mode stay as they were.
void fp_clear_exception_flags();
// Unmasks invalid, divide-by-zero and overflow: from now on they raise SIGFPE.
void fp_unmask_exceptions();
// Masks all six exceptions: results become infinities and NaNs without a signal.
void fp_mask_exceptions();

// The mask bits of the calling thread (fp_mask_bits when all six are masked), and setting
// them back to such a value; the flags are cleared first so that restoring a mask cannot
// raise a pending exception.
uint32_t fp_current_masks();
void fp_restore_masks(uint32_t masks);

// Arms the exceptions for one run body: clears the flags and unmasks, and when the scope
// ends (a normal end, or an abort point's exception unwinding through it) clears the flags
// again and puts back the masks the thread had before. The trap's long jump must land in
// a frame inside the scope, so that the scope still ends in the ordinary way.
class fp_run_scope {
public:
    fp_run_scope();
    ~fp_run_scope();
    fp_run_scope(const fp_run_scope &) = delete;
    fp_run_scope &operator=(const fp_run_scope &) = delete;

private:
    uint32_t saved_masks;
};
