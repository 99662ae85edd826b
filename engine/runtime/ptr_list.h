// The program's own owning list of element pointers (a singly linked chain without count
// or tail), and the plain functions through which the engine uses it: string lists,
// integer lists, the global pointer list and handle arrays.
//
// A list owns its elements: RemoveAt, DeleteAll and the destructor release each element
// with ptr_list_release (below); RemoveAll only forgets them. Add, GetSize, GetAt and
// RemoveAt walk from the head, so index loops are quadratic: keep lists short.
#pragma once

#include <concepts>
#include <cstdint>

#include "engine/runtime/names.h"

struct tag_hblk_head;
// Element type of handle arrays that hold sized blocks (sized_alloc). A handle-table slot
// pointer (tag_yhndl_ptr*, the same type as tag_hblk_head**) names a handle block instead,
// so sized blocks need a type of their own for the array to know how to free them.
struct tag_sized_block;

// How a list releases an element it owns, by element type. Strings, integers and
// tag_sized_block elements are sized blocks (sized_free); handles are freed with
// hblk_free; an untyped
// pointer cannot be released soundly and is never freed by a list; any other element
// is an object made with new.
void ptr_list_release(unsigned char *element);
void ptr_list_release(char *element);
void ptr_list_release(int *element);
void ptr_list_release(void *element);
void ptr_list_release(tag_sized_block *element);
void ptr_list_release(tag_hblk_head **element);
template <typename E>
void ptr_list_release(E *element)
{
    delete element;
}

template <typename T>
class NodeBase {
public:
    NodeBase() = default;
    NodeBase(const NodeBase &) = delete;
    NodeBase &operator=(const NodeBase &) = delete;
    virtual ~NodeBase() {}

    NodeBase *GetNext() const { return next; }
    void SetNext(NodeBase *node) { next = node; }
    T GetData() const { return data; }
    void SetData(T element) { data = element; }

protected:
    NodeBase *next = nullptr;
    T data = nullptr;
};

// The node every list makes: deleting it releases its element.
template <typename T>
class PtrNode : public NodeBase<T> {
public:
    ~PtrNode() override
    {
        if (this->data) ptr_list_release(this->data);
    }
};

template <typename T>
class YPtrArray {
public:
    YPtrArray() = default;
    YPtrArray(const YPtrArray &) = delete;
    YPtrArray &operator=(const YPtrArray &) = delete;
    virtual ~YPtrArray() { DeleteAll(); }

    // Appends at the tail; a null element is a valid entry.
    void Add(T element)
    {
        NodeBase<T> *node = new PtrNode<T>();
        node->SetData(element);
        if (!head) {
            head = node;
            return;
        }
        NodeBase<T> *last = head;
        while (last->GetNext()) last = last->GetNext();
        last->SetNext(node);
    }

    uint64_t GetSize() const
    {
        uint64_t n = 0;
        for (NodeBase<T> *node = head; node; node = node->GetNext()) n++;
        return n;
    }

    // -1 for an empty list.
    int64_t GetUpperBound() const { return (int64_t)GetSize() - 1; }

    // The element of the index-th node; null for an empty list or an index past the end.
    T GetAt(uint64_t index) const
    {
        NodeBase<T> *node = head;
        for (; node && index > 0; index--) node = node->GetNext();
        return node ? node->GetData() : nullptr;
    }

    // Unlinks and deletes the index-th node with its element: 1. 0 when there is no such
    // node (an empty list, an index out of range) and nothing changes.
    int RemoveAt(int64_t index)
    {
        if (index < 0) return 0;
        NodeBase<T> *previous = nullptr;
        NodeBase<T> *node = head;
        for (int64_t i = 0; node && i < index; i++) {
            previous = node;
            node = node->GetNext();
        }
        if (!node) return 0;
        if (previous)
            previous->SetNext(node->GetNext());
        else
            head = node->GetNext();
        delete node;
        return 1;
    }

    // Forgets every element without releasing it; the caller keeps the elements. The
    // nodes themselves are freed, so nothing leaks.
    void RemoveAll()
    {
        NodeBase<T> *node = head;
        head = nullptr;
        while (node) {
            NodeBase<T> *next = node->GetNext();
            node->SetData(nullptr);
            delete node;
            node = next;
        }
    }

    // Deletes every node with its element.
    void DeleteAll()
    {
        NodeBase<T> *node = head;
        head = nullptr;
        while (node) {
            NodeBase<T> *next = node->GetNext();
            delete node;
            node = next;
        }
    }

    // Index of the first element equal to text without regard to case, or -1.
    int64_t FindString(const unsigned char *text) const
        requires std::same_as<T, unsigned char *>
    {
        int64_t index = 0;
        for (NodeBase<T> *node = head; node; node = node->GetNext(), index++)
            if (node->GetData() &&
                compare_nocase((const char *)text, (const char *)node->GetData()) == 0)
                return index;
        return -1;
    }

private:
    NodeBase<T> *head = nullptr;
};

// String lists. Texts are sized blocks owned by the list.
void *string_list_create();
// A null list is ignored; the strings are freed with the list.
void string_list_delete(void *list, int free_strings);
// Appends a copy of text; returns the new string's index.
int32_t string_list_add(void *list, const char *text);
// Appends text itself (a sized block, which the list then owns); returns the new count.
int32_t string_list_append(void *list, char *text);
int32_t string_list_count(void *list);        // 0 for a null list
int32_t string_list_upper_bound(void *list);  // -1 for a null list
// The stored text (not a copy), or null for an index outside the list.
char *string_list_get(void *list, int32_t index);
int string_list_remove_at(void *list, int32_t index);
// Removes and frees the first string equal to text without regard to case, if any; 0.
int string_list_remove(void *list, const char *text);

// Integer lists: each value a 4-byte sized block owned by the list.
void *int_list_create();
void int_list_delete(void *list, int free_values);
int32_t int_list_add(void *list, int32_t value);  // returns the new count
int32_t int_list_count(void *list);               // 0 for a null list
int32_t int_list_upper_bound(void *list);         // -1 for a null list
// Pointer to the stored value, or null for an index outside the list.
int32_t *int_list_get(void *list, int32_t index);
int int_list_remove_at(void *list, int32_t index);

// The program-wide pointer list. It never frees its (untyped) elements.
int32_t global_list_add(void *pointer);  // returns the new element's index
void *global_list_get(int32_t index);    // null for an index outside the list

// Handle arrays, instantiated for tag_sized_block* (sized blocks), tag_hblk_head** (handle
// blocks) and void*. The array is passed around untyped.
template <typename T>
void *CreateHANDLEArray();
// Returns the new count, which is the handle's 1-based position.
template <typename T>
int32_t AddToHANDLEArray(void *array, T handle);
// The handle at the 0-based index, or null for an index outside the array.
template <typename T>
T GetHANDLEFromArray(void *array, int32_t index);
// Releases every element with its type's own release (sized_free, hblk_free, nothing for
// void*) and destroys the array. A null array is ignored.
template <typename T>
void DeleteHANDLEArray(void *array);

#define PTR_LIST_HANDLE_ARRAY(T)                                   \
    extern template void *CreateHANDLEArray<T>();                  \
    extern template int32_t AddToHANDLEArray<T>(void *, T);        \
    extern template T GetHANDLEFromArray<T>(void *, int32_t);      \
    extern template void DeleteHANDLEArray<T>(void *);
PTR_LIST_HANDLE_ARRAY(tag_sized_block *)
PTR_LIST_HANDLE_ARRAY(tag_hblk_head **)
PTR_LIST_HANDLE_ARRAY(void *)
#undef PTR_LIST_HANDLE_ARRAY
