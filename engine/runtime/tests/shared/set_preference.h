// How a test changes a preference of the session it runs in: one road, named by the field
// (set_preference(&tag_engine_preferences::icon_size, 2)), so that no test writes into the
// record by hand and a heap text has one owner. What a test sets is put back when the test
// ends (session_per_test.cpp), but for the heap texts and the texts in the string heap,
// which a test that changes them sets back itself.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/runtime/session_record.h"
#include "engine/runtime/yfont.h"

// One field.
template <class Field, class Value>
void set_preference(Field tag_engine_preferences::*field, Value &&value)
{
    session_preferences().*field = static_cast<Value &&>(value);
}

// One element of a field that holds several (the four "print_options", a font of three).
template <class Field, size_t count, class Value>
void set_preference(Field (tag_engine_preferences::*field)[count], size_t index, Value &&value)
{
    if (index >= count) abort();
    (session_preferences().*field)[index] = static_cast<Value &&>(value);
}

// A heap text (the print caption, the printer's name): a copy of `text` is kept and the old
// one freed after the copy, so that `text` may be the old one; null for none.
inline void set_preference_text(char *tag_engine_preferences::*field, const char *text)
{
    char *&kept = session_preferences().*field;
    char *copy = text ? strdup(text) : nullptr;
    free(kept);
    kept = copy;
}

// A face of 32 bytes (the variables' face), cut to 31 characters as the settings file reads it.
inline void set_preference_face(char (tag_engine_preferences::*field)[font_face_bytes], const char *face)
{
    snprintf(session_preferences().*field, font_face_bytes, "%s", face);
}

// The face or the size of one font of a field that holds several; the rest of it stays.
template <size_t count>
void set_preference_font_face(yfont (tag_engine_preferences::*field)[count], size_t index, const char *face)
{
    yfont font = (session_preferences().*field)[index];
    snprintf(font.face, sizeof font.face, "%s", face);
    set_preference(field, index, font);
}
template <size_t count>
void set_preference_font_size(yfont (tag_engine_preferences::*field)[count], size_t index, int size)
{
    yfont font = (session_preferences().*field)[index];
    font.size = static_cast<int8_t>(size);
    set_preference(field, index, font);
}

// A copy taken earlier with what a put-back keeps as it is now: the heap texts and the texts
// in the string heap, as the ones the copy holds may have been freed since (set them with the
// setters above, or a string-heap text with set_pooled_preference), and the display's
// metrics, which the first classic window records once for the program's life.
inline tag_engine_preferences preferences_to_put_back(const tag_engine_preferences &kept)
{
    const tag_engine_preferences &now = session_preferences();
    tag_engine_preferences back = kept;
    for (char *tag_engine_preferences::*text : {&tag_engine_preferences::print_caption, &tag_engine_preferences::printer_name})
        back.*text = now.*text;
    for (uint32_t tag_engine_preferences::*text :
         {&tag_engine_preferences::model_folder, &tag_engine_preferences::backup_folder, &tag_engine_preferences::io_object_tool,
          &tag_engine_preferences::struxel_path, &tag_engine_preferences::lumadoc_path})
        back.*text = now.*text;
    memcpy(back.system_metrics, now.system_metrics, sizeof back.system_metrics);
    return back;
}

// Whether the preferences differ from a copy taken earlier in what a put-back brings back.
inline bool preferences_changed_since(const tag_engine_preferences &kept)
{
    const tag_engine_preferences back = preferences_to_put_back(kept);
    return memcmp(&back, &session_preferences(), sizeof back) != 0;
}

// Puts a copy taken earlier back over the preferences, but for what preferences_to_put_back
// keeps.
inline void put_back_preferences(const tag_engine_preferences &kept)
{
    // written only when something changed, as a worker a test left parked may still read them
    if (preferences_changed_since(kept)) session_preferences() = preferences_to_put_back(kept);
}

// The preferences a suite's set-up makes for its tests (an engine start, the defaults, the
// classic toolkit), which the set-up needs itself as it reads a shared model: the set-up
// makes them between begin() and end(), which leaves the session as it found it, and each
// test starts with them through use() in its SetUp.
class suite_preferences {
public:
    void begin() { before_ = session_preferences(); }
    void end()
    {
        made_ = session_preferences();
        put_back_preferences(before_);
    }
    void use() const { put_back_preferences(made_); }

private:
    tag_engine_preferences before_{}, made_{};
};
