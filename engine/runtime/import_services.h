// The data import's services to the engine. Without it the headless entries
// (service_tables.cpp) stand: reference-mode data is not imported as runs.
#pragma once

#include "engine/runtime/services.h"

struct tag_hblk_head;
typedef tag_hblk_head **model_hnd;

struct tag_import_services {
    // Imports the model's reference-mode data named source_name (all: every set); 1 when
    // done. Headless: 0.
    int (*import_data_for_model)(model_hnd model, const char *source_name, int all);
    // Closes the workbooks the import keeps open. Headless: nothing.
    void (*close_data_workbooks)(int mode);
};

extern tag_import_services import_services;
const tag_import_services &import_services_headless();
void services_install(const tag_import_services &table);
template <> inline tag_import_services &services_active<tag_import_services>() { return import_services; }

inline int import_data_for_model(model_hnd model, const char *source_name, int all)
{
    return import_services.import_data_for_model(model, source_name, all);
}
inline void close_data_workbooks(int mode) { import_services.close_data_workbooks(mode); }
