// The tables of the equation language's built-ins: the function table sorted by name and
// its run-time copy, the scanner's keyword tables, the writer's keyword texts, the
// built-in variable names, the sketch markers and the variable-type filter rows.
#include "engine/model/builtin_table.h"

#include <atomic>
#include <cstring>
#include <utility>
#include <iterator>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"

namespace {

// Ascending by name under compare_names_blanks, which the lookup uses; ended by a row
// whose name is null.
const tag_func_def function_rows[n_function_rows + 1] = {
    // name, args, kind, common, arg_count, arg_restriction, extra_count, units_rule,
    // function_code, arg_form
    {":IMPLIES:", nullptr, 6, 0, 255, 0, 0, 0, 0, 0},  // 0
    {":TEST INPUT:", nullptr, 6, 0, 255, 0, 0, 0, 0, 0},  // 1
    {":THE CONDITION:", nullptr, 6, 0, 255, 0, 0, 0, 0, 0},  // 2
    {"ABS", " {x} ", 1, 1, 1, 0, 0, 1, 7, 0},  // 3
    {"ACTIVE INITIAL", " {active} , {initial} ", 0, 0, 2, 0, 0, 0, 0, 0},  // 4
    {"ARCCOS", " {x} ", 1, 0, 1, 0, 0, 0, 123, 0},  // 5
    {"ARCSIN", " {x} ", 1, 0, 1, 0, 0, 0, 124, 0},  // 6
    {"ARCTAN", " {x} ", 1, 0, 1, 0, 0, 0, 11, 0},  // 7
    {"COS", " {x} ", 1, 0, 1, 0, 0, 0, 13, 0},  // 8
    {"COSH", " {x} ", 1, 0, 1, 0, 0, 0, 14, 0},  // 9
    {"DELAY BATCH", " {inflow} , {batchsize} , {batchtime} , {initbatch} , {inittime} , {initbacklog} ", -2, 0, 3, 0, 3, 0, 157, 0},  // 10
    {"DELAY CONVEYOR", " {inflow} , {conveytime} , {leakrate} , {initprofile} , {inittotal} , {initconveytime} ", -2, 0, 3, 0, 3, 0, 154, 1},  // 11
    {"DELAY FIXED", " {in} , {dtime} , {init} ", -2, 1, 1, 0, 2, 0, 132, 0},  // 12
    {"DELAY INFORMATION", " {in} , {dtime} , {init} ", -2, 0, 2, 0, 1, 0, 131, 0},  // 13
    {"DELAY MATERIAL", " {in} , {dtime} , {init} , {missval} ", -2, 0, 2, 0, 2, 0, 130, 0},  // 14
    {"DELAY N", " {in} , {dtime} , {init} , {order} ", -2, 0, 2, 0, 2, 0, 135, 0},  // 15
    {"DELAY PROFILE", " {profile} , {in} , {dtime} , {initval} , {initgrow} ", -2, 0, 3, 0, 2, 0, 136, 16},  // 16
    {"DELAY1", " {in} , {dtime} ", 3, 1, 2, 0, 0, 0, 0, 0},  // 17
    {"DELAY1I", " {in} , {dtime} , {init} ", 3, 1, 3, 0, 0, 0, 1, 0},  // 18
    {"DELAY3", " {in} , {dtime} ", 3, 1, 2, 0, 0, 0, 2, 0},  // 19
    {"DELAY3I", " {in} , {dtime} , {init} ", 3, 1, 3, 0, 0, 0, 3, 0},  // 20
    {"DELAYP", " {in} , {dtime} : {pipe} ", 3, 0, 3, 0, 0, 1, 4, 0},  // 21
    {"DEPRECIATE BY SCHEDULE", " {investment} , {dschedule} , {initqs} , {dtime} , {fstart} ", -3, 0, 1, 32, 4, 0, 160, 0},  // 22
    {"DEPRECIATE STRAIGHTLINE", " {investment} , {dtime} , {fperiod} , {initstock} ", -3, 0, 1, 0, 3, 0, 161, 0},  // 23
    {"EXCELDATESERIAL", " {year} , {month} , {day} ", 14, 0, 3, 0, 0, 41, 196, 0},  // 24
    {"EXCELDATESERIAL_DAY_OF_YEAR", " {Excel datetime serial number} ", 14, 0, 1, 0, 0, 41, 197, 0},  // 25
    {"EXCELDATESERIAL_MONTH_OF_YEAR", " {Excel datetime serial number} ", 14, 0, 1, 0, 0, 41, 191, 0},  // 26
    {"EXCELDATESERIAL_WEEK_OF_YEAR", " {Excel datetime serial number} ", 14, 0, 1, 0, 0, 41, 199, 0},  // 27
    {"EXCELDATESERIAL_YEAR", " {Excel datetime serial number} ", 14, 0, 1, 0, 0, 41, 190, 0},  // 28
    {"EXP", " {x} ", 1, 1, 1, 0, 0, 0, 19, 0},  // 29
    {"FORECAST", " {in} , {atime} , {horizon} ", 3, 0, 3, 0, 0, 0, 5, 0},  // 30
    {"GAME", " {in} ", 0, 0, 1, 0, 0, 0, 0, 0},  // 31
    {"GAMMA LN", " {in} ", 1, 0, 1, 0, 0, 0, 148, 0},  // 32
    {"GET DIRECT CONSTANTS", " {'file'} , {'tab'} , {'startcell'} ", func_constdef, 0, 3, 0, 0, 0, 181, 3},  // 33
    {"GET DIRECT DATA", " {'file'} , {'tab'} , {'time_row_or_col'} , {'cell'} ", func_datadef, 0, 4, 0, 0, 0, 182, 4},  // 34
    {"GET DIRECT LOOKUPS", " {'file'} , {'tab'} , {'row_or_col'} , {'cell'} ", func_lookupdef, 0, 4, 0, 0, 0, 183, 4},  // 35
    {"GET XLS CONSTANTS", " {'file'} , {'tab'} , {'startcell'} ", func_constdef, 0, 3, 0, 0, 0, 177, 3},  // 36
    {"GET XLS DATA", " {'file'} , {'tab'} , {'time_row_or_col'} , {'cell'} ", func_datadef, 0, 4, 0, 0, 0, 178, 4},  // 37
    {"GET XLS LOOKUPS", " {'file'} , {'tab'} , {'row_or_col'} , {'cell'} ", func_lookupdef, 0, 4, 0, 0, 0, 179, 4},  // 38
    {"GET YDF CONSTANTS", " {'file'} , {'variable'} , {time} ", func_constdef, 0, 3, 0, 0, 0, 174, 2},  // 39
    {"GET YDF DATA", " {'file'} , {'variable'} , {offset} , {scale} ", func_datadef, 0, 4, 0, 0, 0, 175, 2},  // 40
    {"GET YDF LOOKUPS", " {'file'} , {'variable'} , {offset} , {scale} ", func_lookupdef, 0, 4, 0, 0, 0, 176, 2},  // 41
    {"IF THEN ELSE", " {cond} , {ontrue} , {onfalse} ", 1, 1, 3, 0, 0, 3, 23, 0},  // 42
    {"INITIAL", " {in} ", 0, 0, 1, 0, 0, 0, 0, 0},  // 43
    {"INTEG", " {rate} , {init} ", 0, 0, 2, 0, 0, 0, 0, 0},  // 44
    {"INTEGER", " {x} ", 1, 1, 1, 0, 0, 1, 28, 0},  // 45
    {"LN", " {x} ", 1, 1, 1, 0, 0, 0, 32, 0},  // 46
    {"LOG", " {x} , {base} ", 1, 0, 2, 0, 0, 0, 33, 0},  // 47
    {"LOOKUP AREA", " {lookup} , {startx} , {stopx} ", 1, 0, 3, 0, 0, 11, 34, 16},  // 48
    {"LOOKUP BACKWARD", " {lookup} , {x} ", 1, 0, 2, 0, 0, 13, 35, 16},  // 49
    {"LOOKUP EXTRAPOLATE", " {lookup} , {x} ", 1, 0, 2, 0, 0, 13, 36, 16},  // 50
    {"LOOKUP FORWARD", " {lookup} , {x} ", 1, 0, 2, 0, 0, 13, 37, 16},  // 51
    {"LOOKUP INVERT", " {lookup} , {y} ", 1, 0, 2, 0, 0, 31, 153, 16},  // 52
    {"LOOKUP SLOPE", " {lookup} , {x} , {interpmode} ", 1, 0, 3, 0, 0, 13, 158, 16},  // 53
    {"MAX", " {x1} , {x2} ", 1, 1, 2, 0, 0, 1, 40, 0},  // 54
    {"MESSAGE", " {'message'} , {display} ", 1, 0, 2, 0, 0, 13, 41, 1},  // 55
    {"MIN", " {x1} , {x2} ", 1, 1, 2, 0, 0, 1, 42, 0},  // 56
    {"MODULO", " {x} , {base} ", 1, 1, 2, 0, 0, 1, 44, 0},  // 57
    {"NET PRESENT VALUE", " {stream} , {discount} , {fperiod} , {fstart} , {foffset} ", -3, 0, 2, 0, 3, 0, 162, 0},  // 58
    {"NORMAL CDF", " {x} ", 3, 0, 1, 0, 0, 0, 13, 0},  // 59
    {"NPV", " {stream} , {r} , {inival} , {mult} ", 3, 0, 4, 0, 0, 0, 6, 0},  // 60
    {"NPVE", " {stream} , {r} , {inival} , {mult} ", 3, 0, 4, 0, 0, 0, 7, 0},  // 61
    {"POWER", " {x} , {expon} ", 1, 0, 2, 0, 0, 0, 49, 0},  // 62
    {"PQV COMPARE", " {'runname'} , {compvar} , {mult} {,start{,duration}} ", 6, 0, 3, 1, 0, 145, 107, 1},  // 63
    {"PQV COMPARE CHECK", " {'runname'} , {compvar} , {grace} , {mult} {,start{,duration}} ", 6, 0, 4, 1, 0, 146, 108, 1},  // 64
    {"PQV DECAY", " {basis} , {decaytime} {,start{,duration}} ", 6, 0, 2, 0, 0, 145, 109, 0},  // 65
    {"PQV DECAY CHECK", " {grace} , {basis} , {decaytime} {,start{,duration}} ", 6, 0, 3, 0, 0, 146, 110, 0},  // 66
    {"PQV GROW", " {basis} , {growrate} {,start{,duration}} ", 6, 0, 2, 0, 0, 145, 111, 0},  // 67
    {"PQV GROW CHECK", " {grace} , {basis} , {growrate} {,start{,duration}} ", 6, 0, 3, 0, 0, 146, 112, 0},  // 68
    {"PQV RAMP", " {basis} , {mult} , {ramptime} {,start{,duration}} ", 6, 0, 3, 0, 0, 145, 113, 0},  // 69
    {"PQV RAMP CHECK", " {grace} , {basis} , {mult} , {ramptime} {,start{,duration}} ", 6, 0, 4, 0, 0, 146, 114, 0},  // 70
    {"PQV STEP", " {basis} , {mult} {,start{,duration}} ", 6, 0, 2, 0, 0, 145, 115, 0},  // 71
    {"PQV STEP CHECK", " {grace} , {basis} , {mult} {,start{,duration}} ", 6, 0, 3, 0, 0, 146, 116, 0},  // 72
    {"PULSE", " {start} , {duration} ", 1, 1, 2, 0, 0, 2, 50, 0},  // 73
    {"PULSE TRAIN", " {start} , {duration} , {repeattime} , {end} ", 1, 1, 4, 0, 0, 2, 147, 0},  // 74
    {"QUANTUM", " {x} , {base} ", 1, 0, 2, 0, 0, 1, 51, 0},  // 75
    {"QUEUE AGE AVERAGE", " {queue} , {quant} ", 1, 0, 2, 1, 0, 25, 139, 0},  // 76
    {"QUEUE AGE IN RANGE", " {queue} , {minage} , {maxage} ", 1, 0, 3, 1, 0, 8, 138, 0},  // 77
    {"QUEUE AGE OLDEST", " {queue} ", 1, 0, 1, 1, 0, 25, 137, 0},  // 78
    {"QUEUE ATTRIB AVERAGE", " {queue} , {quant} ", 1, 0, 2, 1, 0, 26, 142, 0},  // 79
    {"QUEUE ATTRIB IN RANGE", " {queue} , {minattrib} , {maxattrib} ", 1, 0, 3, 1, 0, 27, 143, 0},  // 80
    {"QUEUE ATTRIB MAX", " {queue} ", 1, 0, 1, 1, 0, 26, 141, 0},  // 81
    {"QUEUE ATTRIB MIN", " {queue} ", 1, 0, 1, 1, 0, 26, 140, 0},  // 82
    {"QUEUE ATTRIB QUANTITY", " {queue} , {totattr} ", 1, 0, 2, 1, 0, 28, 144, 0},  // 83
    {"QUEUE FIFO", " {inflow} , {outflow} , {initprofile} , {inittotal} , {initage} ", -2, 0, 2, 0, 3, 0, 133, 1},  // 84
    {"QUEUE FIFO ATTRIB", " {inflow} , {outflow} , {attrib} , {changerate}  , {initprofile} , {iattribprof} ,  {inittotal} , {initattrib} , {initage} ", -2, 0, 4, 0, 5, 0, 134, 2},  // 85
    {"RAMP", " {slope} , {start} , {finish} ", 1, 1, 3, 0, 0, 16, 52, 0},  // 86
    {"RANDOM 0 1", nullptr, 0, 0, 0, 0, 0, 17, 53, 0},  // 87
    {"RANDOM BETA", " {min} , {max} , {alpha} , {beta} , {shift} , {stretch} , {seed} ", 1, 0, 7, 0, 0, 17, 54, 0},  // 88
    {"RANDOM BINOMIAL", " {min} , {max} , {P} , {N} , {shift} , {stretch} , {seed} ", 1, 0, 7, 0, 0, 29, 55, 0},  // 89
    {"RANDOM EXPONENTIAL", " {min} , {max} , {shift} , {stretch} , {seed} ", 1, 0, 5, 0, 0, 21, 56, 0},  // 90
    {"RANDOM GAMMA", " {min} , {max} , {Order} , {shift} , {stretch} , {seed} ", 1, 0, 6, 0, 0, 22, 57, 0},  // 91
    {"RANDOM LOOKUP", "{lookup} , {min} , {max} , {shift} , {stretch} , {seed} ", 1, 0, 6, 0, 0, 34, 120, 16},  // 92
    {"RANDOM NEGATIVE BINOMIAL", " {min} , {max} , {P} , {N} , {shift} , {stretch} , {seed} ", 1, 0, 7, 0, 0, 29, 104, 0},  // 93
    {"RANDOM NORMAL", " {min} , {max} , {mean} , {stdev} , {seed} ", 1, 1, 5, 0, 0, 20, 58, 0},  // 94
    {"RANDOM PINK NOISE", " {mean}, {std deviation}, {correlation time}, {seed} ", 3, 1, 4, 0, 0, 0, 14, 0},  // 95
    {"RANDOM POISSON", " {min} , {max} , {M} , {shift} , {stretch} , {seed} ", 1, 0, 6, 0, 0, 20, 59, 0},  // 96
    {"RANDOM TRIANGULAR", " {min} , {max} , {start} , {peak} , {stop} , {seed} ", 1, 0, 6, 0, 0, 24, 60, 0},  // 97
    {"RANDOM UNIFORM", " {min} , {max} , {seed} ", 1, 1, 3, 0, 0, 17, 61, 0},  // 98
    {"RANDOM WEIBULL", " {min} , {max} , {S} , {shift} , {stretch} , {seed} ", 1, 0, 6, 0, 0, 22, 62, 0},  // 99
    {"REINITIAL", " {in} ", 0, 1, 0, 0, 0, 0, 0, 0},  // 100
    {"SAMPLE IF TRUE", " {cond} , {in} , {inival} ", 0, 0, 3, 0, 0, 0, 0, 0},  // 101
    {"SHIFT IF TRUE", " {vector} , {cond} , {nelm} , {accum} , {incoming} ", 10, 0, 5, 1, 0, 15, 63, 0},  // 102
    {"SIN", " {x} ", 1, 1, 1, 0, 0, 0, 64, 0},  // 103
    {"SINH", " {x} ", 1, 0, 1, 0, 0, 0, 65, 0},  // 104
    {"SINTEG", " {rate} , {inival} , {min} , {max} , {quantum} , {special} , {threshold} ", 0, 0, 7, 0, 0, 0, 0, 0},  // 105
    {"SMOOTH", " {in} , {stime} ", 3, 1, 2, 0, 0, 0, 8, 0},  // 106
    {"SMOOTH N", " {in} , {dtime} , {init} , {order} ", -2, 0, 2, 0, 2, 0, 145, 0},  // 107
    {"SMOOTH3", " {in} , {stime} ", 3, 1, 2, 0, 0, 0, 9, 0},  // 108
    {"SMOOTH3I", " {in} , {stime} , {inival} ", 3, 1, 3, 0, 0, 0, 10, 0},  // 109
    {"SMOOTHI", " {in} , {stime} , {inival} ", 3, 1, 3, 0, 0, 0, 11, 0},  // 110
    {"SQRT", " {x} ", 1, 1, 1, 0, 0, 19, 67, 0},  // 111
    {"STEP", " {height} , {stime} ", 1, 1, 2, 0, 0, 8, 68, 0},  // 112
    {"TAN", " {x} ", 1, 0, 1, 0, 0, 0, 71, 0},  // 113
    {"TANH", " {x} ", 1, 0, 1, 0, 0, 0, 72, 0},  // 114
    {"TIME BASE", " {start} , {slope} ", 0, 0, 2, 0, 0, 7, 76, 0},  // 115
    {"TIME TRANSITION", " {x1} , {x2} , {...} ", 6, 0, 4, 0, 0, 0, 0, 0},  // 116
    {"TREND", " {input} , {avgtime} , {initrend} ", 3, 0, 3, 0, 0, 0, 12, 0},  // 117
    {"WITH LOOKUP", " {expr} , {xy_pairs_in_parens} ", 0, 0, 2, 0, 0, 0, 0, 0},  // 118
    {"XIDZ", " {numerator} , {denominator} , {X} ", 1, 1, 3, 0, 0, 4, 82, 0},  // 119
    {"ZIDZ", " {numerator} , {denominator} ", 1, 1, 2, 0, 0, 5, 84, 0},  // 120
    {nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
};
static_assert(std::size(function_rows) == n_function_rows + 1);

// Model macro state 2: a library macro must be loaded.
constexpr uint8_t macro_state_library_needed = 2;

// Turns a table row into the fields of a symbol entry. A library macro leaves early with its code,
// type and flag; the other kinds first choose a symbol type and then share the argument fields at
// the end.
void fill_builtin_entry(tag_hblk_head **model, const tag_func_def &row, tag_sym_entry *e)
{
    // The function code fills the low word of first_slot only.
    uint32_t code = row.function_code;
    // Four bytes are copied into the wider field, and its other bytes keep what they held, so the
    // field as a whole equals the code only if they were zero before.
    std::memcpy(&e->first_slot, &code, sizeof code);
    if (row.kind == func_library_macro) {
        e->type = MACRO;
        e->flags |= sym_flag_library_macro;
        // The library is asked for only while the macro has no equation. Once first_equation is
        // set, the macro state is left as it is.
        if (e->first_equation == 0 && model_head(model)) model_head(model)->macro_state = macro_state_library_needed;
        return;
    }
    if (row.kind == func_condition) {
        // For condition rows the units_rule column holds the symbol type itself.
        // builtin_units_rule is therefore not written here; only the FUNCTION branch writes it.
        e->type = row.units_rule;
    } else if (row.kind == func_delay) {
        e->type = DELAY_FUNCTION;
    } else if (row.kind == func_memory) {
        e->type = MEMORY_FUNCTION;
    } else if (row.kind == func_constdef) {
        e->type = CONSTDEF_FUNC;
    } else if (row.kind == func_datadef) {
        e->type = DATADEF_FUNC;
    } else if (row.kind == func_lookupdef) {
        e->type = LOOKUPDEF_FUNC;
    } else {
        // Every kind not named above ends here, including the rows of kind 0 such as INTEG, so a
        // new kind needs its own branch if it should get another type.
        e->type = FUNCTION;
        e->builtin_units_rule = row.units_rule;
    }
    e->builtin_arg_count = row.arg_count;
    e->builtin_kind = row.kind;
    // arg_form packs two numbers: the low four bits go to comment and the bits above them to
    // group. A row with 16 gives comment 0 and group 1; a row with 3 gives comment 3 and group 0.
    e->comment = row.arg_form & 0x0F;
    e->group = row.arg_form >> 4;
    e->options = static_cast<uint32_t>(int32_t{row.extra_count});
    e->builtin_restriction = row.arg_restriction;
}

}  // namespace

// The rows must stay ascending under compare_names_blanks, because find_keyword halves the table
// and could miss a row that is out of place. The texts are written without their colons.
const tag_keyword_def colon_keywords[n_colon_keywords] = {
    {"AND", AND},
    {"AT LEAST ONCE", ONCE},
    {"CROSSING", CROSSING},
    {"END OF MACRO", END_OF_MACRO},
    {"EXCEPT", EXCEPT},
    {"HOLD BACKWARD", HOLD_BACKWARD},
    {"IGNORE", VIGNORE},
    {"IMPLIES", IMPLIES},
    {"INTERPOLATE", INTERPOLATE},
    {"IS", STRING_VARIABLE},
    {"LOOK FORWARD", LOOK_FORWARD},
    {"MACRO", MACRO},
    {"NA", NUMBER},  // the number NA, the missing value
    {"NOT", NOT},
    {"OR", OR},
    {"RAW", RAW},
    {"TEST INPUT", TEST_INPUT},
    {"THE CONDITION", CONSTRAINT},
};

// The same ascending order is needed here. Some of these words, such as INTEG and WITH LOOKUP, are
// also rows of the function table, where their kind is 0, so a lookup in either table finds them.
const tag_keyword_def word_keywords[n_word_keywords] = {
    {"A FUNCTION OF", A_FUNCTION_OF},
    {"ACTIVE INITIAL", ACTIVE_INIT},
    {"CUMULATE", CUMULATE},
    {"CUMULATEF", CUMULATEF},
    {"ELMCOUNT", ELMCOUNT},
    {"GAME", GAMEF},
    {"INITIAL", INITIAL},
    {"INTEG", INTEG},
    {"REINITIAL", REINIT},
    {"SAMPLE IF TRUE", SAMPLE_IF_TRUE},
    {"SIMULTANEOUS", SIMULTANEOUS},
    {"SINTEG", SINTEG},
    {"TABBED ARRAY", TABBED_ARRAY},
    {"TIME BASE", TIME_BASE},
    {"TIME SHIFT", TIME_SHIFT},
    {"WITH LOOKUP", WITH_LOOKUP},
    {"X IF MISSING", X_IF_MISSING},
};

// Filled at run time by init_builtin_names, because the labels are resource strings; the rows hold
// nothing useful before that call.
tag_type_filter type_filters[n_type_filters];

// Changes the run-time copy and leaves function_rows alone. The pointer is stored, not the
// characters, so name must live as long as the table uses it. The former name is returned so that
// a caller can put it back; null means there was no such row or no table yet.
const char *rename_builtin(int row, const char *name)
{
    if (!GV.function_table || row < 0 || row >= GV.function_count) return nullptr;
    return std::exchange(GV.function_table[row].name, name);
}

// Stores the pointer itself and returns the one it replaces, which is null if none was set.
// Setting null makes builtin_time_name fall back to "Time".
const char *set_builtin_time_name(const char *name) { return std::exchange(GV.time_name, name); }

const char *builtin_time_name() { return GV.time_name ? GV.time_name : "Time"; }

// Reads the constant table, not the run-time copy, so it works before copy_function_table and does
// not show names changed by rename_builtin. Row numbers from function_table_find fit here too,
// because the copy keeps the row order.
const char *function_table_name(int row)
{
    return row >= 0 && row < n_function_rows ? function_rows[row].name : nullptr;
}

const char *function_table_args(int row)
{
    return row >= 0 && row < n_function_rows ? function_rows[row].args : nullptr;
}

// The 0 for a row out of range is also the kind of real rows such as INTEG, so the result alone
// does not tell whether the row exists.
int function_table_flag(int row)
{
    return row >= 0 && row < n_function_rows ? function_rows[row].kind : 0;
}

// Makes the run-time table anew from the constant rows. The earlier copy is freed, so pointers to
// its rows become invalid, and names set by rename_builtin are lost.
void copy_function_table(int)
{
    int count = 0;
    while (function_rows[count].name) count++;
    sized_free(GV.function_table);
    // The closing null row is not copied, so loops over the copy must go by GV.function_count and
    // cannot look for a null name.
    GV.function_table = static_cast<tag_func_def *>(sized_alloc(sizeof(tag_func_def) * count));
    std::memcpy(GV.function_table, function_rows, sizeof(tag_func_def) * count);
    GV.function_count = count;
    // This comes last so that a filter made for the new generation is built from the new table and
    // count.
    forget_builtin_filters();
}

namespace {

// Most names a model brings are no built-in's, and a new name is looked up among the
// built-ins once. A set of the built-ins' names folded as compare_names_blanks compares
// plain names (by the case table, an underscore as a blank) turns those away without the
// search. Each thread keeps its own, made anew after the language's tables or the
// function table change (the generation). The set holds the folds by the hash a plain
// name's symbol tag carries (symbol_hash_step over the fold), so that a name that comes
// tagged is turned away by its tag alone.
constexpr uint32_t filter_words = 64;  // 4096 bits for some hundreds of names
// Starts at 1 while a thread's zeroed filter has generation 0, so the first question asked on each
// thread builds that thread's filter.
std::atomic<uint32_t> builtin_filter_generation{1};
struct tag_builtin_filter {
    uint32_t generation;
    bool usable;  // the tables compare plain names by their folds alone
    uint64_t bits[filter_words];
};
// Being constinit, the filter begins as plain zeros without any code run at thread start. Since no
// other thread touches it, its bits need no lock; only the generation is shared.
thread_local constinit tag_builtin_filter builtin_filter{};

// Whether compare_names_blanks finds two plain names equal only when their folds agree
// byte by byte. The compare goes on at a pair of characters it takes for equal and ends
// at any other pair; a pair that ended it as equal would make names equal whatever
// follows. Asked of the compare itself: a pair that compares equal alone is followed by a
// pair that surely ends it, which tells the two apart. A character against the end of the
// other name must end it as unequal too, or a name would match a built-in it goes on past.
bool folds_decide_plain_names()
{
    // This must be the same fold that folded_symbol_hash applies, underscore to blank and then the
    // case table, or the answer would be about a different set of folds.
    auto fold = [](int c) { return upper_case_table[c == '_' ? ' ' : c]; };
    // A second character of 0 makes a one-character name, and two zeros make an empty one, so the
    // same helper serves single characters, pairs and the end-of-name test.
    auto compare = [](char a0, char a1, char b0, char b1) {
        const char a[] = {a0, a1, 0}, b[] = {b0, b1, 0};
        return compare_names_blanks(a, b);
    };
    // Takes the first pair of different characters that compares unequal alone. Put after another
    // pair, it shows whether the compare went on to the second character.
    char end_a = 0, end_b = 0;  // a pair that ends the compare as unequal
    for (int c = 1; c < 0x80 && !end_a; c++)
        for (int d = c + 1; d < 0x80 && !end_a; d++)
            if (compare(char(c), 0, char(d), 0) != 0) end_a = char(c), end_b = char(d);
    // If all characters compared equal, there would be no such pair and nothing could be proved,
    // so the filter must not be used.
    if (!end_a) return false;
    // Each unordered pair is tried once, with d above c, which makes 127 * 126 / 2 = 8001 pairs.
    // That is why the result is kept in the filter and not worked out for each name.
    for (int c = 1; c < 0x80; c++) {
        if (compare(char(c), 0, 0, 0) == 0) return false;
        for (int d = c + 1; d < 0x80; d++) {
            // Pairs that compare unequal need no further test: if their folds agree all the same,
            // the filter merely lets a name through to a search that fails.
            if (compare(char(c), 0, char(d), 0) != 0) continue;
            // Suppose 'a' and 'A' compare equal alone. With the unequal pair added behind them the
            // names must differ; a result of 0 would mean the compare had stopped at the first
            // pair. Their folds must agree as well, or the filter would turn away a name that the
            // search finds.
            if (compare(char(c), end_a, char(d), end_b) == 0 || fold(c) != fold(d)) return false;
        }
    }
    return true;
}

// The bit of the tag set for a name's symbol hash. The hash's low bits follow the last few
// characters alone (names that end in numbers would crowd a few bits), so they are mixed.
uint32_t tag_bit(uint32_t hash) { return ((hash & ~symbol_tag_plain) * 0x9E3779B1u) >> 20; }
// tag_bit shifts a 32-bit product right by 20, which leaves 12 bits and so the values 0 to 4095. A
// change of filter_words needs a matching change of that shift.
static_assert(filter_words * 64 == 1u << 12, "tag_bit gives one of 4096 bits");

// The symbol hash of a name's fold, as symbol_name_tag hashes a plain name: equal to the
// name's tag (without symbol_tag_plain) for a plain name. False when a byte is no plain one
// (the compare may then weigh it differently).
bool folded_symbol_hash(const char *name, uint32_t *hash)
{
    uint32_t h = 0;
    for (const auto *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) {
        // The false return leaves *hash unwritten, so a caller must not take the hash for the
        // name's own.
        if (*p >= 0x80) return false;
        // The step and the fold have to stay in line with symbol_name_tag; otherwise
        // builtin_tag_may_match would look at the wrong bit and turn real built-ins away.
        h = symbol_hash_step(h, upper_case_table[*p == '_' ? ' ' : *p]);
    }
    *hash = h;
    return true;
}

// Whether the set holds the fold of the hash.
bool filter_holds(uint32_t hash)
{
    // Bit 1000, for example, lies in word 1000 / 64 = 15 at place 1000 % 64 = 40.
    uint32_t bit = tag_bit(hash);
    return builtin_filter.bits[bit / 64] >> (bit % 64) & 1;
}

// Rebuilds the calling thread's filter completely. The generation stored is the one the caller
// read, so a change announced during the build makes the next question build it again. An unusable
// filter is also kept for its generation and not tried again each time.
void make_builtin_filter(uint32_t generation)
{
    tag_builtin_filter &f = builtin_filter;
    // Clears the old bits first; names of an earlier table would otherwise stay in the set.
    f = tag_builtin_filter{};
    f.generation = generation;
    f.usable = folds_decide_plain_names();
    for (int row = 0; f.usable && row < GV.function_count; row++) {
        uint32_t h = 0;
        // One built-in name with a byte from 0x80 up switches the whole filter off and ends the
        // loop. The bit set after that has no effect, because both readers test usable before the
        // bits.
        if (!folded_symbol_hash(GV.function_table[row].name, &h)) f.usable = false;
        uint32_t bit = tag_bit(h);
        f.bits[bit / 64] |= uint64_t{1} << (bit % 64);
    }
}

// False when name is surely no built-in's.
bool may_be_builtin(const char *name)
{
    // The acquire load pairs with the release in forget_builtin_filters: a thread that sees the
    // new number also sees the table writes made before it was raised.
    uint32_t generation = builtin_filter_generation.load(std::memory_order_acquire);
    if (builtin_filter.generation != generation) make_builtin_filter(generation);
    uint32_t h = 0;
    // True is the answer in doubt, since it costs just a search, while a wrong false would hide a
    // built-in.
    if (!builtin_filter.usable || !folded_symbol_hash(name, &h)) return true;
    // Different names can share a bit, so a set bit proves nothing and the search still decides. A
    // clear bit is proof that no built-in has this fold.
    return filter_holds(h);
}

}  // namespace

// Gives the same kind of answer as may_be_builtin, but from the tag alone, so the name is neither
// read nor hashed again. True means that the search is still needed.
bool builtin_tag_may_match(uint32_t tag)
{
    // Without the plain mark the tag is not known to be the hash of the fold, so it cannot rule
    // anything out.
    if (!(tag & symbol_tag_plain)) return true;
    uint32_t generation = builtin_filter_generation.load(std::memory_order_acquire);
    if (builtin_filter.generation != generation) make_builtin_filter(generation);
    // The tag can be passed with its mark still set, because tag_bit masks symbol_tag_plain off
    // before mixing.
    return !builtin_filter.usable || filter_holds(tag);
}

// Only raises the number; no filter is touched here. Each thread notices the difference at its
// next question and rebuilds its own.
void forget_builtin_filters() { builtin_filter_generation.fetch_add(1, std::memory_order_acq_rel); }

// Gives the row in GV.function_table or -1. With the rows in their first order, "MAX" is compared
// with rows 60, 29, 44, 52 and 56 and then found at row 54, six compares for 121 rows.
int function_table_find(const char *name)
{
    if (!name || !GV.function_table) return -1;
    // Has to follow the null test, since building the filter reads the names in the table.
    if (!may_be_builtin(name)) return -1;
    int lo = 0;
    int hi = GV.function_count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compare_names_blanks(name, GV.function_table[mid].name);
        if (c == 0) return mid;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

// The result tells the caller what was found: 0 for no built-in, 2 for a library macro, 3 for a
// delay function and 1 for every other kind. A null entry asks for this answer alone and changes
// neither a symbol nor the model.
int add_builtin_name(tag_hblk_head **model, const char *name, void *entry)
{
    int row = function_table_find(name);
    if (row < 0) return 0;
    const tag_func_def &def = GV.function_table[row];
    // For a library macro without an equation this can also set the model's macro state, so the
    // call may change more than the entry.
    if (entry) fill_builtin_entry(model, def, static_cast<tag_sym_entry *>(entry));
    if (def.kind == func_library_macro) return 2;
    return def.kind == func_delay ? 3 : 1;
}

// Returns the row, not the keyword's code, which the caller reads from table[row]. In
// colon_keywords "IS" is compared with rows 8, 13 and 10 and found at row 9. Null text and an
// unknown word both give -1.
int find_keyword(const tag_keyword_def *table, int n_rows, const char *text)
{
    if (!text) return -1;
    int lo = 0;
    int hi = n_rows - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compare_names_blanks(text, table[mid].text);
        if (c == 0) return mid;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

int init_keyword_texts()
{
    // The array is indexed by the node code itself, so each place up to its size is filled,
    // whatever node_code_text gives for that code. The function has no failure result and returns
    // 1 in every case.
    for (int code = 0; code < static_cast<int>(std::size(GV.keyword_texts)); code++)
        GV.keyword_texts[code] = node_code_text(code);
    return 1;
}

// Sets the built-in names to their English texts and reads the comments and filter labels from the
// resource strings. A later call puts "Time" back if another time name was set in between.
void init_builtin_names()
{
    set_builtin_time_name("Time");
    GV.time_step_name = "TIME STEP";
    GV.saveper_name = "SAVEPER";
    GV.initial_time_name = "INITIAL TIME";
    GV.final_time_name = "FINAL TIME";
    GV.noise_seed_name = "NOISE SEED";
    GV.noise_rng_name = "NOISE RNG";
    GV.recompute_data_name = "RECOMPUTE DATA";
    GV.simulation_pause_name = "SIMULATION PAUSE";
    GV.game_interval_name = "GAME INTERVAL";
    GV.max_threads_name = "MAX THREADS";

    GV.time_step_comment = GetResourceString(msg_time_step_comment);
    GV.saveper_comment = GetResourceString(msg_saveper_comment);
    GV.initial_time_comment = GetResourceString(msg_initial_time_comment);
    GV.final_time_comment = GetResourceString(msg_final_time_comment);

    // This text begins with the same characters as the view marker below, so code that compares
    // only the start of a line must test for this longer one first.
    GV.sketch_begin_marker = "\\\\\\---/// Sketch information - do not modify anything except names";
    GV.sketch_view_marker = "\\\\\\---///";
    GV.sketch_end_marker = ":L\x7F<%^E!@";

    // The compile-time rows hold message numbers, since the label texts are known only at run
    // time. Their order is the order of type_filters.
    static constexpr struct {
        int32_t code;
        int32_t message;
    } filter_rows[n_type_filters] = {
        {-1, 2211},          {LEVEL, 371},      {AUXILIARY, 368},   {EXG, 377},
        {INITIAL, 370},      {CONSTANT, 369},   {LOOKUP, 372},      {GROUP, 2515},
        {FVAR, 3842},        {CONSTRAINT, 3843}, {TEST_INPUT, 3844}, {TIME_BASE, 381},
        {GAMING_VAR, 2095},  {FCONST, 3845},    {STRING_VARIABLE, 380},
        {-2, 3846},          {-3, 2514},        {-4, 3847},
    };
    // Both arrays have n_type_filters rows, so one index serves both.
    for (int i = 0; i < n_type_filters; i++) {
        type_filters[i].code = filter_rows[i].code;
        type_filters[i].label = GetResourceString(filter_rows[i].message);
    }
}
