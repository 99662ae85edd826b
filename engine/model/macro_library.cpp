// The text of the built-in macros that library function names (SMOOTH, DELAY3, NPV ...)
// stand for, parsed into a model the first time the model names one of them.
#include "engine/model/macros.h"

namespace {

// Macro i spans the lines from library_starts[i] up to library_starts[i + 1]; the numbers
// are the function codes of the library rows of the built-in table.
const char *const library_lines[] = {
    // 0 DELAY1
    ":MACRO: DELAY1(IN,DEL)",
    "DELAY1=LV1/DEL~in~|",
    "LV1=INTEG(IN-DELAY1,IN*DEL)~in*del~|",
    ":END OF MACRO:",
    // 1 DELAY1I
    ":MACRO: DELAY1I(IN,DEL,INI)",
    "DELAY1I=LV1/DEL~in~|",
    "LV1=INTEG(IN-DELAY1I,INI*DEL)~in*del~|",
    ":END OF MACRO:",
    // 2 DELAY3
    ":MACRO: DELAY3(IN,DEL)",
    "DELAY3=LV3/DL~in~|",
    "LV3=INTEG(RT2-DELAY3,DL*IN)~in*del~|",
    "RT2=LV2/DL~in~|",
    "LV2=INTEG(RT1-RT2,LV3)~in*del~|",
    "RT1=LV1/DL~in~|",
    "LV1=INTEG(IN-RT1,LV3)~in*del~|",
    "DL=DEL/3~del~|",
    ":END OF MACRO:",
    // 3 DELAY3I
    ":MACRO: DELAY3I(IN,DEL,INI)",
    "DELAY3I=LV3/DL~in~|",
    "LV3=INTEG(RT2-DELAY3I,INI*DL)~in*del~|",
    "RT2=LV2/DL~in~|",
    "LV2=INTEG(RT1-RT2,LV3)~in*del~|",
    "RT1=LV1/DL~in~|",
    "LV1=INTEG(IN-RT1,LV3)~in*del~|",
    "DL=DEL/3~del~|",
    ":END OF MACRO:",
    // 4 DELAYP
    ":MACRO: DELAYP(IN,DEL:PPL)",
    "DELAYP=LV3/DL~in~|",
    "PPL=LV3+LV2+LV1~in*del~|",
    "LV3=INTEG(RT2-DELAYP,DL*IN)~in*del~|",
    "RT2=LV2/DL~in~|",
    "LV2=INTEG(RT1-RT2,LV3)~in*del~|",
    "RT1=LV1/DL~in~|",
    "LV1=INTEG(IN-RT1,LV3)~in*del~|",
    "DL=DEL/3~del~|",
    ":END OF MACRO:",
    // 5 FORECAST
    ":MACRO: FORECAST(in,at,hor)",
    "FORECAST=in*(1+trd*hor)~in~|",
    "trd=ZIDZ(in-av,at*av)~1/at~|",
    "av=INTEG((in-av)/at,in)~in~|",
    ":END OF MACRO:",
    // 6 NPV
    ":MACRO: NPV(str,dr,in,f)",
    "NPV=(NCUM+str*TIME STEP$*df)*f~str/dr~|",
    "NCUM=INTEG(str*df,in)~str/dr~|",
    "df=INTEG(-df*dr/(1+dr*TIME STEP$),1)~Dmnl~|",
    ":END OF MACRO:",
    // 7 NPVE
    ":MACRO: NPVE(str,dr,in,f)",
    "NPVE=(NCUM+str*TIME STEP$*df)*f~str/dr~|",
    "NCUM=INTEG(str*df,in)~str/dr~|",
    "df=INTEG(-df*dr/(1+dr*TIME STEP$),1/(1+dr*TIME STEP$))~Dmnl~|",
    ":END OF MACRO:",
    // 8 SMOOTH
    ":MACRO: SMOOTH(IN,ST)",
    "SMOOTH=INTEG((IN-SMOOTH)/ST,IN)~IN~|",
    ":END OF MACRO:",
    // 9 SMOOTH3
    ":MACRO: SMOOTH3(IN,ST)",
    "SMOOTH3=INTEG((LV2-SMOOTH3)/DL,IN)~IN~|",
    "LV2=INTEG((LV1-LV2)/DL,IN)~IN~|",
    "LV1=INTEG((IN-LV1)/DL,IN)~IN~|",
    "DL=ST/3~ST~|",
    ":END OF MACRO:",
    // 10 SMOOTH3I
    ":MACRO: SMOOTH3I(IN,ST,INI)",
    "SMOOTH3I=INTEG((LV2-SMOOTH3I)/DL,INI)~IN~|",
    "LV2=INTEG((LV1-LV2)/DL,INI)~INI~|",
    "LV1=INTEG((IN-LV1)/DL,INI)~IN~|",
    "DL=ST/3~ST~|",
    ":END OF MACRO:",
    // 11 SMOOTHI
    ":MACRO: SMOOTHI(IN,ST,INI)",
    "SMOOTHI=INTEG((IN-SMOOTHI)/ST,INI)~IN~|",
    ":END OF MACRO:",
    // 12 TREND
    ":MACRO: TREND(in,at,ini)",
    "TREND=ZIDZ(in-avval,at*ABS(avval))~1/at~|",
    "avval=INTEG((in-avval)/at,in/(1+ini*at))~in~|",
    ":END OF MACRO:",
    // 13 NORMAL CDF
    ":MACRO: NORMAL CDF(x)",
    "NORMAL CDF = IF THEN ELSE(x >= 0, (1 - c * exp( -x * x / 2 ) * t * ( t *( t * ( t * ( t * b5 + b4 ) + b3 ) "
    "+ b2 ) + b1 )), ( c * exp( -x * x / 2 ) * t * ( t *( t * ( t * ( t * b5 + b4 ) + b3 ) + b2 ) + b1 )) ) ~ "
    "dmnl ~ |",
    "c = 0.398942 ~ dmnl ~ |",
    "t = IF THEN ELSE( x >= 0, 1/(1+p*x), 1/(1-p*x)) ~ dmnl ~ |",
    "b5 = 1.33027 ~ dmnl ~ |",
    "b4 = -1.82126 ~ dmnl ~ |",
    "b3 = 1.78148 ~ dmnl ~ |",
    "b2 = -0.356564 ~ dmnl ~ |",
    "b1 = 0.319382 ~ dmnl ~ |",
    "p = 0.231642 ~ dmnl ~ |",
    ":END OF MACRO:",
    // 14 RANDOM PINK NOISE
    ":MACRO: RANDOM PINK NOISE(mean, std deviation, correlation time, seed)",
    "RANDOM PINK NOISE = INTEG(updating pink noise,mean+std deviation*RANDOM NORMAL(-6,6,0,1,seed)) ~ mean ~ |",
    "updating pink noise = (scaled white noise-RANDOM PINK NOISE)/correlation time ~ mean/correlation time ~ |",
    "scaled white noise =mean+white noise*std deviation*SQRT((2-time step$/correlation time)/(time "
    "step$/correlation time)) ~ mean ~ |",
    "white noise = RANDOM NORMAL(-6,6,0,1,seed) ~ dmnl ~ |",
    ":END OF MACRO:",
};

// Entry i is the number of array elements before macro i, and the closing 90 is the end of the
// last macro, so sixteen offsets serve the fifteen macros 0 to 14. An element is whatever stands
// between two commas: the NORMAL CDF equation is written as three adjacent literals that the
// compiler joins into one, so that macro counts 11 elements, from 73 up to 84. Adding a line to a
// macro means raising each later offset by one; adding a macro also means raising
// n_library_macros, since entries left out of the list would become 0.
constexpr int library_starts[n_library_macros + 1] = {0, 4, 8, 17, 26, 36, 41, 46, 51, 54, 60, 66, 69, 73, 84, 90};
// This compares the total alone. A line moved from one macro to its neighbour keeps the count at
// 90, so the offset between the two has to be corrected by hand.
static_assert(sizeof(library_lines) / sizeof(library_lines[0]) == 90, "keep in step with library_starts");

}  // namespace

// Hands out a view into the static table and copies nothing: the caller gets a pointer to the
// macro's first line and the number of lines from there. For index 8 (SMOOTH) that is
// library_lines + 51 and 54 - 51 = 3 lines. The pointers stay valid for the whole run.
int macro_library_lines(int index, const char *const **lines)
{
    // A count of 0 means there is no such macro, and *lines is then left as it was, so the caller
    // must look at the count before using the pointer.
    if (index < 0 || index >= n_library_macros) return 0;
    *lines = library_lines + library_starts[index];
    // The last macro needs no special case because of the closing offset: index 14 gives 90 - 84 =
    // 6.
    return library_starts[index + 1] - library_starts[index];
}
