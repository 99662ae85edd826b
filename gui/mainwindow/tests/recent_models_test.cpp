// The recent-model list rules: newest first, one entry per file, ten at most, loading in
// order, unknown kinds left out.
#include "gui/mainwindow/recent_models.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> listed(std::initializer_list<const char *> paths)
{
    std::vector<std::string> list;
    for (const char *p : paths) list.push_back(p);
    list.resize(recent_model_count);
    return list;
}

TEST(RecentModels, ListRules)
{
    struct row {
        int n;
        std::vector<std::string> before;
        const char *path;
        bool loading;
        std::vector<std::string> after;
    } rows[] = {
        {1, {}, "/m/a.mdl", false, listed({"/m/a.mdl"})},
        {2, listed({"/m/a.mdl", "/m/b.mdl"}), "/m/c.ymfx", false, listed({"/m/c.ymfx", "/m/a.mdl", "/m/b.mdl"})},
        {3, listed({"/m/a.mdl", "/m/B.mdl", "/m/c.mdl"}), "/m/b.mdl", false, listed({"/m/b.mdl", "/m/a.mdl", "/m/c.mdl"})},
        {4, listed({"/m/a.mdl", "", "/m/c.mdl"}), "/m/d.mdl", false, listed({"/m/d.mdl", "/m/a.mdl", "/m/c.mdl"})},
        {5, listed({"/m/a.mdl", "/m/b.mdl"}), "/m/c.mdl", true, listed({"/m/a.mdl", "/m/b.mdl", "/m/c.mdl"})},
        {6, listed({"/m/a.mdl"}), "/m/notes.unknownkind", false, listed({"/m/a.mdl"})},
        {7, listed({"/m/a.mdl"}), "   ", false, listed({"/m/a.mdl"})},
        {8, listed({"/m/a.mdl"}), "  /m/b.mdl ", false, listed({"/m/b.mdl", "/m/a.mdl"})},
    };
    for (row &r : rows) {
        std::vector<std::string> list = r.before;
        add_recent_model_to(list, r.path, r.loading);
        list.resize(recent_model_count);
        EXPECT_EQ(list, r.after) << "row " << r.n;
    }

    // an eleventh model pushes the oldest out
    std::vector<std::string> full;
    for (int i = 0; i < recent_model_count; i++) add_recent_model_to(full, "/m/" + std::to_string(i) + ".mdl", false);
    add_recent_model_to(full, "/m/new.mdl", false);
    ASSERT_EQ(full.size(), size_t(recent_model_count));
    EXPECT_EQ(full[0], "/m/new.mdl");
    EXPECT_EQ(full[1], "/m/9.mdl");
    EXPECT_EQ(full[9], "/m/1.mdl");
}

}  // namespace
