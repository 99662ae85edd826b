// A second store of the engine's preferences on the toolkit's file configuration: the
// settings file beside the engine's own in the settings folder, read key by key into the
// fields of the preference record, and the built-in defaults of those fields. The program
// keeps its preferences in the engine's settings file; this store reads another file in
// the same form of keys.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/fileconf.h>
#include <wx/string.h>

class wxPelgorFileConfig : public wxFileConfig {
public:
    using wxFileConfig::wxFileConfig;
    ~wxPelgorFileConfig() override;
};

// Owns the configuration object; null until CreateSettingsConfig.
using settings_config_holder = std::unique_ptr<wxPelgorFileConfig>;

// GetSettingsFolder followed by "Pelgor Nilo settings.ini".
wxString GetSettingsFileName();

// Makes a new configuration object on the settings file (the old one goes first), under
// the application name "Pelgor Nilo" and the program's vendor name. Returns 1.
int CreateSettingsConfig(settings_config_holder &holder);

// Creates the configuration object and reads its 89 keys into session_preferences(): a byte
// option a key does not hold becomes 0, an owned text empty, a pooled text none and the
// default variable face empty; whole numbers, decimals and fonts without their key keep
// their values. "DefaultIOObjectType", which has no field, goes to *ioObjectType when the
// file holds it. Writes nothing back. Returns 0.
int ReadSettingsConfig(settings_config_holder &holder, int32_t *ioObjectType = nullptr);

// Gives the preference fields the store reads their built-in defaults; the fonts keep
// theirs, and fields without a default (the start-up panels, the tool of new output
// objects) are left alone.
void SetDefaultPreferences();
