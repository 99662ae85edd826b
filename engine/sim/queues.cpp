// The list-holding stateful functions: profile spreading (DELAY PROFILE and the initial
// fill of queues and conveyors), QUEUE FIFO and QUEUE FIFO ATTRIB, DELAY CONVEYOR, the
// queue queries and the weights of DEPRECIATE BY SCHEDULE.
#include "engine/sim/queues.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/lookups.h"

namespace {

// DELAY PROFILE's marks (tag_state_obj::mark).
constexpr uint16_t mark_profile_started = 1;  // first call made: area and stretch are kept
constexpr uint16_t mark_area_reported = 2;    // 724 given for this object

// A view of a lookup's points in the run's lookup data; it owns nothing. The default has null
// pointers and n = 0, so code that reads x[0] or x[n - 1] has to look at n first.
struct profile_points {
    const float *x = nullptr;
    const float *y = nullptr;
    int32_t n = 0;
};

profile_points points_of(const tag_lookup_rec *rec)
{
    if (!rec || !run_ctx->lookup_data) return {};
    return {lookup_x_points(rec), lookup_y_points(rec), lookup_point_count(rec)};
}

// Trapezoids summed over the segments, widened from float to double before adding. Fewer than two
// points give 0, and negative y counts as negative area.
double total_area(const profile_points &p)
{
    double area = 0;
    for (int32_t i = 0; i + 1 < p.n; i++)
        area += (static_cast<double>(p.y[i]) + p.y[i + 1]) / 2 * (static_cast<double>(p.x[i + 1]) - p.x[i]);
    return area;
}

// The integral of x times y, y linear on each segment.
double first_moment(const profile_points &p)
{
    double m = 0;
    for (int32_t i = 0; i + 1 < p.n; i++) {
        const double x0 = p.x[i], x1 = p.x[i + 1], y0 = p.y[i], y1 = p.y[i + 1];
        // Exact for a y that is linear on the segment. With y = 1 from x = 0 to 2 it gives 2/6 *
        // (0 + 2 * 3) = 2; over the area of 2 that puts the centre at x = 1.
        m += (x1 - x0) / 6 * (x0 * (2 * y0 + y1) + x1 * (y0 + 2 * y1));
    }
    return m;
}

// y at x, linear within the segment that holds x and flat beyond the ends; 0 without points.
double value_at(const profile_points &p, double x)
{
    if (p.n == 0) return 0;
    if (x <= p.x[0]) return p.y[0];
    for (int32_t i = 0; i + 1 < p.n; i++) {
        const double x0 = p.x[i], x1 = p.x[i + 1];
        // Two points may share an x; the test for x1 > x0 then avoids a division by zero and gives
        // the second point's y.
        if (x <= x1) return x1 > x0 ? p.y[i] + (p.y[i + 1] - static_cast<double>(p.y[i])) * (x - x0) / (x1 - x0) : p.y[i + 1];
    }
    return p.y[p.n - 1];
}

// The area under the profile between lo and hi, clipped to its x range.
double area_between(const profile_points &p, double lo, double hi)
{
    double area = 0;
    for (int32_t i = 0; i + 1 < p.n; i++) {
        // Each segment is cut to the part inside lo..hi. A segment wholly outside ends up with b
        // <= a and adds nothing, so a slice may reach past the profile's range.
        const double a = std::max<double>(lo, p.x[i]), b = std::min<double>(hi, p.x[i + 1]);
        if (b > a) area += (value_at(p, a) + value_at(p, b)) / 2 * (b - a);
    }
    return area;
}

double sum_held(const tag_state_obj *obj)
{
    const tag_state_entry *e = state_entries(const_cast<tag_state_obj *>(obj));
    double sum = 0;
    for (int64_t i = 0; i < obj->count; i++) sum += e[i].b;
    return sum;
}

// A bound equal to missing_value leaves its side open; given bounds are inclusive.
bool in_bounds(double v, double lo, double hi)
{
    return (lo == missing_value || v >= lo) && (hi == missing_value || v <= hi);
}

// The queue object that produces the value at queue_value; null when none.
tag_state_obj *queue_at(const double *queue_value)
{
    // The value's place in the value vector is its slot, so the pointer must point into
    // run_ctx->value_vector; the object is then found by a linear scan for that slot among the
    // FIFO queues.
    if (!queue_value || !run_ctx->value_vector || !run_ctx->state_objs) return nullptr;
    const int64_t slot = queue_value - run_ctx->value_vector;
    const int64_t n = state_object_count();
    for (int64_t i = 0; i < n; i++) {
        tag_state_obj *obj = run_ctx->state_objs[i];
        if (obj && obj->slot == slot && (obj->code == state_queue_fifo || obj->code == state_queue_fifo_attrib))
            return obj;
    }
    return nullptr;
}

// Quantity-weighted mean of the entries' key (arrival time or age, or attribute) over the
// first quant units with a positive quantity (all of them when quant <= 0); false when
// the queue holds none.
template <typename Key>
bool front_mean(tag_state_obj *obj, double quant, Key key, double *mean)
{
    const tag_state_entry *e = state_entries(obj);
    double taken = 0, weighted = 0;
    for (int64_t i = 0; i < obj->count; i++) {
        if (!(e[i].b > 0)) continue;
        const double take = quant > 0 ? std::min(e[i].b, quant - taken) : e[i].b;
        weighted += take * key(i);
        taken += take;
        if (quant > 0 && taken >= quant) break;
    }
    if (!(taken > 0)) return false;
    *mean = weighted / taken;
    return true;
}

// Number of elements of the variable vector starting at value, up to the end of the
// variable and of the value vector; 0 when value is no value slot.
int64_t vector_length(model_hnd model, const double *value)
{
    if (!value || !run_ctx->value_vector) return 0;
    const int64_t slot = value - run_ctx->value_vector;
    if (slot < 0 || slot >= run_ctx->n_slots) return 0;
    int64_t n = 1;
    const uint32_t sym = symbol_of_slot(model, slot);
    if (const tag_sym_entry *e = sym_entry(model, sym)) {
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        const int64_t count = sub ? sub->element_count : 1;
        // Counts from the given element, not from the variable's first one: with first_slot 10, 5
        // elements and slot 12, the length is 3.
        n = std::max<int64_t>(1, e->first_slot + count - slot);
    }
    return std::min(n, run_ctx->n_slots - slot);
}

void report_no_area(tag_state_obj *obj)
{
    // The mark bit keeps this to one message per object, however many steps run into it.
    if (obj->mark & mark_area_reported) return;
    obj->mark |= mark_area_reported;
    report(0, msg_error, GetResourceString(msg_profile_no_area), state_slot_name(obj));
}

}  // namespace

// Cuts the profile into n slices, one per time step, and gives each its share of quantity. With
// initial_flag the slices become past-dated entries in front of the list; otherwise they are added
// to entries dated in the future, kept in ascending time. p0 keeps the profile's area. Until the
// first call without initial_flag, p1 and p2 hold the initial outflow and its growth; that call
// replaces p2 with the stretch.
void profile_distribute(model_hnd model, int64_t index, const tag_lookup_rec *profile, int initial_flag, double span,
                        double quantity)
{
    tag_state_obj *obj = state_object(index);
    if (!obj) return;
    const profile_points pts = points_of(profile);
    const double dt = run_ctx->time_step;
    const bool first_call = !initial_flag && !(obj->mark & mark_profile_started);
    // Read before the first call overwrites p2 with the stretch; on later calls p2 is no longer a
    // growth rate, and the value is used only under first_call.
    const double initgrow = obj->p2;

    double area = obj->p0, stretch = 1;
    if (initial_flag || first_call) {
        area = total_area(pts);
        // A negative or NaN area becomes 0, the one value the tests below take as "no usable
        // profile".
        if (!(area > 0)) area = 0;
        obj->p0 = area;
    }
    if (area == 0 && quantity > 0) report_no_area(obj);
    if (first_call) {
        const double moment = first_moment(pts);
        const double centre = area > 0 ? moment / area : 0;
        // The stretch makes span the mean delay instead of the full width. A flat profile from 0
        // to 2 has its centre at 1, so the stretch is 2 and a span of 4 is spread over 8 time
        // units. The initial fill leaves the stretch at 1, so there span is the full width.
        if (moment > 0 && centre > pts.x[0]) stretch = (static_cast<double>(pts.x[pts.n - 1]) - pts.x[0]) / (centre - pts.x[0]);
        obj->p2 = stretch;
        obj->mark |= mark_profile_started;
    } else if (!initial_flag) {
        stretch = obj->p2;
    }

    double reach = span * stretch;
    // Written negated so that a NaN reach also falls back to one time step.
    if (!(reach >= dt)) reach = dt;
    // Rounds to the nearest whole number of steps: a reach of 2.6 with dt 1 gives trunc(3.1) = 3.
    const int64_t n = state_whole_count(std::trunc(reach / dt + 0.5), 2, max_state_entries);
    const float width = pts.n >= 2 ? (pts.x[pts.n - 1] - pts.x[0]) / static_cast<float>(n) : 0.0f;
    auto slice_area = [&](int64_t j) {
        const double lo = pts.n ? pts.x[0] + static_cast<double>(j) * width : 0;
        return area_between(pts, lo, lo + width);
    };
    // The entries may move when they grow, so obj is replaced here and the entry pointer is
    // fetched only afterwards.
    if (obj->count + n > obj->capacity) obj = grow_state_entries(model, index, -1, obj->count + n, 0);

    if (initial_flag) {
        // slice j becomes the entry dated j + 1 steps back, in front of what is held
        tag_state_entry *e = state_entries(obj);
        // What is held moves back n places; the new entries then run from the oldest date to the
        // newest. With n = 3, time 0 and dt 1 their dates are -3, -2 and -1.
        std::memmove(e + n, e, static_cast<size_t>(obj->count) * sizeof *e);
        for (int64_t j = 0; j < n; j++)
            e[n - 1 - j] = {run_ctx->time - static_cast<double>(j + 1) * dt, area > 0 ? slice_area(j) * quantity / area : 0};
        obj->count += n;
        return;
    }

    const double growth = dt * initgrow + 1;
    // Starts at the initial outflow of the coming step, as a quantity (rate times dt), already
    // grown by one step.
    double outflow = first_call ? obj->p1 * growth * dt : 0;  // the initial outflow still due
    double remaining = 1;
    int64_t pos = 0;
    for (int64_t j = 0; j < n; j++) {
        const double a = slice_area(j);
        // Slices without area are skipped, except on the first call, where initial outflow can
        // still be due at their time.
        if (!(a > 0) && !first_call) continue;
        const double t = run_ctx->time + static_cast<double>(j + 1) * dt;
        tag_state_entry *e = state_entries(obj);
        while (pos < obj->count && e[pos].a < t - dt / 4) pos++;
        // Times are matched within a quarter step, so rounding in time + (j + 1) * dt does not
        // create a second entry for the same step. pos carries on from slice to slice because t
        // only rises; a new entry goes in at pos, which keeps the dates ascending.
        if (pos == obj->count || e[pos].a > t + dt / 4) {
            obj = grow_state_entries(model, index, pos, 0, t);
            e = state_entries(obj);
        }
        if (area > 0) e[pos].b += a * quantity / area;
        if (first_call) {
            // The initial outflow fades as the first quantity's profile arrives. With four equal
            // slices, p1 = 10, no growth and dt 1, the amounts added are 7.5, 5, 2.5 and 0.
            // Without area nothing fades.
            if (area > 0) remaining -= a / area;
            e[pos].b += outflow * remaining;
            outflow *= growth;
        }
    }
}

// Only stores the initial value and growth rate; the first later call of profile_distribute
// spreads them into entries and then reuses p2.
double delay_profile_create(tag_state_obj *obj, double initval, double initgrow)
{
    obj->count = 0;
    obj->p1 = initval;
    obj->p2 = initgrow;
    return initval;
}

double queue_create(model_hnd model, int64_t index, const tag_lookup_rec *profile, const tag_lookup_rec *attrib_profile,
                    double inittotal, double initage, double initattrib)
{
    profile_distribute(model, index, profile, 1, initage, inittotal);
    // Fetched after the fill, which may have replaced the object while growing it.
    tag_state_obj *obj = state_object(index);
    if (!obj) return inittotal;
    // Must follow the fill: it overwrites the dates the fill wrote into a with attributes, and
    // needs the final entry count.
    if (obj->code == state_queue_fifo_attrib) attrib_profile_fill(model, obj, attrib_profile, initattrib);
    obj->p2 = inittotal;
    return inittotal;
}

// Samples the profile at the start of each of count equal parts, so the last point's x is not
// reached: for x from 0 to 10 and five entries the samples are at 0, 2, 4, 6 and 8, the newest
// entry taking the one at 0. Without points every attribute is 0.
void attrib_profile_fill(model_hnd model, tag_state_obj *obj, const tag_lookup_rec *attrib_profile, double scale)
{
    const profile_points pts = points_of(attrib_profile);
    const int64_t count = obj->count;
    if (count == 0) return;
    const double step = pts.n ? (static_cast<double>(pts.x[pts.n - 1]) - pts.x[0]) / static_cast<double>(count) : 0;
    tag_state_entry *e = state_entries(obj);
    for (int64_t i = 0; i < count; i++) {
        const double x = pts.n ? pts.x[0] + static_cast<double>(i) * step : 0;
        e[count - 1 - i].a = scale * value_at(pts, x);  // newest entry first
    }
}

// One time step of a FIFO queue: entries are appended at the back and used up from the front. A
// queue drawn below zero is held as a single entry with negative b, and p2 ends as the total held,
// negative while the queue owes.
void queue_fifo_update(model_hnd model, int64_t index, double inflow, double outflow, double attribute,
                       double change_rate)
{
    tag_state_obj *obj = state_object(index);
    if (!obj) return;
    const double dt = run_ctx->time_step;
    const bool attrib = obj->code == state_queue_fifo_attrib;
    double stamp = run_ctx->time;
    if (attrib) {
        tag_state_entry *e = state_entries(obj);
        // In an attribute queue a is the attribute, not a date, and drifts for everything already
        // held before the new entry joins.
        for (int64_t i = 0; i < obj->count; i++) e[i].a += change_rate * dt;
        stamp = attribute + change_rate * dt * dt;
    }

    tag_state_entry *e = state_entries(obj);
    if (obj->count > 0 && e[0].b < 0) {
        // the queue owes: flows settle the debt first
        e[0].a = stamp;
        e[0].b += (inflow - outflow) * dt;
        obj->p2 = e[0].b;
        return;
    }

    // a negative flow counts in the other direction
    const double added = std::max(inflow, 0.0) + std::max(-outflow, 0.0);
    // With inflow -3 and outflow 2, 5 per time unit are removed and nothing is added.
    const double removed = std::max(-inflow, 0.0) + std::max(outflow, 0.0);
    // An attribute queue gets an entry every step, even an empty one, because queue_query reads
    // age from the position, one dt per entry.
    if (added > 0 || attrib) {
        if (obj->count >= obj->capacity) obj = grow_state_entries(model, index, -1, 0, 0);
        e = state_entries(obj);
        e[obj->count++] = {stamp, added * dt};
    }
    if (removed > 0) {
        double rest = removed * dt;
        int64_t i = 0;
        while (i < obj->count && rest > e[i].b) rest -= e[i++].b;
        // Everything held was used up and rest is still owed; it becomes the single negative entry
        // that the debt branch above picks up on the next call. An exact match does not come here:
        // removing 5 from 3 and 2 stops at the second entry and leaves it with quantity 0.
        if (i == obj->count) {
            e[0] = {stamp, -rest};
            obj->count = 1;
            if (rest != 0)
                report(0, msg_warning, GetResourceString(msg_queue_overdrawn), state_slot_name(obj),
                       static_cast<double>(static_cast<float>(run_ctx->time)));
        } else {
            e[i].b -= rest;
            std::memmove(e, e + i, static_cast<size_t>(obj->count - i) * sizeof *e);
            obj->count -= i;
        }
    }
    // Summed afresh from the entries, so rounding does not build up in the total from step to
    // step.
    obj->p2 = sum_held(obj);
}

double conveyor_create(model_hnd model, int64_t index, const tag_lookup_rec *profile, double inittotal,
                       double initconveytime)
{
    profile_distribute(model, index, profile, 1, initconveytime, inittotal);
    tag_state_obj *obj = state_object(index);
    if (!obj) return 0;
    // Turns the dated entries of the fill into slats and releases the first step's share, which
    // sets p2 to the initial outflow rate.
    conveyor_update(model, obj, index, 1, 0, 0, initconveytime);
    // Looked up again, as the update may have replaced the object while growing it.
    return state_object(index)->p2;
}

// The belt is one unit long. Slats stay where they are and the exit, p1, moves along them by
// advance each step. A slat is a pair of entries: its start in a with the quantity in b, then its
// end in a with b 0. The count is therefore even, and neighbouring slats touch. p2 receives the
// outflow rate.
void conveyor_update(model_hnd model, tag_state_obj *obj, int64_t index, int initial_flag, double inflow,
                     double leak_rate, double conveyor_time)
{
    const double dt = run_ctx->time_step;
    // The share of the belt passed in one step, at most 1: a conveyor time shorter than dt counts
    // as dt. A time of 4 with dt 1 gives 0.25.
    const double advance = dt / std::max(conveyor_time, dt);
    tag_state_entry *e;
    if (initial_flag) {
        // the k slices of the initial fill (oldest first) become k slats, slice j on [j/k, (j+1)/k]
        const int64_t k = obj->count;
        if (2 * k > obj->capacity) obj = grow_state_entries(model, index, -1, 2 * k, 0);
        e = state_entries(obj);
        // profile_distribute wrote slice j at index k - 1 - j; reversing puts slice 0 at position
        // 0, where it is the first to leave.
        std::reverse(e, e + k);
        // Runs from the last slice down because each entry widens to two in the same array; going
        // up would overwrite slices not yet read.
        for (int64_t j = k - 1; j >= 0; j--) {
            const double q = e[j].b;
            e[2 * j + 1] = {static_cast<double>(j + 1) / static_cast<double>(k), 0};
            e[2 * j] = {static_cast<double>(j) / static_cast<double>(k), q};
        }
        obj->count = 2 * k;
        obj->p1 = advance;
    } else {
        double q = inflow * dt;
        // The fraction left after one step's leak; it applies to the step's inflow as well as to
        // what is on the belt. A rate of 0.1 with dt 0.5 keeps 0.95.
        const double keep = 1 - leak_rate * dt;
        e = state_entries(obj);
        if (keep != 1) {
            for (int64_t i = 0; i < obj->count; i++) e[i].b *= keep;
            q *= keep;
        }
        // One step adds at most four entries, two for an empty belt's placeholder slat and two for
        // the inflow. Growing by ten leaves room for later steps.
        if (obj->count + 4 > obj->capacity) obj = grow_state_entries(model, index, -1, obj->count + 10, 0);
        e = state_entries(obj);
        const double exit = obj->p1;
        // An empty belt gets a slat without quantity covering all but the last advance, so that
        // the inflow has an end to join and enters at the far side.
        if (obj->count == 0) {
            e[0] = {exit, 0};
            e[1] = {exit + 1 - advance, 0};
            obj->count = 2;
        } else {
            const double d = exit + 1 - e[0].a;
            const double r = d > 0 ? 1 / d : 0;
            if (r != 1)
                for (int64_t i = 0; i < obj->count; i++) e[i].a = exit + r * (e[i].a - exit);
        }
        // The inflow's slat starts where the last one ends and reaches one belt length past the
        // exit as it stood before this step's move.
        e[obj->count] = {e[obj->count - 1].a, q};
        e[obj->count + 1] = {exit + 1, 0};
        obj->count += 2;
        obj->p1 += advance;
    }

    // release what passed the exit; a slat across it gives the share beyond it
    const double exit = obj->p1;
    double released = 0;
    int64_t gone = 0;
    for (int64_t i = 0; i + 1 < obj->count; i += 2) {
        const double start = e[i].a, end = e[i + 1].a;
        if (!(start < exit)) break;
        // A slat of zero length before the exit is also taken here, so the division below always
        // has end > exit > start.
        if (end <= exit) {
            released += e[i].b;
            gone += 2;
            continue;
        }
        // The quantity lies evenly along the slat: 8 units on 0.2 to 0.4 with the exit at 0.25
        // release 2 and keep 6, now on 0.25 to 0.4.
        const double part = e[i].b * (exit - start) / (end - start);
        released += part;
        e[i].b -= part;
        e[i].a = exit;
        break;
    }
    std::memmove(e, e + gone, static_cast<size_t>(obj->count - gone) * sizeof *e);
    obj->count -= gone;
    obj->p2 = released / dt;
}

// Answers the query functions by code. In a plain queue a is the arrival time; in an attribute
// queue a is the attribute and age comes from the position. No queue at queue_value gives
// missing_value.
double queue_query(double first, double second, double *queue_value, int code)
{
    tag_state_obj *obj = queue_at(queue_value);
    if (!obj) return missing_value;
    const bool attrib = obj->code == state_queue_fifo_attrib;
    const tag_state_entry *e = state_entries(obj);
    const int64_t n = obj->count;
    const double dt = run_ctx->time_step;
    // The back entry is one step old and the front one n steps.
    auto age = [&](int64_t i) { return static_cast<double>(n - i) * dt; };
    double result = 0;
    switch (code) {
    case 137:  // QUEUE AGE OLDEST
        if (attrib) return static_cast<double>(n) * dt;
        for (int64_t i = 0; i < n; i++)
            if (e[i].b > 0) return run_ctx->time - e[i].a;
        return 0;
    case 138:  // QUEUE AGE IN RANGE
        for (int64_t i = 0; i < n; i++) {
            // For a plain queue the age bounds turn into dates and swap sides: at time 10, ages 2
            // to 5 are arrival times 5 to 8.
            const bool inside = attrib ? in_bounds(age(i), first, second)
                                       : (second == missing_value || e[i].a >= run_ctx->time - second) &&
                                             (first == missing_value || e[i].a <= run_ctx->time - first);
            if (inside) result += e[i].b;
        }
        return result;
    case 139:  // QUEUE AGE AVERAGE
        if (attrib) return front_mean(obj, first, age, &result) ? result : 0;
        // The mean is over arrival times; taking it from the current time gives the mean age.
        return front_mean(obj, first, [&](int64_t i) { return e[i].a; }, &result) ? run_ctx->time - result : 0;
    default: break;
    }
    // The remaining codes read a as an attribute, which a plain queue does not hold.
    if (!attrib) return missing_value;
    switch (code) {
    case 140:  // QUEUE ATTRIB MIN
    case 141:  // QUEUE ATTRIB MAX
        if (n == 0) return missing_value;
        result = e[0].a;
        for (int64_t i = 1; i < n; i++)
            if (e[i].b > 0) result = code == 140 ? std::min(result, e[i].a) : std::max(result, e[i].a);
        return result;
    case 142:  // QUEUE ATTRIB AVERAGE
        return front_mean(obj, first, [&](int64_t i) { return e[i].a; }, &result) ? result : 0;
    case 143: {  // QUEUE ATTRIB IN RANGE
        const double lo = first == missing_value ? -FLT_MAX : first;
        const double hi = second == missing_value ? FLT_MAX : second;
        for (int64_t i = 0; i < n; i++)
            if (e[i].a >= lo && e[i].a <= hi) result += e[i].b;
        return result;
    }
    case 144: {  // QUEUE ATTRIB QUANTITY
        double total = 0;
        for (int64_t i = 0; i < n; i++) {
            const double weight = e[i].a * e[i].b;
            // Finds how much must be taken from the front for attribute times quantity to add up
            // to first. With first = 10 and entries of attribute 2, quantity 3 and attribute 4,
            // quantity 5, the first gives 6 and the second supplies the other 4 with one unit: 3 +
            // 1 = 4. When first is not positive or is never reached, the answer is the whole
            // quantity.
            if (first > 0 && e[i].a != 0 && total + weight >= first) return result + (first - total) / e[i].a;
            total += weight;
            result += e[i].b;
        }
        return result;
    }
    default: return missing_value;
    }
}

// Leaves the schedule in the entries as weights that add up to 1 (a) beside the initial quantities
// (b), and returns their number. Nothing grows here, so the object must already have room for one
// entry per schedule element.
int64_t schedule_weights(model_hnd model, tag_state_obj *obj, const double *schedule, const double *init_quantities)
{
    const int64_t m = vector_length(model, schedule);
    if (!obj) return m + 1;
    obj->count = m;
    if (m == 0) return 0;
    tag_state_entry *e = state_entries(obj);
    if (vector_length(model, init_quantities) < m)
        report(0, msg_error, GetResourceString(msg_schedule_too_short), state_slot_name(obj));
    else
        for (int64_t i = 0; i < m; i++) e[i].b = init_quantities[i];
    double sum = 0;
    for (int64_t i = 0; i < m; i++) sum += e[i].a = schedule[i];
    // Negated so that a NaN sum also falls back to equal weights, and no division by a vanishing
    // sum takes place. A schedule of 2, 3, 5 becomes 0.2, 0.3, 0.5.
    if (!(sum > 1e-6)) {
        report(0, msg_error, GetResourceString(msg_schedule_no_weight), state_slot_name(obj));
        for (int64_t i = 0; i < m; i++) e[i].a = 1.0 / static_cast<double>(m);
    } else {
        for (int64_t i = 0; i < m; i++) e[i].a /= sum;
    }
    return m;
}
