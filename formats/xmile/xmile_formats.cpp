// Hands the XMILE import and export to the engine through its formats service table.
#include "formats/xmile/xmile_formats.h"

#include "engine/runtime/formats_services.h"
#include "formats/xmile/xmile_export.h"
#include "formats/xmile/xmile_import.h"

void xmile_formats_install()
{
    tag_formats_services formats{};
    formats.ImportXmileModel = import_xmile_model;
    formats.ExportXmileModel = export_xmile_model;
    services_install(formats);
}
