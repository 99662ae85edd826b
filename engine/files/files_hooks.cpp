// Installs the model-file layer's services into the layers below it.
#include "engine/files/files_hooks.h"

#include "engine/files/display_runs.h"
#include "engine/files/graph_files.h"
#include "engine/files/package_container.h"
#include "engine/files/settings_section.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_table.h"
#include "engine/sim/game_interval.h"

void files_install_hooks()
{
    const tag_package_services packages = {open_package, close_package, publish_from_settings_file};
    file_table_set_package_services(&packages);
    set_model_text_services(write_model_graph_section, write_model_settings);
    set_model_graph_reader(read_model_graph_section_at);
    set_display_run_services(add_display_run);
}

namespace {

// Installed at load, so that every program that links the model-file layer has them
// before its first model is opened.
[[maybe_unused]] const bool hooks_installed = (files_install_hooks(), true);

}  // namespace
