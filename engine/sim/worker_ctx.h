// Run contexts of sensitivity workers: a copy of the set-up run's context with arrays of its
// own (values, rates, lookup records, last saves, Runge-Kutta work vectors) and its own
// copy of the compiled sections, whose slot addresses are moved to those arrays; what a
// simulation makes as it goes (stateful objects, random streams, the derived sections)
// starts empty and is made by the worker's first simulation. The lookup points, string
// table, save types and the model stay shared and are only read.
//
// A worker simulation runs with messages damped, reads no data series, keeps no trace and
// never asks the user anything; worker_ctx_possible tells whether the run allows that.
#pragma once

#include <cstdint>

#include "engine/runtime/run_ctx.h"

// Whether the set-up run on the calling thread's context can hand its simulations to
// workers: no live mode or game, no data series, no trace or model-test sections, and
// every address in its compiled sections one that a copy can move.
bool worker_ctx_possible();

// A worker context copied from the set-up context from, for which worker_ctx_possible held
// on its thread; null when memory ran out. It may be made on any thread while from stays as
// it is, several at once. Free with worker_ctx_free.
tag_run_ctx *worker_ctx_make(const tag_run_ctx *from);

// Frees what the worker context owns (on any thread, after its last simulation).
void worker_ctx_free(tag_run_ctx *rc);

// One sensitivity simulation on the calling thread, which must have switched run_ctx to a
// worker context and started it with the values to simulate: the initialisation and time
// loop in mode 'S' under this thread's floating-point trap (the process's SIGFPE handler
// must be installed by the caller). 0 finished, 1 a floating-point error ended it (its
// report is made as usual), negative when the worker was told to stop.
int32_t worker_simulate();
