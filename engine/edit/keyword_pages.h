// The documentation page of each keyword and built-in function of the equation language,
// for the equation editor's keyword help. Lookup only: opening a browser is the caller's.
#pragma once

#include <string>

// The page path (under the documentation site's base address) of word, compared with the
// keys as a whole and without regard to case after trimming white space from both ends.
// False when word is no key; *page is "" for the keys that have no page.
bool keyword_page(const std::string &word, std::string *page);

// The full address to open for word: base (ending in a slash) followed by its page. Empty
// when base is empty, word is no key or its key has no page, so nothing is opened then.
std::string keyword_page_address(const std::string &base, const std::string &word);

// word with white space (codes up to 126) removed from its end, then from its start; a
// character of code 127 or more stops the trimming from that side.
std::string trim_keyword(const std::string &word);
