// How the engine reaches layers above it: one table of function pointers per client layer
// (gui_services.h, tools_services.h, import_services.h, formats_services.h, and
// engine_services.h for calls between engine libraries), each active table replaced as a
// whole by services_install and restored by services_scope.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// Copies every entry of table into active; an entry that table leaves null takes the one
// of headless instead, so callers never meet a null entry. Tables hold only function
// pointers. Installing is not synchronised: a program installs its tables at start, before
// any worker thread exists; a test swaps them on its own thread between runs.
template <class T> void services_copy(T *active, const T &table, const T &headless)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>);
    static_assert(sizeof(T) % sizeof(void (*)()) == 0, "a service table holds only function pointers");
    constexpr size_t slot = sizeof(void (*)());
    const auto *given = reinterpret_cast<const unsigned char *>(&table);
    const auto *fallback = reinterpret_cast<const unsigned char *>(&headless);
    auto *out = reinterpret_cast<unsigned char *>(active);
    for (size_t at = 0; at < sizeof(T); at += slot) {
        uintptr_t entry;
        std::memcpy(&entry, given + at, slot);
        std::memcpy(out + at, entry ? given + at : fallback + at, slot);
    }
}

// The active table of kind T; specialised by each table's header.
template <class T> T &services_active();

// Installs stand-ins for as long as it lives and puts back the table that was active
// before, whatever the test does in between. Entries the stand-in table leaves null are
// the headless ones, so a test names only what it replaces:
//     tag_gui_services gui{};
//     gui.find_model_window = shows_every_file;
//     services_scope<tag_gui_services> scope(gui);
template <class T> class services_scope {
public:
    explicit services_scope(const T &stand_ins) : saved(services_active<T>()) { services_install(stand_ins); }
    ~services_scope() { services_install(saved); }
    services_scope(const services_scope &) = delete;
    services_scope &operator=(const services_scope &) = delete;

private:
    T saved;
};
