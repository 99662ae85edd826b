// Units equivalences: packing lines and their text form, reading the "Units%d" settings
// keys into a model, and what applying the lines does to the comparison of units.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/model_block.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_check.h"
#include "engine/model/units_equivalences.h"
#include "engine/model/units_records.h"
#include "engine/model/units_services.h"
#include "engine/model/units_state.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/settings_file.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/test_support.h"

namespace {

// A packed byte string with each NUL shown as "|".
std::string shown(const char *packed, int size)
{
    // The explicit size keeps the embedded NULs; building the string from the pointer alone would
    // stop at the first one.
    std::string s(packed, static_cast<size_t>(size));
    for (char &c : s)
        if (c == '\0') c = '|';
    return s;
}

// The packer runs twice per line: with a null buffer it only returns an upper bound for the size,
// with a buffer it fills it and returns the bytes used. A name becomes "-", its trimmed text and a
// NUL, and one more NUL closes the class.
TEST(UnitsEquivalenceLines, PackAndTextForm)
{
    const struct {
        int row;
        const char *line;
        const char *packed;  // "|" for NUL
        const char *text;
    } cases[] = {
        {1, " person ,  people,persons  ", "-person|-people|-persons||", "person,people,persons"},
        {2, "a,,b", "-a|-|-b||", "a,,b"},  // the empty name stays a name
        {3, "fish and chips", "-fish and chips||", "fish and chips"},
        {4, "   ", "|", ""},                // no names: an empty class
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        int bound = split_equivalence_line(c.line, nullptr);
        // Filled with 'x' rather than zeros, so a terminator the packer failed to write shows up
        // in the comparison.
        std::vector<char> out(static_cast<size_t>(bound) + 8, 'x');
        int written = split_equivalence_line(c.line, out.data());
        EXPECT_LE(written, bound);
        EXPECT_EQ(shown(out.data(), written), c.packed);
        const char *next = nullptr;
        EXPECT_STREQ(write_units_equivalences(out.data(), &next), c.text);
        // Reading ends just past the NUL that closes the class, so a caller can go on to the next
        // class from there.
        EXPECT_EQ(next, out.data() + written);
    }
    EXPECT_GE(units_equivalence_max_names(), 3);
    scratch_free_all();
}

// Each test gets a new model and a temporary settings folder, so the keys read are those the test
// wrote. Units are symbols of the model too, stored with "-" in front of the name.
class UnitsEquivalences : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    model_test::units_modes_at_rest units_modes;
    test_support::temp_folder temp{"units_equivalences"};
    std::string home;

    static void SetUpTestSuite()
    {
        LoadResourceStrings(0, nullptr);
        copy_function_table(0);
        init_builtin_names();
    }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        home = temp.path().string();
        setenv("PELGORHOME", home.c_str(), 1);
        // Dropped after the variable is set, so that a path worked out from an earlier home is not
        // used again.
        free_ini_path();
    }
    void TearDown() override
    {
        free_model(model, 0);
        if (ini_table_loaded()) write_ini_file(0);
        test_support::restore_private_folders();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next read; each call replaces the earlier contents.
    void write_settings(const char *text) { std::ofstream(home + "/.pelnil.ini") << text; }

    // Gives the model the packed lines, as a model file's settings would.
    void set_lines(const std::string &packed)
    {
        tag_model_settings *s = model_head(model)->settings;
        // The extra byte holds the string's own final NUL, which serves as the empty class that
        // ends the list.
        uint32_t off = hblk_heap_alloc(s->heap, static_cast<uint32_t>(packed.size() + 1), 1, 0);
        std::memcpy(hblk_bytes(s->heap, off), packed.c_str(), packed.size() + 1);
        set_units_equivalences_offset(model_head(model)->settings, off);
    }
    uint32_t unit(const char *name)
    {
        // Making the record first lets this work for new and existing names alike; a repeated call
        // gives the same symbol.
        unit_symbol_record(model, name);
        std::string text = std::string("-") + name;
        return find_symbol(model, text.data(), 0);
    }
    // A variable declared in the given units (numerator names only).
    uint32_t variable(const char *name, std::vector<const char *> units)
    {
        std::vector<uint32_t> symbols;
        for (const char *u : units) symbols.push_back(unit(u));
        // The lists borrow the vector's storage, so they are not freed here and the vector must
        // outlive the interning below.
        tag_units_lists lists{symbols.data(), nullptr, static_cast<int32_t>(symbols.size()), 0,
                              static_cast<int32_t>(symbols.size())};
        std::string writable = name;
        uint32_t sym = add_symbol(model, writable.data(), 0, 0);
        uint32_t rec = units_record_intern(model, &lists);
        sym_entry(model, sym)->units = rec;
        return sym;
    }
    bool same_units(uint32_t a, uint32_t b)
    {
        return units_equal(declared_units(model, a), declared_units(model, b), 0) != nullptr;
    }
};

TEST_F(UnitsEquivalences, SettingsKeysInNumberOrderSkippingMissingAndBlankLines)
{
    // Units2 is missing and Units4 is blank, yet reading goes on to Units100. Units101 is past the
    // last number looked at.
    write_settings("[pelgor]\nUnits1= person, people \nUnits3=fish,fishes\nUnits4=   \nUnits100=last,read\nUnits101=never,read\n");
    int size = 0;
    // With no settings to store into, the packed list is returned and the caller must free it.
    char *packed = read_units_equivalences(nullptr, nullptr, 0, &size);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(shown(packed, size), "-person|-people||-fish|-fishes||-last|-read|||");
    sized_free(packed);
    EXPECT_FALSE(ini_table_loaded()) << "loaded for the read only";

    // into a model's settings; read again, the old list is replaced
    tag_model_settings *s = model_head(model)->settings;
    EXPECT_EQ(units_equivalences_offset(s), 0u);
    EXPECT_EQ(packed_units_equivalences(model), nullptr);
    // Given settings, the call stores the list there and returns null, so the result has to be
    // fetched through the model.
    EXPECT_EQ(read_units_equivalences(s, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(read_units_equivalences(s, nullptr, 0, nullptr), nullptr);
    ASSERT_NE(packed_units_equivalences(model), nullptr);
    // The size is 17 + 15 + 13 bytes for the three classes, plus 1 for the NUL that ends the list.
    EXPECT_EQ(shown(packed_units_equivalences(model), 46), "-person|-people||-fish|-fishes||-last|-read|||");

    // no keys at all: the model has no list
    write_settings("[pelgor]\n");
    read_units_equivalences(s, nullptr, 0, nullptr);
    EXPECT_EQ(units_equivalences_offset(s), 0u);
}

TEST_F(UnitsEquivalences, LaterLinesGiveTheRepresentativeAndClassesDoNotMerge)
{
    uint32_t va = variable("va", {"a"}), vb = variable("vb", {"b"}), vc = variable("vc", {"c"});
    // The length must be given because the literal contains NULs. The first class takes 7 bytes
    // and the second 16, making 23.
    set_lines(std::string("-a\0-b\0\0-b\0-c\0-unknown\0\0", 23));
    units_of_all_equations(model, 0);
    EXPECT_EQ(unit_representative(model, unit("a")), unit("a"));
    EXPECT_EQ(unit_representative(model, unit("b")), unit("b"));
    // The first line maps b to a, then the second maps b and c to b. So b leaves the first class
    // and a stays alone; the name no unit has, "unknown", changes nothing.
    EXPECT_EQ(unit_representative(model, unit("c")), unit("b"));
    EXPECT_TRUE(same_units(vb, vc));
    EXPECT_FALSE(same_units(va, vb));
    scratch_free_all();
}

TEST_F(UnitsEquivalences, ALineNamingDimensionlessMakesItsUnitsDimensionless)
{
    uint32_t f = variable("f", {"fraction"});
    uint32_t w = variable("w", {"widget"});
    uint32_t fw = variable("fw", {"fraction", "widget"});
    uint32_t share = variable("share", {"share"});
    set_lines(std::string("-share\0-Dimensionless\0-fraction\0\0", 33));
    units_of_all_equations(model, 1);
    // The model has no unit called Dimensionless; the name only marks the class, and share, the
    // first unit of the line, stands for it.
    EXPECT_EQ(units_state.dimensionless_unit, unit("share"));
    // fraction counts as dimensionless and drops out of fraction*widget, which leaves widget.
    EXPECT_TRUE(same_units(fw, w));
    EXPECT_TRUE(units_equal(declared_units(model, f), units_dimensionless(), 0));
    EXPECT_TRUE(units_equal(declared_units(model, share), units_dimensionless(), 0));
    scratch_free_all();
}

TEST_F(UnitsEquivalences, WithoutLinesTheBuiltInNamesAreOneDimensionlessClass)
{
    uint32_t d = variable("d", {"dmnl"});
    uint32_t f = variable("f", {"fraction"});
    uint32_t w = variable("w", {"widget"});
    EXPECT_EQ(units_equivalences_offset(model_head(model)->settings), 0u);
    units_of_all_equations(model, 0);
    // With an offset of 0 there is no list to apply, so the built-in names are used: dmnl
    // represents the class and fraction joins it, while widget stays outside.
    EXPECT_EQ(units_state.dimensionless_unit, unit("dmnl"));
    EXPECT_TRUE(same_units(d, f));
    EXPECT_FALSE(same_units(d, w));
    scratch_free_all();
}

}  // namespace
