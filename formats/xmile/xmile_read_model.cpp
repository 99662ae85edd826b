// Readers of the model-wide XMILE elements: header and options, simulation specs, model
// units, the model element (split into variables and views), dimensions, the root style,
// equation preferences and macros. Texts are kept as the file has them, but for the
// simulation settings, which are equations and translated as such; a reciprocal dt and
// the element names of a dimension given by size are computed.
#include <cstdlib>

#include "engine/runtime/message_ids.h"
#include "formats/xmile/xmile_readers.h"

namespace {

// Ties an element name to the header field that receives its text, through a pointer to member. A
// header element that is plain text then needs one table row and no branch in the reader.
struct text_field {
    const char *element;
    std::string CXMILEHeader::*field;
};

}  // namespace

// Plain text elements are looked up in the table first; those with attributes or children of their
// own are handled after it. Unknown elements leave a note and reading goes on. When an element is
// repeated, the last one wins.
void ParseXmileHeader(CXMILEPelgorModel *model, const xml_node *header)
{
    static const text_field contents[] = {
        {"name", &CXMILEHeader::name},         {"uuid", &CXMILEHeader::uuid},
        {"vendor", &CXMILEHeader::vendor},     {"caption", &CXMILEHeader::caption},
        {"copyright", &CXMILEHeader::copyright}, {"created", &CXMILEHeader::created},
        {"modified", &CXMILEHeader::modified}, {"author", &CXMILEHeader::author},
        {"affiliation", &CXMILEHeader::affiliation}, {"client", &CXMILEHeader::client},
        {"contact", &CXMILEHeader::contact},   {"version", &CXMILEHeader::version},
        {"image", &CXMILEHeader::image},
    };
    CXMILEHeader &h = model->header;
    for (const xml_node *child = xml_first_child(header); child; child = xml_next(child)) {
        bool done = false;
        for (const text_field &f : contents)
            if (xml_is(child, f.element)) {
                h.*f.field = xml_content(child);
                done = true;
                break;
            }
        if (done) continue;
        if (xml_is(child, "product")) {
            h.product = xml_content(child);
            h.product_version = xml_attribute(child, "version");
            h.product_lang = xml_attribute(child, "lang");
        } else if (xml_is(child, "options")) {
            ParseXmileOptions(model, child);
        } else if (xml_is(child, "smile")) {
            h.smile_version = xml_attribute(child, "version");
        } else {
            xmile_note(msg_xmile_header_element_skipped, xml_name(child));
        }
    }
}

// Most options keep their attribute values as text. For submodels, the model view and annotation
// the element's presence is the whole information, so "true" is stored and their attributes are
// not read.
void ParseXmileOptions(CXMILEPelgorModel *model, const xml_node *options)
{
    CXMILEHeader &h = model->header;
    h.namespace_ = xml_attribute(options, "namespace");
    for (const xml_node *c = xml_first_child(options); c; c = xml_next(c)) {
        if (xml_is(c, "uses_conveyor")) {
            h.arrest = xml_attribute(c, "arrest");
            h.leak = xml_attribute(c, "leak");
        } else if (xml_is(c, "uses_queue")) {
            h.overflow = xml_attribute(c, "overflow");
        } else if (xml_is(c, "uses_arrays")) {
            h.invalid_index_value = xml_attribute(c, "invalid_index_value");
            h.max_dimensions = xml_attribute(c, "max_dimensions");
        } else if (xml_is(c, "uses_submodels")) {
            h.uses_submodels = "true";
        } else if (xml_is(c, "uses_macros")) {
            h.references_macros = xml_attribute(c, "references_macros");
            h.option_filters = xml_attribute(c, "option_filters");
        } else if (xml_is(c, "uses_event_posters")) {
            h.messages = xml_attribute(c, "messages");
        } else if (xml_is(c, "has_model_view")) {
            h.has_model_view = "true";
        } else if (xml_is(c, "uses_outputs")) {
            h.numeric_display = xml_attribute(c, "numeric_display");
            h.lamp = xml_attribute(c, "lamp");
            h.gauge = xml_attribute(c, "gauge");
        } else if (xml_is(c, "uses_inputs")) {
            h.numeric_input = xml_attribute(c, "numeric_input");
            h.list = xml_attribute(c, "list");
            h.graphical_input = xml_attribute(c, "graphical_input");
        } else if (xml_is(c, "uses_annotation")) {
            h.uses_annotation = "true";
        } else {
            xmile_note(msg_xmile_option_skipped, xml_name(c));
        }
    }
}

std::string xmile_setting_text(const std::string &text) { return xmile_translate_text(text, ""); }

void ParseXmileSimSpecs(CXMILEPelgorModel *model, const xml_node *sim_specs)
{
    model->method = xml_attribute(sim_specs, "method");
    model->time_units = xml_attribute(sim_specs, "time_units");
    // The attribute is read before the children, so a save_step element replaces it when a file
    // has both. If neither gives a text, WriteConvertedModelText writes SAVEPER as the initial
    // time step.
    model->save_step = xmile_setting_text(xml_attribute(sim_specs, "save_step"));
    for (const xml_node *c = xml_first_child(sim_specs); c; c = xml_next(c)) {
        if (xml_is(c, "start")) {
            model->start = xmile_setting_text(xml_content(c));
        } else if (xml_is(c, "stop")) {
            model->stop = xmile_setting_text(xml_content(c));
        } else if (xml_is(c, "dt")) {
            // With reciprocal="true", in any letter case, the text gives the number of steps per
            // time unit: a dt of 4 becomes 1.0 / 4 = 0.25. Otherwise the translated text is kept
            // as it is, so a dt may be an expression.
            std::string dt = xmile_setting_text(xml_content(c));
            // written with full precision: a time step of 1e-7 must not become 0
            if (equal_nocase(xml_attribute(c, "reciprocal"), "true"))
                dt = xmile_number_text(1.0 / atof(dt.c_str()));
            model->dt = dt;
        } else if (xml_is(c, "save_step")) {
            model->save_step = xmile_setting_text(xml_content(c));
        } else {
            xmile_note(msg_xmile_sim_specs_element_skipped, xml_name(c));
        }
    }
}

// Each child of the element becomes one equivalence: its name first, then the text of each of its
// children, whatever their tags, in document order. Entries are appended, so several model_units
// elements in a file add up. WriteConvertedModelText writes each entry as one settings line, its
// units joined by commas.
void ParseXmileModelUnits(CXMILEPelgorModel *model, const xml_node *model_units)
{
    for (const xml_node *unit = xml_first_child(model_units); unit; unit = xml_next(unit)) {
        auto entry = std::make_unique<CXMILEPelgorModel::CXMILEModelUnitsEquivalences>();
        entry->AddUnit(xml_attribute(unit, "name"));
        for (const xml_node *c = xml_first_child(unit); c; c = xml_next(c)) entry->AddUnit(xml_content(c));
        model->units_equivalences.push_back(std::move(entry));
    }
}

void ParseXmileModel(CXMILEPelgorModel *model, const xml_node *element)
{
    if (!xml_is(element, "model")) return;
    for (const xml_node *c = xml_first_child(element); c; c = xml_next(c)) {
        // Views have their own reader, and every other child is offered to ReadXmileVariables. A
        // note is written only when that returns 0 for an element other than "variables", so an
        // empty variables element is not reported as skipped.
        if (xml_is(c, "views"))
            ParseXmileViews(model, c);
        else if (ReadXmileVariables(c, model, nullptr) == 0 && !xml_is(c, "variables"))
            xmile_note(msg_xmile_model_element_skipped, xml_name(c));
    }
}

// A dimension with children takes its elements from their names and its size attribute is not
// looked at; size counts only when there are no children. Several dimensions elements add to the
// same list, whose order is the order in which the ranges are written.
void ParseXmileDimensions(CXMILEPelgorModel *model, const xml_node *dimensions)
{
    for (const xml_node *dim = xml_first_child(dimensions); dim; dim = xml_next(dim)) {
        auto range = std::make_unique<CXMILEPelgorModel::CXMILEModelSubscriptRange>(xml_attribute(dim, "name"));
        if (!xml_has_children(dim))
            range->SetSize(xml_attribute(dim, "size"));
        else
            for (const xml_node *e = xml_first_child(dim); e; e = xml_next(e)) range->AddElement(xml_attribute(e, "name"));
        // A range without a name must not enter the list. WriteConvertedModelText deletes every
        // occurrence of the range name followed by a full stop, so an empty name would delete
        // every full stop written up to then, turning 0.25 into 025.
        if (!range->name.empty()) model->subscript_ranges.push_back(std::move(range));
    }
}

void ParseXmileRootStyle(CXMILEPelgorModel *model, const xml_node *style)
{
    CXMILERootStyle &s = model->root_style;
    s.font_family = xml_attribute(style, "font_family");
    s.font_size = xml_attribute(style, "font_size");
    // The pairs point into the model's own style record, so the class styles are filled in place
    // and nothing is copied back afterwards.
    read_xmile_class_styles(style, {{"stock", &s.stock}, {"flow", &s.flow}, {"module", &s.module}, {"aux", &s.aux},
                                    {"model", &s.model}, {"interface", &s.interface}, {"connector", &s.connector}},
                            msg_xmile_element_skipped);
}

// Only the two attributes are kept; each child element is named in a note and otherwise ignored.
void ParseXmileEquationPrefs(CXMILEPelgorModel *model, const xml_node *prefs)
{
    model->equation_prefs.namespace_ = xml_attribute(prefs, "xmlns");
    model->equation_prefs.order_by = xml_attribute(prefs, "order_by");
    for (const xml_node *c = xml_first_child(prefs); c; c = xml_next(c)) xmile_note(msg_xmile_element_skipped, xml_name(c));
}

// The macro is put into the model's list first and filled through a plain pointer. The list holds
// unique_ptrs, so the pointer stays valid even if the list grows.
void ParseXmileMacro(CXMILEPelgorModel *model, const xml_node *element)
{
    model->macros.push_back(std::make_unique<CXMILEMacro>(model));
    CXMILEMacro *macro = model->macros.back().get();
    macro->name = xml_attribute(element, "name");
    macro->filter = xml_attribute(element, "filter");
    for (const xml_node *c = xml_first_child(element); c; c = xml_next(c)) {
        // Parameters are added in document order, which matters because calls pass their arguments
        // by position. Variables inside the macro are read with the macro as owner and no model,
        // the reverse of the call in ParseXmileModel, so they land in macro->variables and are
        // written inside the macro's block.
        if (xml_is(c, "parm"))
            macro->AddParameter(xml_content(c));
        else if (xml_is(c, "eqn"))
            macro->SetEquation(xml_content(c));
        else if (xml_is(c, "doc"))
            macro->doc = xml_content(c);
        else if (xml_is(c, "format"))
            macro->format = xml_content(c);
        else if (xml_is(c, "variables"))
            ReadXmileVariables(c, nullptr, macro);
        else
            xmile_note(msg_xmile_macro_element_skipped, xml_name(c));
    }
    // This has to follow the loop: eqn and variables may come in either order, and both the
    // equation and the macro's own variables must have been read before the call works on them.
    xmile_add_lifted_calls(macro->equation, nullptr, macro->variables);
}
