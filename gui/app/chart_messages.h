// Message keys of the chart layer (texts in messages.tsv, joined to these keys in the
// message key table).
#pragma once

constexpr long key_chart_several_variables = 105000;
