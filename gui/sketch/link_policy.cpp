// The decision what a comment's link may open, and the remembered answers.
#include "gui/sketch/link_policy.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/runtime/file_kinds.h"
#include "engine/runtime/link_opener.h"

namespace {
// Text of only blanks gives an empty string: find_first_not_of then returns npos, and the test on
// a keeps the substr from being reached. For " \ta.mdl\n" a is 2 and b is 6, so five characters
// stay.
std::string trimmed(const std::string &text)
{
    size_t a = text.find_first_not_of(" \t\r\n"), b = text.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// "mailto:" is tested on its own because such an address has no "//" after its colon. The prefix
// must stand at the very start, so decide_link passes trimmed text.
bool is_address(const std::string &text)
{
    return text.find("://") != std::string::npos || strncasecmp(text.c_str(), "mailto:", 7) == 0;
}

bool ends_with_nocase(const std::string &text, const char *tail)
{
    size_t n = strlen(tail);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, tail) == 0;
}

// The kinds the program opens as a model: text and binary models and their packed forms.
bool is_model_kind(int kind) { return kind == file_kind_binary_model || kind == file_kind_model_text || kind == 11 || kind == 19; }

tag_link_decision decide_address(const std::string &address)
{
    tag_link_decision d;
    d.target = address;
    size_t colon = address.find(':');
    // Without a colon the scheme stays empty, which matches none of the allowed names and leads to
    // a refusal.
    std::string scheme = colon == std::string::npos ? std::string() : address.substr(0, colon);
    for (char &c : scheme) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    bool plain = true;  // no blanks or control characters that an opener could read otherwise
    // The unsigned type matters: where char is signed, the bytes of UTF-8 letters would be
    // negative, fall below the blank and be taken for control characters.
    for (unsigned char c : address) plain = plain && c > ' ' && c != 0x7F;
    bool allowed = scheme == "http" || scheme == "https" || scheme == "mailto";
    // "http:" alone is refused: its colon is at 4 and the size is 5, so nothing follows the
    // scheme.
    bool has_rest = colon != std::string::npos && colon + 1 < address.size();
    d.verdict = allowed && plain && has_rest ? link_ask_open_web : link_refuse_scheme;
    return d;
}
}  // namespace

tag_link_decision decide_link(const std::string &argument, bool web, const std::string &model_folder)
{
    std::string text = trimmed(argument);
    if (web || is_address(text)) return decide_address(text);
    tag_link_decision d;
    d.target = text;
    // From here on each early return relies on the verdict a new decision starts with,
    // link_refuse_missing.
    if (text.empty()) return d;
    std::string path = text;
    if (path[0] != '/' && !model_folder.empty())
        path = model_folder + (model_folder.back() == '/' ? "" : "/") + path;
    char resolved[PATH_MAX];
    // With symbolic links followed, the kind, the mode bits and the suffix below are those of the
    // real file, not of the link's name. For a file that does not exist yet realpath fails and the
    // joined path stays.
    if (realpath(path.c_str(), resolved)) path = resolved;
    d.target = path;
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    const int kind = file_kind_of(path.c_str(), -1);
    // a run data link names the file a simulation writes: it need not exist yet
    const bool run_data = kind == file_kind_run_data || kind == file_kind_run_data_x;
    if (exists ? !S_ISREG(st.st_mode) : !run_data) return d;
    // This comes before the choice by kind, so a model or run data file with an execute bit is
    // refused too. The ".desktop" suffix is enough without such a bit.
    if ((exists && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) || ends_with_nocase(path, ".desktop")) {
        d.verdict = link_refuse_program;
        return d;
    }
    switch (kind) {
    case file_kind_run_data:
    case file_kind_run_data_x: d.verdict = link_ask_simulate; break;
    default: d.verdict = is_model_kind(kind) ? link_open_model : link_ask_open_file; break;
    }
    return d;
}

std::string link_opener_command()
{
    const char *named = named_link_opener();
    return named ? named : "xdg-open";
}

bool tag_link_approvals::approved(const void *model, const std::string &target)
{
    // Approvals belong to one model pointer. Asking for another model drops them before the
    // lookup, so an answer given for one model does not count for the next.
    if (model != m_model) forget();
    return m_targets.count(target) != 0;
}

void tag_link_approvals::approve(const void *model, const std::string &target)
{
    if (model != m_model) forget();
    // forget() has set m_model to null, so it must be set here, or the next approved() call would
    // drop the target just added.
    m_model = model;
    m_targets.insert(target);
}
