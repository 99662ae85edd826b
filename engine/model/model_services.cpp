// The toolkit-GUI switch of the model store.
#include "engine/model/model_services.h"

#include "engine/runtime/gv.h"

bool toolkit_gui_active() { return session_preferences().toolkit_gui != 0; }
