// The service tables: every headless entry exists, an install fills what a layer leaves
// out, a scope puts back what was there, and the wrappers reach the active entries.
#include "engine/runtime/engine_services.h"
#include "engine/runtime/formats_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/tools_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The entries of a table as raw addresses, in declaration order.
template <class T> std::vector<uintptr_t> slots(const T &table)
{
    std::vector<uintptr_t> out(sizeof(T) / sizeof(void (*)()));
    std::memcpy(out.data(), &table, sizeof(T));
    return out;
}

template <class T> void expect_no_null_entry(const T &table, const char *name)
{
    std::vector<uintptr_t> entries = slots(table);
    for (size_t i = 0; i < entries.size(); i++) EXPECT_NE(entries[i], 0u) << name << " entry " << i;
}

TEST(ServiceTables, EveryHeadlessAndEveryActiveEntryExists)
{
    expect_no_null_entry(gui_services_headless(), "gui");
    expect_no_null_entry(tools_services_headless(), "tools");
    expect_no_null_entry(import_services_headless(), "import");
    expect_no_null_entry(formats_services_headless(), "formats");
    expect_no_null_entry(engine_services_headless(), "engine");
    expect_no_null_entry(gui_services, "active gui");
    expect_no_null_entry(engine_services, "active engine");
}

int shown_windows = 0;
void *window_for(const char *, int, int)
{
    ++shown_windows;
    return &shown_windows;
}
int answer_no(const char *, const char *, int) { return 7; }

TEST(ServiceTables, InstallTakesTheGivenEntriesAndHeadlessForTheRest)
{
    const tag_gui_services before = gui_services;
    {
        tag_gui_services gui{};
        gui.find_model_window = window_for;
        services_scope<tag_gui_services> scope(gui);
        shown_windows = 0;
        EXPECT_EQ(find_model_window("/m/a.mdl", 0, 0), &shown_windows) << "the wrapper calls the installed entry";
        EXPECT_EQ(shown_windows, 1);
        EXPECT_EQ(gui_services.prompt_file_name, gui_services_headless().prompt_file_name) << "left null: headless";
        expect_no_null_entry(gui_services, "installed gui");

        tag_gui_services inner{};
        inner.message_box = answer_no;
        {
            services_scope<tag_gui_services> nested(inner);
            EXPECT_EQ(PelgorMessageBox("Save?", "Pelgor", 36), 7);
            EXPECT_EQ(find_model_window("/m/a.mdl", 0, 0), nullptr) << "a table replaces the whole table";
        }
        EXPECT_EQ(find_model_window("/m/a.mdl", 0, 0), &shown_windows) << "the outer stand-in is back";
    }
    EXPECT_EQ(slots(gui_services), slots(before)) << "the table active before the test is back";
}

TEST(ServiceTables, HeadlessAnswersAreThoseOfAProgramWithoutTheLayer)
{
    services_scope<tag_gui_services> headless(gui_services_headless());
    EXPECT_EQ(find_model_window("/m/a.mdl", 0, 0), nullptr);
    EXPECT_EQ(prompt_file_name("t", "", 0, 0, 0, 0, 0, 0, "mdl"), nullptr) << "prompts cancel";
    EXPECT_EQ(query_save_changes(1), 1) << "nothing unsaved stops the caller";
    EXPECT_EQ(sketch_view_change_allowed(), 1);
    EXPECT_EQ(gui_choose_from_list("t", nullptr, 0, 0), -1);
    EXPECT_EQ(PelgorMessageBox("Go on?", "Pelgor", 35), 6) << "questions are answered Yes";
    EXPECT_EQ(PelgorMessageBox("Done", "Pelgor", 0), 1);
    EXPECT_EQ(has_model_windows(), 0);
    const char *text = "{\\rtf1 x}";
    EXPECT_EQ(rich_text_to_plain(text), text);
    EXPECT_EQ(engine_services_headless().find_loaded_run("/m/run.ydfx"), -1);
    EXPECT_EQ(engine_services_headless().close_package(1), 0);
    EXPECT_EQ(engine_services_headless().close_package(0), 1);
    EXPECT_EQ(tools_services_headless().opcode_supported(0), 0);
    EXPECT_EQ(tools_services_headless().test_list_entry_state(nullptr), -1);
    int chosen = 1;
    EXPECT_EQ(tools_services_headless().test_list_entry(0, &chosen), nullptr);  // no test list
    EXPECT_EQ(chosen, 0);
}

}  // namespace
