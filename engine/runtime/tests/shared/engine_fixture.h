// The one fixture of the engine's tests below the session (the model, the simulator, the run
// data and the runtime itself), which cannot link the session's door: the engine's locks,
// events, language file and string heap started once per program, every service table put back after
// each test, and setters for the few fields of the engine's global record a test must set
// itself. The session's fixture (engine/session/tests/session_fixture.h) builds on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/runtime/engine_services.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/formats_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tools_services.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/setting_scope.h"
#include "engine/runtime/live_state.h"

namespace engine_test {

// The engine's locks and events alone (the calling thread becomes the main thread), for a
// test that loads and releases the language file itself; calling it again changes nothing.
inline void start_engine_sync()
{
    if (!GV.worker_park_event) create_engine_sync_objects();
}

// The engine's locks and events, its language file and its string heap, as engine_start
// makes them; calling it again changes nothing.
inline void start_engine_basics()
{
    start_engine_sync();
    LoadResourceStrings(0, nullptr);
    engine_string_heap();
}

// Every service table as it was when made, put back when it goes: a test may install its
// stand-ins in any table without saving it by hand.
class saved_service_tables {
public:
    saved_service_tables()
        : gui_(gui_services), tools_(tools_services), import_(import_services), formats_(formats_services),
          engine_(engine_services)
    {
    }
    ~saved_service_tables()
    {
        services_install(gui_);
        services_install(tools_);
        services_install(import_);
        services_install(formats_);
        services_install(engine_);
    }
    saved_service_tables(const saved_service_tables &) = delete;
    saved_service_tables &operator=(const saved_service_tables &) = delete;

private:
    tag_gui_services gui_;
    tag_tools_services tools_;
    tag_import_services import_;
    tag_formats_services formats_;
    tag_engine_services engine_;
};

// --- the fields a test sets itself ---
// Each setter gives back the value before it, for the test to put back.

// (A test that stands in for the live worker, which alone writes the live state in a
// program, sets it with set_live_state of live_state.h.)
// How printed text compacts its blanks (0 as written), which a model's settings set.
inline int set_print_spacing(int spacing)
{
    return std::exchange(text_path.docprint_spacing, static_cast<uint8_t>(spacing));
}
// The model the engine's commands work on (null: none), for a test below the session, which
// a program makes current through the session's door.
inline model_hnd use_model(model_hnd model)
{
    model_hnd before = current_model();
    make_current_model(model);
    return before;
}

// --- a mode or a state for one scope ---
// One field of the engine's global record set for a scope and put back when the scope ends,
// so that a test says what it needs once and leaves nothing to the tests after it. The
// named scopes below are the ones the tests share; set() changes the value again inside the
// scope (a table of cases).
template <typename T>
struct field_value {
    using type = T;
};
// A setting shared between threads is kept and put back as its value.
template <typename T>
struct field_value<shared_setting<T>> {
    using type = T;
};
// So is a thread's own flag (the value the calling thread sees).
template <typename Tag>
struct field_value<thread_flag<Tag>> {
    using type = uint8_t;
};

template <typename T>
class [[nodiscard]] scoped_value {
    using value_type = typename field_value<T>::type;

public:
    template <typename U>
    scoped_value(T &field, U value) : field_(field), before_(field)
    {
        set(value);
    }
    ~scoped_value() { field_ = before_; }
    template <typename U>
    void set(U value)
    {
        field_ = static_cast<value_type>(value);
    }
    scoped_value(const scoped_value &) = delete;
    scoped_value &operator=(const scoped_value &) = delete;

private:
    T &field_;
    value_type before_;
};

// The indent of continued output lines.
struct output_indent : scoped_value<decltype(tag_text_path::output_indent)> {
    explicit output_indent(int columns) : scoped_value(text_path.output_indent, columns) {}
};
// The symbol each output line is tagged with, which is also the symbol being parsed.
struct current_symbol : scoped_value<decltype(tag_text_path::docprint_line_tag)> {
    explicit current_symbol(uint32_t sym) : scoped_value(text_path.docprint_line_tag, sym) {}
};
// Where the engine's printed output goes (null: the standard output).
struct printed_output : scoped_value<decltype(tag_text_path::output_printf)> {
    explicit printed_output(output_printf_fn to) : scoped_value(text_path.output_printf, to) {}
};
// The equation a message concerns (its symbol and its line plus 1; 0 and 0: none), as a
// check leaves it for the window that shows the message.
struct message_place {
    message_place(int64_t sym, int64_t line)
        : symbol(text_path.err_symbol, sym), line_plus_1(text_path.err_line, line)
    {
    }
    scoped_value<decltype(tag_text_path::err_symbol)> symbol;
    scoped_value<decltype(tag_text_path::err_line)> line_plus_1;
};

// (A setting whose owner gives a setter, the message target or the report batch say, is set
// for a scope with setting_scope of engine/runtime/setting_scope.h; the message counts are
// read, set and cleared through message_tally.h.)

// The engine started, messages quiet, and each test's service tables put back at its end.
class engine_fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        start_engine_basics();
        set_quiet_messages(1);
    }
    void SetUp() override { tables_ = std::make_unique<saved_service_tables>(); }
    void TearDown() override { tables_.reset(); }

private:
    std::unique_ptr<saved_service_tables> tables_;
};

}  // namespace engine_test
