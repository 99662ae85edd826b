// Path helpers: expanding engine file names, the working and model directories, and
// splitting, joining, shortening and relating "/"-separated paths.
#include "engine/runtime/paths.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/names.h"
#include "engine/runtime/pooled_preference.h"
#include "engine/runtime/scratch.h"

// The extra byte carries the terminating zero along. Results are built in local strings, so they
// need this copy to outlive the function that returns them.
static char *scratch_text(const std::string &text)
{
    char *copy = (char *)scratch_alloc(text.size() + 1);
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The cast keeps the table index in 0..255: where char is signed, a UTF-8 byte such as 0xC3 would
// otherwise index with -61.
static bool is_white(char c) { return char_class_table[(uint8_t)c] & char_white; }

const char *model_directory() { return pooled_preference(&tag_engine_preferences::model_folder); }

bool remember_model_directory(const char *dir)
{
    // Tested here because set_pooled_preference does not refuse: without a ready heap it still
    // goes on through engine_string_heap.
    if (!string_heap_ready()) return false;
    set_pooled_preference(&tag_engine_preferences::model_folder, dir);
    return true;
}

std::string struxel_directory()
{
    const char *text = pooled_preference(&tag_engine_preferences::struxel_path);
    return text ? text : "";
}

void set_struxel_directory(const char *folder) { set_pooled_preference(&tag_engine_preferences::struxel_path, folder); }

void forget_model_directory() { clear_pooled_preference(&tag_engine_preferences::model_folder); }

model_directory_scope::model_directory_scope(const char *dir) : before_(session_preferences().model_folder)
{
    // a text of its own, so that the one before stays for the scope's end
    if (string_heap_ready()) session_preferences().model_folder = hblk_heap_add_string(GV.engine_strings, dir, 0);
}

model_directory_scope::~model_directory_scope()
{
    uint32_t &off = session_preferences().model_folder;
    // off differs from before_ once the constructor or the scope's work has stored another place,
    // and that text is freed here. When the two are equal, freeing would destroy the very text
    // being restored.
    if (off != before_ && string_heap_ready()) hblk_heap_free(GV.engine_strings, off);
    off = before_;
}

char *current_directory()
{
    char buffer[1024];
    std::string dir = getcwd(buffer, sizeof buffer) ? buffer : "/tmp";
    if (dir.empty() || dir.back() != '/') dir += '/';
    return scratch_text(dir);
}

// "..", "." and separator runs of a joined name; the leading separator run is kept as is.
static std::string normalise_path(std::string s)
{
    // Comes first, since everything after it looks for "/" alone.
    for (char &c : s)
        if (c == '\\') c = '/';
    size_t lead = 0;
    while (lead < s.size() && s[lead] == '/') ++lead;

    // Used as a stack: "/m/sub/../x.dat" pushes m and sub, pops sub, pushes x.dat and gives
    // "/m/x.dat".
    std::vector<std::string> parts;
    bool ends_with_separator = false;
    size_t i = lead;
    while (i < s.size()) {
        size_t j = s.find('/', i);
        bool separated = j != std::string::npos;
        std::string part = s.substr(i, separated ? j - i : std::string::npos);
        // Only a ".." with a separator behind it counts, so "/m/.." keeps its last part. With
        // nothing left to pop, a rooted "/../a" becomes "/a" while a relative "../a" keeps its
        // "..", and the back() test stops a second ".." from popping a kept one.
        if (separated && part == "..") {
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (lead == 0) parts.push_back(part);  // nothing before it to remove
        } else if (!(separated && part == ".")) {
            parts.push_back(part);
        }
        if (!separated) { ends_with_separator = false; break; }
        ends_with_separator = true;
        i = j;
        while (i < s.size() && s[i] == '/') ++i;
    }
    std::string out = s.substr(0, lead);
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) out += '/';
        out += parts[k];
    }
    // With no parts left, "/../" is already "/" from the leading run; one more separator would
    // make it "//".
    if (ends_with_separator && !parts.empty()) out += '/';
    return out;
}

char *expand_path(const char *folder, const char *name)
{
    if (!name) return nullptr;
    std::string s = name;
    if (name[0] == '%') {
        const char *close = strchr(name + 1, '%');
        const char *slash = strchr(name, '/');
        // slash is the first one in name, so the variable's name cannot contain a separator. With
        // HOME=/home/u, "%HOME%/x" becomes "/home/u" plus "/x"; when the variable is unset or
        // empty, the text stays literal and is joined below as a relative name.
        if (close && slash && close < slash && close[1] == '/') {
            std::string variable(name + 1, close);
            const char *value = getenv(variable.c_str());
            if (value && *value) s = std::string(value) + (close + 1);
        }
    }
    // Tested after the replacement, so a variable with a relative value is joined behind the
    // folder too. An empty name gives the folder itself.
    if (s.empty() || s[0] != '/') {
        std::string prefix;
        if (folder && *folder) prefix = folder;
        else if (const char *model = model_directory()) prefix = model;
        else prefix = current_directory();
        if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
        s = prefix + s;
    }
    return scratch_text(normalise_path(s));
}

char *path_basename(const char *path)
{
    if (!path) return nullptr;
    const char *slash = strrchr(path, '/');
    return scratch_strdup(slash ? slash + 1 : path);
}

char *abbreviate_path(const char *path, int max_length)
{
    if (!path) return nullptr;
    std::string full = path;
    if (!strchr(path, '/')) {
        const char *dir = model_directory();
        full = std::string(dir ? dir : current_directory()) + full;
    }
    int length = (int)full.size();
    if (max_length < 1 || length <= max_length) return scratch_text(full);
    int last_slash = (int)full.rfind('/');
    // The tail counts its slash. For 50 bytes with the last slash at 40 and max_length 30, the
    // tail is 10 and keep is 20: 17 leading bytes, "..." and the tail make 30.
    int tail_length = length - last_slash;
    int keep = max_length - tail_length;
    // This minimum outweighs max_length: a tail of 10 under a limit of 10 still gives 5 + 3 + 10 =
    // 18 bytes.
    if (keep < 8) keep = 8;
    if (keep >= last_slash) return scratch_text(full);
    return scratch_text(full.substr(0, keep - 3) + "..." + full.substr(last_slash));
}

char *path_is_below(const char *dir, const char *path)
{
    if (!path) return nullptr;
    if (!dir) dir = model_directory();
    size_t n = dir ? strlen(dir) : 0;
    if (n == 0 || strncmp(dir, path, n) != 0) return scratch_strdup(path);
    const char *rest = path + n;
    // Lets dir come with or without its final "/": both "/m/" and "/m" turn "/m/a.dat" into
    // "a.dat".
    if (*rest == '/') ++rest;
    return scratch_strdup(rest);
}

char *join_path(const char *dir, const char *name, char **out_dir, char **out_name, char **out_full)
{
    if (!name) return nullptr;
    if (!dir) dir = model_directory();
    if (!dir || !*dir) dir = current_directory();

    const char *start = name;
    while (*start && is_white(*start)) ++start;
    const char *end = start + strlen(start);
    while (end > start && is_white(end[-1])) --end;
    std::string bare(start, end);

    // A name with a separator may lead out of dir, so it is expanded and split again: against
    // "/m/", "sub/../x.dat" comes back as "x.dat", but "sub/x.dat" as "/m/sub/x.dat".
    if (bare.find('/') != std::string::npos) {
        char *full = expand_path(dir, bare.c_str());
        const char *slash = strrchr(full, '/');
        char *dir_part = scratch_text(std::string((const char *)full, slash + 1));
        char *name_part = scratch_strdup(slash + 1);
        if (out_full) *out_full = full;
        if (out_dir) *out_dir = dir_part;
        if (out_name) *out_name = name_part;
        return compare_nocase(dir, dir_part) == 0 ? name_part : full;
    }
    // A bare name is joined as it stands, without expand_path. out_dir receives dir as given, even
    // when full needed a separator added.
    std::string full = dir;
    if (full.back() != '/') full += '/';
    full += bare;
    char *name_part = scratch_text(bare);
    if (out_dir) *out_dir = scratch_strdup(dir);
    if (out_full) *out_full = scratch_text(full);
    if (out_name) *out_name = name_part;
    return name_part;
}

char *path_copy(const char *path, int) { return path ? scratch_strdup(path) : nullptr; }

// A relative path is taken from the model folder when one is set, not from the present working
// directory, because expand_path gets no folder. The model folder itself stays as it was.
int change_directory(const char *path)
{
    char *expanded = expand_path(nullptr, path);
    if (!expanded) return -1;
    return chdir(expanded) == 0 ? 0 : -1;
}

char *to_forward_slashes(const char *path)
{
    if (!path) return nullptr;
    char *copy = scratch_strdup(path);
    for (char *p = copy; *p; ++p)
        if (*p == '\\') *p = '/';
    return copy;
}
