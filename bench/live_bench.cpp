// pelgor-live-bench: how many frames a second a slider drag gives in live mode. It
// generates a model of about 1,000 variables whose view holds 50 constants (each with its
// slider), 50 stocks (each with its behaviour graph inside its word) and one output object
// with an embedded graph of two stocks, starts the live mode headless, and then moves one
// slider along the road of a drag: each frame writes the slider's new value, re-simulates
// in place (no results file) while every saved step is collected into the live-data
// records as the program's worker does (run), splices the collected steps into the
// behaviour graphs and the embedded graph as the program's main thread does (collection),
// and paints what the sketch asks to be painted again (the dragged slider's area, the boxes
// of the behaviour graphs that changed, the embedded graph's window) as the sketch's paint
// does: only the sliders and graphs that meet those places are drawn into a bitmap that
// keeps the rest (drawing). It prints frames a second and the share of each part, the
// minimum and the median of --repeat rounds of the drag, and whether the picture the drag
// left equals a paint of everything. --variables N sets the model's size (the ring grows;
// the view stays the same). Needs a display for the bitmap: run it under xvfb-run.
//
// usage: pelgor-live-bench [--frames N] [--steps N] [--variables N] [--repeat N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/region.h>

#include "bench/bench_engine.h"
#include "engine/runtime/session_record.h"
#include "bench/bench_folder.h"
#include "bench/bench_report.h"
#include "engine/analysis/tools_layer.h"
#include "engine/files/model_file_open.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/sim/sim_services.h"
#include "engine/sketch/sketch_view.h"
#include "gui/output/live_registry.h"
#include "gui/output/live_steps.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/sketch/flash_graph.h"
#include "gui/sketch/model_window_part.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorLiveSketch.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

constexpr int n_sliders = 50;
constexpr int n_graphs = 50;
constexpr int n_embedded_series = 2;  // the embedded graph shows the first two stocks
const wxSize embedded_size(300, 200);

void equation(std::string &text, const std::string &lhs, const std::string &rhs, const char *units)
{
    text += lhs + " = " + rhs + "\n\t~\t" + units + "\n\t~\t\t|\n\n";
}

// 50 constants drive a ring of stocks: flow i moves stock (i-1) into stock i at a rate set
// by one constant, an auxiliary reports each stock's share. The view shows the constants
// in a row and 50 stocks in a grid below them.
std::string live_model(int steps, int n_stocks)
{
    std::string text = "{UTF-8}\n";
    for (int c = 1; c <= n_sliders; c++) equation(text, "rate " + std::to_string(c), std::to_string(1 + c % 5), "1/Month");
    for (int i = 1; i <= n_stocks; i++) {
        std::string k = std::to_string(i), prev = std::to_string(i == 1 ? n_stocks : i - 1);
        std::string rate = "rate " + std::to_string(1 + i % n_sliders);
        equation(text, "stock " + k, "INTEG(flow " + k + ", " + std::to_string(10 + i % 7) + ")", "Widget");
        equation(text, "flow " + k, rate + " * stock " + prev + " / 100 - stock " + k + " * " + rate + " / 100",
                 "Widget/Month");
        equation(text, "share " + k, "stock " + k + " / 10", "Dmnl");
    }
    equation(text, "INITIAL TIME", "0", "Month");
    equation(text, "FINAL TIME", std::to_string(steps), "Month");
    equation(text, "TIME STEP", "0.25", "Month");
    equation(text, "SAVEPER", "1", "Month");
    text += "\\\\\\---/// Sketch information - do not modify anything except names\n"
            "V300  Do not put anything below this section - it will be ignored\n*Live\n"
            "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n";
    int index = 1;
    for (int c = 1; c <= n_sliders; c++, index++)
        text += "10," + std::to_string(index) + ",rate " + std::to_string(c) + "," + std::to_string(80 + (c - 1) % 10 * 150) +
                "," + std::to_string(60 + (c - 1) / 10 * 60) + ",40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n";
    for (int g = 1; g <= n_graphs; g++, index++)
        text += "10," + std::to_string(index) + ",stock " + std::to_string(g) + "," + std::to_string(80 + (g - 1) % 10 * 150) +
                "," + std::to_string(400 + (g - 1) / 10 * 80) + ",40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n";
    text += "///---\\\\\\\n:L<%^E!@\n9:Current\n";
    return text;
}

// The program's step hook, but on the bench's one thread.
void collect_step(const double *values, int at_initial, int at_final, double time, double half_step)
{
    CollectLiveStep(session_model(), values, at_initial != 0, at_final != 0, time, half_step);
}

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
    int frames = 200, steps = 100, variables = 1000, repeat = 5;
    for (int i = 1; i < argc; i++) {
        int *field = !std::strcmp(argv[i], "--frames")      ? &frames
                     : !std::strcmp(argv[i], "--steps")     ? &steps
                     : !std::strcmp(argv[i], "--variables") ? &variables
                     : !std::strcmp(argv[i], "--repeat")    ? &repeat
                                                            : nullptr;
        if (!field || i + 1 >= argc || (*field = std::atoi(argv[++i])) < 1) {
            std::fprintf(stderr, "usage: pelgor-live-bench [--frames N] [--steps N] [--variables N] [--repeat N]\n");
            return 2;
        }
    }
    // each stock comes with its flow and its share; the view shows the first n_graphs stocks
    const int n_stocks = std::max(n_graphs, (variables - n_sliders) / 3);
    // the drawing needs the toolkit's display: an application object opens it
    wxApp::SetInstance(new wxApp());
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk()) {
        std::fprintf(stderr, "the toolkit did not start (run under xvfb-run)\n");
        return 1;
    }
    fs::path folder = bench_scratch_folder("pelgor-live-bench");
    if (folder.empty()) return 1;
    std::string path = (folder / "live.mdl").string();
    std::ofstream(path) << live_model(steps, n_stocks);

    sim_services_install();
    session_install();
    tools_services_install();
    if (!bench_start_engine()) return 1;
    bench_print_conditions("pelgor-live-bench");
    GV.main_thread = pthread_self();
    model_hnd model = open_model_file(1, 0, path.data(), session_preferences());
    if (!model) {
        std::fprintf(stderr, "the generated model did not open\n");
        return 1;
    }
    session_use_model(model);
    run_drevlin_request(live_code_start, nullptr, nullptr, -1);
    if (session_live_state() != 2) {
        std::fprintf(stderr, "the live mode did not start\n");
        return 1;
    }
    tag_model_window_part part;
    load_working_view(&part, model, 0);
    wxPelgorLiveSketch live;
    live.Build(&part);
    const auto &sliders = live.GetSliders();
    if (sliders.size() != size_t(n_sliders)) {
        std::fprintf(stderr, "%zu sliders instead of %d\n", sliders.size(), n_sliders);
        return 1;
    }
    // the behaviour graphs of the stocks' words and the embedded graph, registered to follow
    // the live run as the sketch registers them
    const void *owner = &part;
    PrepareLiveData(owner, model);
    std::map<int, FlashGraph> flash;
    tag_sketch_view *view = part_view(&part);
    for (int g = 1; g <= n_graphs; g++) {
        std::string name = "stock " + std::to_string(g);
        int64_t slot = sym_entry(model, find_symbol(model, name.data(), 0))->first_slot;
        int index = n_sliders + g;
        FlashGraph graph;
        graph.series.resize(1);
        float *times = nullptr, *values = nullptr;
        int32_t count = get_var_series(slot, &times, &values, -1, 0, nullptr);
        graph.series[0].x.assign(times, times + count);
        graph.series[0].y.assign(values, values + count);
        FinishFlashGraphRanges(graph);
        flash[index] = graph;
        RegisterFlashSeries(owner, wxString::FromUTF8(name.c_str()), slot, index, 0);
    }
    auto *frame = new wxFrame(nullptr, wxID_ANY, wxS("live bench"));
    auto *embedded = new wxPelgorGraphWidget(frame, nullptr, wxDefaultPosition, embedded_size, wxBORDER_SIMPLE, 1.0);
    for (int k = 1; k <= n_embedded_series; k++) {
        GraphSeries series;
        series.varName = wxString::Format(wxS("stock %d"), k);
        series.paletteIndex = k - 1;
        embedded->AddSeries(series);
        RegisterLiveSeries(owner, model, series.varName, embedded, k - 1);
    }
    embedded->RebuildGraph();
    embedded->SetSize(embedded_size);
    wxBitmap picture(1600, 900);
    wxMemoryDC memory(picture);
    wxGCDC dc(memory);
    const wxPoint embedded_at(1000, 650);

    tag_gui_services services = gui_services;
    services.newgui_live_run_step = collect_step;
    services_install(services);

    // one paint of the sketch's live parts: everything, or only what meets damage with the
    // rest of the bitmap kept, as the screen keeps what a paint leaves out. The number of
    // behaviour graphs drawn.
    auto paint = [&](const std::vector<wxRect> *damage) {
        wxRegion region;
        if (damage) {
            for (const wxRect &r : *damage) region.Union(r);
            dc.SetDeviceClippingRegion(region);
        }
        dc.Clear();
        live.Draw(dc, &part, true, damage);
        int graphs = 0;
        for (auto &[index, graph] : flash)
            if (const tag_node_object *word = GetSketchNode(view, index)) {
                const wxRect area = FlashGraphArea(word);
                auto meets = [&](const wxRect &r) { return r.Intersects(area); };
                if (damage && std::none_of(damage->begin(), damage->end(), meets)) continue;
                drawFlashGraph(dc, graph, word, false, nullptr, true, nullptr);
                graphs++;
            }
        if (damage) dc.DestroyClippingRegion();
        return graphs;
    };
    if (paint(nullptr) != n_graphs) {
        std::fprintf(stderr, "the first paint did not draw the %d behaviour graphs\n", n_graphs);
        return 1;
    }

    int dragged = sliders.begin()->first;
    const wxRect track = sliders.begin()->second.track;
    tag_samples fps, run_ms, collect_ms, draw_ms;
    int64_t changed = 0, drawn = 0;
    for (int round = 0; round < repeat; round++) {
        double run = 0, collect = 0, draw = 0;
        for (int f = 0; f < frames; f++) {
            // the drag's road: across the track and back
            int x = track.x + (f % 100 < 50 ? f % 50 : 50 - f % 50) * track.width / 50;
            live.DragTo(dragged, x);
            auto t0 = clock_type::now();
            run_drevlin_request(0, nullptr, nullptr, -1);
            run += seconds_since(t0);
            auto t1 = clock_type::now();
            std::set<int> touched = ApplyLiveSteps(
                owner, [&](int index, int series) { return &flash[index].series[static_cast<size_t>(series)]; },
                nullptr);
            for (int index : touched) FollowFlashGraphRange(flash[index]);
            changed += static_cast<int64_t>(touched.size());
            collect += seconds_since(t1);
            auto t2 = clock_type::now();
            // what the sketch asks to be painted again: the slider moved, the graphs changed;
            // the embedded graph's window paints itself whole
            std::vector<wxRect> damage{live.SliderArea(&part, dragged), wxRect(embedded_at, embedded_size)};
            for (int index : touched)
                if (const tag_node_object *word = GetSketchNode(view, index)) damage.push_back(FlashGraphArea(word));
            drawn += paint(&damage);
            dc.SetDeviceOrigin(embedded_at.x, embedded_at.y);
            embedded->DrawToDC(dc, true, false);
            dc.SetDeviceOrigin(0, 0);
            draw += seconds_since(t2);
            if (embedded->series[0].y.empty()) {
                std::fprintf(stderr, "frame %d left the embedded graph empty\n", f);
                return 1;
            }
        }
        double total = run + collect + draw;
        fps.add(frames / total);
        run_ms.add(1e3 * run / frames);
        collect_ms.add(1e3 * collect / frames);
        draw_ms.add(1e3 * draw / frames);
        std::printf("round %d of %d: %.1f frames a second, load %s\n", round + 1, repeat, fps.values.back(),
                    bench_load().c_str());
        std::fflush(stdout);
    }
    std::printf("live bench: %d variables, %d sliders, %d behaviour graphs, 1 embedded graph, %d frames of %d saves "
                "a round\n",
                n_sliders + 3 * n_stocks, n_sliders, n_graphs, frames, steps + 1);
    std::printf("min / median of %d rounds (%s build, load %s):\n", repeat, bench_build_type(), bench_load().c_str());
    std::printf("frames a second: %.1f / %.1f\n", fps.min(), fps.median());
    double frame_ms = run_ms.median() + collect_ms.median() + draw_ms.median();
    std::printf("per frame (medians): run %.2f ms (%.0f %%), collection %.3f ms (%.0f %%), drawing %.2f ms (%.0f %%)\n",
                run_ms.median(), 100 * run_ms.median() / frame_ms, collect_ms.median(),
                100 * collect_ms.median() / frame_ms, draw_ms.median(), 100 * draw_ms.median() / frame_ms);
    const double all_frames = double(frames) * repeat;
    std::printf("behaviour graphs per frame: %.1f changed, %.1f drawn (of %d)\n", double(changed) / all_frames,
                double(drawn) / all_frames, n_graphs);
    // what the paints of the changed places left must be what a paint of everything shows
    memory.SelectObject(wxNullBitmap);
    const wxImage left_by_frames = picture.ConvertToImage();
    memory.SelectObject(picture);
    paint(nullptr);
    dc.SetDeviceOrigin(embedded_at.x, embedded_at.y);
    embedded->DrawToDC(dc, true, false);
    dc.SetDeviceOrigin(0, 0);
    memory.SelectObject(wxNullBitmap);
    const wxImage whole = picture.ConvertToImage();
    const size_t bytes = size_t(whole.GetWidth()) * size_t(whole.GetHeight()) * 3;
    size_t differing = 0;
    for (size_t i = 0; i < bytes; i += 3)
        if (std::memcmp(whole.GetData() + i, left_by_frames.GetData() + i, 3) != 0) differing++;
    std::printf("the picture after the drag equals a whole paint: %s (%zu pixels differ)\n", differing ? "no" : "yes",
                differing);
    frame->Destroy();
    ForgetLiveData(owner);
    run_drevlin_request(live_code_stop, nullptr, nullptr, -1);
    engine_end(0);
    fs::remove_all(folder);
    return 0;
}
