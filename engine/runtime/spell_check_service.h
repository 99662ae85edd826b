// The program's spelling checker as the classic spell-check dialogs reach it: one checker
// for the whole program, loaded from a dictionary file and used on the main thread only.
// Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tag_hblk_head;
typedef tag_hblk_head **model_hnd;

struct tag_spell_checker {
    // The folders dictionaries are looked for in, in order.
    std::vector<std::string> (*folders)();
    // Every dictionary of those folders that can be loaded, as full paths, in the order
    // they are offered.
    std::vector<std::string> (*dictionaries)();
    // Loads the dictionary at path in place of the loaded one; 1, or 0 with none loaded
    // (a file missing, or a name longer than a model keeps).
    int (*load)(const char *path);
    // Forgets the loaded dictionary and the words added to it.
    void (*release)();
    int (*loaded)();
    // 1 when the loaded dictionary rejects a word of name; 0 for the built-in names and
    // without a dictionary.
    int (*name_misspelt)(const char *name);
    // The words of name, in order.
    std::vector<std::string> (*name_words)(const char *name);
    // 1 when the loaded dictionary knows word; 0 without one.
    int (*accepts)(const char *word);
    // The dictionary's suggestions for word, best first; none without a dictionary.
    std::vector<std::string> (*suggest)(const char *word);
    // The loaded dictionary accepts word until it is released.
    void (*add)(const char *word);
    // name with each of its words equal to word replaced by replacement.
    std::string (*replace_word)(const char *name, const char *word, const char *replacement);
    // The texts the model's misspelt variable names are listed under (an enclosing double
    // quote dropped), in the model's sorted order; none without a dictionary.
    std::vector<std::string> (*misspelt_names)(model_hnd model);
    // The variable a listed name stands for: the name itself, else the name in double
    // quotes (*quoted then 1); 0 when neither is in the model.
    uint32_t (*find_listed)(model_hnd model, const char *name, int *quoted);
};
