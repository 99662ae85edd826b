// The variable-name expressions, built from their parts.
#include "gui/app_support/name_expressions.h"

#include <string>

wxRegEx *reVarRef = nullptr;
wxRegEx *reVarRefAtStart = nullptr;
wxRegEx *reSubscriptsAtStart = nullptr;
wxRegEx *reVarNameAtStart = nullptr;
wxRegEx *reVarNameWhole = nullptr;
wxRegEx *rePlainVarNameWhole = nullptr;
wxRegEx *reEscapedQuote = nullptr;
wxRegEx *reMultiSpace = nullptr;

namespace {

// A quoted name: the escaped quote comes first, so a backslash before a quote never ends
// the name.
const std::string quoted = R"((?:"(?:\\"|[^"])*"))";
// A plain name: a letter (or any character above 127) first, then letters, digits, "$",
// "'" and single blanks between them.
const std::string plain = R"((?:[^[:cntrl:] -@[-`{-~](?:[^[:cntrl:] -#%&(-/:-@[-`{-~]| [^[:cntrl:] -#%&(-/:-@[-`{-~])*))";
const std::string hashed = R"((?:#(?:[^#])*#))";
const std::string name = "(?:" + quoted + "|" + plain + "|" + hashed + ")";
const std::string subscripts = R"((?:\s*\[((?:\s*)" + name + R"(\s*,)*\s*)" + name + R"(\s*)\]))";

wxRegEx *compile(const std::string &text, bool *ok)
{
    auto *re = new wxRegEx(wxString::FromUTF8(text.c_str()), wxRE_ADVANCED);
    if (!re->IsValid()) *ok = false;
    return re;
}

}  // namespace

bool compile_name_expressions()
{
    if (reVarRef) return true;
    bool ok = true;
    reVarRef = compile("(" + name + ")" + subscripts + "?", &ok);
    reVarRefAtStart = compile("^(" + name + ")" + subscripts + "?", &ok);
    reSubscriptsAtStart = compile("^" + subscripts, &ok);
    reVarNameAtStart = compile("^" + name, &ok);
    reVarNameWhole = compile("^" + name + "$", &ok);
    rePlainVarNameWhole = compile("^" + plain + "$", &ok);
    reEscapedQuote = compile(R"(\\")", &ok);
    reMultiSpace = compile(R"(\s\s+)", &ok);
    return ok;
}

void release_name_expressions()
{
    for (wxRegEx **re : {&reVarRef, &reVarRefAtStart, &reSubscriptsAtStart, &reVarNameAtStart, &reVarNameWhole,
                         &rePlainVarNameWhole, &reEscapedQuote, &reMultiSpace}) {
        delete *re;
        *re = nullptr;
    }
}
