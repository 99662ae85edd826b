// The tools service table as the analysis tools fill it.
#include "engine/tools/tools_layer.h"

#include "engine/runtime/tools_services.h"
#include "engine/tools/save_list.h"

void tools_services_install()
{
    tag_tools_services table = tools_services_headless();
    table.read_save_list = tools_read_save_list;
    services_install(table);
}
