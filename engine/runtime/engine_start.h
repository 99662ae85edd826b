// The engine's start-up and shutdown: its synchronisation objects, the preference
// defaults, the start sequence with the start-up command text, the SIGFPE handler, and
// the end routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Creates every recursive mutex and event object of the engine, then records the calling
// thread as the main thread. 1 on success, 0 when one could not be made (reported).
int create_engine_sync_objects();

// The start sequence, on the main thread. command_line may be null or empty. 1 when the
// engine is ready; 0 when no log file could be made; -1 after a fatal message during
// start-up (message 2006, the settings written); -2 when the language string file
// cannot be loaded ("Reinstall Pelgor (error 977)").
int engine_init(int no_main_window, const char *command_line);

// The preference record's start values (set_default_preferences) and the once-per-process
// state (engine string heap, program folder); installs fpe_signal_handler. Called by
// engine_init.
void set_engine_defaults();

// SIGFPE handler. Clears the floating-point status flags; it never returns into the
// faulting instruction (an integer division by zero would repeat for ever), so outside
// a run's own trap it writes a message to standard error and ends the program.
void fpe_signal_handler(int signal_number);

// Starts the engine once: sync objects, then engine_init. Returns 0 at once when the
// engine was already stopped; a negative engine_init result leaves the engine stopped
// with what it made released. flags is ignored.
int engine_start(intptr_t instance, int no_main_window, const char *command_line, int flags);

// Ends the engine when it is running: drops the settings table, stops the parked worker,
// releases pools and scratch memory and destroys the sync objects (except the stop and
// pause locks). Returns 1.
int engine_end(int code);

// 1 between a successful engine_start and engine_end.
int engine_running();

// The model part of the start-up command text (what is left after the settings file was
// taken out). A leading double quote starts a quoted path that ends at the next quote;
// otherwise the whole text, blanks included, is the path. "-N" at the start, or right
// after the closing quote, asks for a start without a model: the result is then 2 and
// path is empty; otherwise 1 with the path (empty when there is none). path holds size
// bytes and is always terminated.
int parse_startup_command(const char *text, char *path, size_t size);

// The program's data folder with a trailing "/" (language file, settings template).
const char *engine_program_folder();

// The struxel library's folder as installed, with a trailing "/": the preference's value
// until the user chooses another.
std::string installed_struxel_folder();
