// The hand-written loops of pelgor-sim-bench: its models' equations, Euler and the engine's
// Runge-Kutta step doubling, with the same arithmetic in the same order as the engine.
// Included by sim_bench.cpp once for each instruction set it builds them for, each time in
// a namespace of its own (so no include guard, and no includes: the types and constants
// come before it).

void hand_rk4(const tag_hand_model &m, tag_hand_run &r, const double *y0, const double *k1, double h, double *out)
{
    const int64_t n = m.n_levels;
    double *vals = r.y.data(), *rates = r.rates.data(), *sum = r.sum.data();
    for (int64_t j = 0; j < n; j++) {
        sum[j] = k1[j];
        vals[j] = y0[j] + h / 2 * k1[j];
    }
    m.evaluate(vals, rates);
    for (int64_t j = 0; j < n; j++) {
        sum[j] += 2 * rates[j];
        vals[j] = y0[j] + h / 2 * rates[j];
    }
    m.evaluate(vals, rates);
    for (int64_t j = 0; j < n; j++) {
        sum[j] += 2 * rates[j];
        vals[j] = y0[j] + h * rates[j];
    }
    m.evaluate(vals, rates);
    for (int64_t j = 0; j < n; j++) out[j] = y0[j] + h / 6 * (sum[j] + rates[j]);
}

// The engine's step doubling with its default tolerances (0.001 absolute and relative).
void hand_rk_step(const tag_hand_model &m, tag_hand_run &r)
{
    constexpr double tolerance = 0.001;
    const int64_t n = m.n_levels;
    double *vals = r.y.data();
    const size_t bytes = n * sizeof(double);
    int sub = r.substeps;
    double h = time_step / sub;
    double t0 = vals[0];
    std::memcpy(r.y0.data(), vals, bytes);
    std::memcpy(r.k1.data(), r.rates.data(), bytes);
    bool refined = false, forced = false;
    for (int i = 0; i < sub;) {
        hand_rk4(m, r, r.y0.data(), r.k1.data(), h, r.full.data());
        hand_rk4(m, r, r.y0.data(), r.k1.data(), h / 2, r.half.data());
        std::memcpy(vals, r.half.data(), bytes);
        m.evaluate(vals, r.rates.data());
        std::memcpy(r.scratch.data(), r.rates.data(), bytes);
        hand_rk4(m, r, r.half.data(), r.scratch.data(), h / 2, vals);
        bool within = true;
        for (int64_t j = 1; j < n && within; j++) {
            double err = std::fabs(sub * (vals[j] - r.full[j]));
            within = !(err > tolerance && err > std::fabs(vals[j]) * tolerance);
        }
        if (forced || within) {
            std::memcpy(r.y0.data(), vals, bytes);
            m.evaluate(vals, r.rates.data());
            std::memcpy(r.k1.data(), r.rates.data(), bytes);
            i++;
            continue;
        }
        refined = true;
        sub *= 2;
        i *= 2;
        h = time_step / sub;
        if (h / 4 < 1e-5 || sub > 256) {
            sub /= 2;
            i /= 2;
            h = time_step / sub;
            forced = true;
            std::memcpy(r.y0.data(), vals, bytes);
            m.evaluate(vals, r.rates.data());
            std::memcpy(r.k1.data(), r.rates.data(), bytes);
            i++;
        }
    }
    r.substeps = !refined && sub >= 2 ? sub / 2 : sub;
    vals[0] = t0 + time_step;
}

// Runs the hand loop from y_init for steps steps; the final levels stay in r.y.
void hand_run(const tag_hand_model &m, tag_hand_run &r, const std::vector<double> &y_init, int steps, bool runge_kutta)
{
    const int64_t n = m.n_levels;
    r.y = y_init;
    for (auto *v : {&r.rates, &r.y0, &r.full, &r.k1, &r.sum, &r.half, &r.scratch}) v->assign(n, 0.0);
    r.substeps = 1;
    double *vals = r.y.data(), *rates = r.rates.data();
    for (int s = 0; s < steps; s++) {
        m.evaluate(vals, rates);
        if (runge_kutta) {
            hand_rk_step(m, r);
        } else {
            for (int64_t i = 0; i < n; i++) vals[i] += time_step * rates[i];
        }
    }
}

void ring_evaluate(tag_ring_work &w, const double *levels, double *rates)
{
    const int n = w.n;
    const double *stock = levels + 1;
    double *gap = w.gap.data(), *outflow = w.outflow.data(), *inflow = w.inflow.data();
    for (int i = 0; i < n; i++) gap[i] = target_level - stock[i];
    for (int i = 0; i < n; i++) outflow[i] = stock[i] / residence_time;
    for (int i = 0; i < n; i++) inflow[i] = outflow[i == 0 ? n - 1 : i - 1] * pass_on + gap[i] / adjustment_time;
    rates[0] = 1.0;
    for (int i = 0; i < n; i++) rates[1 + i] = inflow[i] - outflow[i];
}

void chain_evaluate(const tag_chain_work &w, const double *levels, double *rates)
{
    const double input = input_base + input_slope * levels[0];
    const double dl = w.delay;
    rates[0] = 1.0;
    for (int k = 0; k < w.n; k++) {
        const double *l = levels + 1 + 3 * k;
        double in = k == 0 ? input : l[-1];
        double *r = rates + 1 + 3 * k;
        r[0] = (in - l[0]) / dl;
        r[1] = (l[0] - l[1]) / dl;
        r[2] = (l[1] - l[2]) / dl;
    }
}
