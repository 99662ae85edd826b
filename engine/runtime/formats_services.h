// The model formats of other tools, as services to the engine. Without them the headless
// entries (service_tables.cpp) stand: such files are refused with a message.
#pragma once

#include "engine/runtime/services.h"

struct tag_hblk_head;
typedef tag_hblk_head **model_hnd;

struct tag_formats_services {
    // Converts the interchange model at path into a model text file; the new file's path
    // (scratch memory), or null after reporting why. Headless: reports that the format
    // cannot be read, null.
    char *(*ImportXmileModel)(const char *path);
    // Writes model as an interchange model at path; 1 when written, else 0 after reporting
    // why. Headless: reports that the format cannot be written, 0.
    int (*ExportXmileModel)(model_hnd model, const char *path);
};

extern tag_formats_services formats_services;
const tag_formats_services &formats_services_headless();
void services_install(const tag_formats_services &table);
template <> inline tag_formats_services &services_active<tag_formats_services>() { return formats_services; }

inline char *ImportXmileModel(const char *path) { return formats_services.ImportXmileModel(path); }
inline int ExportXmileModel(model_hnd model, const char *path) { return formats_services.ExportXmileModel(model, path); }
