// The per-family bodies of the delay functions behind the stateful objects
// (stateful_objects.h): the pipelines (DELAY MATERIAL, DELAY INFORMATION, DELAY FIXED and
// the delay-form codes 0 to 2), the stage cascades of DELAY N and SMOOTH N, DELAY BATCH,
// and what the creation of the memory functions fills in.
//
// Every creation body receives an object that is already zeroed, with code, slot and
// capacity set, and returns the initial output. Advancing bodies that may add entries
// take the model and the index, because growth can move the object.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/sim/stateful_objects.h"

// Pipelines: x, y, z are (1.0, init, missval) for DELAY MATERIAL, (1.0, init, 0) for DELAY
// INFORMATION, (dtime, init, 0) for DELAY FIXED and the three kind-word arguments for
// codes 0 to 2. Returns y.
double pipeline_create(tag_state_obj *obj, double x, double y, double z);
// Queues value v due at TIME plus the delay (the fixed p0 for DELAY FIXED and code 0,
// else dtime). When the delay shrank below queued entries, material stays and is
// reordered; values due later than the new one are dropped.
void pipeline_advance(model_hnd model, int64_t index, double v, double dtime);

// DELAY N (delay_flag 1) and SMOOTH N (0): order stages; init is the initial output.
double delay_n_create(tag_state_obj *obj, double init, int64_t order);
// One Euler step of the stage cascade with input `in` over delay time dtime. A stage time
// shorter than TIME STEP lowers the order for the rest of the run (727), the stage
// contents redistributed onto the new stages.
void delay_n_update(tag_state_obj *obj, double in, double dtime, int delay_flag);

// DELAY BATCH: an initial batch due at inittime (released at once when that is not after
// the start), and the backlog initbacklog.
double delay_batch_create(tag_state_obj *obj, double inittime, double initbatch, double initbacklog);
// Adds inflow to the backlog and sends a batch of batchsize off for batchtime when none
// is travelling and the backlog holds one.
void delay_batch_advance(tag_state_obj *obj, double inflow, double batchsize, double batchtime);

// Entries a DEPRECIATE STRAIGHTLINE object needs: the periods of dtime plus one.
int64_t straightline_entries(double dtime, double fperiod);
// Creation of the memory functions (their values during a run are not defined; see
// state_function_runnable). Each returns the initial output.
double schedule_create(model_hnd model, tag_state_obj *obj, const double *schedule, const double *init_quantities,
                       double dtime, double fstart);
double straightline_create(tag_state_obj *obj, double dtime, double initstock, double fperiod);
double npv_create(tag_state_obj *obj, double fperiod, double fstart, double foffset);
