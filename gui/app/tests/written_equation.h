// The equations of one variable as the model file writes them, with tabs, line breaks and
// runs of blanks folded into single blanks and the units and comment cut off: a form the
// window tests compare against a plain expected text.
#pragma once

#include <string>

#include "engine/model/tests/written_equations.h"

namespace test_support {

inline std::string written_equation(model_hnd model, uint32_t sym)
{
    std::string out = model_test::written_equations(model, sym);
    return out.substr(0, out.find('~'));
}

}  // namespace test_support
