#include "engine/runtime/ptr_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"

namespace {

// An element that records its own destruction.
struct counted {
    explicit counted(int id, std::vector<int> *log) : id(id), log(log) {}
    ~counted() { log->push_back(id); }
    int id;
    std::vector<int> *log;
};

}  // namespace

TEST(PtrList, EmptyListAnswers)
{
    YPtrArray<unsigned char *> list;
    EXPECT_EQ(list.GetSize(), 0u);
    EXPECT_EQ(list.GetUpperBound(), -1);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.RemoveAt(0), 0);
    EXPECT_EQ(list.FindString(reinterpret_cast<const unsigned char *>("x")), -1);
}

TEST(PtrList, OwnershipOfElements)
{
    std::vector<int> freed;
    {
        YPtrArray<counted *> list;
        for (int i = 1; i <= 4; i++) list.Add(new counted(i, &freed));
        list.Add(nullptr);  // a null element is a valid entry
        EXPECT_EQ(list.GetSize(), 5u);

        // RemoveAt deletes the element and keeps the order of the rest.
        EXPECT_EQ(list.RemoveAt(1), 1);
        EXPECT_EQ(freed, std::vector<int>{2});
        EXPECT_EQ(list.GetAt(0)->id, 1);
        EXPECT_EQ(list.GetAt(1)->id, 3);
        EXPECT_EQ(list.GetAt(3), nullptr);
        // An index past the end changes nothing.
        EXPECT_EQ(list.RemoveAt(9), 0);
        EXPECT_EQ(list.GetSize(), 4u);

        // Removing the head moves it to the successor.
        EXPECT_EQ(list.RemoveAt(0), 1);
        EXPECT_EQ(list.GetAt(0)->id, 3);

        // RemoveAll forgets without deleting; the caller keeps the elements.
        counted *kept3 = list.GetAt(0);
        counted *kept4 = list.GetAt(1);
        list.RemoveAll();
        EXPECT_EQ(list.GetSize(), 0u);
        EXPECT_EQ(freed, (std::vector<int>{2, 1}));
        delete kept3;
        delete kept4;
        freed.clear();

        // DeleteAll then Add gives a list of one element.
        list.Add(new counted(5, &freed));
        list.Add(new counted(6, &freed));
        list.DeleteAll();
        EXPECT_EQ(freed, (std::vector<int>{5, 6}));
        list.Add(new counted(7, &freed));
        EXPECT_EQ(list.GetSize(), 1u);
    }
    // The list's destructor frees what it still holds.
    EXPECT_EQ(freed, (std::vector<int>{5, 6, 7}));
}

TEST(PtrList, StringListFunctions)
{
    void *list = string_list_create();
    EXPECT_EQ(string_list_add(list, "alpha"), 0);
    EXPECT_EQ(string_list_add(list, "beta"), 1);
    EXPECT_EQ(string_list_count(list), 2);
    EXPECT_EQ(string_list_upper_bound(list), 1);
    EXPECT_EQ(string_list_get(list, 2), nullptr);
    EXPECT_EQ(string_list_get(list, -1), nullptr);

    // The list keeps its own copy.
    char typed[] = "gamma";
    string_list_add(list, typed);
    typed[0] = 'X';
    EXPECT_STREQ(string_list_get(list, 2), "gamma");

    // Case is ignored when finding; removing the middle one keeps the others in order.
    auto *strings = static_cast<YPtrArray<unsigned char *> *>(list);
    EXPECT_EQ(strings->FindString(reinterpret_cast<const unsigned char *>("BETA")), 1);
    EXPECT_EQ(string_list_remove(list, "Beta"), 0);
    EXPECT_EQ(string_list_count(list), 2);
    EXPECT_STREQ(string_list_get(list, 0), "alpha");
    EXPECT_STREQ(string_list_get(list, 1), "gamma");
    EXPECT_EQ(string_list_remove(list, "delta"), 0);
    EXPECT_EQ(string_list_count(list), 2);

    // An appended pointer becomes the list's own.
    char *owned = static_cast<char *>(sized_alloc(6));
    strcpy(owned, "delta");
    EXPECT_EQ(string_list_append(list, owned), 3);
    EXPECT_EQ(string_list_get(list, 2), owned);
    EXPECT_EQ(string_list_remove_at(list, 0), 1);
    EXPECT_STREQ(string_list_get(list, 0), "gamma");

    string_list_delete(list, 1);

    EXPECT_EQ(string_list_count(nullptr), 0);
    EXPECT_EQ(string_list_upper_bound(nullptr), -1);
    string_list_delete(nullptr, 1);
}

TEST(PtrList, IntegerListFunctions)
{
    void *list = int_list_create();
    EXPECT_EQ(int_list_add(list, -7), 1);
    EXPECT_EQ(int_list_add(list, 42), 2);
    EXPECT_EQ(int_list_count(list), 2);
    EXPECT_EQ(int_list_upper_bound(list), 1);
    ASSERT_NE(int_list_get(list, 0), nullptr);
    EXPECT_EQ(*int_list_get(list, 0), -7);
    EXPECT_EQ(*int_list_get(list, 1), 42);
    EXPECT_EQ(int_list_get(list, 2), nullptr);
    EXPECT_EQ(int_list_remove_at(list, 0), 1);
    EXPECT_EQ(*int_list_get(list, 0), 42);
    int_list_delete(list, 1);

    EXPECT_EQ(int_list_count(nullptr), 0);
    EXPECT_EQ(int_list_upper_bound(nullptr), -1);
    int_list_delete(nullptr, 1);
}

TEST(PtrList, GlobalListIndexes)
{
    int a = 0, b = 0;
    int32_t first = global_list_add(&a);
    EXPECT_EQ(global_list_add(&b), first + 1);
    EXPECT_EQ(global_list_get(first), &a);
    EXPECT_EQ(global_list_get(first + 1), &b);
}

TEST(PtrList, HandleArrays)
{
    // Sized blocks: positions are 1-based and deleting the array frees the blocks.
    void *blocks = CreateHANDLEArray<tag_sized_block *>();
    auto *one = static_cast<tag_sized_block *>(sized_alloc(16));
    auto *two = static_cast<tag_sized_block *>(sized_alloc(32));
    EXPECT_EQ(AddToHANDLEArray(blocks, one), 1);
    EXPECT_EQ(AddToHANDLEArray(blocks, two), 2);
    EXPECT_EQ(GetHANDLEFromArray<tag_sized_block *>(blocks, 0), one);
    EXPECT_EQ(GetHANDLEFromArray<tag_sized_block *>(blocks, 1), two);
    EXPECT_EQ(GetHANDLEFromArray<tag_sized_block *>(blocks, 2), nullptr);
    DeleteHANDLEArray<tag_sized_block *>(blocks);

    // Untyped elements are never freed: these live on the stack.
    int x = 1, y = 2;
    void *untyped = CreateHANDLEArray<void *>();
    EXPECT_EQ(AddToHANDLEArray<void *>(untyped, &x), 1);
    EXPECT_EQ(AddToHANDLEArray<void *>(untyped, &y), 2);
    EXPECT_EQ(GetHANDLEFromArray<void *>(untyped, 1), &y);
    DeleteHANDLEArray<void *>(untyped);
    EXPECT_EQ(x + y, 3);

    // Handle blocks are freed with their own release.
    void *handles = CreateHANDLEArray<tag_hblk_head **>();
    tag_hblk_head **model = hblk_create(64, 0, 0);
    EXPECT_EQ(AddToHANDLEArray(handles, model), 1);
    EXPECT_EQ(GetHANDLEFromArray<tag_hblk_head **>(handles, 0), model);
    DeleteHANDLEArray<tag_hblk_head **>(handles);

    DeleteHANDLEArray<tag_hblk_head **>(nullptr);
}
