// The test program installs the model-file layer's services at start, as a program does.
#include "engine/files/files_services.h"

namespace {

[[maybe_unused]] const bool installed = (files_services_install(), true);

}  // namespace
