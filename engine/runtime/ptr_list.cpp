// Element release for the owning pointer list, and the plain list functions the engine
// uses: string lists, integer lists, the global pointer list and handle arrays.
#include "engine/runtime/ptr_list.h"

#include <cstring>

#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"

void ptr_list_release(unsigned char *element)
{
    sized_free(element);
}

void ptr_list_release(char *element)
{
    sized_free(element);
}

void ptr_list_release(int *element)
{
    sized_free(element);
}

// Overload resolution picks this at compile time for void * elements, so deleting such a list
// frees its nodes and leaves the pointers alone.
void ptr_list_release(void *)
{
}

void ptr_list_release(tag_sized_block *element)
{
    sized_free(element);
}

void ptr_list_release(tag_hblk_head **element)
{
    hblk_free(element);
}

// ---- string lists ----

typedef YPtrArray<unsigned char *> string_list;

// The cast is unchecked: list must come from string_list_create, not from another kind of list.
static string_list *as_strings(void *list)
{
    return static_cast<string_list *>(list);
}

void *string_list_create()
{
    return new string_list();
}

// The strings go whatever free_strings says: the list's destructor runs DeleteAll itself, and
// after the explicit call it merely finds an empty chain.
void string_list_delete(void *list, int free_strings)
{
    if (!list) return;
    if (free_strings) as_strings(list)->DeleteAll();
    delete as_strings(list);
}

// Returns an index where string_list_append returns a count: for the first string this gives 0,
// the other 1.
int32_t string_list_add(void *list, const char *text)
{
    size_t length = strlen(text) + 1;
    unsigned char *copy = static_cast<unsigned char *>(sized_alloc(length));
    memcpy(copy, text, length);
    as_strings(list)->Add(copy);
    return (int32_t)as_strings(list)->GetUpperBound();
}

// text must come from sized_alloc, because the list later releases it with sized_free; the caller
// must not free it.
int32_t string_list_append(void *list, char *text)
{
    as_strings(list)->Add(reinterpret_cast<unsigned char *>(text));
    return (int32_t)as_strings(list)->GetSize();
}

int32_t string_list_count(void *list)
{
    return list ? (int32_t)as_strings(list)->GetSize() : 0;
}

int32_t string_list_upper_bound(void *list)
{
    return list ? (int32_t)as_strings(list)->GetUpperBound() : -1;
}

// list must not be null here, unlike in the count functions. The pointer is good only until its
// string is removed or the list deleted.
char *string_list_get(void *list, int32_t index)
{
    if (index < 0 || index > as_strings(list)->GetUpperBound()) return nullptr;
    return reinterpret_cast<char *>(as_strings(list)->GetAt((uint64_t)index));
}

// Gives 1 when a string was removed and 0 for an index outside the list. Later strings move down
// by one, so a loop that removes while counting up would skip entries.
int string_list_remove_at(void *list, int32_t index)
{
    return as_strings(list)->RemoveAt(index);
}

// One call takes out one match; further equal strings stay. The 0 does not tell whether anything
// was found.
int string_list_remove(void *list, const char *text)
{
    int64_t index = as_strings(list)->FindString(reinterpret_cast<const unsigned char *>(text));
    if (index >= 0) as_strings(list)->RemoveAt(index);
    return 0;
}

// ---- integer lists ----

typedef YPtrArray<int *> int_list;

static int_list *as_ints(void *list)
{
    return static_cast<int_list *>(list);
}

void *int_list_create()
{
    return new int_list();
}

void int_list_delete(void *list, int free_values)
{
    if (!list) return;
    if (free_values) as_ints(list)->DeleteAll();
    delete as_ints(list);
}

// Each value gets a block of its own because the list stores pointers. The first value added
// returns 1 but is read back with index 0.
int32_t int_list_add(void *list, int32_t value)
{
    int *block = static_cast<int *>(sized_alloc(sizeof(int32_t)));
    *block = value;
    as_ints(list)->Add(block);
    return (int32_t)as_ints(list)->GetSize();
}

int32_t int_list_count(void *list)
{
    return list ? (int32_t)as_ints(list)->GetSize() : 0;
}

int32_t int_list_upper_bound(void *list)
{
    return list ? (int32_t)as_ints(list)->GetUpperBound() : -1;
}

// Writing through the result changes the value in the list.
int32_t *int_list_get(void *list, int32_t index)
{
    if (index < 0 || index > as_ints(list)->GetUpperBound()) return nullptr;
    return as_ints(list)->GetAt((uint64_t)index);
}

int int_list_remove_at(void *list, int32_t index)
{
    return as_ints(list)->RemoveAt(index);
}

// ---- the global pointer list: lives from program start to program end ----

static YPtrArray<void *> global_list;

int32_t global_list_add(void *pointer)
{
    global_list.Add(pointer);
    return (int32_t)global_list.GetUpperBound();
}

// An index past the end needs no test, as GetAt then returns null. A stored null pointer gives the
// same answer.
void *global_list_get(int32_t index)
{
    if (index < 0) return nullptr;
    return global_list.GetAt((uint64_t)index);
}

// ---- handle arrays ----

template <typename T>
void *CreateHANDLEArray()
{
    return new YPtrArray<T>();
}

// T must be the type the array was created with, since nothing checks the cast. The first handle
// returns 1, so GetHANDLEFromArray wants the result minus one.
template <typename T>
int32_t AddToHANDLEArray(void *array, T handle)
{
    YPtrArray<T> *list = static_cast<YPtrArray<T> *>(array);
    list->Add(handle);
    return (int32_t)list->GetSize();
}

template <typename T>
T GetHANDLEFromArray(void *array, int32_t index)
{
    YPtrArray<T> *list = static_cast<YPtrArray<T> *>(array);
    if (index < 0 || index > list->GetUpperBound()) return nullptr;
    return list->GetAt((uint64_t)index);
}

// Releases the handles while the chain is intact, so n stays right throughout; null entries are
// skipped. RemoveAll then clears each node's data before deleting it, without which the node
// destructors would release every handle a second time.
template <typename T>
void DeleteHANDLEArray(void *array)
{
    if (!array) return;
    YPtrArray<T> *list = static_cast<YPtrArray<T> *>(array);
    uint64_t n = list->GetSize();
    for (uint64_t i = 0; i < n; i++) {
        T handle = list->GetAt(i);
        if (handle) ptr_list_release(handle);
    }
    // The elements are gone: the list's own deletion must not touch them again.
    list->RemoveAll();
    delete list;
}

// The template bodies are visible only here, so each element type needs its instantiation in this
// list and the matching extern declaration in the header; a type missing here fails to link.
#define PTR_LIST_HANDLE_ARRAY(T)                            \
    template void *CreateHANDLEArray<T>();                  \
    template int32_t AddToHANDLEArray<T>(void *, T);        \
    template T GetHANDLEFromArray<T>(void *, int32_t);      \
    template void DeleteHANDLEArray<T>(void *);
PTR_LIST_HANDLE_ARRAY(tag_sized_block *)
PTR_LIST_HANDLE_ARRAY(tag_hblk_head **)
PTR_LIST_HANDLE_ARRAY(void *)
#undef PTR_LIST_HANDLE_ARRAY
