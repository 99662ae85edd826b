// State shared between the engine's worker and the GUI thread (stop, pause, quiet,
// advance-TIME-only, start-up file: each under its own mutex), the command-script mode,
// the registry of open models and a few small services the engine needs beside them.
#pragma once

#include "engine/runtime/sync.h"

#include <cstdint>
#include <cstdio>

struct tag_hblk_head;
struct tag_session;

// Generic locked store and load; the mutex is taken without a time limit and held only
// for the copy.
template <typename T>
void SetValProtectedByMutex(T value, T *where, pthread_mutex_t *mutex)
{
    lock_with_timeout(mutex, -1);
    *where = value;
    pthread_mutex_unlock(mutex);
}

template <typename T>
T GetValProtectedByMutex(T *where, pthread_mutex_t *mutex)
{
    lock_with_timeout(mutex, -1);
    T value = *where;
    pthread_mutex_unlock(mutex);
    return value;
}

// The path is stored as passed, not copied: it must stay valid while it is recorded.
void set_startup_file(const char *path);
const char *get_startup_file();
void set_hold_levels(int flag);
int get_hold_levels();
void set_quiet_messages(int flag);
int get_quiet_messages();
void set_pause_request(int flag);
int get_pause_request();

// Stop request codes.
constexpr int stop_none = 0;
constexpr int stop_asked = 1;      // ask whether to stop the running operation
constexpr int stop_at_once = 3;    // stop without asking
constexpr int stop_series = -999;  // stop the whole run series
void set_stop_request(int code);
int get_stop_request();

// Command-script mode (above 0 while a command script runs). set_sim_mode tells the
// toolkit GUI when it is in use.
struct PELGOR_COMMAND_SCRIPT_FLAG_STRUCT {
    int32_t mode;
    int32_t argument;
    bool made_on_gui_thread;
};
int get_sim_mode();
void set_sim_mode(int mode, int argument);

// Open-model registry: handles in order of registration, without duplicates.
typedef tag_hblk_head **model_handle;
void register_model_handle(model_handle model);
void unregister_model_handle(model_handle model);
int registered_model_count();
model_handle registered_model(int index);  // null outside 0..count-1
// free_registered_models frees every registered model, the newest first, through the
// model store's free_model (model, 0) in the engine's service table; that function
// unregisters the model it frees. Without the model store the registry is only emptied.
void free_registered_models();

// Small services.
int regular_file_exists(const char *path);
char *format_double_17(double value);  // scratch memory
int fprint_double_17(FILE *file, double value);
double string_to_double(const char *text);
char *var_type_name(int type);  // scratch memory
// Runs the close handler of singleton window kinds 1 to 4 (its result; 1 without windows);
// -1 for others.
int close_window_by_kind(int kind, void *window);
uint64_t text_hash(const char *text);

// Name maps: text (ordered by code points) to a 32-bit number; owned by their creator.
struct tag_name_map;
tag_name_map *new_name_map();
void delete_name_map(tag_name_map *map);
void name_map_set(tag_name_map *map, const char *name, int32_t number);
int32_t name_map_get(tag_name_map *map, const char *name);  // 0 when not in the map
