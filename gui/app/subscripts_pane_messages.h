// Message keys of the subscripts pane and its settings.
#pragma once

constexpr long key_subscripts_settings_title = 5392;
