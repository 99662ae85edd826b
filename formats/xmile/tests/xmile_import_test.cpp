// XMILE documents written here convert into model text that checks and runs with values
// worked out by hand; the driver's paths (bad documents, unwritable folders, an existing
// converted file, the message quiet level).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/model/model_services.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/session/session.h"
#include "xmile_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;
using xmile_test::document;
using xmile_test::run_values;

class XmileImport : public ::testing::Test {
protected:
    void SetUp() override { take_delivered_messages(); }

    // Writes the document as name in the folder and converts it; the converted path or "".
    std::string convert(const char *name, const std::string &xml)
    {
        std::string path = folder.file(name);
        write_file(path, xml);
        char *converted = import_xmile_model(path.c_str());
        return converted ? converted : "";
    }

    temp_folder folder{"xmile"};
    files_test::keep_directory keep;
};

const char *const euler_one = "<sim_specs method=\"Euler\" time_units=\"Year\"><start>0</start><stop>2</stop>"
                              "<dt>1</dt></sim_specs>\n";

TEST_F(XmileImport, StockWithFlowsAuxesAndLookupsRunsAsWorkedOut)
{
    std::string body =
        "<variables>\n"
        "<stock name=\"Population\"><eqn>100</eqn><inflow>births</inflow><outflow>deaths</outflow>"
        "<units>people</units><non_negative/></stock>\n"
        "<flow name=\"births\"><eqn>Population * Birth_Rate</eqn><units>people-Year</units></flow>\n"
        "<flow name=\"deaths\"><eqn>5</eqn></flow>\n"
        "<aux name=\"Birth Rate\"><eqn>0.1</eqn></aux>\n"
        // x spread over the xscale: (0,0) (5,5) (10,20)
        "<aux name=\"effect\"><eqn>TIME * 2.5</eqn><gf><xscale min=\"0\" max=\"10\"/><ypts>0,5,20</ypts></gf></aux>\n"
        // a missing point is left out: (0,1) (2,3)
        "<aux name=\"gapped\"><eqn>TIME</eqn><gf><xpts>0,1,2</xpts><ypts>1,NaN,3</ypts></gf></aux>\n"
        // a lookup definition and its call
        "<aux name=\"table\"><gf><xpts>0,2</xpts><ypts>0,20</ypts></gf></aux>\n"
        "<aux name=\"looked up\"><eqn>table(TIME)</eqn></aux>\n"
        "<aux name=\"chosen\"><eqn>IF Population &gt; 104 and TIME &lt; 3 THEN 1 ELSE 0</eqn></aux>\n"
        "<aux name=\"Time\"><eqn>7</eqn></aux>\n"

        "</variables>\n";
    std::string converted = convert("pop.xmile", document(euler_one, body));
    ASSERT_EQ(converted, folder.file("pop_converted.mdl"));
    auto v = run_values(converted, {"Population", "effect", "gapped", "looked up", "chosen", "births"});
    ASSERT_EQ(v.size(), 6u) << read_file(converted);
    EXPECT_EQ(v[0], (std::vector<double>{100, 105, 110.5}));
    EXPECT_EQ(v[1], (std::vector<double>{0, 2.5, 5}));
    EXPECT_EQ(v[2], (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(v[3], (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(v[4], (std::vector<double>{0, 1, 1}));
    ASSERT_EQ(v[5].size(), 3u);
    EXPECT_FLOAT_EQ(v[5][2], 11.05f);
    auto messages = take_delivered_messages();
    EXPECT_TRUE(files_test::delivered(messages, msg_xmile_non_negative_dropped));
    EXPECT_TRUE(files_test::delivered(messages, msg_xmile_converted));
}

// A flow name is one name in the INTEG whatever it holds: blanks and signs, quotes the
// document put around it, underscores for the blanks of the flow's own name.
TEST_F(XmileImport, FlowNamesWithBlanksAndSignsStayOneName)
{
    std::string body = "<stock name=\"Water Level\"><eqn>50</eqn><outflow>the drain (per min)</outflow>"
                       "<inflow>\"rain-fall\"</inflow><inflow>\n snow_melt\n</inflow></stock>"
                       "<flow name=\"the drain (per min)\"><eqn>Water_Level * 0.5</eqn></flow>"
                       "<flow name=\"rain-fall\"><eqn>1</eqn></flow><flow name=\"snow melt\"><eqn>2</eqn></flow>";
    std::string converted = convert("flows.xmile", document(euler_one, body));
    ASSERT_FALSE(converted.empty());
    auto v = run_values(converted, {"Water Level"});
    ASSERT_EQ(v.size(), 1u) << read_file(converted);
    EXPECT_EQ(v[0], (std::vector<double>{50, 28, 17})) << read_file(converted);
}

TEST_F(XmileImport, SimSpecsAndMethodsRunAsWorkedOut)
{
    // dS/dt = S from S = 1 over one step of 1: Euler gives 2, RK4 with its own step control
    // comes close to e; no method is Euler
    std::string body = "<stock name=\"S\"><eqn>1</eqn><inflow>grow</inflow></stock><flow name=\"grow\"><eqn>S</eqn></flow>";
    struct row {
        int n;
        const char *method;
        double expected;
        double tolerance;
    } rows[] = {{1, "Euler", 2.0, 0}, {2, "RK4", M_E, 1e-4}, {3, "rk2", 2.0, 0}, {4, "", 2.0, 0}};
    for (const row &r : rows) {
        std::string specs = std::string("<sim_specs method=\"") + r.method + "\"><start>0</start><stop>1</stop><dt>1</dt></sim_specs>";
        std::string converted = convert("method.xmile", document(specs, body));
        auto v = run_values(converted, {"S"});
        ASSERT_EQ(v.size(), 1u) << "row " << r.n;
        ASSERT_EQ(v[0].size(), 2u) << "row " << r.n;
        EXPECT_NEAR(v[0][1], r.expected, r.tolerance) << "row " << r.n;
        auto messages = take_delivered_messages();
        EXPECT_EQ(files_test::delivered(messages, msg_xmile_method_replaced), r.n == 3) << "row " << r.n;
    }

    // a reciprocal dt of 4 saves five times from 0 to 1; the settings variables win over
    // sim_specs when they come later, and SAVEPER and DT are the control group's
    std::string specs = "<sim_specs method=\"euler\"><start>0</start><stop>9</stop><dt reciprocal=\"TRUE\">4</dt></sim_specs>";
    // DT is the time step's own XMILE name: the control group defines it
    std::string settings = "<aux name=\"final time\"><eqn>1</eqn></aux><aux name=\"SAVEPER\"><eqn>0.5</eqn></aux>"
                           "<aux name=\"DT\"><eqn>0.5</eqn></aux>";
    auto v = run_values(convert("dt.xmile", document(specs, body + settings)), {"S"});
    ASSERT_EQ(v.size(), 1u);
    ASSERT_EQ(v[0].size(), 5u);
    EXPECT_FLOAT_EQ(v[0][4], (float)std::pow(1.25, 4));
}

TEST_F(XmileImport, MacrosConvertAndRun)
{
    std::string macro = "<macro name=\"TWICE\"><parm>x</parm><eqn>x * 2</eqn></macro>\n";
    std::string body = "<aux name=\"a\"><eqn>TWICE(TIME + 1)</eqn></aux>";
    std::string converted = convert("macro.xmile", document(euler_one, body, macro));
    auto v = run_values(converted, {"a"});
    ASSERT_EQ(v.size(), 1u) << read_file(converted);
    EXPECT_EQ(v[0], (std::vector<double>{2, 4, 6}));

    // a macro reads the run's settings and the time, by XMILE's names, in its own equation
    // and in a variable of its own (a ramp that ends with the run)
    const char *specs = "<sim_specs method=\"Euler\"><start>1</start><stop>3</stop><dt>0.5</dt></sim_specs>\n";
    macro = "<macro name=\"CLOCK\"><parm>x</parm><eqn>x * DT + STARTTIME * 10 + STOPTIME * 100 + TIME + later</eqn>"
            "<variables><aux name=\"later\"><eqn>RAMP(1, 2)</eqn></aux></variables></macro>\n";
    converted = convert("clock.xmile", document(specs, "<aux name=\"a\"><eqn>CLOCK(2)</eqn></aux>", macro));
    v = run_values(converted, {"a"});
    ASSERT_EQ(v.size(), 1u) << read_file(converted);
    EXPECT_EQ(v[0], (std::vector<double>{312, 312.5, 313, 314, 315})) << read_file(converted);
}

TEST_F(XmileImport, SubscriptedDocumentConvertsAndIsRefusedByTheCheck)
{
    std::string dims = "<dimensions><dim name=\"Regions\" size=\"2\"/><dim name=\"Sex\"><elem name=\"Male\"/><elem name=\"Female\"/></dim></dimensions>";
    std::string body = "<aux name=\"pop\"><dimensions><dim name=\"Regions\"/></dimensions>"
                       "<element subscript=\"1\"><eqn>10</eqn></element><element subscript=\"2\"><eqn>20</eqn></element></aux>";
    std::string converted = convert("arrays.xmile", document(euler_one, body, dims));
    ASSERT_FALSE(converted.empty());
    std::string text = read_file(converted);
    EXPECT_NE(text.find("Regions : Region_1 ,Region_2 \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"pop\"[Region_2] = 20"), std::string::npos) << text;
    int outcome = -1;
    EXPECT_TRUE(run_values(converted, {"pop"}, &outcome).empty());
    EXPECT_EQ(outcome, run_model_refused);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_not_plain_name));
}

TEST_F(XmileImport, OnePointLookupStandsAtTheXMinimum)
{
    std::string body = "<aux name=\"single\"><eqn>TIME</eqn><gf><xscale min=\"3\" max=\"9\"/><ypts>5</ypts></gf></aux>";
    std::string converted = convert("single.xmile", document(euler_one, body));
    EXPECT_NE(read_file(converted).find("\"single\" = WITH LOOKUP(TIME,((3,5)) )"), std::string::npos)
        << read_file(converted);
}

TEST_F(XmileImport, LanguageGapsAreRefusedNotRunOnMissingValues)
{
    const char *equations[] = {"NAN(TIME)"};
    for (const char *equation : equations) {
        std::string body = std::string("<aux name=\"a\"><eqn>") + equation + "</eqn></aux>";
        int outcome = -1;
        EXPECT_TRUE(run_values(convert("gap.xmile", document(euler_one, body)), {"a"}, &outcome).empty()) << equation;
        EXPECT_NE(outcome, run_model_done) << equation;
        EXPECT_FALSE(take_delivered_messages().empty()) << equation;
    }
}

TEST_F(XmileImport, ViewsBecomeSketchLinesNumberedInOrder)
{
    std::string body =
        "<stock name=\"Stock 1\"><eqn>1</eqn><inflow>in_flow</inflow></stock><flow name=\"in flow\"><eqn>1</eqn></flow>"
        "<aux name=\"Birth Rate\"><eqn>1</eqn></aux><aux name=\"b\"><eqn>Birth_Rate</eqn></aux>"
        "<views><view><aux name=\"Birth_Rate\" x=\"100.7\" y=\"50\"/><aux name=\"b\" x=\"10\" y=\"20\" width=\"60.5\"/>"
        "<stock name=\"Stock_1\" x=\"200\" y=\"100\"/>"
        "<connector uid=\"1\"><from>birth rate</from><to>b</to></connector>"
        "<flow name=\"in_flow\" x=\"300\" y=\"120\"><pts><pt x=\"1\" y=\"2\"/><bad/></pts></flow>"
        "<connector uid=\"2\"><from>In Flow</from><to>stock 1</to><pts/></connector>"
        "<connector uid=\"3\"><from>stock 1</from><to>in_flow</to></connector>"
        "<alias/></view></views>";
    std::string converted = convert("views.xmile", document(euler_one, body));
    std::string text = read_file(converted);
    const char *expected =
        "*View 1\n"
        "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n"
        // sizes as the view gives them, 45 and 20 where it gives none
        "10,1,Birth_Rate,100,50,45,20,8,3,0,0,-1,0,0,0\n"
        "10,2,b,10,20,60.5,20,8,3,0,0,-1,0,0,0\n"
        "10,3,Stock_1,200,100,45,20,3,3,0,0,-1,0,0,0\n"
        "1,4,1,2,1,0,0,1,0,128,0,-1--1--1,,0|\n"
        // a stock and a flow linked either way: a pipe with one point, ends as the view has them
        "1,5,7,3,100,0,0,22,0,128,0,-1--1--1,,1|(0,0)|\n"
        "1,6,3,7,100,0,0,22,0,128,0,-1--1--1,,1|(0,0)|\n"
        // the valve, then the flow's name 20 below it
        "11,7,0,300,120,6,8,34,3,0,0,1,0,0,0\n"
        "10,8,in_flow,300,140,45,20,32,3,0,0,-1,0,0,0\n"
        "///---";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    auto messages = take_delivered_messages();
    EXPECT_TRUE(files_test::delivered(messages, msg_xmile_view_element_skipped));
    EXPECT_TRUE(files_test::delivered(messages, msg_xmile_connector_element_skipped));
    EXPECT_TRUE(files_test::delivered(messages, msg_xmile_element_skipped));
    auto v = run_values(converted, {"Stock 1", "b"});
    ASSERT_EQ(v.size(), 2u) << text;
    EXPECT_EQ(v[0], (std::vector<double>{1, 2, 3}));
}

TEST_F(XmileImport, EveryViewIsItsOwnBlockNumberedFromOne)
{
    std::string body =
        "<aux name=\"a\"><eqn>1</eqn></aux><aux name=\"b\"><eqn>a</eqn></aux>"
        "<views><view/>"
        "<view><aux name=\"A\" x=\"57.9\" y=\"-0.5\"/><aux name=\"b\" width=\"\" height=\"7\"/>"
        "<connector uid=\"1\"><from>nothing</from><to>B</to></connector></view></views>";
    std::string text = read_file(convert("two_views.xmile", document(euler_one, body)));
    const char *header = "*View 1\n$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n";
    const std::string expected = std::string(header) + header +
                                 // whole numbers of the places, 0 for none; an empty width is none
                                 "10,1,A,57,0,45,20,8,3,0,0,-1,0,0,0\n"
                                 "10,2,b,0,0,45,7,8,3,0,0,-1,0,0,0\n"
                                 // an end the view does not hold is -1; names meet without case
                                 "1,3,-1,2,1,0,0,1,0,128,0,-1--1--1,,0|\n"
                                 "///---";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// A place at the end of the 32-bit range moved by the name word's offset stays at that end;
// a size with a comma or without a number cannot shift the fields of its sketch line.
TEST_F(XmileImport, SketchLinesKeepTheirFieldsWhateverThePlacesAndSizes)
{
    std::string body =
        "<aux name=\"a\"><eqn>1</eqn></aux><flow name=\"f\"><eqn>a</eqn></flow>"
        "<views><view><aux name=\"a\" width=\"60,5\" height=\" 7 \"/>"
        "<flow name=\"f\" x=\"300\" y=\"99999999999\" width=\"wide\" height=\"1e400\"/></view></views>";
    std::string converted = convert("sizes.xmile", document(euler_one, body));
    std::string text = read_file(converted);
    const char *expected = "10,1,a,0,0,60,7,8,3,0,0,-1,0,0,0\n"
                           "11,2,0,300,2147483647,6,8,34,3,0,0,1,0,0,0\n"
                           "10,3,f,300,2147483647,45,20,32,3,0,0,-1,0,0,0\n"
                           "///---";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    auto v = run_values(converted, {"f"});
    ASSERT_EQ(v.size(), 1u) << text;
    EXPECT_EQ(v[0], (std::vector<double>{1, 1, 1}));
}

// Modules are not read: one warning names them all, in the order of the document, and the
// rest of the model converts and runs.
TEST_F(XmileImport, ModulesLeftOutAreNamedInOneWarning)
{
    std::string body = "<variables><aux name=\"a\"><eqn>2</eqn></aux>"
                       "<module name=\"Rain Gauge\"><connect to=\"Rain_Gauge.level\" from=\"a\"/></module>"
                       "<module name=\"pump\"/></variables>"
                       "<views><view><module name=\"pump\" x=\"1\" y=\"2\"/></view></views>";
    std::string converted = convert("modules.xmile", document(euler_one, body));
    ASSERT_FALSE(converted.empty());
    auto messages = take_delivered_messages();
    int warnings = 0;
    for (const tag_delivered_message &m : messages) {
        if (m.kind != msg_warning) continue;
        warnings++;
        EXPECT_NE(m.text.find(": Rain Gauge, pump"), std::string::npos) << m.text;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(files_test::count_delivered(messages, msg_xmile_modules_dropped), 1);
    auto v = run_values(converted, {"a"});
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], (std::vector<double>{2}));  // a constant keeps one value
}

TEST_F(XmileImport, DriverPaths)
{
    // not XML: no file, a message in the list and in a box
    files_test::loud loud;
    EXPECT_EQ(convert("bad.xmile", "<xmile><model>"), "");
    auto messages = take_delivered_messages();
    EXPECT_EQ(files_test::count_delivered(messages, msg_xmile_not_readable), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.file("bad_converted.mdl")));

    // another root converts to the fixed parts only; a comment before the root is allowed
    std::string other = convert("other.xml", "<?xml version=\"1.0\"?><notxmile><model/></notxmile>");
    EXPECT_NE(read_file(other).find("INITIAL TIME = \n"), std::string::npos);
    std::string commented = convert("commented.xmile", "<!-- saved by hand --><XMILE><sim_specs><start>3</start></sim_specs></XMILE>");
    EXPECT_NE(read_file(commented).find("INITIAL TIME = 3\n"), std::string::npos);

    // unknown and repeated elements are named; no extension gives an empty model name
    take_delivered_messages();
    std::string twice = convert("pop", "<xmile><model/><model/><behavior/><!-- c --></xmile>");
    EXPECT_EQ(twice, folder.file("pop_converted.mdl"));
    messages = take_delivered_messages();
    EXPECT_EQ(files_test::count_delivered(messages, msg_xmile_top_element_skipped), 2);
    EXPECT_TRUE(files_test::delivered(messages, msg_xmile_behavior_skipped));

    // a second import keeps the first converted file, maybe edited, as a backup copy
    write_file(twice, "edited by hand");
    EXPECT_EQ(convert("pop", "<xmile/>"), twice);
    EXPECT_NE(read_file(twice), "edited by hand");
    EXPECT_EQ(read_file(folder.file("pop_converted.2mdl")), "edited by hand");

    // the quiet level comes back as it was
    set_preference(&tag_engine_preferences::message_quiet_level, 20);
    EXPECT_NE(convert("quiet.xmile", "<xmile/>"), "");
    EXPECT_EQ(session_preferences().message_quiet_level, 20);
    set_preference(&tag_engine_preferences::message_quiet_level, 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_xmile_converted));
}

// A file the system refuses names itself, the step and the system's reason, in the list
// and in a box; it is not called a document that is no XMILE.
TEST_F(XmileImport, UnreadableFileSaysWhy)
{
    files_test::loud loud;
    std::string folder_name = folder.file("folder.xmile"), locked = folder.file("locked.xmile");
    std::filesystem::create_directory(folder_name);
    write_file(locked, "<xmile/>");
    chmod(locked.c_str(), 0);
    struct {
        int n;
        std::string path;
        std::string said;
    } rows[] = {
        {1, folder.file("missing.xmile"), "cannot be opened: No such file or directory"},
        {2, folder_name, "cannot be read: Is a directory"},
        {3, locked, "cannot be opened: Permission denied"},
    };
    for (const auto &row : rows) {
        if (row.n == 3 && geteuid() == 0) continue;  // root reads any file
        EXPECT_EQ(import_xmile_model(row.path.c_str()), nullptr) << "row " << row.n;
        auto messages = take_delivered_messages();
        EXPECT_EQ(files_test::count_delivered(messages, msg_xmile_not_readable), 0) << "row " << row.n;
        int said = 0;
        for (const tag_delivered_message &m : messages)
            if (m.text.find("The XMILE model " + row.path + " " + row.said) != std::string::npos) said++;
        EXPECT_EQ(said, 2) << "row " << row.n;
    }
    chmod(locked.c_str(), 0644);
}

// Opening an XMILE file as a model goes through the formats table to the converter.
TEST_F(XmileImport, OpeningAnXmileFileOpensItsConvertedModel)
{
    std::string path = folder.file("opened.xmile");
    write_file(path, document(euler_one, "<aux name=\"Birth Rate\"><eqn>3</eqn></aux><aux name=\"b\"><eqn>Birth_Rate</eqn></aux>"
                                         "<views><view><aux name=\"Birth Rate\" x=\"10\" y=\"10\"/><aux name=\"b\" x=\"90\" "
                                         "y=\"10\"/><connector><from>Birth_Rate</from><to>b</to></connector></view></views>"));
    model_hnd model = open_model_file(1, 0, path.data(), session_preferences());
    ASSERT_NE(model, nullptr);
    session_forget_model(model);
    // the sketch reader takes the converted view: two words and the arrow between them
    ASSERT_EQ(model_head(model)->sketch_view_count, 1);
    EXPECT_EQ(model_head(model)->sketch_views[0].object_count, 3);
    char name[] = "Birth Rate";
    EXPECT_NE(find_symbol(model, name, 0), 0u);
    free_model(model, 0);
    EXPECT_TRUE(std::filesystem::exists(folder.file("opened_converted.mdl")));
}

TEST_F(XmileImport, UnwritableFolderGivesAMessageAndNoPath)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    std::string locked = folder.file("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    std::string path = locked + "/m.xmile";
    write_file(path, "<xmile/>");
    chmod(locked.c_str(), 0555);
    char *converted = import_xmile_model(path.c_str());
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(converted, nullptr);
    auto messages = take_delivered_messages();
    EXPECT_TRUE(files_test::delivered(messages, msg_cannot_create_file));
    EXPECT_FALSE(files_test::delivered(messages, msg_xmile_converted));
}

TEST_F(XmileImport, LongEquationLinesWrapEveryEightyCharactersAndRun)
{
    // 2000 points make a lookup line of some 20,000 characters: as many continuations as
    // the line has whole 80s, each at 80 characters of the wrapped text (the first line
    // 80, later ones 78 plus the break), the rest on the last line; the model reads the
    // line whole again
    std::string ypts;
    for (int i = 0; i < 2000; i++) ypts += (i ? "," : "") + std::to_string(i * 3);
    std::string body = "<aux name=\"big\"><eqn>TIME * 999</eqn><gf><xscale min=\"0\" max=\"1999\"/><ypts>" + ypts +
                       "</ypts></gf></aux>";
    std::string converted = convert("long.xmile", document(euler_one, body));
    std::string text = read_file(converted);
    size_t start = text.find("\"big\" = WITH LOOKUP(");
    ASSERT_NE(start, std::string::npos) << text.substr(0, 2000);
    size_t end = text.find("\n\t~", start);
    std::string wrapped = text.substr(start, end - start);
    std::string unwrapped;
    size_t lines = 0, pos = 0;
    for (;;) {
        size_t brk = wrapped.find("\\\n", pos);
        std::string piece = wrapped.substr(pos, brk == std::string::npos ? std::string::npos : brk - pos);
        unwrapped += piece;
        if (brk == std::string::npos) break;
        EXPECT_EQ(piece.size(), lines == 0 ? 80u : 78u) << "line " << lines;
        lines++;
        pos = brk + 2;
    }
    EXPECT_EQ(lines, unwrapped.size() / 80);
    EXPECT_EQ(unwrapped.find('\\'), std::string::npos);
    EXPECT_NE(unwrapped.find(",(1999,5997)) )"), std::string::npos);
    auto v = run_values(converted, {"big"});
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], (std::vector<double>{0, 2997, 5994}));
}

TEST_F(XmileImport, PrettyPrintedDocumentOfAnotherToolRunsAsWorkedOut)
{
    // a pulse of 10 at weeks 1 and 3, half the gap to a target of 8 closed each week, demand
    // from a graphical function of its own and shipping limited by the stock; Euler with a
    // step of 0.5 saved every week
    std::string path = folder.file("inventory.xmile");
    write_file(path, read_file(std::string(PELGOR_TESTDATA_DIR) + "/xmile/inventory.xmile"));
    char *converted = import_xmile_model(path.c_str());
    ASSERT_NE(converted, nullptr);
    auto v = run_values(converted, {"Inventory", "shipping", "receiving", "was short"});
    ASSERT_EQ(v.size(), 4u) << read_file(converted);
    const std::vector<double> expected[] = {
        {4, 4.875, 8.6171875, 4.22216796875, 4.013885498046875},
        {1, 1, 3, 4.22216796875, 4.013885498046875},
        {2, 11.5625, -0.30859375, 11.888916015625, 1.9930572509765625},
        {0, 0, 0, 1, 1},
    };
    for (size_t i = 0; i < 4; i++) {
        ASSERT_EQ(v[i].size(), 5u) << "variable " << i;
        for (size_t t = 0; t < 5; t++) EXPECT_NEAR(v[i][t], expected[i][t], 1e-6) << "variable " << i << " week " << t;
    }
}

}  // namespace
