// The program-wide set of 16 custom colours as the toolkit's colour dialog sees them: colour
// data that starts out holding the set, and the two transfers between the set and any
// colour data. The set itself lives in the engine's preferences (red in the low byte).
#pragma once

#include <wx/colourdata.h>

// Sets custom colour i of data to entry i of the program's set, for i from 0 to 15.
void LoadCustomColours(wxColourData &data);
// Takes the 16 custom colours of data as the program's set and writes them to the settings
// file at once (a black one removes its key). When the settings file cannot be read, the
// engine reports it and the set in memory still changes.
void StoreCustomColours(const wxColourData &data);

class wxPelgorColourData : public wxColourData {
public:
    wxPelgorColourData();
    static void StoreCustomColours(const wxColourData &data) { ::StoreCustomColours(data); }
};
