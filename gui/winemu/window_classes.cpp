// The window class table: at most 50 classes kept sorted by name without regard to case,
// seeded with the eight built-in classes, in a block pool that also holds the names.
#include <cstring>

#include "engine/runtime/memory.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "gui/winemu/window_record.h"

namespace winemu {

namespace {

// Keeps one sorted array of class records that serves both lookup and registration. Both go
// through PelgorFindOrAddClass, which seeds the table on first use, searches it by bisection and,
// when given a record, inserts where the search ended. PelgorGetClassName goes the other way, from
// a window's class number to the name. An insertion shifts the later records, so a pointer handed
// out earlier may afterwards show another class.
BlockPool *class_pool = nullptr;
PelgorWindowClass *classes = nullptr;
int class_count = 0;

bool seed_table()
{
    if (classes) return true;
    class_pool = create_block_pool(sizeof(PelgorWindowClass) * max_window_classes + 2048);
    if (!class_pool) return false;
    classes = static_cast<PelgorWindowClass *>(
        block_pool_alloc(class_pool, sizeof(PelgorWindowClass) * max_window_classes, 1));
    if (!classes) {
        free_block_pool(class_pool);
        class_pool = nullptr;
        return false;
    }
    memset(classes, 0, sizeof(PelgorWindowClass) * max_window_classes);
    // Already in name order.
    static const struct {
        const char *name;
        uint32_t number;
    } built_in[] = {{"Bitmap", class_bitmap},     {"Button", class_button}, {"Combobox", class_combobox},
                    {"Edit", class_edit},         {"Listbox", class_listbox}, {"Scrollbar", class_scrollbar},
                    {"Static", class_static},     {"vtab_control", class_tab_control}};
    class_count = 0;
    // The numbers do not follow the position: "Bitmap" comes first but has number 8.
    for (const auto &c : built_in) {
        classes[class_count].class_name = block_pool_strdup(class_pool, c.name);
        classes[class_count].class_number = c.number;
        ++class_count;
    }
    return true;
}

}  // namespace

PelgorWindowClass *PelgorFindOrAddClass(const char *class_name, const PelgorWindowClass *window_class)
{
    if (!class_name || !seed_table()) return nullptr;
    int low = 0, high = class_count - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        int c = compare_nocase(class_name, classes[middle].class_name);
        if (c < 0) {
            high = middle - 1;
        } else if (c > 0) {
            low = middle + 1;
        } else {
            return &classes[middle];
        }
    }
    if (!window_class) return nullptr;
    if (class_count >= max_window_classes) {
        report(0, msg_box_fatal, "Increase MAX_WCLASS");
        return nullptr;
    }
    // After a failed search low is the insertion point. "Dialog" among the eight built-in classes
    // ends with low 3, so "Edit" and the four after it move up by one.
    memmove(&classes[low + 1], &classes[low], sizeof(PelgorWindowClass) * static_cast<size_t>(class_count - low));
    classes[low] = *window_class;
    // The pool's own copy replaces the caller's pointer, so the caller's name need not outlive the
    // call.
    classes[low].class_name = block_pool_strdup(class_pool, class_name);
    ++class_count;
    // The number is the new count, so the first class added after the built-in eight gets 9, which
    // is first_registered_class.
    classes[low].class_number = static_cast<uint32_t>(class_count);
    return &classes[low];
}

int PelgorRegisterClass(const PelgorWindowClass *window_class)
{
    if (!window_class || !window_class->class_name) return 0;
    return PelgorFindOrAddClass(window_class->class_name, window_class) ? 1 : 0;
}

int PelgorUnregisterClass(const char *class_name)
{
    return PelgorFindOrAddClass(class_name, nullptr) ? 1 : 0;
}

// The copy is shallow: the class_name in out points into the pool and is valid only until
// PelgorReleaseClassTable.
int PelgorGetClassInfo(void *, const char *class_name, PelgorWindowClass *out)
{
    PelgorWindowClass *c = PelgorFindOrAddClass(class_name, nullptr);
    if (!c || !out) return 0;
    *out = *c;
    return 1;
}

int PelgorGetClassName(PelgorHandle window, char *buffer, int size)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !buffer || size <= 0 || !seed_table()) return 0;
    // The table is ordered by name, so a number has to be sought from the start.
    for (int i = 0; i < class_count; ++i) {
        if (classes[i].class_number != w->class_number) continue;
        size_t n = strlen(classes[i].class_name);
        // A long name is cut to leave room for the terminator: "Button" with size 4 gives "But"
        // and returns 3.
        if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
        memcpy(buffer, classes[i].class_name, n);
        buffer[n] = 0;
        return static_cast<int>(n);
    }
    return 0;
}

void PelgorReleaseClassTable()
{
    if (!class_pool) return;
    free_block_pool(class_pool);
    class_pool = nullptr;
    classes = nullptr;
    class_count = 0;
}

}  // namespace winemu
