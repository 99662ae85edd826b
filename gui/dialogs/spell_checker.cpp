// The spelling checker and the dictionary listing.
#include "gui/dialogs/spell_checker.h"

#include <algorithm>

#include <hunspell.hxx>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include "gui/dialogs/spell_check_words.h"

namespace {
// Only the extension changes: "/d/en_US.dic" gives "/d/en_US.aff".
wxString affix_path(const wxString &dic_path)
{
    wxFileName affix(dic_path);
    affix.SetExt(wxS("aff"));
    return affix.GetFullPath();
}

bool is_utf8(const wxString &encoding) { return encoding.Upper() == wxS("UTF-8") || encoding.Upper() == wxS("UTF8"); }
}  // namespace

std::vector<wxString> SpellDictionaryFolders(const wxString &stored, const wxString &dataFolder)
{
    std::vector<wxString> folders;
    // The '\0' switches off wxSplit's escape character, by default a backslash, so a backslash in
    // a folder name is kept.
    for (wxString part : wxSplit(stored, ':', '\0')) {
        part.Trim(true).Trim(false);
        if (!part.empty()) folders.push_back(part);
    }
    // A list of nothing but blanks and colons counts as empty too.
    if (folders.empty()) folders = {dataFolder, wxS("/usr/share/hunspell")};
    return folders;
}

std::vector<wxString> ListSpellDictionaries(const std::vector<wxString> &folders)
{
    std::vector<wxString> found;
    for (const wxString &folder : folders) {
        if (!wxDirExists(folder)) continue;
        wxArrayString files;
        // wxDIR_FILES without wxDIR_DIRS keeps the search out of subfolders.
        wxDir::GetAllFiles(folder, &files, wxS("*.dic"), wxDIR_FILES);
        std::vector<wxString> here(files.begin(), files.end());
        // The files come in no promised order. Each folder is sorted by itself, which keeps the
        // folders in the caller's order.
        std::sort(here.begin(), here.end());
        for (const wxString &path : here)
            if (wxFileExists(affix_path(path))) found.push_back(path);
    }
    return found;
}

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

// The old dictionary is released before the new one is checked, so a failed load also loses the
// previous dictionary and the words added to it.
bool SpellChecker::Load(const wxString &dic_path)
{
    Release();
    wxString affix = affix_path(dic_path);
    // The limit counts UTF-8 bytes of the file name with its extension, not characters and not the
    // folder: 149 bytes pass, 150 fail.
    if (wxFileName(dic_path).GetFullName().utf8_str().length() > spell_dictionary_name_limit) return false;
    if (!wxFileExists(dic_path) || !wxFileExists(affix)) return false;
    m_checker = std::make_unique<Hunspell>(affix.fn_str(), dic_path.fn_str());
    m_encoding = wxString::FromUTF8(m_checker->get_dict_encoding().c_str());
    return true;
}

void SpellChecker::Release()
{
    m_checker.reset();
    m_encoding.clear();
}

// An empty m_encoding is treated as UTF-8, here and in Decode, so the two stay each other's
// reverse.
bool SpellChecker::Encode(const wxString &word, std::string *bytes) const
{
    if (is_utf8(m_encoding) || m_encoding.empty()) {
        *bytes = std::string(word.utf8_str());
        return true;
    }
    wxCSConv conv(m_encoding);
    // An encoding wxWidgets does not know makes each word fail here, and Accepts then rejects it.
    if (!conv.IsOk()) return false;
    wxCharBuffer buffer = word.mb_str(conv);
    // an unwritable character gives an empty buffer for a non-empty word
    if (!buffer.data() || (buffer.length() == 0 && !word.empty())) return false;
    *bytes = std::string(buffer.data(), buffer.length());
    return true;
}

wxString SpellChecker::Decode(const std::string &bytes) const
{
    if (is_utf8(m_encoding) || m_encoding.empty()) return wxString::FromUTF8(bytes.c_str());
    return wxString(bytes.c_str(), wxCSConv(m_encoding));
}

bool SpellChecker::Accepts(const wxString &word)
{
    std::string bytes;
    // The order matters: the pointer is tested before it is used, and bytes is filled before spell
    // reads it.
    return m_checker && Encode(word, &bytes) && m_checker->spell(bytes);
}

// The first rejected word decides. A name of separators alone has no words and is not misspelt.
bool SpellChecker::IsNameMisspelt(const wxString &name)
{
    if (!m_checker || IsSpellExemptName(name)) return false;
    for (const wxString &word : SplitNameWords(name))
        if (!Accepts(word)) return true;
    return false;
}

std::vector<wxString> SpellChecker::Suggest(const wxString &word)
{
    std::vector<wxString> out;
    std::string bytes;
    // A word the encoding cannot hold gets an empty list, the same answer as having no dictionary.
    if (!m_checker || !Encode(word, &bytes)) return out;
    for (const std::string &suggestion : m_checker->suggest(bytes)) out.push_back(Decode(suggestion));
    return out;
}

// Without a dictionary, or when the word cannot be encoded, nothing is added and the caller is not
// told.
void SpellChecker::Add(const wxString &word)
{
    std::string bytes;
    if (m_checker && Encode(word, &bytes)) m_checker->add(bytes);
}
