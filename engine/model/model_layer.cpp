// The model layer's start and end functions and their registration with the engine.
#include "engine/model/model_layer.h"

#include "engine/model/builtin_table.h"
#include "engine/model/model_block.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"

namespace {

// The built-in names hold texts of the language file, and the quick refusal of names that
// are no built-in's its case and sort tables: both are refreshed with every load.
void language_installed()
{
    init_builtin_names();
    forget_builtin_filters();
}

}  // namespace

void model_services_install()
{
    tag_engine_services table = engine_services;
    table.start_layers = model_layer_start;
    table.end_layers = model_layer_end;
    table.free_model = free_model;
    table.language_installed = language_installed;
    table.language_released = forget_builtin_filters;
    services_install(table);
}

void model_layer_start()
{
    init_keyword_texts();
    init_builtin_names();
    copy_function_table(0);
}

void model_layer_end()
{
    // the main thread's: a worker frees its own as it ends
    reset_scanner(1);
    release_parse_buffers();
    sized_free(GV.function_table);
    GV.function_table = nullptr;
    GV.function_count = 0;
}
