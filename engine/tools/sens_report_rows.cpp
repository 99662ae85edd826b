// The report's rows of a loaded sensitivity-to-all run.
#include "engine/tools/sens_report.h"

int sens_report_rows(int, std::vector<tag_sens_report_row> *rows, std::vector<std::string> *payoff_lines)
{
    rows->clear();
    payoff_lines->clear();
    return -1;
}
