// The search of an optimization: the point of a box of bounds where a payoff is largest,
// by the downhill simplex method (Nelder and Mead) with every point kept inside the
// bounds, restarted from the best point until a restart finds nothing better.
//
// A point's payoff comes from the caller's evaluate; a payoff that is not finite counts as
// the worst. The search never evaluates a point outside the bounds.
#pragma once

#include <functional>
#include <vector>

struct tag_optim_bound {
    double low;
    double high;
};

struct tag_optim_search {
    std::vector<double> best;   // the best point found (the start, clamped, before any)
    double payoff = 0;          // its payoff; not finite when no point had one
    int evaluations = 0;
    bool stopped = false;       // evaluate asked to stop
};

// evaluate(point, &payoff) gives the point's payoff and returns true, or returns false to
// end the search at once (that point is not counted). The search ends when the simplex
// has shrunk to within tolerance of the range in every coordinate, or after
// max_evaluations points.
tag_optim_search optim_maximise(const std::vector<double> &start, const std::vector<tag_optim_bound> &bounds,
                                int max_evaluations, double tolerance,
                                const std::function<bool(const std::vector<double> &, double *)> &evaluate);
