// The per-model store of the text lines that a binary model file carries.
#include "engine/model/embedded_model_text.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

// Models are opened on the engine's worker as well as on the main thread: the lock guards
// the map, while each model's record belongs to whoever holds that model. std::map keeps
// a record in place when other models' records come and go.
std::mutex store_mutex;
std::map<model_hnd, tag_embedded_text> store;

}  // namespace

int set_embedded_model_text(model_hnd model, const char *const *lines, int n_lines)
{
    if (!model || n_lines < 0 || (n_lines > 0 && !lines)) return 0;
    tag_embedded_text text;
    text.lines.reserve(static_cast<size_t>(n_lines));
    for (int i = 0; i < n_lines; ++i) {
        if (!lines[i]) return 0;
        size_t n = std::strlen(lines[i]);
        if (n > embedded_line_max) return 0;
        text.lines.emplace_back(lines[i], n);
    }
    std::lock_guard<std::mutex> hold(store_mutex);
    if (n_lines == 0) store.erase(model);
    else store[model] = std::move(text);
    return 1;
}

const tag_embedded_text *embedded_model_text(model_hnd model)
{
    std::lock_guard<std::mutex> hold(store_mutex);
    auto it = store.find(model);
    return it == store.end() ? nullptr : &it->second;
}

void release_embedded_model_text(model_hnd model)
{
    std::lock_guard<std::mutex> hold(store_mutex);
    store.erase(model);
}
