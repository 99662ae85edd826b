// Installs the model-file layer's services into the engine's service table.
#include "engine/files/files_services.h"

#include "engine/files/graph_files.h"
#include "engine/files/package_container.h"
#include "engine/files/settings_section.h"
#include "engine/files/view_symbols.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/engine_services.h"
#include "engine/sim/sim_services.h"

namespace {

// Forwards both arguments unchanged and returns the result as an int, giving the table entry below
// a function of this shape to point to.
int write_settings_section(model_hnd model, int file) { return write_model_settings(model, file); }

}  // namespace

void files_services_install()
{
    // Must come before the copy is taken: a copy made earlier would lack the lower layers'
    // entries, and installing it would put the old values back over them.
    sim_services_install();
    // Starting from the current table keeps the entries not assigned below as they are.
    tag_engine_services table = engine_services;
    table.end_layers = model_layer_end;
    table.open_package = open_package;
    table.close_package = close_package;
    table.publish_from_settings_file = publish_from_settings_file;
    table.write_model_graph_section = write_model_graph_section;
    table.write_model_settings_section = write_settings_section;
    table.read_model_graph_section = read_model_graph_section_at;
    table.mark_view_symbols = mark_current_view_symbols;
    // The assignments above change only the local copy, so this call is what hands them over.
    services_install(table);
}
