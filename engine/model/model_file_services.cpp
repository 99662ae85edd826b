// The model-file reader's service at the scanner's section markers (see model_file_services.h).
#include "engine/model/model_file_services.h"

void read_sketch_sections(model_hnd) {}
