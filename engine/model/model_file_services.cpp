// Headless bodies of the model-file reader's services (see model_file_services.h).
#include "engine/model/model_file_services.h"

void read_sketch_sections(model_hnd) {}
