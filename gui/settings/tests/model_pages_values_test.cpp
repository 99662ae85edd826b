// What the date display, active initial and information pages of the model settings
// dialog show for a model and what OK stores, in real windows.
#include "settings_dialog_harness.h"

#include <cmath>
#include <filesystem>

#include "engine/files/settings_record.h"
#include "engine/model/model_check.h"
#include "engine/session/session.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/settings/wxPelgorModelSettingsDialog_DateDisplay.h"
#include "settings_test_engine.h"
#include "engine/runtime/pooled_preference.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using namespace settings_test;

// The controls of type T under window, in the order they were made (combo boxes, which
// the toolkit derives from its choice, left out).
template <typename T>
void collect(wxWindow *window, std::vector<T *> &out)
{
    for (wxWindow *child : window->GetChildren()) {
        auto *control = dynamic_cast<T *>(child);
        if (control && !dynamic_cast<wxComboBox *>(child)) out.push_back(control);
        collect(child, out);
    }
}
template <typename T>
std::vector<T *> controls(wxWindow *window)
{
    std::vector<T *> out;
    collect(window, out);
    return out;
}

class ModelPages : public SettingsDialog {
protected:
    tag_model_settings *Settings() { return settings_of(model); }
    tag_settings_lines *Lines() { return settings_lines(Settings()); }
    wxString Text(uint32_t offset) { return settings_wxstring(Settings(), offset); }
    uint32_t &LabelOffset() { return *settings_field<uint32_t>(Settings(), settings_date_label_byte); }
    // Opens the dialog at page, does act on the page, presses OK.
    void Accept(int page, const std::function<void(wxWindow *)> &act, bool *changed = nullptr)
    {
        EXPECT_EQ(Run(1, page,
                      [&](wxPelgorModelSettingsDialog *dialog) {
                          wxWindow *shown = dialog->GetPage(page);
                          EXPECT_NE(shown, nullptr);
                          if (shown) act(shown);
                          press(dialog, wxID_OK);
                      },
                      changed),
                  wxID_OK);
    }
};

TEST_F(ModelPages, DateDisplayShowsAndStoresTheModelsDates)
{
    // a model without a base date is offered 2000-01-01, which OK stores
    ASSERT_EQ(Lines()->base_day, 0);
    bool changed = true;
    Accept(ms_page_date_display, [](wxWindow *page) {
        auto *year = controls<wxTextCtrl>(page).at(1);
        std::vector<wxChoice *> choices = controls<wxChoice>(page);
        EXPECT_EQ(year->GetValue(), wxS("2000"));
        EXPECT_EQ(choices.at(0)->GetStringSelection(), wxS("1"));
        EXPECT_EQ(choices.at(1)->GetStringSelection(), wxS("1"));
        EXPECT_EQ(choices.at(1)->GetCount(), 31u);
    }, &changed);
    EXPECT_EQ(Lines()->base_year, 2000);
    EXPECT_EQ(Lines()->base_month, 1);
    EXPECT_EQ(Lines()->base_day, 1);
    EXPECT_FALSE(changed) << "the offered date is no change of the user's";

    // a format of the list is selected as it is; one outside it goes on top of the list
    const struct {
        const char *format;
        int at;
        unsigned count;
    } rows[] = {{"YYYY-MM-DD", 0, 10}, {"DD.MM.YYYY", 0, 11}, {"MM/DD/YY", 7, 10}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.format);
        store_settings_wxstring(Settings(), &Lines()->date_format, wxString::FromUTF8(r.format), 0);
        Accept(ms_page_date_display, [&](wxWindow *page) {
            auto *box = static_cast<wxPelgorModelSettingsDialog_DateDisplay *>(page)->GetFormatBox();
            EXPECT_EQ(box->GetCount(), r.count);
            EXPECT_EQ(box->GetString(r.at), wxString::FromUTF8(r.format));
            EXPECT_EQ(box->GetValue(), wxString::FromUTF8(r.format));
        });
        EXPECT_EQ(Text(Lines()->date_format), wxString::FromUTF8(r.format));
    }

    // the label emptied frees its text; the date, the day unit and a typed format are stored
    store_settings_wxstring(Settings(), &LabelOffset(), wxS("Date"), 0);
    Accept(ms_page_date_display, [](wxWindow *page) {
        std::vector<wxTextCtrl *> fields = controls<wxTextCtrl>(page);
        EXPECT_EQ(fields.at(0)->GetValue(), wxS("Date"));
        fields.at(0)->SetValue(wxString());
        fields.at(1)->SetValue(wxS("1987"));
        std::vector<wxChoice *> choices = controls<wxChoice>(page);
        choices.at(0)->SetSelection(11);
        choices.at(1)->SetSelection(30);
        auto *dates = static_cast<wxPelgorModelSettingsDialog_DateDisplay *>(page);
        EXPECT_EQ(dates->GetUnitChoice()->GetCount(), 8u);
        dates->GetUnitChoice()->SetSelection(4);
        dates->GetFormatBox()->SetValue(wxS("YYYY/MM"));
        save_screenshot(page->GetParent()->GetParent(), "model_settings_date_display.png");
    }, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(LabelOffset(), 0u);
    EXPECT_EQ(Text(Lines()->date_format), wxS("YYYY/MM"));
    EXPECT_EQ(Lines()->base_year, 1987);
    EXPECT_EQ(Lines()->base_month, 12);
    EXPECT_EQ(Lines()->base_day, 31);
    EXPECT_EQ(Lines()->date_time_unit, 4) << "the fifth word: day";
}

TEST_F(ModelPages, ActiveInitialTolerances)
{
    const uint32_t first = settings_lines_byte(active_initial_1), second = settings_lines_byte(active_initial_2);
    auto tolerance = [&](uint32_t byte) { return settings_value<double>(Settings(), byte); };
    // 0 leaves the engine's defaults: shown with six decimals and kept by an OK
    Accept(ms_page_active_initial, [](wxWindow *page) {
        std::vector<wxTextCtrl *> fields = controls<wxTextCtrl>(page);
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[0]->GetValue(), wxS("0.000000"));
        EXPECT_EQ(fields[1]->GetValue(), wxS("0.000000"));
    });
    EXPECT_EQ(tolerance(first), 0);
    EXPECT_EQ(tolerance(second), 0);

    // the number a field begins with is stored; a field without one keeps its tolerance
    const struct {
        const char *typed[2];
        double stored[2];
    } rows[] = {{{"1e-3", "5%"}, {0.001, 5}}, {{"", "abc"}, {0.001, 5}}, {{"-2", "0"}, {-2, 0}}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.typed[0]);
        Accept(ms_page_active_initial, [&](wxWindow *page) {
            std::vector<wxTextCtrl *> fields = controls<wxTextCtrl>(page);
            for (int i = 0; i < 2; i++) fields.at(i)->SetValue(wxString::FromUTF8(r.typed[i]));
        });
        EXPECT_EQ(tolerance(first), r.stored[0]);
        EXPECT_EQ(tolerance(second), r.stored[1]);
    }

    // a tolerance six decimals would show as 0 is shown in full, and kept by an OK
    set_settings_value(Settings(), first, 1e-7);
    Accept(ms_page_active_initial, [](wxWindow *page) {
        EXPECT_EQ(controls<wxTextCtrl>(page).at(0)->GetValue(), wxS("1e-07"));
        save_screenshot(page->GetParent()->GetParent(), "model_settings_active_initial.png");
    });
    EXPECT_EQ(tolerance(first), 1e-7);
}

class InfoPage : public ModelPages {
protected:
    // opening a model makes its folder the current one and the engine's model folder: the
    // folder goes at the end
    void TearDown() override
    {
        ModelPages::TearDown();
        std::filesystem::current_path(startFolder);
        set_pooled_preference(&tag_engine_preferences::model_folder, startModelFolder.empty() ? nullptr : startModelFolder.c_str());
    }
    const std::filesystem::path startFolder = std::filesystem::current_path();
    const std::string startModelFolder =
        session_preferences().model_folder ? hblk_text(GV.engine_strings, session_preferences().model_folder) : "";
    test_support::temp_folder folder{"info_page"};
    const std::string rest = equation("flow", "rate * 2", "widgets/Month") + equation("rate", "3", "1/Month") +
                             equation("start", "INITIAL(stock)", "widgets") +
                             "effect((0,0),(1,1))\n\t~\t\n\t~\t\t|\n\n" +
                             equation("INITIAL TIME", "0", "Month") + equation("FINAL TIME", "10", "Month") +
                             equation("TIME STEP", "1", "Month") + equation("SAVEPER", "TIME STEP", "Month");
    // The page's eight values for the model of text, checked.
    std::vector<wxString> Values(const std::string &text, bool checked = true)
    {
        session_forget_model(model);
        free_model(model, 0);
        model = model_from_text(folder, "info.mdl", text);
        EXPECT_NE(model, nullptr);
        context.model = model;
        cache_builtin_symbols(model);
        check_model(model, 1, 0);
        EXPECT_EQ(model_head(model)->check_passed, 1);
        if (!checked) model_head(model)->check_passed = 0;
        std::vector<wxString> values;
        EXPECT_EQ(Run(1, ms_page_info,
                      [&](wxPelgorModelSettingsDialog *dialog) {
                          std::vector<wxStaticText *> texts = controls<wxStaticText>(dialog->GetPage(ms_page_info));
                          // label, value, label, value ...
                          for (size_t i = 1; i < texts.size(); i += 2) values.push_back(texts[i]->GetLabel());
                          press(dialog, wxID_CANCEL);
                      }),
                  wxID_CANCEL);
        return values;
    }
    static long Number(const wxString &text)
    {
        long n = -1;
        EXPECT_TRUE(text.ToLong(&n)) << text;
        return n;
    }
};

TEST_F(InfoPage, CountsTheCheckedModel)
{
    const std::vector<wxString> one = Values(equation("stock", "INTEG(flow, 10)", "widgets") + rest);
    ASSERT_EQ(one.size(), 8u);
    // a level, the lookup, one initial, no data; the constants rate and three time bounds;
    // flow and SAVEPER besides Time in the other slots
    EXPECT_EQ(one[1], wxS("1"));
    EXPECT_EQ(one[2], wxS("1"));
    EXPECT_EQ(one[3], wxS("2"));
    EXPECT_EQ(one[4], wxS("0"));
    EXPECT_EQ(one[5], wxS("1"));
    EXPECT_EQ(one[6], wxS("4"));
    long sum = 1;
    for (int row = 2; row <= 6; row++) sum += Number(one[row]);
    EXPECT_EQ(Number(one[7]), sum) << "all slots are the kinds counted and Time";

    // a second level raises the variables, the levels and the slots by one each
    const std::vector<wxString> two = Values(equation("stock", "INTEG(flow, 10)", "widgets") +
                                             equation("store", "INTEG(0, 1)", "widgets") + rest);
    ASSERT_EQ(two.size(), 8u);
    for (int row : {0, 2, 7}) EXPECT_EQ(Number(two[row]), Number(one[row]) + 1) << row;
    for (int row : {1, 3, 4, 5, 6}) EXPECT_EQ(two[row], one[row]) << row;

    // a model edited since its check shows the labels without values
    const std::vector<wxString> edited = Values(equation("stock", "INTEG(flow, 10)", "widgets") + rest, false);
    ASSERT_EQ(edited.size(), 8u);
    for (const wxString &value : edited) EXPECT_EQ(value, wxString());
}

}  // namespace
