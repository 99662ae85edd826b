// The XMILE import and export as the engine's formats services.
#pragma once

// Installs import_xmile_model and export_xmile_model into the formats service table, in
// place of the headless refusals. Called at program start, before any worker thread.
void xmile_formats_install();
