// Message keys of spell checking and the model dictionary.
#pragma once

constexpr long key_model_dictionary_title = 4951;
constexpr long key_model_words_label = 4946;
constexpr long key_model_word_remove = 12411;
