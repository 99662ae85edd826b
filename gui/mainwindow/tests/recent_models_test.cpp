// The recent-model list rules: newest first, one entry per file, ten at most, loading in
// order, unknown kinds left out; and its merge with the list other programs wrote.
#include "gui/mainwindow/recent_models.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// Checks the recent-model list first as a plain vector, then through a settings file that several
// programs write. The list rules run on add_recent_model_to alone, with this helper padding each
// expected list with empty entries to recent_model_count. The other tests point PELGORHOME at a
// temporary folder and go through read_ini_file, load_recent_models, store_recent_models and
// write_ini_file in that order, since storing has to merge with what the file holds by then.
std::vector<std::string> listed(std::initializer_list<const char *> paths)
{
    std::vector<std::string> list;
    for (const char *p : paths) list.push_back(p);
    list.resize(recent_model_count);
    return list;
}

TEST(RecentModels, ListRules)
{
    // Row 3 matches names without regard to case, and the new spelling replaces the old one. Row 4
    // closes the empty slot between two models. Row 5 adds at the end, because loading reads the
    // newest first.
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
        // Brings the result to the padded length of the expected list, so that only the entries
        // count in the comparison.
        list.resize(recent_model_count);
        EXPECT_EQ(list, r.after) << "row " << r.n;
    }

    // an eleventh model pushes the oldest out
    std::vector<std::string> full;
    // Leaves 9.mdl first and 0.mdl last. The next add drops 0.mdl, so 1.mdl ends in the tenth
    // place.
    for (int i = 0; i < recent_model_count; i++) add_recent_model_to(full, "/m/" + std::to_string(i) + ".mdl", false);
    add_recent_model_to(full, "/m/new.mdl", false);
    ASSERT_EQ(full.size(), size_t(recent_model_count));
    EXPECT_EQ(full[0], "/m/new.mdl");
    EXPECT_EQ(full[1], "/m/9.mdl");
    EXPECT_EQ(full[9], "/m/1.mdl");
}


// Programs that share the settings file each keep the models they added, even when they all
// read the file before any of them writes it.
TEST(RecentModels, ParallelProgramsKeepEachOthersModels)
{
    test_support::temp_folder folder{"recent"};
    setenv("PELGORHOME", folder.path().c_str(), 1);
    test_support::write_file(folder.path() / ".pelnil.ini", "[pelgor]\nModelsOld0=/m/old.mdl\nOther=1\n");
    constexpr int n_programs = 8;
    // Nothing is ever written to this pipe. It holds the children back until the parent closes its
    // write end, after the last fork.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < n_programs; i++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A child that kept its own copy of the write end would never see the end of the pipe
            // and would wait forever.
            close(go[1]);
            bool ok = read_ini_file(nullptr, nullptr, 0) == 1;
            load_recent_models();
            char byte;
            while (read(go[0], &byte, 1) > 0) {}  // every program has read the file
            add_recent_model(("/m/program" + std::to_string(i) + ".mdl").c_str());
            store_recent_models();
            ok = ok && write_ini_file(1) == 1;
            // Leaves without returning into the test runner or running the destructor of the
            // folder the other programs still use. The exit status carries the result to the
            // parent.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    load_recent_models();
    std::vector<std::string> list = recent_model_entries();
    write_ini_file(0);
    free_ini_path();
    // Makes index n_programs valid even if the list came back shorter.
    list.resize(recent_model_count);
    for (int i = 0; i < n_programs; i++) {
        std::string path = "/m/program" + std::to_string(i) + ".mdl";
        EXPECT_EQ(std::count(list.begin(), list.end(), path), 1) << path;
    }
    // The eight added models take places 0 to 7 in whatever order the programs wrote, so the old
    // one is at 8. Nine entries stay below the limit of ten, so none is pushed out.
    EXPECT_EQ(list[n_programs], "/m/old.mdl") << "the models added go above the older one";
    test_support::restore_private_folders();
}

// A program that added nothing leaves the others' list as the file holds it.
TEST(RecentModels, StoringWithoutNewModelsKeepsTheFilesList)
{
    test_support::temp_folder folder{"recent"};
    setenv("PELGORHOME", folder.path().c_str(), 1);
    fs::path ini = folder.path() / ".pelnil.ini";
    test_support::write_file(ini, "[pelgor]\nModelsOld0=/m/a.mdl\n");
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    load_recent_models();
    // another program puts its model first meanwhile
    test_support::write_file(ini, "[pelgor]\nModelsOld0=/m/b.mdl\nModelsOld1=/m/a.mdl\n");
    // Memory still holds a.mdl alone. Writing that list back would lose b.mdl, so with nothing
    // added the file's own order must stand.
    store_recent_models();
    ASSERT_EQ(write_ini_file(1), 1);
    free_ini_path();
    std::string text = test_support::read_file(ini);
    EXPECT_NE(text.find("ModelsOld0=/m/b.mdl\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ModelsOld1=/m/a.mdl\n"), std::string::npos) << text;
    test_support::restore_private_folders();
}

}  // namespace
