// Binary model conversion to the text forms.
#include "engine/files/binary_model.h"

#include "engine/files/model_text_file.h"
#include "engine/files/settings_section.h"
#include "engine/model/model_block.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/names.h"
#include "engine/rundata/run_file_reader.h"

namespace {

constexpr int kind_ymfx = 40;
constexpr int kind_xml = 43;
constexpr int kind_xmile = 44;

}  // namespace

int binary_conversion_kind(const char *command)
{
    if (!command) return kind_xmile;
    if (compare_nocase(command, "YMF2MDL") == 0 || compare_nocase(command, "YMFX2MDL") == 0)
        return file_kind_model_text;
    if (compare_nocase(command, "YMF2XML") == 0) return kind_xml;
    return kind_xmile;
}

int convert_binary_model(const char *command, const char *source, const char *target, int source_mode)
{
    if (!source) return 0;
    const char *path = source;
    if (source_mode == binary_source_x_extension) path = change_extension(source, kind_ymfx, 1);
    else if (source_mode != binary_source_as_given) return 0;
    if (!path) return 0;
    model_hnd model = load_run_file(path, 2, file_kind_of(path, kind_ymfx), 0, 0);
    if (!model) return 0;

    read_model_settings(model, nullptr, source, 1, 0);
    const char *written = target ? target : change_extension(source, binary_conversion_kind(command), 1);
    if (written) write_model_text(model, written, 0, 0, 0);
    free_model(model, 0);
    return 1;
}
