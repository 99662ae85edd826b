// The handle table and the toolkit-object map.
#include <gtest/gtest.h>

#include <vector>

#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/handles.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Every test leaves the table as it found it: empty.
class HandleTable : public testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(PelgorLiveHandleCount(), 0);
        PelgorReleaseHandleTable();
    }
};

TEST_F(HandleTable, SecondBlockOpensAndAFreedSlotOfTheFirstIsReusedFirst)
{
    std::vector<PelgorHandle> handles;
    for (int i = 0; i < handle_block_slots + 1; ++i) handles.push_back(PelgorAllocHandle(16, kind_region));
    auto *first = reinterpret_cast<char *>(handles[0]);
    auto *last = reinterpret_cast<char *>(handles.back());
    EXPECT_FALSE(last > first && last < first + handle_block_slots * sizeof(void *)) << "the 1001st opens a block";
    PelgorHandle freed = handles[500];
    PelgorFreeHandle(freed);
    PelgorHandle again = PelgorAllocHandle(16, kind_region);
    EXPECT_EQ(again, freed);
    auto *header = PelgorRecordOf(again);
    EXPECT_EQ(header->kind, kind_region);
    EXPECT_EQ(header->size, 16u);
    EXPECT_EQ(header->check, object_check_word);
    for (PelgorHandle h : handles) PelgorFreeHandle(h);
}

TEST_F(HandleTable, IsWindowIsSafeOnAnyValue)
{
    PelgorHandle window = PelgorAllocHandle(sizeof(PelgorWindowRecord), kind_window);
    PelgorHandle brush = PelgorAllocHandle(sizeof(PelgorBrushRecord), kind_brush);
    EXPECT_EQ(PelgorIsWindow(window), 1);
    EXPECT_EQ(PelgorIsWindow(nullptr), 0);
    EXPECT_EQ(PelgorIsWindow(reinterpret_cast<PelgorHandle>(reinterpret_cast<char *>(window) + 3)), 0);
    EXPECT_EQ(PelgorIsWindow(brush), 0);
    int outside = 0;
    EXPECT_EQ(PelgorIsWindow(reinterpret_cast<PelgorHandle>(&outside)), 0);
    PelgorFreeHandle(window);
    EXPECT_EQ(PelgorIsWindow(window), 0) << "a freed slot";
    PelgorFreeHandle(brush);
}

TEST_F(HandleTable, DeleteObjectKeepsStockObjectsAndFreesRegions)
{
    PelgorHandle stock = PelgorAllocHandle(sizeof(PelgorBrushRecord), kind_brush);
    PelgorRecordAs<PelgorBrushRecord>(stock, kind_brush)->stock = 1;
    EXPECT_EQ(PelgorDeleteObject(stock), 1);
    EXPECT_NE(PelgorRecordOf(stock), nullptr) << "a stock brush stays usable";
    PelgorHandle region = PelgorAllocHandle(sizeof(PelgorRegionRecord), kind_region);
    EXPECT_EQ(PelgorDeleteObject(region), 1);
    EXPECT_EQ(PelgorRecordOf(region), nullptr);
    EXPECT_EQ(PelgorDeleteObject(region), 0) << "an empty slot";
    EXPECT_EQ(PelgorDeleteObject(nullptr), 0);
    EXPECT_EQ(PelgorDestroyCursor(stock), 0) << "wrong kind";
    PelgorFreeHandle(stock);
}

TEST_F(HandleTable, ThreadProcessIdAnswersForAnyHandleAndWritesNothing)
{
    uint32_t process = 77;
    EXPECT_EQ(PelgorGetWindowThreadProcessId(nullptr, &process), 0);
    int anything = 0;
    EXPECT_EQ(PelgorGetWindowThreadProcessId(reinterpret_cast<PelgorHandle>(&anything), &process), 1);
    EXPECT_EQ(process, 77u);
}

TEST_F(HandleTable, MapKeepsOneEntryPerObjectAndFreesItsArrayWhenEmpty)
{
    // Two window records whose toolkit-window fields name fake objects.
    char objects[3];
    std::vector<PelgorHandle> windows;
    for (char &o : objects) {
        PelgorHandle h = PelgorAllocHandle(sizeof(PelgorWindowRecord), kind_window);
        PelgorWindowOf(h)->toolkit_window = reinterpret_cast<wxWindow *>(&o);
        windows.push_back(h);
    }
    // Inserted out of address order: the array stays sorted.
    EXPECT_EQ(PelgorFindHandleForWindow(&objects[2], windows[2], 0), windows[2]);
    EXPECT_EQ(PelgorFindHandleForWindow(&objects[0], windows[0], 0), windows[0]);
    EXPECT_EQ(PelgorFindHandleForWindow(&objects[1], windows[1], 0), windows[1]);
    EXPECT_EQ(PelgorMappedWindowCapacity(), 1000);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PelgorFindHandleForWindow(&objects[i], nullptr, 0), windows[i]) << i;
    EXPECT_EQ(PelgorFindHandleForWindow(&objects[0], windows[1], 0), windows[0]) << "already mapped";
    EXPECT_EQ(PelgorMappedWindowCount(), 3);
    EXPECT_EQ(PelgorFindHandleForWindow(nullptr, nullptr, 0), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PelgorFindHandleForWindow(&objects[i], windows[i], 1), windows[i]);
    EXPECT_EQ(PelgorFindHandleForWindow(&objects[0], windows[0], 1), nullptr) << "nothing left to remove";
    EXPECT_EQ(PelgorMappedWindowCapacity(), 0);
    EXPECT_EQ(PelgorFindHandleForWindow(&objects[1], windows[1], 0), windows[1]);
    EXPECT_EQ(PelgorMappedWindowCapacity(), 1000);
    PelgorFindHandleForWindow(&objects[1], windows[1], 1);
    for (PelgorHandle h : windows) PelgorFreeHandle(h);
}

}  // namespace
