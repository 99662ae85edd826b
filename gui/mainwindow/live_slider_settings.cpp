// The settings dialog of a live slider, opened from the slider's menu: the sketch's slider
// takes the new range, element and value, and a changed value is simulated again.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include "engine/runtime/gv.h"
#include "gui/experiments/wxPelgorDrevlinSliderSettings.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

// Joins the modal settings dialog to one slider of the live sketch. ShowDrevlinSliderSettings
// copies the slider's slot, symbol and range into a settings record and gives the dialog a host
// bound to that slider's index; stores and run requests come back through the host.
constexpr int code_rerun = 2;

class SketchSliderHost : public wxPelgorDrevlinSliderHost {
public:
    SketchSliderHost(wxPelgorTopWindow *top, int index) : m_top(top), m_index(index) {}
    model_hnd GetSliderModel() override { return m_top->GetModel(); }
    // A null value array or a negative slot gives missing_value, so neither is used to index.
    double GetSliderValue(int64_t slot) override { return run_ctx->sess_vals && slot >= 0 ? run_ctx->sess_vals[slot] : missing_value; }
    bool StoreSlider(const tag_slider_settings &s, double value, bool has_value) override
    {
        wxPelgorSketchPanel *panel = m_top->GetSketchPanel();
        if (!panel) return false;
        wxPelgorLiveSketch &live = panel->GetLiveSketch();
        // A zero or negative increment is stored as step 0. If the update is refused, the value
        // stays untouched.
        if (!live.UpdateSlider(m_index, {s.minimum, s.maximum, s.increment > 0 ? s.increment : 0}, s.slot)) return false;
        // True only when a value was set: with has_value false the new range is stored all the
        // same, yet the result is false.
        return has_value && live.SetValue(m_index, value);
    }
    void RequestLiveRun() override { m_top->RequestLiveRun(code_rerun, false); }

private:
    wxPelgorTopWindow *m_top;
    int m_index;
};

}  // namespace

void wxPelgorTopWindow::ShowDrevlinSliderSettings(int index)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!panel || !IsLiveSimulationOn() || index <= 0) return;
    const auto &sliders = panel->GetLiveSketch().GetSliders();
    auto found = sliders.find(index);
    if (found == sliders.end()) return;
    const wxPelgorLiveSketch::Slider &slider = found->second;
    const tag_slider_settings settings = {slider.slot, slider.symbol, slider.range.minimum, slider.range.maximum,
                                          slider.range.step};
    SketchSliderHost host(this, index);
    wxPelgorDrevlinSliderSettings dialog(this, &host, settings,
                                         wxString::FromUTF8(symbol_name_text(GetModel(), slider.symbol)));
    dialog.ShowModal();
    panel->Refresh();
}
