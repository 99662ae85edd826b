// The keyword page table and its lookup for the equation editor's keyword help.
#include "engine/edit/keyword_pages.h"

#include <cctype>
#include <cstring>

namespace {

// Maps a word from the equation editor to a documentation page. Each row pairs a key with one of
// three kinds of page: a path taken as it stands, null for a path that rule_page builds from the
// key, or an empty string for a keyword that is known but has nothing to open. keyword_page trims
// the word, walks the table and resolves the row it finds; keyword_page_address puts the base in
// front and turns every failure into an empty string. The table is constant and nothing else is
// shared, so calls can come in any order.
struct tag_keyword_page {
    const char *key;   // upper case; several words with single blanks
    const char *page;  // null: the page follows from the key (see rule_page)
};

// A row needs its own path when the key does not lead to the right file name: CUMULATEF would give
// fn_cumulatef.html but shares the page of CUMULATE, and the keys in colons would keep their
// colons in the name. Null and "" are not interchangeable here: null still yields a page, ""
// yields none. The rows need no sorting, because the lookup reads them from the top.
const tag_keyword_page keyword_page_table[] = {
    {":HOLD_BACKWARD:", "documentation/dataequations.html"},
    {":IMPLIES:", "documentation/fn_pz.html?q=implies"},
    {":INTERPOLATE:", "documentation/dataequations.html"},
    {":LOOK_FORWARD:", "documentation/dataequations.html"},
    {":NA:", "documentation/dataequations.html"},
    {":RAW:", "documentation/dataequations.html"},
    {":TEST INPUT:", "documentation/20965.html?q=test+input"},
    {":THE CONDITION:", "documentation/20970.html?q=the+condition"},
    {"ABS", "documentation/fn_abs.html?q=abs"},
    {"ACTIVE INITIAL", "documentation/fn_active_initial.html?q=active+initial"},
    {"ALLOC P", "documentation/fn_alloc_p.html?q=alloc+P"},
    {"ALLOCATE AVAILABLE", "documentation/fn_allocate_available.html?q=allocate+available"},
    {"ALLOCATE BY PRIORITY", "documentation/fn_allocate_by_priority.html?q=allocate+by+priority"},
    {"ARCCOS", "documentation/fn_arccos.html?q=Arccos"},
    {"ARCSIN", "documentation/fn_arcsin.html?q=Arcsin"},
    {"ARCTAN", nullptr},
    {"COS", nullptr},
    {"COSH", nullptr},
    {"CUMULATE", nullptr},
    {"CUMULATEF", "documentation/fn_cumulate.html"},
    {"DELAY BATCH", nullptr},
    {"DELAY CONVEYOR", nullptr},
    {"DELAY FIXED", nullptr},
    {"DELAY INFORMATION", nullptr},
    {"DELAY MATERIAL", nullptr},
    {"DELAY N", nullptr},
    {"DELAY PROFILE", nullptr},
    {"DELAY1", nullptr},
    {"DELAY1I", "documentation/fn_delay1.html"},
    {"DELAY3", nullptr},
    {"DELAY3I", "documentation/fn_delay3.html"},
    {"DELAYP", nullptr},
    {"DEMAND AT PRICE", nullptr},
    {"DEPRECIATE BY SCHEDULE", nullptr},
    {"DEPRECIATE STRAIGHTLINE", nullptr},
    {"ELMCOUNT", nullptr},
    {"EXCELDATESERIAL", "documentation/exceldatetimeserial.html"},
    {"EXCELDATESERIAL_DAY_OF_MONTH", "documentation/exceldatetimeserial_xxx_functi.html"},
    {"EXCELDATESERIAL_DAY_OF_YEAR", "documentation/exceldatetimeserial_xxx_functi.html"},
    {"EXCELDATESERIAL_MONTH_OF_YEAR", "documentation/exceldatetimeserial_xxx_functi.html"},
    {"EXCELDATESERIAL_WEEK_OF_YEAR", "documentation/exceldatetimeserial_xxx_functi.html"},
    {"EXCELDATESERIAL_YEAR", "documentation/exceldatetimeserial_xxx_functi.html"},
    {"EXP", nullptr},
    {"FIND MARKET PRICE", nullptr},
    {"FIND ZERO", nullptr},
    {"FORECAST", nullptr},
    {"GAME", nullptr},
    {"GAMMA LN", nullptr},
    {"GET 123 CONSTANTS", nullptr},
    {"GET 123 DATA", nullptr},
    {"GET 123 LOOKUPS", nullptr},
    {"GET DATA AT TIME", nullptr},
    {"GET DATA BETWEEN TIMES", nullptr},
    {"GET DATA FIRST TIME", nullptr},
    {"GET DATA LAST TIME", nullptr},
    {"GET DATA MAX", nullptr},
    {"GET DATA MEAN", nullptr},
    {"GET DATA MEDIAN", nullptr},
    {"GET DATA MIN", nullptr},
    {"GET DATA STDV", nullptr},
    {"GET DATA TOTAL POINTS", nullptr},
    {"GET DIRECT CONSTANTS", nullptr},
    {"GET DIRECT DATA", nullptr},
    {"GET DIRECT LOOKUPS", nullptr},
    {"GET DIRECT SUBSCRIPT", nullptr},
    {"GET ODBC SUBSCRIPT", nullptr},
    {"GET TIME VALUE", nullptr},
    {"GET YDF CONSTANTS", nullptr},
    {"GET YDF DATA", nullptr},
    {"GET YDF LOOKUPS", nullptr},
    {"GET XLS CONSTANTS", nullptr},
    {"GET XLS DATA", nullptr},
    {"GET XLS LOOKUPS", nullptr},
    {"GET XLS SUBSCRIPT", nullptr},
    {"IF THEN ELSE", nullptr},
    {"INITIAL", nullptr},
    {"INTEG", "documentation/fn_integ.html?q=integ"},
    {"INTEGER", nullptr},
    {"INTERNAL RATE OF RETURN", nullptr},
    {"INVERT MATRIX", nullptr},
    {"LN", nullptr},
    {"LOG", nullptr},
    {"LOOKUP AREA", nullptr},
    {"LOOKUP BACKWARD", nullptr},
    {"LOOKUP EXTRAPOLATE", nullptr},
    {"LOOKUP FORWARD", nullptr},
    {"LOOKUP INVERT", nullptr},
    {"LOOKUP SLOPE", nullptr},
    {"LP ALLOC", ""},
    {"MARKET CHANNEL MATCH", ""},
    {"MARKET MATCH", ""},
    {"MARKET MATCH X01", ""},
    {"MARKETP", nullptr},
    {"MAX", nullptr},
    {"MESSAGE", nullptr},
    {"MIN", nullptr},
    {"MODULO", nullptr},
    {"NET PRESENT VALUE", nullptr},
    {"NORMAL CDF", "documentation/normal_cdf.html"},
    {"NPV", nullptr},
    {"NPVE", nullptr},
    {"POWER", nullptr},
    {"PROD", nullptr},
    {"PULSE", nullptr},
    {"PULSE TRAIN", nullptr},
    {"QUANTUM", nullptr},
    {"QUEUE AGE AVERAGE", nullptr},
    {"QUEUE AGE IN RANGE", nullptr},
    {"QUEUE AGE OLDEST", nullptr},
    {"QUEUE ATTRIB AVERAGE", nullptr},
    {"QUEUE ATTRIB IN RANGE", nullptr},
    {"QUEUE ATTRIB MAX", nullptr},
    {"QUEUE ATTRIB MIN", nullptr},
    {"QUEUE ATTRIB QUANTITY", nullptr},
    {"QUEUE FIFO", nullptr},
    {"QUEUE FIFO ATTRIB", nullptr},
    {"RAMP", nullptr},
    {"RANDOM 0 1", "documentation/fn_random.html"},
    {"RANDOM BETA", "documentation/fn_random.html"},
    {"RANDOM BINOMIAL", "documentation/fn_random.html"},
    {"RANDOM EXPONENTIAL", "documentation/fn_random.html"},
    {"RANDOM GAMMA", "documentation/fn_random.html"},
    {"RANDOM LOOKUP", "documentation/fn_random.html"},
    {"RANDOM NEGATIVE BINOMIAL", "documentation/fn_random.html"},
    {"RANDOM NORMAL", "documentation/fn_random.html"},
    {"RANDOM PINK NOISE", "documentation/random_pink_noise.html"},
    {"RANDOM POISSON", "documentation/fn_random.html"},
    {"RANDOM TRIANGULAR", "documentation/fn_random.html"},
    {"RANDOM UNIFORM", "documentation/fn_random.html"},
    {"RANDOM WEIBULL", "documentation/fn_random.html"},
    {"PZ COMPARE", "documentation/fn_pz.html"},
    {"PZ COMPARE CHECK", "documentation/fn_pz.html"},
    {"PZ DECAY", "documentation/fn_pz.html"},
    {"PZ DECAY CHECK", "documentation/fn_pz.html"},
    {"PZ GROW", "documentation/fn_pz.html"},
    {"PZ GROW CHECK", "documentation/fn_pz.html"},
    {"PZ RAMP", "documentation/fn_pz.html"},
    {"PZ RAMP CHECK", "documentation/fn_pz.html"},
    {"PZ STEP", "documentation/fn_pz.html?q=pz+step"},
    {"PZ STEP CHECK", "documentation/fn_pz.html"},
    {"REINITIAL", nullptr},
    {"SAMPLE IF TRUE", nullptr},
    {"SHIFT IF TRUE", nullptr},
    {"SIMULTANEOUS", nullptr},
    {"SIN", nullptr},
    {"SINH", nullptr},
    {"SINTEG", nullptr},
    {"SMOOTH", nullptr},
    {"SMOOTH N", nullptr},
    {"SMOOTH3", nullptr},
    {"SMOOTH3I", "documentation/fn_smooth3.html"},
    {"SMOOTHI", "documentation/fn_smooth.html"},
    {"SQRT", nullptr},
    {"STEP", nullptr},
    {"SUM", nullptr},
    {"SUPPLY AT PRICE", nullptr},
    {"TABBED ARRAY", nullptr},
    {"TAN", nullptr},
    {"TANH", nullptr},
    {"TIME BASE", nullptr},
    {"TIME SHIFT", nullptr},
    {"TIME TRANSITION", nullptr},
    {"TREND", nullptr},
    {"VECTOR ELM MAP", nullptr},
    {"VECTOR LOOKUP", nullptr},
    {"VECTOR RANK", nullptr},
    {"VECTOR REORDER", nullptr},
    {"VECTOR SELECT", nullptr},
    {"VECTOR SORT ORDER", nullptr},
    {"VMAX", nullptr},
    {"VMIN", nullptr},
    {"WITH LOOKUP", nullptr},
    {"X IF MISSING", nullptr},
    {"XIDZ", nullptr},
    {"ZIDZ", nullptr},
};
// Adding or removing a row stops the build until this number is changed with it, so a row lost or
// doubled in an edit does not pass silently.
static_assert(sizeof keyword_page_table / sizeof keyword_page_table[0] == 175);

// Most pages are named after their key: "DELAY FIXED" lives at fn_delay_fixed.html.
std::string rule_page(const char *key)
{
    // Only blanks and letter case are changed; digits and other characters go through as they are.
    // "GET 123 DATA" becomes "documentation/fn_get_123_data.html".
    std::string page = "documentation/fn_";
    for (const char *c = key; *c; c++)
        page += *c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return page + ".html";
}

bool same_nocase(const std::string &word, const char *key)
{
    // Equal lengths are required first, which keeps key[i] inside the key in the loop below and
    // stops a key from matching as a mere prefix: "DELAY1" is not taken for "DELAY1I".
    if (word.size() != std::strlen(key)) return false;
    // The casts to unsigned char matter for bytes above 127: where char is signed they would be
    // negative, and std::tolower is undefined for negative values other than EOF.
    for (size_t i = 0; i < word.size(); i++)
        if (std::tolower(static_cast<unsigned char>(word[i])) != std::tolower(static_cast<unsigned char>(key[i])))
            return false;
    return true;
}

bool is_trimmable(char c)
{
    auto u = static_cast<unsigned char>(c);
    // The limit is tested before isspace because some single-byte locales count byte 160 as white
    // space. That byte is also the second half of "à" in UTF-8, and trimming it would cut the
    // character in two.
    return u <= 126 && std::isspace(u);
}

}  // namespace

std::string trim_keyword(const std::string &word)
{
    // The end is moved first and then bounds the search for the start, so a word of white space
    // only gives end 0 and start 0, hence an empty result. For "  MAX \n" the end goes from 7 to 5
    // and the start to 2, leaving the three characters "MAX".
    size_t end = word.size();
    while (end > 0 && is_trimmable(word[end - 1])) end--;
    size_t start = 0;
    while (start < end && is_trimmable(word[start])) start++;
    return word.substr(start, end - start);
}

bool keyword_page(const std::string &word, std::string *page)
{
    // Only the ends are trimmed. Blanks inside the word must match the key's single ones, so
    // "DELAY  FIXED" with two blanks is not found.
    std::string trimmed = trim_keyword(word);
    for (const tag_keyword_page &row : keyword_page_table)
        if (same_nocase(trimmed, row.key)) {
            *page = row.page ? row.page : rule_page(row.key);
            // True means that the word is a key, not that there is something to open: for "LP
            // ALLOC" the page is empty.
            return true;
        }
    // *page has not been written on this path, so it still holds whatever the caller had in it.
    return false;
}

std::string keyword_page_address(const std::string &base, const std::string &word)
{
    std::string page;
    // The order of the tests counts: an empty base skips the lookup, and page.empty() is
    // meaningful only once keyword_page has filled page.
    if (base.empty() || !keyword_page(word, &page) || page.empty()) return "";
    // The parts are joined with nothing between them, and the table's paths do not begin with a
    // slash, so the base has to bring its own. The word " integ " gives the base followed by
    // "documentation/fn_integ.html?q=integ".
    return base + page;
}
