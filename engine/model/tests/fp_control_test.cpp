// Floating-point exception control: which operations trap after unmasking, that masking
// and clearing leave the rest of the control register alone, and that a run's scope puts
// the thread's masks back after a normal end, an exception and the trap's long jump.
#include "engine/model/fp_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <csignal>

#include "engine/runtime/abort.h"
#include "engine/runtime/report.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace {

sigjmp_buf trap_point;

void on_sigfpe(int)
{
    // what the run's trap does before it jumps to the abort point
    fp_clear_exception_flags();
    fp_mask_exceptions();
    siglongjmp(trap_point, 1);
}

// Computes a op b with the SIGFPE trap installed; 1 when it trapped. Holds nothing with
// a destructor, as the long jump lands in this frame.
int trapped(double a, char op, double b)
{
    struct sigaction trap {}, previous {};
    trap.sa_handler = on_sigfpe;
    sigemptyset(&trap.sa_mask);
    sigaction(SIGFPE, &trap, &previous);
    volatile int result = 0;
    if (sigsetjmp(trap_point, 1) == 0) {
        volatile double x = a, y = b, r = 0;
        r = op == '/' ? x / y : op == '*' ? x * y : op == '+' ? x + y : x - y;
        (void)r;
    } else {
        result = 1;
    }
    sigaction(SIGFPE, &previous, nullptr);
    return result;
}

// A run body whose equation divides by zero; the trap's jump ends it early.
int run_body_dividing_by_zero()
{
    fp_run_scope scope;
    return trapped(1.0, '/', 0.0);
}

class FpControl : public ::testing::Test {
protected:
    void TearDown() override { fp_restore_masks(fp_mask_bits); }
};

TEST_F(FpControl, UnmaskedRunTrapsOnlyInvalidDivideByZeroAndOverflow)
{
    const struct {
        int row;
        double a;
        char op;
        double b;
        int traps;
    } cases[] = {
        {1, 1.0, '/', 0.0, 1},           // divide by zero
        {2, 1e308, '*', 10.0, 1},        // overflow
        {3, 0.0, '/', 0.0, 1},           // invalid
        {4, 1e-320, '*', 1e-10, 0},      // underflow (and a denormal operand)
        {5, 1.0, '/', 3.0, 0},           // precision
        {6, 2.0, '+', 3.0, 0},
    };
    for (const auto &c : cases) {
        fp_unmask_exceptions();
        EXPECT_EQ(trapped(c.a, c.op, c.b), c.traps) << "row " << c.row;
        fp_mask_exceptions();
        EXPECT_EQ(trapped(c.a, c.op, c.b), 0) << "row " << c.row << " masked";
    }
    fp_mask_exceptions();
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isinf(1.0 / zero));
}

#if defined(__x86_64__) || defined(__i386__)
TEST_F(FpControl, OperationsChangeOnlyTheirOwnBits)
{
    const uint32_t other = 0x6000 | 0x8040;  // rounding toward zero, flush-to-zero, denormals-are-zero
    _mm_setcsr(fp_mask_bits | other | 0x3F);
    fp_clear_exception_flags();
    EXPECT_EQ(_mm_getcsr(), fp_mask_bits | other);
    fp_unmask_exceptions();
    EXPECT_EQ(_mm_getcsr(), fp_run_masks | other);
    fp_mask_exceptions();
    EXPECT_EQ(_mm_getcsr(), fp_mask_bits | other);
    _mm_setcsr(fp_mask_bits);
}
#endif

TEST_F(FpControl, RunScopeRestoresTheMasksHoweverTheRunEnds)
{
    const uint32_t before = fp_mask_bits & ~0x1000u;  // something other than the default
    const uint32_t cases[] = {fp_mask_bits, before};
    for (uint32_t masks : cases) {
        fp_restore_masks(masks);
        {
            fp_run_scope scope;
            EXPECT_EQ(fp_current_masks(), fp_run_masks);
        }
        EXPECT_EQ(fp_current_masks(), masks) << "normal end";

        EXPECT_EQ(run_body_dividing_by_zero(), 1);
        EXPECT_EQ(fp_current_masks(), masks) << "ended by the trap's long jump";

        try {
            run_abort_scope armed;
            fp_run_scope scope;
            report(0, msg_box_error, "%s", "run stopped");
            ADD_FAILURE() << "kind 8 did not abort";
        } catch (const run_abort_error &) {
        }
        EXPECT_EQ(fp_current_masks(), masks) << "ended through its abort point";
    }
}

}  // namespace
