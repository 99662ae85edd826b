// Constructors and member operations of the XMILE import records.
#include "formats/xmile/xmile_records.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "formats/xmile/xmile_readers.h"
#include "formats/xmile/xmile_translate.h"

// Turns raw XMILE texts into the forms the import records hold: equations are translated as they
// are stored, variable names are cleaned and quoted, and a dimension's size becomes element names.
// Translation leaves its findings in the equation's notes, which the lifting step reads, so
// lifting has to follow translating. Nesting or sizes beyond the limits are reported as messages.
void xmile_note(int message, const std::string &argument)
{
    report(0, msg_info, GetResourceString(message), argument.c_str());
}

// The text of printf's %.15g, widened to 17 digits where 15 do not read back. The
// character conversions write the same text as printf, several times faster: a graphical
// function of millions of points spends most of its conversion here.
std::string xmile_number_text(double value)
{
    char text[40];
    std::to_chars_result end{};
    for (int precision = 15; precision <= 17; precision++) {
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
        double back = 0;
        std::from_chars(text, end.ptr, back);
        // 0.5 stops at 15 digits; 0.1 + 0.2 would read back as 0.3 and needs all 17.
        if (back == value) break;
    }
    return std::string(text, end.ptr);
}

CXMILEEquation::CXMILEEquation(CXMILEPelgorModel *model, const std::string &text, const std::string &element,
                               const std::string &owner_name, bool in_macro)
    : parent_model(model)
{
    Translate(text, element, owner_name, in_macro);
}

void CXMILEEquation::Translate(std::string source, const std::string &element_text, const std::string &owner,
                               bool in_macro)
{
    element = element_text;
    owner_name = owner;
    // Translation only adds to the notes, so helpers of an earlier text would otherwise stay.
    notes = xmile_translation_notes();
    text = xmile_translate_text(std::move(source), owner, &notes, in_macro);
    // A macro's equation has no owner, so the start of its text identifies it.
    if (notes.too_deep) xmile_note(msg_xmile_nesting_too_deep, owner.empty() ? text.substr(0, 80) : owner);
}

void CXMILEEquation::LiftWholeCall()
{
    if (notes.whole_call.empty()) return;
    // Numbering continues after helpers already lifted: owner "Stock" with one helper and a whole
    // INIT call gives "Stock INIT 2".
    std::string name = xmile_helper_name(owner_name, notes.whole_call.c_str(), notes.lifted.size() + 1);
    notes.lifted.push_back({name, text});
    text = name;
    // Makes a second call do nothing, instead of lifting the helper's name again.
    notes.whole_call.clear();
}

CXMILEParameter::CXMILEParameter(CXMILEPelgorModel *model, const std::string &raw_name, int32_t variable_kind,
                                 void *owner_record, int32_t macro_flag)
    : owner_model(model), kind(variable_kind), owner(owner_record), in_macro(macro_flag)
{
    std::string cleaned = raw_name;
    CleanXmileText(cleaned);
    // xmile_helper_name strips one character from each end of an owner's name, relying on these
    // quotes.
    name = "\"" + cleaned + "\"";
}

int CXMILEPelgorModel::CXMILEModelSubscriptRange::SetSize(const std::string &size)
{
    if (size.empty() || name.empty()) return 1;
    long n = atol(size.c_str());
    generated = 1;
    if (n > xmile_max_generated_elements) {
        xmile_note(msg_xmile_dimension_too_large, name);
        return 0;
    }
    std::string prefix = name;
    // Drops one plural ending: "Regions" of size 3 yields Region_1 to Region_3, while the range
    // keeps its own name.
    if (prefix.back() == 'S' || prefix.back() == 's') prefix.pop_back();
    for (long i = 1; i <= n; i++) elements.push_back(prefix + "_" + std::to_string(i));
    return 1;
}
