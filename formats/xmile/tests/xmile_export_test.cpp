// Models written here, saved as XMILE and run from the XMILE file, give the same values at
// every saved time as the original; the queries behind the export; the settings the
// export changes come back.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iconv.h>
#include <filesystem>
#include <tinyxml2.h>

#include <map>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_text_file.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/subscript_ranges.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/message_ids.h"
#include "engine/session/session.h"
#include "engine/model/display_names.h"
#include "engine/model/edited_block.h"
#include "formats/xmile/xmile_export.h"
#include "formats/xmile/xmile_queries.h"
#include "xmile_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;
using xmile_test::run_values;

class XmileExport : public ::testing::Test {
protected:
    void SetUp() override { take_delivered_messages(); }

    // Opens the model text as a model file; null when it cannot be read.
    model_hnd open(const std::string &name, const std::string &text)
    {
        std::string path = folder.file(name);
        write_file(path, text);
        model_hnd model = open_model_file(1, 0, path.data(), session_preferences());
        session_forget_model(model);
        return model;
    }

    // The model text saved as XMILE under the name in the folder: the document, or "" when
    // the model did not open or the export failed.
    std::string export_text(const std::string &name, const std::string &text)
    {
        model_hnd model = open(name + ".mdl", text);
        if (!model) return "";
        std::string xmile = folder.file(name + ".xmile");
        int written = export_xmile_model(model, xmile.c_str());
        free_model(model, 0);
        return written == 1 ? read_file(xmile) : "";
    }

    // The XMILE file converted back and run: the values of names are the expected ones.
    void expect_values_back(const std::string &xmile, const std::vector<std::string> &names,
                            const std::vector<std::vector<double>> &expected)
    {
        char *converted = import_xmile_model(xmile.c_str());
        ASSERT_NE(converted, nullptr);
        auto got = run_values(converted, names);
        ASSERT_EQ(got.size(), names.size()) << read_file(converted);
        for (size_t i = 0; i < names.size(); i++) EXPECT_EQ(got[i], expected[i]) << names[i];
    }

    temp_folder folder{"xmile_export"};
    files_test::keep_directory keep;
};

std::string entry(const std::string &equation, const std::string &units = "")
{
    return equation + "\n\t~\t" + units + "\n\t~\t\n\t|\n\n";
}

std::string controls(const char *final_time, const char *step, const char *saveper, int method)
{
    return entry(std::string("INITIAL TIME = 0"), "Year") + entry(std::string("FINAL TIME = ") + final_time, "Year") +
           entry(std::string("TIME STEP = ") + step, "Year") + entry(std::string("SAVEPER = ") + saveper, "Year") +
           "\\\\\\---/// Sketch information - do not modify anything except names\nV300  Do not put anything below "
           "this section - it will be ignored\n*View 1\n$192-192-192,0,Times New Roman|12||0-0-0|0-0-0|0-0-255|-1--1--1|"
           "-1--1--1|96,96,100,0\n///---\\\\\\\n:L\x7F<%^E!@\n15:0,0,0," +
           std::to_string(method) + ",0,0\n";
}

TEST_F(XmileExport, SavedModelsRunFromXmileAsTheOriginal)
{
    std::string equations =
        "{UTF-8}\n" + entry("Population = INTEG(births - deaths, 1000)", "people") +
        entry("births = Population * birth rate", "people/Year") + entry("deaths = Population / lifetime") +
        entry("birth rate = 0.04") + entry("lifetime = 70") +
        // a compound rate: an extra auxiliary carries it
        entry("Capital = INTEG(invest * share - Capital / 10, start capital)") + entry("invest = 5 + effect") +
        entry("share = 0.5") + entry("start capital = INITIAL(Population / 10)") +
        entry("effect = effect table(Time)") + entry("effect table((0,0),(5,2),(10,3))") +
        entry("Debt = INTEG(-repay, 50)") + entry("repay = Debt * 0.1") +
        entry("Capital rate = 3");
    struct row {
        int n;
        const char *final_time, *step, *saveper;
        int method;
    } rows[] = {{1, "10", "0.25", "TIME STEP", 0}, {2, "10", "0.5", "TIME STEP", 1}};
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        std::string original = folder.file("original.mdl");
        write_file(original, equations + controls(r.final_time, r.step, r.saveper, r.method));
        const std::vector<std::string> names = {"Population", "Capital", "Debt", "effect", "start capital"};
        auto expected = run_values(original, names);
        ASSERT_EQ(expected.size(), names.size());

        model_hnd model = open("original.mdl", read_file(original));
        ASSERT_NE(model, nullptr);
        std::string xmile = folder.file("saved.xmile");
        ASSERT_EQ(export_xmile_model(model, xmile.c_str()), 1);
        free_model(model, 0);
        std::string saved = read_file(xmile);
        EXPECT_NE(saved.find(r.method == 1 ? "method=\"RK4\"" : "method=\"Euler\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("<aux name=\"Capital_rate_2\">"), std::string::npos) << saved;
        expect_values_back(xmile, names, expected);
    }
}

// The delays and smooths of the n-th order and the fixed delay are levels without an INTEG:
// written as XMILE's functions of an aux, in XMILE's order of arguments, they come back to
// the same values.
TEST_F(XmileExport, DelayFunctionsAreWrittenAsXmileFunctions)
{
    std::string text = "{UTF-8}\n" + entry("input = 2 + STEP(4, 1) + Time") + entry("staged = DELAY N(input, 2, 1, 3)") +
                       entry("smoothed = SMOOTH N(input, 2, 1, 2)") + entry("fixed = DELAY FIXED(input, 1 + Time, 0)") +
                       controls("6", "0.5", "TIME STEP", 0);
    std::string original = folder.file("delays.mdl");
    write_file(original, text);
    const std::vector<std::string> names = {"staged", "smoothed", "fixed"};
    auto expected = run_values(original, names);
    ASSERT_EQ(expected.size(), names.size());
    // the delay time of the start, 1, throughout
    EXPECT_EQ(expected[2], (std::vector<double>{0, 0, 2, 2.5, 7, 7.5, 8, 8.5, 9, 9.5, 10, 10.5, 11}));

    std::string saved = export_text("delays", text);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), msg_xmile_export_untranslated), 0);
    EXPECT_EQ(saved.find("<stock"), std::string::npos) << saved;
    for (const char *part : {"<aux name=\"staged\">", "<eqn>DELAYN(input, 2, 3, 1)\t", "<eqn>SMTHN(input, 2, 2, 1)\t",
                             "<eqn>DELAY(input, INIT(1 + Time), 0)\t"})
        EXPECT_NE(saved.find(part), std::string::npos) << part << "\n" << saved;
    expect_values_back(folder.file("delays.xmile"), names, expected);
}

// A variable named as an XMILE keyword, a constant that cannot be changed and a lookup
// point with its sign apart from its number come back with their values.
TEST_F(XmileExport, ReservedNamesConstantsAndSignedPointsComeBack)
{
    std::string text = "{UTF-8}\n" + entry("mod = 3") + entry("pi = 2") + entry("and = 1") +
                       entry("y = mod * 2 + pi - and") + entry("x == 7") + entry("z = x + y") +
                       entry("g((0,1),(1,-2),(2,- 2.5))") + entry("h = g(Time)") + controls("2", "1", "TIME STEP", 0);
    std::string original = folder.file("names.mdl");
    write_file(original, text);
    const std::vector<std::string> names = {"y", "z", "h"};
    auto expected = run_values(original, names);
    ASSERT_EQ(expected.size(), names.size());
    EXPECT_EQ(expected[0], (std::vector<double>{7, 7, 7}));
    EXPECT_EQ(expected[1], (std::vector<double>{14, 14, 14}));
    EXPECT_EQ(expected[2], (std::vector<double>{1, -2, -2.5}));

    std::string saved = export_text("names", text);
    for (const char *part : {"<eqn>\"mod\" * 2 + \"pi\" - \"and\"\t", "<aux name=\"x\">\n\t\t\t\t<units></units>\n"
                             "\t\t\t\t<doc></doc>\n\t\t\t\t\t<eqn>7\t", "<ypts>1,-2,-2.5</ypts>"})
        EXPECT_NE(saved.find(part), std::string::npos) << part << "\n" << saved;
    expect_values_back(folder.file("names.xmile"), names, expected);
    take_delivered_messages();
}

// Strictly valid XML text: UTF-8 that decodes (checked by the C library's converter) and
// no character XML 1.0 forbids.
bool said(const std::vector<tag_delivered_message> &messages, const std::string &text)
{
    for (const tag_delivered_message &m : messages)
        if (m.text.find(text) != std::string::npos) return true;
    return false;
}

bool valid_xml_text(const std::string &text)
{
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == (iconv_t)-1) return false;
    std::string in = text;
    std::vector<char> out(text.size() * 4 + 4);
    char *from = in.data(), *to = out.data();
    size_t left = in.size(), room = out.size();
    size_t rc = iconv(cd, &from, &left, &to, &room);
    iconv_close(cd);
    if (rc == (size_t)-1 || left != 0) return false;
    for (const char *p = out.data(); p < to; p += 4) {
        uint32_t c;
        memcpy(&c, p, 4);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) return false;
    }
    return true;
}

// Equations, a macro's and the settings' own too, use the run's settings by XMILE's names
// and come back to the same values; a variable that holds a setting under XMILE's name is that setting, one
// that holds anything else cannot be written under that name.
TEST_F(XmileExport, SettingsTakeXmileNamesAndComeBack)
{
    std::string text = "{UTF-8}\n:MACRO: LATER(x)\n" + entry("LATER = x + TIME STEP$ * 10 + Time$") + ":END OF MACRO:\n" +
                       entry("a = TIME STEP * 2 + INITIAL TIME + FINAL TIME") + entry("b = DT * 10") +
                       entry("m = LATER(1)") + entry("c = SAVEPER * 3") + entry("DT = TIME STEP") +
                       // no flows: the rate goes into an auxiliary
                       entry("s = INTEG(TIME STEP - Time, 0)") +
                       controls("5", "FINAL TIME / 10", "TIME STEP * 2", 0);
    std::string original = folder.file("settings.mdl");
    write_file(original, text);
    const std::vector<std::string> names = {"a", "b", "m", "c", "s"};
    auto expected = run_values(original, names);
    ASSERT_EQ(expected.size(), names.size());
    EXPECT_EQ(expected[2], (std::vector<double>{6, 7, 8, 9, 10, 11}));

    model_hnd model = open("settings.mdl", text);
    ASSERT_NE(model, nullptr);
    std::string xmile = folder.file("settings.xmile");
    ASSERT_EQ(export_xmile_model(model, xmile.c_str()), 1);
    free_model(model, 0);
    auto messages = take_delivered_messages();
    EXPECT_TRUE(said(messages, "no equivalent for part of them: c")) << "XMILE has no name for the save step";
    EXPECT_EQ(files_test::count_delivered(messages, msg_xmile_export_dropped), 0);
    std::string saved = read_file(xmile);
    for (const char *part : {"<eqn>DT * 2 + STARTTIME + STOPTIME\t", "<eqn>DT * 10\t", "<eqn>SAVEPER * 3\t",
                             "<eqn>x + DT * 10 + Time</eqn>", "<dt>STOPTIME / 10</dt>", "<save_step>DT * 2</save_step>",
                             "<inflow>\n\t\t\t\t\ts_rate\n", "<eqn>DT - Time\t"})
        EXPECT_NE(saved.find(part), std::string::npos) << part << "\n" << saved;
    for (const char *part : {"TIME_STEP", "INITIAL_TIME", "FINAL_TIME", "name=\"DT\""})
        EXPECT_EQ(saved.find(part), std::string::npos) << part << "\n" << saved;
    expect_values_back(xmile, names, expected);

    // XMILE would take these two for its own settings
    model = open("taken.mdl", "{UTF-8}\n" + entry("DT = 0.25") + entry("STOPTIME = 7") + entry("d = DT + STOPTIME") +
                                  controls("5", "0.5", "1", 0));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(export_xmile_model(model, xmile.c_str()), 1);
    free_model(model, 0);
    EXPECT_TRUE(said(take_delivered_messages(), "cannot hold here: DT, STOPTIME"));
    saved = read_file(xmile);
    EXPECT_EQ(saved.find("name=\"DT\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("name=\"STOPTIME\""), std::string::npos) << saved;
}

TEST_F(XmileExport, WhatCannotBeCarriedIsNamedAndSettingsComeBack)
{
    // a comment with a control character and bytes that are no UTF-8; a name and units in
    // another character set
    std::string text = "{UTF-8}\n" + entry("a = IF THEN ELSE(1 < 2, 1, 0)\n\t~\twidget\n\t~\t10% & more\x01 \xC3( \xFF\n\t|\n\nz = 0") +
                       entry("caf\xC3 = a * 2", "\xE9t\xE9") + entry("c = GAMMA LN(caf\xC3)") + controls("4", "1", "2", 0);
    model_hnd model = open("small.mdl", text);
    ASSERT_NE(model, nullptr);
    set_preference(&tag_engine_preferences::Show_underbar, 0);
    std::string xmile = folder.file("small.xmile");
    EXPECT_EQ(export_xmile_model(model, xmile.c_str()), 1);
    EXPECT_EQ(name_form(), 0);
    auto messages = take_delivered_messages();
    // SAVEPER is the save step now: nothing is left out, c is named, and so are a's texts
    EXPECT_EQ(files_test::count_delivered(messages, msg_xmile_export_dropped), 0);
    EXPECT_TRUE(said(messages, "no equivalent for part of them: c"));
    EXPECT_TRUE(said(messages, "replacement character in the XMILE file, in the texts of: a, "));
    EXPECT_TRUE(said(messages, ", caf\xC3"));
    std::string saved = read_file(xmile);
    EXPECT_TRUE(valid_xml_text(saved)) << saved;
    // every exported file parses again, with the texts as the model holds them
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile(xmile.c_str()), tinyxml2::XML_SUCCESS);
    EXPECT_NE(saved.find("<eqn>(IF 1 &lt; 2 THEN 1 ELSE 0)"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<doc>10% &amp; more\xEF\xBF\xBD \xEF\xBF\xBD( \xEF\xBF\xBD</doc>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<aux name=\"caf\xEF\xBF\xBD\">\n\t\t\t\t<units>\xEF\xBF\xBDt\xEF\xBF\xBD</units>"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<save_step>2</save_step>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<eqn>GAMMA_LN(caf\xEF\xBF\xBD)"), std::string::npos) << "kept as written: " << saved;
    EXPECT_EQ(saved.find("<dimensions>"), std::string::npos);
    EXPECT_EQ(saved.find("name=\"SAVEPER\""), std::string::npos);

    // a folder that cannot take the file: a message that says why, nothing left behind
    files_test::loud loud;
    std::string missing = folder.file("no/such/folder/x.xmile");
    EXPECT_EQ(export_xmile_model(model, missing.c_str()), 0);
    messages = take_delivered_messages();
    EXPECT_TRUE(files_test::delivered(messages, msg_cannot_create_file));
    EXPECT_TRUE(said(messages, missing + ": " + strerror(ENOENT)));
    free_model(model, 0);
}

// Saving under an XMILE name goes through the formats table, and its result comes back.
TEST_F(XmileExport, SavingUnderAnXmileNameWritesXmile)
{
    model_hnd model = open("plain.mdl", "{UTF-8}\n" + entry("a = 2") + controls("1", "1", "TIME STEP", 0));
    ASSERT_NE(model, nullptr);
    std::string xmile = folder.file("plain.xmile");
    EXPECT_EQ(write_model_text(model, xmile.c_str(), 0, 0, 0), 1);
    EXPECT_NE(read_file(xmile).find("<aux name=\"a\">"), std::string::npos);
    free_model(model, 0);
}

TEST_F(XmileExport, QueriesAnswerAsTextLists)
{
    std::string text = "{UTF-8}\n" + entry("pop = INTEG(b, 1)", "people") + entry("b = 2") + entry("popular = 3") +
                       controls("4", "1", "TIME STEP", 0);
    model_hnd model = open("queries.mdl", text);
    ASSERT_NE(model, nullptr);
    char buffer[64];
    // levels: one name and the final NUL
    EXPECT_EQ(list_variable_names("*", 1, buffer, sizeof buffer, model), 5);
    EXPECT_STREQ(buffer, "pop");
    EXPECT_EQ(list_variable_names("POP*", 5, buffer, sizeof buffer, model), 9);
    EXPECT_STREQ(buffer, "popular");
    EXPECT_EQ(list_variable_names("*", 8, buffer, sizeof buffer, model), 2);
    EXPECT_EQ(list_variable_names("*", 15, nullptr, 0, model), 2);
    EXPECT_EQ(get_variable_attribute("pop", 1, buffer, sizeof buffer, model), 8);
    EXPECT_STREQ(buffer, "people");
    EXPECT_EQ(get_variable_attribute("b", 1, buffer, sizeof buffer, model), 1);
    EXPECT_EQ(get_variable_attribute("b", 8, buffer, sizeof buffer, model), 2);
    EXPECT_EQ(get_variable_attribute("nothing", 1, buffer, sizeof buffer, model), -1);
    // causes, with and without the rates of INTEG; uses; the class label
    struct row {
        int n;
        const char *name;
        int mode;
        const char *first;
    } rows[] = {{1, "pop", 4, "b"}, {2, "pop", 6, ""}, {3, "b", 5, "pop"}, {4, "pop", 14, "Level"},
                {5, "popular", 14, "Constant"}, {6, "b", 9, ""}};
    for (const row &r : rows) {
        buffer[0] = '\0';
        EXPECT_GE(get_variable_attribute(r.name, r.mode, buffer, sizeof buffer, model), 1) << "row " << r.n;
        EXPECT_STREQ(buffer, r.first) << "row " << r.n;
    }
    // class -1 is the workbench variable alone, the pattern aside
    tag_workbench_fields *wb = model_workbench(model);
    ASSERT_NE(wb, nullptr);
    const uint32_t saved_workbench = wb->sym_off;
    std::string b_name = "b";
    wb->sym_off = find_symbol(model, b_name.data(), 0);
    EXPECT_EQ(list_variable_names("pop*", -1, buffer, sizeof buffer, model), 3);
    EXPECT_STREQ(buffer, "b");
    wb->sym_off = 0;
    EXPECT_EQ(list_variable_names("*", -1, buffer, sizeof buffer, model), 2);
    wb->sym_off = saved_workbench;
    // a buffer too small still learns the size, and nothing is written beyond it
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(get_variable_attribute("pop", 1, small, 3, model), 8);
    EXPECT_EQ(small[3], 'x');
    free_model(model, 0);
}

// What a document says of each stock and aux: its eqn texts, then its inflows and
// outflows, without blanks or underscores (names carry either), letters folded.
std::map<std::string, std::string> document_variables(const std::string &path)
{
    std::map<std::string, std::string> out;
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return out;
    const tinyxml2::XMLElement *variables =
        document.RootElement()->FirstChildElement("model")->FirstChildElement("variables");
    auto squeezed = [](const char *text) {
        std::string t;
        for (const char *p = text ? text : ""; *p; p++)
            if (!isspace((unsigned char)*p) && *p != '_') t += (char)tolower((unsigned char)*p);
        return t;
    };
    for (const tinyxml2::XMLElement *v = variables->FirstChildElement(); v; v = v->NextSiblingElement()) {
        std::string text;
        for (const tinyxml2::XMLElement *part = v->FirstChildElement(); part; part = part->NextSiblingElement()) {
            std::string tag = part->Name();
            if (tag == "eqn" || tag == "inflow" || tag == "outflow") text += tag + ":" + squeezed(part->GetText()) + " ";
        }
        out[squeezed(v->Attribute("name"))] = std::string(v->Name()) + " " + text;
    }
    return out;
}

// XMILE converted to model text and saved as XMILE again says the same of every variable,
// and a second pass changes nothing more.
TEST_F(XmileExport, XmileThroughModelTextKeepsEquations)
{
    std::string body = "<variables>\n"
                       "<stock name=\"Population\"><eqn>100</eqn><inflow>births</inflow><outflow>deaths</outflow>"
                       "<outflow>moving out</outflow></stock>\n"
                       "<stock name=\"Debt\"><eqn>start debt * 2</eqn><outflow>repay</outflow></stock>\n"
                       "<flow name=\"births\"><eqn>Population * Birth_Rate</eqn></flow>\n"
                       "<flow name=\"deaths\"><eqn>5</eqn></flow>\n"
                       "<flow name=\"moving out\"><eqn>MAX(0, Population - 120) / 4</eqn></flow>\n"
                       "<flow name=\"repay\"><eqn>Debt * 0.1</eqn></flow>\n"
                       "<aux name=\"Birth Rate\"><eqn>0.1</eqn></aux>\n"
                       "<aux name=\"start debt\"><eqn>25</eqn></aux>\n"
                       "</variables>\n";
    std::string source = folder.file("trip.xmile");
    write_file(source, xmile_test::document("<sim_specs method=\"Euler\" time_units=\"Year\"><start>0</start>"
                                            "<stop>4</stop><dt>0.5</dt></sim_specs>\n",
                                            body));
    std::string current = source;
    std::vector<std::map<std::string, std::string>> passes;
    for (int pass = 1; pass <= 2; pass++) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        char *converted = import_xmile_model(current.c_str());
        ASSERT_NE(converted, nullptr);
        model_hnd model = open_model_file(1, 0, converted, session_preferences());
        session_forget_model(model);
        ASSERT_NE(model, nullptr);
        current = folder.file("trip_" + std::to_string(pass) + ".xmile");
        ASSERT_EQ(export_xmile_model(model, current.c_str()), 1);
        free_model(model, 0);
        passes.push_back(document_variables(current));
    }
    auto original = document_variables(source);
    ASSERT_EQ(original.size(), 8u);
    for (const auto &[name, said] : original) {
        // the flows come back as auxes: what they hold stays
        std::string expected = said.rfind("flow ", 0) == 0 ? "aux" + said.substr(4) : said;
        EXPECT_EQ(passes[0][name], expected) << name;
    }
    EXPECT_EQ(passes[0], passes[1]);
    take_delivered_messages();
}

// The export reads equations with the equation scanner, which must enter no name into the
// model it saves; a stock written for a subscript range is wrapped in its element.
TEST_F(XmileExport, ExportLeavesTheSymbolTableAsItWas)
{
    std::string text = "{UTF-8}\n" + entry("region : north, south") + entry("s[region] = INTEG(f[region] - g[region], 0)") +
                       entry("f[region] = 1, 2") + entry("g[region] = s[region] / 10") +
                       entry("Pool = INTEG(in flow * 2 - \"out, flow\", 10)") + entry("in flow = 3") +
                       entry("\"out, flow\" = Pool / 5") + entry("Tank = INTEG(fill {from the tap} - drain, 1)") +
                       entry("fill = 1") + entry("drain = Tank / 2") + controls("4", "1", "TIME STEP", 0);
    model_hnd model = open("sub.mdl", text);
    ASSERT_NE(model, nullptr);
    auto names = [&]() {
        std::vector<std::string> out;
        tag_model_block *head = model_head(model);
        for (int32_t i = 0; i < head->symbol_count; i++) {
            const tag_sym_entry *e = sym_entry(model, head->sorted_symbols[i]);
            out.push_back(e && e->name ? symbol_name_text(model, head->sorted_symbols[i]) : "");
        }
        return out;
    };
    const std::vector<std::string> before = names();
    std::string xmile = folder.file("sub.xmile");
    ASSERT_EQ(export_xmile_model(model, xmile.c_str()), 1);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(edited_block(), 0);
    std::string saved = read_file(xmile);
    EXPECT_NE(saved.find("<element subscript = \"region\">\n\t\t\t\t\t<eqn>\n\t\t\t\t\t0\n\t\t\t\t\t</eqn>\n"
                         "\t\t\t\t\t<inflow>\n\t\t\t\t\tf\n\t\t\t\t\t</inflow>\n"
                         "\t\t\t\t\t<outflow>\n\t\t\t\t\tg\n\t\t\t\t\t</outflow>\n\t\t\t\t</element>"),
              std::string::npos)
        << saved;
    // a comment among the flows is passed over
    EXPECT_NE(saved.find("<stock name=\"Tank\">\n\t\t\t\t<units></units>\n\t\t\t\t<doc></doc>\n"
                         "\t\t\t\t\t<eqn>\n\t\t\t\t\t1\n\t\t\t\t\t</eqn>\n"
                         "\t\t\t\t\t<inflow>\n\t\t\t\t\tfill\n\t\t\t\t\t</inflow>\n"
                         "\t\t\t\t\t<outflow>\n\t\t\t\t\tdrain\n\t\t\t\t\t</outflow>\n\t\t\t</stock>"),
              std::string::npos)
        << saved;
    // a compound rate, whose names hold a blank and a comma, goes into its own auxiliary
    EXPECT_NE(saved.find("<aux name=\"Pool_rate\">"), std::string::npos) << saved;
    EXPECT_NE(saved.find("in_flow * 2 - \"out,_flow\""), std::string::npos) << saved;
    free_model(model, 0);
    take_delivered_messages();
}

// The ranges hold no elements of their own in this engine: each dimension lists the
// elements its definition names, a sub-range's and a numbered run's included, and an
// equivalent range those of the range it names; a mapping adds none. Reading numbered
// runs adds no symbol.
TEST_F(XmileExport, DimensionsListTheElementsOfTheirDefinitions)
{
    std::string text = "{UTF-8}\n" + entry("region : north, south, east") + entry("district : (d1-d3)") +
                       entry("coast : north, south") + entry("area : coast, east -> district") +
                       entry("zone <-> region") + entry("both : (p9-p11), district") + entry("x = 1") +
                       controls("4", "1", "TIME STEP", 0);
    model_hnd model = open("ranges.mdl", text);
    ASSERT_NE(model, nullptr);
    const int32_t symbols = model_head(model)->symbol_count;
    std::string xmile = folder.file("ranges.xmile");
    ASSERT_EQ(export_xmile_model(model, xmile.c_str()), 1);
    EXPECT_EQ(model_head(model)->symbol_count, symbols);
    free_model(model, 0);
    auto dim = [](const char *name, std::vector<const char *> elements) {
        std::string out = std::string("\t\t<dim name=\"") + name + "\">\n";
        for (const char *e : elements) out += std::string("\t\t\t<elem name=\"") + e + "\" />\n";
        return out + "\t\t</dim>\n";
    };
    const std::string expected = "\t<dimensions>\n" + dim("area", {"north", "south", "east"}) +
                                 dim("both", {"p9", "p10", "p11", "d1", "d2", "d3"}) + dim("coast", {"north", "south"}) +
                                 dim("district", {"d1", "d2", "d3"}) + dim("region", {"north", "south", "east"}) +
                                 dim("zone", {"north", "south", "east"}) + "\t</dimensions>\n";
    std::string saved = read_file(xmile);
    EXPECT_NE(saved.find(expected), std::string::npos) << saved;
    take_delivered_messages();
}

// Elements the user selected (flag 0x0002) answer mode 10. The model check here keeps
// ranges without elements, so the test gives the parsed model the element kinds, the
// variable's dimension and the range's record as a subscript check makes them.
TEST_F(XmileExport, SelectedElementsAnswerModeTen)
{
    model_hnd model = new_model(nullptr, 0, 0);
    ASSERT_NE(model, nullptr);
    session_use_model(model);
    {
        model_test::text_lines lines("region : north, south, east ~~|\nv[region] = 1, 2, 3 ~~|\nw = 4 ~~|\n");
        ASSERT_EQ(lines.parse(model), 0);
    }
    auto sym = [&](const char *name) {
        std::string text = name;
        return find_symbol(model, text.data(), 0);
    };
    const uint32_t region = sym("region"), elements[] = {sym("north"), sym("south"), sym("east")};
    sym_entry(model, region)->type = FVAR;
    for (uint32_t e : elements) sym_entry(model, e)->type = FCONST;
    uint32_t sub_off = hblk_append(model_head(model)->record_pool, sizeof(tag_sub_rec), 0);
    tag_sub_rec *sub = sub_record(model, sub_off);
    sub->element_count = 3;
    sub->n_dims = 1;
    sub->ranges[0] = region;
    sym_entry(model, sym("v"))->subscripts = sub_off;
    tag_hblk_head **table = hblk_create(16, 0, 0);
    hblk_append(table, 4, 0);
    uint32_t record_off = hblk_append(table, sizeof(tag_range_rec) + 2 * 4, 0);
    tag_range_rec *record = reinterpret_cast<tag_range_rec *>(hblk_ptr(table, record_off));
    record->family = region;
    record->n_elements = 3;
    for (int i = 0; i < 3; i++) record->items[i] = elements[i];
    model_head(model)->range_block = table;
    for (uint32_t e : {region, elements[0], elements[1], elements[2]}) sym_entry(model, e)->range_record = record_off;

    auto answer = [&](const char *name, int mode) {
        std::vector<std::string> out;
        int size = get_variable_attribute(name, mode, nullptr, 0, model);
        std::vector<char> buffer((size_t)std::max(size, 0) + 2);
        get_variable_attribute(name, mode, buffer.data(), (int)buffer.size(), model);
        for (size_t at = 0; at < buffer.size() && buffer[at];) {
            out.emplace_back(buffer.data() + at);
            at += out.back().size() + 1;
        }
        return out;
    };
    using texts = std::vector<std::string>;
    EXPECT_EQ(answer("v", 10), texts{});  // nothing selected yet
    sym_entry(model, elements[0])->flags |= sym_flag_element_selected;
    sym_entry(model, elements[2])->flags |= sym_flag_element_selected;
    struct row {
        int n;
        const char *name;
        int mode;
        texts expected;
    } rows[] = {
        {1, "v", 10, {"[north]", "[east]"}}, {2, "v", 9, {"[north]", "[south]", "[east]"}},
        {3, "region", 10, {"north", "east"}}, {4, "region", 9, {"north", "south", "east"}},
        {5, "north", 10, {"north"}},          {6, "south", 10, {}},
        {7, "w", 10, {}},
    };
    for (const row &r : rows) EXPECT_EQ(answer(r.name, r.mode), r.expected) << "row " << r.n;
    EXPECT_EQ(get_variable_attribute("south", 10, nullptr, 0, model), 1);
    EXPECT_EQ(get_variable_attribute("w", 10, nullptr, 0, model), 2);  // one empty text
    session_use_model(nullptr);
    free_model(model, 0);
    take_delivered_messages();
}

}  // namespace
