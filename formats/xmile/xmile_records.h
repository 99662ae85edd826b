// The records one XMILE import reads a document into: a tree rooted in one
// CXMILEPelgorModel, made empty when the import starts and destroyed with everything it
// holds when the import returns. Texts are UTF-8; every list owns its entries and keeps
// them in document order (vectors rather than linked lists, so that a model of many
// thousand variables is walked in linear time).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/xmile/xmile_translate.h"

struct CXMILEPelgorModel;

template <typename T>
using xmile_list = std::vector<std::unique_ptr<T>>;

// One equation, already translated into the equation language when it is made.
struct CXMILEEquation {
    CXMILEPelgorModel *parent_model = nullptr;  // not owned
    std::string text;
    std::string element;     // subscript text of one array element; empty for the whole variable
    std::string owner_name;  // quoted name of the owning variable; empty for a macro
    // helpers the reader adds beside the owner, and what cannot be converted
    xmile_translation_notes notes;

    CXMILEEquation() = default;
    CXMILEEquation(CXMILEPelgorModel *model, const std::string &text, const std::string &element,
                   const std::string &owner_name, bool in_macro = false);
    void SetParentModel(CXMILEPelgorModel *model) { parent_model = model; }
    // Cleans and translates text and stores it with element and owner name; in_macro for
    // an equation of a macro.
    void Translate(std::string text, const std::string &element, const std::string &owner_name,
                   bool in_macro = false);
    // Moves a whole-equation call that is the entire text into a helper of its own, for an
    // equation that becomes part of a longer one (a stock's initial value, an equation
    // given a lookup or an initial value).
    void LiftWholeCall();
};

// One graphical function. A missing point (written NaN) is an empty entry, so the two
// value lists stay aligned by position.
struct CXMILELookupTable {
    std::string x_min, x_max, y_min, y_max, y_points, x_points, element;
    std::vector<std::optional<double>> x_values, y_values;
    int32_t consistent = 0;

    CXMILELookupTable() = default;
    explicit CXMILELookupTable(const std::string &element_text) : element(element_text) {}
};

struct CXMILEMacro;

// One variable of the model or of a macro.
struct CXMILEParameter {
    CXMILEPelgorModel *owner_model = nullptr;  // null for a variable of a macro
    int32_t kind = 0;                          // 0 stock; 1 flow, aux or array; 2 lookup definition only
    std::string name;                          // cleaned, enclosed in double quotes
    std::string units, documentation;
    std::string range_min, range_max, scale_min, scale_max, precision;
    xmile_list<CXMILELookupTable> lookup_tables;
    std::vector<std::string> dimensions;
    xmile_list<CXMILEEquation> equations;
    std::vector<std::string> flows;  // " + name" or " - name"
    void *owner = nullptr;           // the root record or the macro; not owned
    int32_t in_macro = 0;

    CXMILEParameter(CXMILEPelgorModel *model, const std::string &raw_name, int32_t kind, void *owner,
                    int32_t in_macro);
};

struct CXMILEMacro {
    std::string filter, name, doc, format;
    CXMILEEquation equation;
    CXMILEPelgorModel *parent_model = nullptr;
    std::vector<std::string> parameter_names;
    xmile_list<CXMILEParameter> variables;

    explicit CXMILEMacro(CXMILEPelgorModel *model) : parent_model(model) { equation.SetParentModel(model); }
    void AddParameter(const std::string &parameter) { parameter_names.push_back(parameter); }
    void SetEquation(const std::string &text) { equation.Translate(text, "", "", true); }
};

struct CXMILEHeader {
    std::string copyright, created, namespace_, name, uuid, vendor, product_version, product_lang, product,
        caption, smile_version, modified, author, affiliation, client, contact, image, version;
    std::string arrest, leak, overflow, invalid_index_value, max_dimensions, uses_submodels, references_macros,
        option_filters, messages, has_model_view, numeric_display, lamp, gauge, numeric_input, list,
        graphical_input, uses_annotation;
};

struct CXMILEClassStyle {
    std::string color, font_color, label_side, label_angle, font_family, font_size;
};

struct CXMILEStyle {
    std::string color, background, font_style, font_weight, text_decoration, text_align, vertical_text_align,
        text_background, font_color, font_family, font_size, padding, border_color, border_width, border_style;
    CXMILEClassStyle stock, flow, module, aux, group, connector;
};

struct CXMILERootStyle {
    std::string font_family, font_size;
    CXMILEClassStyle stock, flow, module, aux, model, interface, connector;
};

struct CXMILEEquationPrefs {
    std::string namespace_, order_by;
};

// One diagram page.
struct CXMILEView {
    struct CXMILEShape {
        std::string name, x, y, width, height, color, background, font_color, font_family, label_side;
        int64_t object_number = 0;  // set by the sketch writer before it reads it
    };
    struct CXMILEStock : CXMILEShape {};
    struct CXMILEAux : CXMILEShape {};
    struct CXMILEFlowPoint {
        std::string x, y;
    };
    struct CXMILEFlow : CXMILEShape {
        std::vector<CXMILEFlowPoint> points;
        void AddPoint(const CXMILEFlowPoint &point) { points.push_back(point); }
    };
    struct CXMILEConnector {
        std::string x, y, uid, from, to, color, font_color, angle;
        int64_t object_number = 0;
        int64_t from_number = -1, to_number = -1;
        int32_t stock_flow_link = 0;
    };

    std::string width, height, zoom, show_pages, page_width, page_height, scroll_x, scroll_y, page_cols,
        converter_size;
    xmile_list<CXMILEStock> stocks;
    xmile_list<CXMILEAux> auxes;
    xmile_list<CXMILEFlow> flows;
    xmile_list<CXMILEConnector> connectors;
};

struct CXMILEPelgorModel {
    struct CXMILEModelUnitsEquivalences {
        std::vector<std::string> units;  // the unit's name first, then its equations and aliases
        void AddUnit(const std::string &text) { units.push_back(text); }
    };
    struct CXMILEModelSubscriptRange {
        std::vector<std::string> elements;
        std::string name;
        int32_t generated = 0;

        explicit CXMILEModelSubscriptRange(const std::string &range_name) : name(range_name) {}
        void AddElement(const std::string &element) { elements.push_back(element); }
        // Generates the names prefix_1 .. prefix_n from a size text; 0 when the size is
        // above the limit (nothing is generated then).
        int SetSize(const std::string &size);
    };

    std::string path, file_name, name;
    std::string method, time_units, start, stop, dt;
    std::string save_step;  // empty: every time step is saved
    std::string output_text;
    std::string simulation_delay;
    // names of the modules the import does not read, told to the user as one warning
    std::vector<std::string> dropped_modules;
    xmile_list<CXMILEModelUnitsEquivalences> units_equivalences;
    xmile_list<CXMILEModelSubscriptRange> subscript_ranges;
    xmile_list<CXMILEParameter> variables;
    xmile_list<CXMILEView> views;
    xmile_list<CXMILEMacro> macros;
    CXMILEHeader header;
    CXMILEStyle views_style;
    CXMILERootStyle root_style;
    CXMILEEquationPrefs equation_prefs;
};

// Most element names a generated dimension may have; a larger size generates none.
constexpr long xmile_max_generated_elements = 100000;
