// The floating-point trap of a run and what follows a failed run: the SIGFPE handler that
// leaves the failing computation by a long jump to the run's (or the save's) abort point,
// abort_run for engine code that must end a run the same way, and the reports and value
// clean-up of a run that ended there.
//
// Abort points live in the frame of the function that arms them and are chained, so that
// disarming an inner point brings the outer one back. The trap jumps to the innermost
// armed point of its own thread (the save point while run_ctx->fp_in_save is set) and disarms it
// first, so a fault in the code that handles the landing can never jump back into it.
// Between arming and the landing, no frame may hold an object with a destructor.
//
// Use:
//     tag_abort_point point;
//     fp_arm_run_point(&point);
//     if (sigsetjmp(point.env, 1) == 0) { ... the protected work ... }
//     else { fp_report_trap(); ... the landing ... }
//     fp_disarm_run_point(&point);
#pragma once

#include <csetjmp>
#include <cstdint>

struct tag_abort_point {
    sigjmp_buf env;
    tag_abort_point *outer;
};

// Arming and disarming the two kinds of point on the calling thread. Disarming a point
// that is no longer the innermost (the trap took it already) changes nothing.
void fp_arm_run_point(tag_abort_point *point);
void fp_disarm_run_point(tag_abort_point *point);
void fp_arm_save_point(tag_abort_point *point);
void fp_disarm_save_point(tag_abort_point *point);

// Long jump to the innermost run point of this thread (value 255), disarming it. Used by
// the save step after it has cleaned up its own landing. Without an armed run point the
// program cannot go on: a fatal error.
[[noreturn]] void fp_jump_to_run_point();

// Installs fp_trap as the SIGFPE handler, keeping the handler it replaces; restoring puts
// that handler back (the engine's own outside runs). Installing twice keeps the first
// saved handler.
void fp_trap_install();
void fp_trap_restore();

// The SIGFPE handler of a run: masks the exceptions again, notes the variable being
// computed and jumps to the abort point. On a thread without an armed point it hands the
// signal to the handler it replaced. Never returns into the faulting instruction.
void fp_trap(int signal_number);

// The trap's four lines naming the variable being computed ("ERROR: Floating point error
// computing : ..."), reported at the landing rather than in the signal context. Reports
// nothing when no trap is pending.
void fp_report_trap();

// Failure of a run, at the run body's abort point: reports the cause (1052, 1040 or
// 1053), 1054 and 1055, turns every non-finite value into the missing value and, when the
// run saves values and TIME moved since the last save, makes the final save. Returns 0
// (the results are written as for a finished run) or -1 (a live command announced it).
int run_failure(int saves_values);

// The display name of the first level that grew out of range, or the text of message
// 1037 when none did. Static or language-file text: valid until the next call.
const char *find_runaway_level();

// Sets (mode 1, 2) or clears (mode 0) the run's error for the status line: the text is
// kept for run_error_text, which the window road shows once the run's results are shown.
// The toolkit GUI is told either way.
void run_error_status(int mode);
// Tells the toolkit GUI that the error it was told of last is gone (a new run starts);
// nothing when it was told of none since.
void clear_run_error_notice();
// The error text shown by run_error_status; empty when none is shown.
const char *run_error_text();
// The display name of the variable whose computation failed in a mode 2 error, for the
// workbench; empty otherwise.
const char *run_error_variable();
