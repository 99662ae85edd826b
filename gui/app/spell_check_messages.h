// Message keys of spell checking and the model dictionary.
#pragma once

// Gives the texts of the spelling dialog and of the model dictionary their numbers, which come
// from several separate ranges, so neighbours here need not have neighbouring values.
constexpr long key_model_dictionary_title = 4951;
constexpr long key_model_words_label = 4946;
constexpr long key_model_word_remove = 12411;
constexpr long key_spell_title = 4934;
constexpr long key_spell_names_group = 4935;
constexpr long key_spell_names_label = 4936;
constexpr long key_spell_word_label = 4937;
constexpr long key_spell_replace_label = 4939;
constexpr long key_spell_suggestions_group = 4941;
constexpr long key_spell_replace = 3191;
constexpr long key_spell_ignore = 4943;
constexpr long key_spell_add = 4945;
// Adding a word has two texts: 4945 for the plain add and 4947 for adding to the model.
constexpr long key_spell_add_to_model = 4947;
constexpr long key_spell_model_dictionary = 12416;
constexpr long key_spell_no_dictionary = 5135;
// One message in two parts, 4952 and 4953; a change of wording has to keep both in step.
constexpr long key_spell_not_found_head = 4952;
constexpr long key_spell_not_found_tail = 4953;
constexpr long key_spell_dictionary_group = 12414;
constexpr long key_spell_dictionary_refused = 12415;
