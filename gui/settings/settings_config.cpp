// The preferences read from the toolkit's file configuration, and their defaults.
#include "gui/settings/settings_config.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/app.h>

#include "engine/runtime/pooled_preference.h"
#include "engine/session/preference_table.h"
#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "gui/settings/settings_folder.h"

// Fills the engine's preference record from a separate settings file, and can also give the record
// built-in defaults. Reading makes a fresh configuration object, then walks the key table: each
// entry is resolved through the engine's preference table to a place in the record and a value
// type, and the type decides how the text is converted and stored. Pooled texts are stored only
// once the engine's string heap exists. Setting the defaults is independent of this and writes the
// fields directly, without the configuration object or the key table.
wxPelgorFileConfig::~wxPelgorFileConfig() = default;

namespace {

// Used twice: as the start of the settings file's name and as the application name of the
// configuration object.
const char *const application_name = "Pelgor Nilo";

// A key of the file and the field it fills: field `index` of the preference-table row
// named `row` (null: the default type of new output objects, which has no field).
struct config_key {
    const char *key;
    const char *row;
    // From 0 to 3, as a row has four slots; larger groups of options go on in another row, as
    // NewGui does in NewGui2.
    int index;
};

// In the order they are read.
const config_key keys[] = {
    {"PrintTime", "print_options", 0},
    {"PrintPrompt", "print_options", 1},
    {"PrintOrient", "print_options", 2},
    {"PrintPageMark", "print_options", 3},
    {"ExportPrinter", "size_options", 0},
    {"ExportSize", "size_options", 1},
    {"PrintSize", "size_options", 2},
    {"WantGraphmarks", "size_options", 3},
    {"ExcelRowLetter", "XlsOptions", 0},
    {"ExcelColLtter", "XlsOptions", 1},
    {"UseEuroNumberFormat", "XlsOptions", 2},
    {"ExcelConnectionType", "XlsOptions", 3},
    {"PrintWidth", "print_dimensions", 0},
    {"PrintHeight", "print_dimensions", 1},
    {"PrintTextHandle", "print_text_hndl", 0},
    {"PrinterNameHandle", "printer_name", 0},
    {"ConsoleX", "ErrDim", 0},
    {"ConsoleY", "ErrDim", 1},
    {"ConsoleWidth", "ErrDim", 2},
    {"ConsoleHeight", "ErrDim", 3},
    {"SelectX", "SelDim", 0},
    {"SelectY", "SelDim", 1},
    {"SelectWidth", "SelDim", 2},
    {"SelectHeight", "SelDim", 3},
    {"EquationEditorLeft", "EqedDim1", 0},
    {"EquationEditorTop", "EqedDim1", 1},
    {"EquationEditorWidth", "EqedDim1", 2},
    {"EquationEditorHeight", "EqedDim1", 3},
    {"EquationEditorCommentHeight", "EqedDim2", 0},
    {"OnevarRect0", "VarDim", 0},
    {"OnevarRect1", "VarDim", 1},
    {"OnevarRect2", "VarDim", 2},
    {"OnevarRect3", "VarDim", 3},
    {"EditorFont", "DefaultFonts", 0},
    {"SketchDefaultFont", "DefaultFonts", 1},
    {"CompressedDialogFont", "DefaultFonts", 2},
    {"GraphmarkFont", "DefaultFonts", 3},
    {"GraphDefaultFont_STAMP", "GraphFonts", 0},
    {"GraphDefaultFont_TITLE", "GraphFonts", 1},
    {"GraphDefaultFont_LABEL", "GraphFonts", 2},
    {"GraphDefaultFont_LEGEND_0", "GraphLegendFonts", 0},
    {"GraphDefaultFont_LEGEND_1", "GraphLegendFonts", 1},
    {"GraphDefaultFont_LEGEND_2", "GraphLegendFonts", 2},
    {"PrintMarkingFont", "PrintFonts", 0},
    {"PrintTitleFont", "PrintFonts", 1},
    {"TextFont", "PrintFonts", 2},
    {"CustomFont", "PrintFonts", 3},
    {"DialogFont", "DefaultFont2", 0},
    {"EDialogFont", "DefaultFont2", 1},
    {"BottomFont", "DefaultFont2", 2},
    {"DefaultVariableFaceFont", "DefaultVariableFace", 0},
    {"ScreenAttribs", "GraphicsOptions", 0},
    {"PrintAttribs", "GraphicsOptions", 1},
    {"ClipAttribs", "GraphicsOptions", 2},
    {"SketchShowPagemarks", "GraphicsOptions", 3},
    {"TreatUnitsMismatchesAsErrors", "TreatUnitsMismatchesAsErrors", 0},
    {"newguioff", "NewGui", 0},
    {"GraphOption_Mouseover", "NewGui", 1},
    {"newgui_sketch", "NewGui", 2},
    {"GraphOption_Autozero", "NewGui", 3},
    {"newgui_sketch_oldgfx", "NewGui2", 0},
    {"newgui_sketch_legacy_sized_sliders", "NewGui2", 1},
    {"control_panel_show_dataset_manager_on_startup", "NewGuiControlPanelStartup1", 0},
    {"control_panel_show_custom_graph_settings_on_startup", "NewGuiControlPanelStartup1", 1},
    {"control_panel_show_time_axis_settings_on_startup", "NewGuiControlPanelStartup1", 2},
    {"control_panel_show_list_of_model_variables_on_startup", "NewGuiControlPanelStartup1", 3},
    {"syntax_panel_float_on_startup", "NewGuiSyntaxPanelStartup", 0},
    {"syntax_panel_num_errors_to_show", "NewGuiSyntaxPanelStartup", 1},
    {"action_recorder_float_on_startup", "NewGuiActionRecorderStartup", 0},
    {"action_recorder_num_errors_to_show", "NewGuiActionRecorderStartup", 1},
    {"control_panel_show_graph_scaling_settings_on_startup", "NewGuiControlPanelStartup2", 0},
    {"control_panel_show_list_of_model_views_on_startup", "NewGuiControlPanelStartup2", 1},
    {"control_panel_show_placeholders_on_startup", "NewGuiControlPanelStartup2", 2},
    {"control_panel_start_floating", "NewGuiControlPanelStartup3", 0},
    {"ControlBuildPriority", "ScreenOpt2", 0},
    {"ForceSketchRefresh", "ScreenOpt2", 1},
    {"HideToolbar", "ScreenOpt2", 2},
    {"SketchToolinfoToolsPosition", "ScreenOpt2", 3},
    {"NoCharsetQuery", "OtherOpt", 0},
    {"DefaultIOObjectType", nullptr, 0},
    {"DefaultIOObjectWorkbenchTool", "DefaultIOObjectWorkbenchTool", 0},
    {"IconSize", "IconSize", 0},
    {"IconLabels", "IconLabels", 0},
    {"IconLabels_NG", "IconLabels_NG", 0},
    {"DarkMode", "DarkMode", 0},
    {"UseOldPelgorIcons", "UseOldIcons", 0},
    {"ShowAllWarnings", "ShowAllWarnings", 0},
    {"StruxelPath", "StruxelPath", 0},
    {"LumadocPath", "LumadocPath", 0},
};
// Stops the build when an entry is lost or added by accident. A deliberate change of the table
// changes this number too, and the count given in the header.
static_assert(sizeof keys / sizeof keys[0] == 89);

// The table ends at a row with a null key. Names must match exactly, case included, and name
// itself must not be null; read_key handles entries without a row before it gets here.
const tag_preference_row *row_named(const char *name)
{
    for (const tag_preference_row *row = preference_table(); row->key; row++)
        if (strcmp(row->key, name) == 0) return row;
    return nullptr;
}

// The field of a row in session_preferences(), with the row's value type; null when the row
// has no such field.
unsigned char *field_of(const char *row_name, int index, uint32_t *type)
{
    const tag_preference_row *row = row_named(row_name);
    // An offset of 0 marks an unused slot, so a field at the very start of the record cannot be
    // reached this way.
    if (!row || index < 0 || index >= 4 || row->fields[index] == 0) return nullptr;
    *type = row->type;
    // The slots hold byte offsets from the start of the record, so neighbouring indexes need not
    // be neighbours in memory.
    return reinterpret_cast<unsigned char *>(&session_preferences()) + row->fields[index];
}

// The field holds a pointer to a heap block that the record owns. text must not point into that
// block, because realloc may move or release it before the copy is made.
void store_owned_text(unsigned char *at, const char *text)
{
    char *old = nullptr;
    // The pointer is copied out bytewise because the field is known only as an address of bytes.
    memcpy(&old, at, sizeof old);
    const size_t length = strlen(text);
    // A null old pointer makes this a plain allocation, so the first text needs no special case.
    // An empty text still gets a block of one byte and is not stored as null.
    auto *copy = static_cast<char *>(realloc(old, length + 1));
    if (!copy) return;  // the old text stays
    memcpy(copy, text, length + 1);
    memcpy(at, &copy, sizeof copy);
}

// The field holds a 32-bit handle into the engine's string heap, with 0 for no text. Without the
// heap the field is left as it is.
void store_pooled_text(unsigned char *at, const char *text)
{
    if (!GV.engine_strings) return;
    uint32_t old = 0;
    memcpy(&old, at, sizeof old);
    uint32_t now = *text ? hblk_heap_replace_string(GV.engine_strings, old, text, 3) : 0;
    // Only an empty text frees the old handle here; with any other text the old handle has already
    // been passed to the replacing call, and freeing it again would hit a handle no longer owned.
    if (!*text && old) hblk_heap_free(GV.engine_strings, old);
    memcpy(at, &now, sizeof now);
}

void read_key(wxFileConfig &config, const config_key &k, int32_t *ioObjectType)
{
    const wxString key = wxString::FromUTF8(k.key);
    if (!k.row) {
        long value = 0;
        // Read fails when the key is missing or is not a number, and the caller's value then
        // stays.
        if (ioObjectType && config.Read(key, &value)) *ioObjectType = static_cast<int32_t>(value);
        return;
    }
    uint32_t type = 0;
    unsigned char *at = field_of(k.row, k.index, &type);
    // A key whose row or slot the preference table lacks is passed over without an error.
    if (!at) return;
    switch (type) {
    case pref_byte: {
        long value = 0;
        // The explicit default makes a missing key store 0, unlike the number types below. Only
        // the low byte is kept: 300 would be stored as 44.
        config.Read(key, &value, 0L);
        *at = static_cast<unsigned char>(value);
        break;
    }
    // Both types are stored as 32 bits, whatever the size of long on the platform.
    case pref_int:
    case pref_long: {
        long value = 0;
        if (config.Read(key, &value)) {
            const auto v = static_cast<int32_t>(value);
            memcpy(at, &v, sizeof v);
        }
        break;
    }
    case pref_float: {
        double value = 0;
        if (config.Read(key, &value)) {
            const auto v = static_cast<float>(value);
            memcpy(at, &v, sizeof v);
        }
        break;
    }
    // The temporary buffer lives until the end of the statement, long enough for the copy. This
    // text is kept in the C library's encoding, while the pooled texts and the face name are
    // UTF-8.
    case pref_text: store_owned_text(at, config.Read(key, wxString()).mb_str(wxConvLibc)); break;
    case pref_pooled: store_pooled_text(at, config.Read(key, wxString()).utf8_str()); break;
    case pref_face: {
        char face[font_face_bytes] = {};
        // at most 31 bytes, cut before a character rather than inside one
        const std::string utf8(config.Read(key, wxString()).utf8_str());
        // With a two-byte character at bytes 30 and 31, n starts at 31, finds a continuation byte
        // there and steps back to 30, so the whole character is dropped. A text that fits has n
        // equal to its size and skips the loop.
        size_t n = std::min(utf8.size(), sizeof face - 1);
        while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) n--;
        memcpy(face, utf8.data(), n);
        // The whole array is copied, so its zeros also wipe the rest of a longer old name.
        memcpy(at, face, sizeof face);
        break;
    }
    case pref_font: {
        yfont font;
        // The parser starts from the present font, so a missing key, read as an empty text,
        // changes nothing.
        memcpy(&font, at, sizeof font);
        // the parts the text leaves out keep their values
        read_font_field(&font, config.Read(key, wxString()).utf8_str(), nullptr, nullptr);
        memcpy(at, &font, sizeof font);
        break;
    }
    // Other types of row leave their field untouched.
    default: break;
    }
}

}  // namespace

// The folder already ends with a separator, so the name follows directly.
wxString GetSettingsFileName() { return GetSettingsFolder() + wxString::FromUTF8(application_name) + wxS(" settings.ini"); }

int CreateSettingsConfig(settings_config_holder &holder)
{
    const wxString file = GetSettingsFileName();
    // The old object goes before the new one is made: its destructor writes any unsaved changes to
    // the file, and the new object must read the file after that.
    holder.reset();
    // the object reads the settings file itself: made with the toolkit's default names it
    // would read a file named after the program and look for the keys in a group named
    // after this file
    const wxString vendor = wxTheApp ? wxTheApp->GetVendorName() : wxString();
    // With only the local-file flag, no system-wide configuration file is merged in.
    holder = std::make_unique<wxPelgorFileConfig>(wxString::FromUTF8(application_name), vendor, file, wxString(),
                                                  wxCONFIG_USE_LOCAL_FILE);
    // The names in the table carry no group, so they are looked up at the root, outside any
    // [group] of the file.
    holder->SetPath(wxS("/"));
    return 1;
}

// Defaults set beforehand survive a missing key only for whole numbers, decimals and fonts; byte
// options and texts are overwritten even then. The object is made anew on each call, so later
// edits of the file are seen.
int ReadSettingsConfig(settings_config_holder &holder, int32_t *ioObjectType)
{
    CreateSettingsConfig(holder);
    for (const config_key &k : keys) read_key(*holder, k, ioObjectType);
    return 0;
}

void SetDefaultPreferences()
{
    tag_engine_preferences &p = session_preferences();
    // Each array is copied by its own size, so it must not be longer than the field it fills.
    const uint8_t print[4] = {1, 1, 0, 0}, graphics[4] = {0, 0, 0, 2}, screen[4] = {0, 0, 0, 1};
    const uint8_t toolkit[4] = {0, 1, 1, 0}, toolkit2[2] = {1, 0};
    memcpy(p.print_options, print, sizeof print);
    memset(p.size_options, 0, sizeof p.size_options);
    p.xls_row_char = 'R';
    p.xls_column_char = 'C';
    p.xls_options[0] = 0;
    p.xls_options[1] = 2;
    p.print_dimensions[0] = p.print_dimensions[1] = 10;
    for (char **text : {&p.print_caption, &p.printer_name}) {
        // The pointer is cleared after the free so that a second call, or the realloc in
        // store_owned_text, does not meet a released block. Code that uses these texts has to
        // accept null here and an empty string after a read.
        free(*text);
        *text = nullptr;
    }
    const int32_t window[4] = {0, 0, 1679, 647};
    memcpy(p.err_dim, window, sizeof window);
    memcpy(p.sel_dim, window, sizeof window);
    memset(p.eqed_dim1, 0, sizeof p.eqed_dim1);
    p.eqed_dim2 = 0;
    memset(p.var_dim, 0, sizeof p.var_dim);
    // the fonts keep what they have
    memset(p.proportional_face, 0, sizeof p.proportional_face);
    // The field was zeroed first, so the bytes after the name are zeros, just as when the face is
    // read from the file.
    snprintf(p.proportional_face, sizeof p.proportional_face, "%s", "Verdana");
    memcpy(p.graphics_options, graphics, sizeof graphics);
    p.units_mismatch_errors = 0;
    memcpy(p.NewGui, toolkit, sizeof toolkit);
    memcpy(p.NewGui2, toolkit2, sizeof toolkit2);
    memcpy(p.screen_opt2, screen, sizeof screen);
    p.other_option = 0;
    p.icon_size = 1;
    p.icon_labels = p.icon_labels_ng = p.dark_mode = p.use_old_icons = p.ShowAllWarnings = p.renderer = 0;
    for (pooled_preference_field text : {&tag_engine_preferences::struxel_path, &tag_engine_preferences::lumadoc_path})
        clear_pooled_preference(text);
}
