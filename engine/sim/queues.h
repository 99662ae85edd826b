// The stateful functions whose objects hold lists of items: DELAY PROFILE, QUEUE FIFO,
// QUEUE FIFO ATTRIB and DELAY CONVEYOR, the queue queries (QUEUE AGE ... and QUEUE ATTRIB
// ...) and the weights of DEPRECIATE BY SCHEDULE. Profiles are lookup records whose points
// are f32 values in run_ctx->lookup_data; every computation is made in f64.
//
// Entry meaning by family (tag_state_entry {a, b}, in list order):
//   DELAY PROFILE      output time, quantity due then          by time
//   QUEUE FIFO         arrival time, quantity                  oldest first
//   QUEUE FIFO ATTRIB  attribute, quantity                     oldest first, one per step
//   DELAY CONVEYOR     position, quantity (odd entries 0)      entry 2j starts slat j,
//                                                              entry 2j+1 ends it
//   DEPRECIATE BY SCHEDULE  weight, initial quantity           schedule order
// Object fields: DELAY PROFILE p0 area, p1 initval, p2 initgrow until the first call and
// the stretch factor after it (mark 1 from then on); the queues p2 the total held; the
// conveyor p1 the exit position and p2 the output.
#pragma once

#include <cstdint>

#include "engine/model/constant_values.h"
#include "engine/model/model_block.h"
#include "engine/sim/stateful_objects.h"

// The spreading rule of a profile over span (in time), for index's object. With
// initial_flag 1 (creation of queues and conveyors) the slices go to the front of the
// list as entries dated TIME - (j + 1) TIME STEP; with 0 (a DELAY PROFILE call, quantity =
// input x TIME STEP) slice j is added to the entry due at TIME + (j + 1) TIME STEP,
// stretched so that span is the profile's centroid. A profile without positive area
// asked to spread a positive quantity reports 724 and spreads nothing.
void profile_distribute(model_hnd model, int64_t index, const tag_lookup_rec *profile, int initial_flag, double span,
                        double quantity);

// DELAY PROFILE (initval, initgrow) and the queues' and conveyor's creation; each returns
// the initial output.
double delay_profile_create(tag_state_obj *obj, double initval, double initgrow);
double queue_create(model_hnd model, int64_t index, const tag_lookup_rec *profile, const tag_lookup_rec *attrib_profile,
                    double inittotal, double initage, double initattrib);
double conveyor_create(model_hnd model, int64_t index, const tag_lookup_rec *profile, double inittotal,
                       double initconveytime);

// One dynamic evaluation of a queue. QUEUE FIFO ignores attribute and change_rate.
// Taking more than the queue holds reports 728 and leaves the rest owed as a negative
// first entry.
void queue_fifo_update(model_hnd model, int64_t index, double inflow, double outflow, double attribute,
                       double change_rate);

// One dynamic evaluation of a conveyor (initial_flag 0), or the turning of the initial
// fill into slats at creation (initial_flag 1; inflow and leak_rate unused).
void conveyor_update(model_hnd model, tag_state_obj *obj, int64_t index, int initial_flag, double inflow,
                     double leak_rate, double conveyor_time);

// Sets each entry's attribute from the attribute profile, newest entry at the profile's
// first x, times scale.
void attrib_profile_fill(model_hnd model, tag_state_obj *obj, const tag_lookup_rec *attrib_profile, double scale);

// A queue query (codes 137 to 144) on the queue whose value is at queue_value; the
// missing value when there is no such queue or the query does not apply to its kind.
double queue_query(double first, double second, double *queue_value, int code);

// The weights of DEPRECIATE BY SCHEDULE from the schedule values and the initial
// quantities (both value addresses of a variable's first element). With a null object
// returns the schedule's element count plus 1 (the entries to allocate); otherwise fills
// the object's entries (725, 726 on bad input) and returns its count.
int64_t schedule_weights(model_hnd model, tag_state_obj *obj, const double *schedule, const double *init_quantities);
