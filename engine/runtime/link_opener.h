// The opener of files and addresses that the environment names: PELGOR_LINK_OPENER, where
// tests put a script that records what it is given. Plain C++, for the windows and for the
// link policy alike.
#pragma once

#include <cstdlib>

// The named opener, or null when the environment names none.
inline const char *named_link_opener()
{
    const char *named = std::getenv("PELGOR_LINK_OPENER");
    return named && *named ? named : nullptr;
}
