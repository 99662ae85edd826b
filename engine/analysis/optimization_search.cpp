// The bounded downhill simplex search of an optimization.
#include "engine/analysis/optimization_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The usual coefficients: reflection, expansion, contraction, shrink.
constexpr double reflect = 1.0;
constexpr double expand = 2.0;
constexpr double contract = 0.5;
constexpr double shrink = 0.5;
// A first simplex spans this share of each range.
constexpr double first_step = 0.1;
constexpr int max_restarts = 10;

using point = std::vector<double>;

struct vertex {
    point x;
    double cost;  // -payoff, +infinity for none: the simplex minimises
};

struct search {
    const std::vector<tag_optim_bound> &bounds;
    int max_evaluations;
    const std::function<bool(const point &, double *)> &evaluate;
    tag_optim_search result;

    bool exhausted() const { return result.stopped || result.evaluations >= max_evaluations; }

    point clamped(point x) const
    {
        for (size_t i = 0; i < x.size(); i++) x[i] = std::clamp(x[i], bounds[i].low, bounds[i].high);
        return x;
    }

    // The vertex of x; false when the caller stopped the search.
    bool measure(const point &x, vertex *v)
    {
        double payoff = 0;
        if (!evaluate(x, &payoff)) {
            result.stopped = true;
            return false;
        }
        result.evaluations++;
        v->x = x;
        v->cost = std::isfinite(payoff) ? -payoff : std::numeric_limits<double>::infinity();
        if (std::isfinite(payoff) && (!std::isfinite(result.payoff) || payoff > result.payoff)) {
            result.payoff = payoff;
            result.best = x;
        }
        return true;
    }

    // The vertices of a first simplex about x: x itself, and x moved along each
    // coordinate by a share of its range (back the other way at the upper bound).
    bool start_simplex(const point &x, std::vector<vertex> *simplex)
    {
        simplex->assign(x.size() + 1, {});
        if (!measure(x, &(*simplex)[0])) return false;
        for (size_t i = 0; i < x.size(); i++) {
            point y = x;
            double step = first_step * (bounds[i].high - bounds[i].low);
            y[i] = y[i] + step <= bounds[i].high ? y[i] + step : y[i] - step;
            if (!measure(clamped(y), &(*simplex)[i + 1])) return false;
        }
        return true;
    }

    bool converged(const std::vector<vertex> &simplex, double tolerance) const
    {
        for (size_t i = 0; i < bounds.size(); i++) {
            double range = bounds[i].high - bounds[i].low;
            for (const vertex &v : simplex)
                if (std::fabs(v.x[i] - simplex[0].x[i]) > tolerance * range) return false;
        }
        return true;
    }

    // One simplex search from x; false when the caller stopped it.
    bool descend(const point &x, double tolerance)
    {
        std::vector<vertex> simplex;
        if (!start_simplex(x, &simplex)) return false;
        const size_t n = x.size();
        auto by_cost = [](const vertex &a, const vertex &b) { return a.cost < b.cost; };
        for (;;) {
            std::sort(simplex.begin(), simplex.end(), by_cost);
            if (converged(simplex, tolerance) || exhausted()) return !result.stopped;
            point centre(n, 0.0);
            for (size_t k = 0; k < n; k++)
                for (size_t i = 0; i < n; i++) centre[i] += simplex[k].x[i] / static_cast<double>(n);
            const vertex &worst = simplex[n];
            auto along = [&](const point &from, double t) {
                point y(n);
                for (size_t i = 0; i < n; i++) y[i] = centre[i] + t * (from[i] - centre[i]);
                return clamped(y);
            };
            vertex reflected;
            if (!measure(along(worst.x, -reflect), &reflected)) return false;
            if (reflected.cost < simplex[0].cost) {
                vertex expanded;
                if (!measure(along(reflected.x, expand), &expanded)) return false;
                simplex[n] = expanded.cost < reflected.cost ? expanded : reflected;
                continue;
            }
            if (reflected.cost < simplex[n - 1].cost) {
                simplex[n] = reflected;
                continue;
            }
            // outside the worst point when the reflection beat it, else inside
            const bool outside = reflected.cost < worst.cost;
            vertex contracted;
            if (!measure(along(outside ? reflected.x : worst.x, contract), &contracted)) return false;
            if (contracted.cost < std::min(reflected.cost, worst.cost)) {
                simplex[n] = contracted;
                continue;
            }
            for (size_t k = 1; k <= n; k++) {
                point y(n);
                for (size_t i = 0; i < n; i++) y[i] = simplex[0].x[i] + shrink * (simplex[k].x[i] - simplex[0].x[i]);
                if (!measure(clamped(y), &simplex[k])) return false;
            }
        }
    }
};

}  // namespace

tag_optim_search optim_maximise(const std::vector<double> &start, const std::vector<tag_optim_bound> &bounds,
                                int max_evaluations, double tolerance,
                                const std::function<bool(const std::vector<double> &, double *)> &evaluate)
{
    search s{bounds, max_evaluations, evaluate, {}};
    s.result.payoff = std::numeric_limits<double>::quiet_NaN();
    s.result.best = s.clamped(start);
    if (start.empty() || start.size() != bounds.size()) return s.result;
    // A simplex that collapsed against a bound, or on a ridge, can stop short: a fresh one
    // about the best point goes on until it finds nothing better.
    for (int restart = 0; restart <= max_restarts && !s.exhausted(); restart++) {
        const double before = s.result.payoff;
        const point from = s.result.best;
        if (!s.descend(from, tolerance)) break;
        if (restart > 0 && !(s.result.payoff > before)) break;
    }
    return s.result;
}
