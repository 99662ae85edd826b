// The values that the engine's worker and the GUI thread share, each under its own mutex;
// the command-script mode; the open-model registry; and small engine services (message
// counters, file test, 17-digit number text, type names, name maps, text hash).
#include "engine/runtime/run_flags.h"

#include "engine/runtime/engine_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/scratch.h"

#include <sys/stat.h>

#include <atomic>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <map>
#include <string>
#include <vector>

// ---------------------------------------------------------------- shared values

// These three mutexes are ready before engine start; the stop and pause locks are the
// recursive mutexes that engine start makes in GV.
static pthread_mutex_t startup_file_mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_mutex_t quiet_mutex = PTHREAD_MUTEX_INITIALIZER;

static const char *startup_file = nullptr;
// Read by the integration step of every simulation, on every sensitivity worker: an
// atomic, so that they never queue for a lock.
static std::atomic<signed char> hold_levels{0};
static char quiet_messages = 0;
static int8_t pause_request = 0;
static int32_t stop_request = 0;

void set_startup_file(const char *path)
{
    SetValProtectedByMutex(path, &startup_file, &startup_file_mutex);
}

const char *get_startup_file() { return GetValProtectedByMutex(&startup_file, &startup_file_mutex); }

void set_hold_levels(int flag)
{
    hold_levels.store(static_cast<signed char>(flag), std::memory_order_relaxed);
}

int get_hold_levels() { return hold_levels.load(std::memory_order_relaxed); }

void set_quiet_messages(int flag)
{
    SetValProtectedByMutex(static_cast<char>(flag), &quiet_messages, &quiet_mutex);
}

int get_quiet_messages() { return static_cast<signed char>(GetValProtectedByMutex(&quiet_messages, &quiet_mutex)); }

void set_pause_request(int flag)
{
    lock_with_timeout(&GV.pause_mutex, -1);
    pause_request = static_cast<int8_t>(flag);
    pthread_mutex_unlock(&GV.pause_mutex);
}

int get_pause_request()
{
    lock_with_timeout(&GV.pause_mutex, -1);
    int value = pause_request;
    pthread_mutex_unlock(&GV.pause_mutex);
    return value;
}

void set_stop_request(int code)
{
    lock_with_timeout(&GV.stop_mutex, -1);
    stop_request = code;
    pthread_mutex_unlock(&GV.stop_mutex);
}

int get_stop_request()
{
    lock_with_timeout(&GV.stop_mutex, -1);
    int value = stop_request;
    pthread_mutex_unlock(&GV.stop_mutex);
    return value;
}

// ---------------------------------------------------------------- command-script mode

int get_sim_mode() { return this_session().sim_mode; }

void set_sim_mode(int mode, int argument)
{
    this_session().sim_mode = mode;
    if (session_preferences().toolkit_gui) newgui_set_command_script_flag(mode, argument);
}

// ---------------------------------------------------------------- open-model registry

static std::vector<model_handle> model_registry;

void register_model_handle(model_handle model)
{
    if (!model) return;
    for (model_handle h : model_registry)
        if (h == model) return;
    model_registry.push_back(model);
}

void unregister_model_handle(model_handle model)
{
    for (size_t i = 0; i < model_registry.size(); i++) {
        if (model_registry[i] == model) {
            model_registry.erase(model_registry.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
    }
}

int registered_model_count() { return static_cast<int>(model_registry.size()); }

model_handle registered_model(int index)
{
    if (index < 0 || index >= registered_model_count()) return nullptr;
    return model_registry[static_cast<size_t>(index)];
}

void free_registered_models()
{
    while (!model_registry.empty()) {
        model_handle newest = model_registry.back();
        engine_services.free_model(newest, 0);
        // The free function unregisters the model; make sure the walk ends even when
        // it did not (or when there is no model store).
        unregister_model_handle(newest);
    }
}

// ---------------------------------------------------------------- small services

int regular_file_exists(const char *path)
{
    // Paths are passed to the system as bytes, so UTF-8 and 8-bit names both work.
    struct stat st;
    if (!path || stat(path, &st) != 0) return 0;
    return S_ISREG(st.st_mode) ? 1 : 0;
}

// The C-locale text of value with 17 significant digits, as "%.17g" gives it.
static int double_17_text(double value, char *buffer, size_t size)
{
    auto result = std::to_chars(buffer, buffer + size - 1, value, std::chars_format::general, 17);
    *result.ptr = 0;
    return static_cast<int>(result.ptr - buffer);
}

char *format_double_17(double value)
{
    char buffer[64];
    double_17_text(value, buffer, sizeof buffer);
    return scratch_strdup(buffer);
}

int fprint_double_17(FILE *file, double value)
{
    char buffer[64];
    int n = double_17_text(value, buffer, sizeof buffer);
    if (fwrite(buffer, 1, static_cast<size_t>(n), file) != static_cast<size_t>(n)) return -1;
    return n;
}

double string_to_double(const char *text)
{
    // Numbers in model and settings texts always use the decimal point, whatever the
    // locale the GUI has set.
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (!text) return 0;
    return c_locale ? strtod_l(text, nullptr, c_locale) : strtod(text, nullptr);
}

char *var_type_name(int type)
{
    const char *name;
    switch (type) {
    case 5: name = "Data"; break;
    case 6: name = "Exg dynamic"; break;
    case 8: name = "Level"; break;
    case 12: name = "Data equation"; break;
    case 17: name = "Auxiliary"; break;
    case 19: name = "Gaming"; break;
    case 22: name = "Initial"; break;
    case 23: name = "Constant"; break;
    case 24: name = "U Constant"; break;
    case 26: name = "Lookup"; break;
    default: name = "Unknown"; break;
    }
    return scratch_strdup(name);
}

int close_window_by_kind(int kind, void *window)
{
    // The singleton windows (log, units listing, listing, strip graph page) belong to
    // the classic window layer.
    if (kind < 1 || kind > 4) return -1;
    return gui_services.close_window_by_kind(kind, window);
}

uint64_t text_hash(const char *text)
{
    uint64_t h = 1745;
    if (!text) return h;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        h = h * 16 + *p;
        uint64_t t = h & 0xF0000000u;
        if (t != 0) {
            h ^= t >> 24;
            h ^= 1182;
        }
    }
    return h;
}

// ---------------------------------------------------------------- name maps

// UTF-8 byte order is code-point order, so the byte strings sort as the toolkit's
// strings would.
struct tag_name_map {
    std::map<std::string, int32_t> entries;
};

tag_name_map *new_name_map() { return new tag_name_map; }

void delete_name_map(tag_name_map *map) { delete map; }

void name_map_set(tag_name_map *map, const char *name, int32_t number)
{
    map->entries[name ? name : ""] = number;
}

int32_t name_map_get(tag_name_map *map, const char *name)
{
    auto it = map->entries.find(name ? name : "");
    return it == map->entries.end() ? 0 : it->second;
}
