// Message keys of the live slider settings dialog.
#pragma once

// Numbers the dialog's labels, its question and its range error from 106054 to 106064, with the
// text for missing units set apart at 106067.
constexpr long key_sls_title = 106054;
constexpr long key_sls_element_box = 106055;
constexpr long key_sls_value = 106056;
constexpr long key_sls_minimum = 106057;
constexpr long key_sls_maximum = 106058;
constexpr long key_sls_increment = 106059;
constexpr long key_sls_reset_help = 106060;
constexpr long key_sls_apply_to_equation = 106061;
constexpr long key_sls_save_element_question = 106062;
// The error for a maximum below the minimum, a text apart from both field labels.
constexpr long key_sls_max_below_min = 106063;
constexpr long key_sls_caption = 106064;
constexpr long key_sls_no_units = 106067;
