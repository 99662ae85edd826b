// A sketch saved and opened again comes back as it was drawn: every record's stored fields
// and the pixels on screen, at 100 percent and at another zoom; and a view of 20,000
// objects opens, draws and saves. Real main windows under a private X server.
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/tests/sketch_editing_fixture.h"

namespace {

using namespace sketch_test;

// What the file keeps of one object, as text, so that a difference names the field. An
// arrow names its ends by live: their places among the live objects, since saving closes
// up the numbers of deleted ones.
std::string stored_fields(tag_sketch_view *view, int i, const std::vector<int> &live)
{
    const unsigned char *record = GetSketchObject(view, i);
    if (!record) return "none";
    std::string out = "kind " + std::to_string(record[2]);
    auto add = [&out](const char *name, long value) { out += std::string(" ") + name + " " + std::to_string(value); };
    if (record[2] == sketch_kind_arrow) {
        auto *a = reinterpret_cast<tag_arrow_object *>(const_cast<unsigned char *>(record));
        add("from", a->from < live.size() ? live[a->from] : -1);
        add("to", a->to < live.size() ? live[a->to] : -1);
        add("route", a->route);
        add("layer", a->byte9 & 0x3F);
        add("polarity", a->name_flag);
        add("line", a->byte11);
        add("extras", a->extras);
        add("display", a->byte14);
        add("link", a->byte15);
        add("colour", a->extras ? arrow_colour(a) : -1);
        for (int p = 0; p < a->n_points; p++) {
            add("px", arrow_points(a)[p].x);
            add("py", arrow_points(a)[p].y);
        }
        if (const char *name = arrow_name(a)) out += std::string(" name ") + name;
        return out;
    }
    if (record[2] < sketch_kind_variable) return out;
    auto *n = reinterpret_cast<const tag_node_object *>(record);
    add("x", n->x);
    add("y", n->y);
    add("w", n->width);
    add("h", n->height);
    add("shape", n->shape & 0x7F);
    add("flags", n->flags);
    add("layer", n->option7 & 0x3F);
    add("extras", n->extras);
    add("label", n->label_position);
    for (int v : n->values) add("value", v);
    if (n->extras) {
        add("colour_a", n->colour_a);
        add("colour_b", n->colour_b);
        add("font_colour", n->font.colour);
        // the size is the object's own only with its extras bit; else the view's applies
        if (n->extras & 0x08) add("font_size", n->font.size);
    }
    if (const char *text = node_object_text(n)) out += std::string(" text ") + text;
    return out;
}

class SketchStore : public SketchEditing {
protected:

    // The saved model opened again in a new main window.
    void Reopen()
    {
        hooks.Unregister();
        frame->Close(true);
        Pump();
        frame = nullptr;
        OpenText(test_support::read_file(path));
    }

    std::vector<std::string> Records()
    {
        std::vector<int> live(static_cast<size_t>(count()), 0);
        int n = 0;
        for (int i = 1; i < count(); i++)
            if (view_object_kind(view(), i)) live[static_cast<size_t>(i)] = ++n;
        std::vector<std::string> out;
        for (int i = 1; i < count(); i++)
            if (live[static_cast<size_t>(i)]) out.push_back(stored_fields(view(), i, live));
        return out;
    }

    // The panel's pixels as they are on screen, after a full repaint.
    wxImage Pixels(const char *shot)
    {
        Paint();
        wxMilliSleep(50);
        Paint();
        wxClientDC screen(panel);
        wxSize size = panel->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        }
        wxImage image = bitmap.ConvertToImage();
        // PELGOR_SHOTS names a folder that keeps the pictures for a person to look at
        if (const char *folder = getenv("PELGOR_SHOTS"))
            image.SaveFile(wxString::FromUTF8(std::string(folder) + "/" + shot + ".png"), wxBITMAP_TYPE_PNG);
        return image;
    }

    struct look {
        std::vector<std::string> records;
        wxImage at_100, zoomed;
    };
    look Look(const std::string &name, const char *when)
    {
        look seen;
        Tool(sketch_tool_lock);  // the same tool both times: some tools draw handles on arrows
        Command(id_zoom_100);
        seen.records = Records();
        seen.at_100 = Pixels((name + "_" + when + "_100").c_str());
        Command(id_zoom_in);
        seen.zoomed = Pixels((name + "_" + when + "_zoomed").c_str());
        Command(id_zoom_100);
        return seen;
    }

    // Saves, opens the file again and compares what was seen before with what is seen now.
    void ExpectSaveAndReopenMoveNothing(const std::string &name)
    {
        look before = Look(name, "before");
        ASSERT_FALSE(before.records.empty());
        Command(id_save);
        ASSERT_FALSE(frame->IsModified());
        Reopen();
        look after = Look(name, "after");
        auto listing = [](const std::vector<std::string> &records) {
            std::string out;
            for (size_t i = 0; i < records.size(); i++) out += std::to_string(i + 1) + ": " + records[i] + "\n";
            return out;
        };
        ASSERT_EQ(after.records.size(), before.records.size()) << "before:\n" << listing(before.records) << "after:\n"
                                                               << listing(after.records);
        for (size_t i = 0; i < before.records.size(); i++)
            EXPECT_EQ(after.records[i], before.records[i]) << name << ", object " << i + 1;
        ExpectSamePixels(before.at_100, after.at_100, name + " at 100 percent");
        ExpectSamePixels(before.zoomed, after.zoomed, name + " zoomed in");
    }

    static void ExpectSamePixels(const wxImage &a, const wxImage &b, const std::string &what)
    {
        ASSERT_EQ(a.GetSize(), b.GetSize()) << what;
        int differ = 0, first_x = -1, first_y = -1;
        for (int y = 0; y < a.GetHeight(); y++)
            for (int x = 0; x < a.GetWidth(); x++) {
                if (a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y) &&
                    a.GetBlue(x, y) == b.GetBlue(x, y))
                    continue;
                if (!differ++) {
                    first_x = x;
                    first_y = y;
                }
            }
        EXPECT_EQ(differ, 0) << what << ": first at " << first_x << "," << first_y;
    }
};

TEST_F(SketchStore, FixtureModelsComeBackAsTheyWere)
{
    for (const char *name : {"gui_inventory", "gui_two_stocks"}) {
        SCOPED_TRACE(name);
        OpenText(test_support::read_file(files_test::fixture((std::string(name) + ".mdl").c_str())));
        ExpectSaveAndReopenMoveNothing(name);
        hooks.Unregister();
        frame->Close(true);
        Pump();
        frame = nullptr;
    }
}

TEST_F(SketchStore, ADrawnStockFlowAndArrowComeBackAsTheyWere)
{
    Open("", "");
    NewWord(sketch_tool_stock, wxPoint(400, 200), "Stock");
    NewWord(sketch_tool_variable, wxPoint(250, 330), "rate");
    Tool(sketch_tool_flow);
    Click(wxPoint(120, 200));
    Click(wxPoint(400, 200));
    Type("inflow");
    const int flow = find_word_of_symbol(view(), sym("inflow"), 0);
    ASSERT_GT(flow, 0);
    Tool(sketch_tool_arrow);
    Click(wxPoint(250, 330));
    Click(wxPoint(node(flow)->x, node(flow)->y));
    ExpectSaveAndReopenMoveNothing("drawn");
}

TEST_F(SketchStore, AViewOfTwentyThousandObjectsOpensDrawsAndSaves)
{
    // a chain of 10,001 variables shown without their arrows: opening draws the 10,000
    // links one by one, which makes a view of 20,001 objects
    constexpr int n = 10001;
    std::string equations = "v1 = 1 ~~|\n", objects;
    for (int i = 1; i <= n; i++) {
        if (i > 1) equations += "v" + std::to_string(i) + " = v" + std::to_string(i - 1) + " + 1 ~~|\n";
        objects += "10," + std::to_string(i) + ",v" + std::to_string(i) + "," + std::to_string(40 + (i % 100) * 60) +
                   "," + std::to_string(30 + (i / 100) * 40) + ",20,10,8,3,0,0,-1,0,0,0\n";
    }
    OpenText("{UTF-8}\n" + equations + control_lines + view_head + objects + sketch_end);
    ASSERT_EQ(count(), 2 * n) << "every word read and every link drawn";
    Paint();
    // an object made by hand still fits
    Tool(sketch_tool_comment);
    panel->SetCommentTextForTest(wxS("one more"));
    Click(wxPoint(200, 4200));
    ASSERT_EQ(count(), 2 * n + 1);
    Command(id_save);
    ASSERT_FALSE(frame->IsModified());
    Reopen();
    EXPECT_EQ(count(), 2 * n + 1);
    EXPECT_STREQ(node_object_text(node(2 * n)), "one more");
}

}  // namespace
