// Engine file names: "/"-separated UTF-8 paths. Expanding a name (environment prefix,
// relative names against the model folder, "..", "." and separators) and the helpers that
// split, join, shorten and relate paths. Every result is a new text in scratch memory,
// which callers never free.
#pragma once

#include <cstdint>
#include <string>

// The folder of the open model file, with a trailing "/"; null when none is set. Its text
// lives in the engine's string heap, and only the functions below set it.
const char *model_directory();

// Makes dir (ending in "/") the model folder, in place of the one before; false when the
// engine's string heap is not there to hold it.
bool remember_model_directory(const char *dir);

// Forgets the model folder and frees its text: relative names resolve against the working
// directory again.
void forget_model_directory();

// The model folder is dir for the scope's life and the one before it afterwards: a model
// file read on its own resolves its names against its own folder. Whatever the scope's
// work made the folder meanwhile goes with it.
class model_directory_scope {
public:
    explicit model_directory_scope(const char *dir);
    ~model_directory_scope();
    model_directory_scope(const model_directory_scope &) = delete;
    model_directory_scope &operator=(const model_directory_scope &) = delete;

private:
    uint32_t before_;  // the text's place in the string heap, 0 for none
};

// The folder of the struxel library the user chose, as set (a trailing "/" when the settings
// gave one); empty when none is set.
std::string struxel_directory();
// Makes folder the struxel library's folder; an empty one clears it.
void set_struxel_directory(const char *folder);

// The working directory with a trailing "/" ("/tmp/" when it cannot be read).
char *current_directory();

// A leading %NAME% directly followed by "/" is replaced by the environment variable NAME
// when it is set and not empty. A name not starting with "/" is joined behind folder, or
// else the model folder, or else the working directory. Then "../" removes the component
// before it, "./" is dropped, "\" becomes "/" and runs of separators collapse to one,
// except a run at the very start. Null for a null name.
char *expand_path(const char *folder, const char *name);

// The part after the last "/", or the whole text when there is none. Null for null.
char *path_basename(const char *path);

// A path for display: a bare name is completed with the model (or working) directory; a
// result longer than max_length keeps its final "/" part whole and puts "..." in front of
// it, keeping at least 5 leading characters. max_length < 1 never shortens.
char *abbreviate_path(const char *path, int max_length);

// The remainder of path behind dir (without a leading "/") when dir is a byte-wise prefix
// of path, else the whole path. A null dir means the model directory.
char *path_is_below(const char *dir, const char *path);

// Resolves name (white space around it removed) against dir (null: the model directory,
// then the working directory). Returns the bare name when the file lies directly in dir,
// else the full expanded path; null for a null name. Each out pointer may be null; they
// receive the directory (with "/" at the end for an expanded name), the bare name and the
// full path. dir must end in "/" for a full path inside it to come back as a bare name.
char *join_path(const char *dir, const char *name, char **out_dir, char **out_name, char **out_full);

// A scratch copy of path; length is not used.
char *path_copy(const char *path, int length);

// Changes the working directory to the expanded path: 0 on success, -1 on failure.
int change_directory(const char *path);

// A scratch copy in which every "\" is "/".
char *to_forward_slashes(const char *path);
