// A setting changed for a scope through its owner's setter, which returns the value before;
// that value comes back when the scope ends, so work that changes a mode around itself
// cannot forget to put it back, whichever way it leaves.
#pragma once

template <typename T, T (*Set)(T)>
class [[nodiscard]] setting_scope {
public:
    explicit setting_scope(T value) : before_(Set(value)) {}
    ~setting_scope() { Set(before_); }
    // Changes the setting again inside the scope; the end still puts back the first value.
    void set(T value) { Set(value); }
    setting_scope(const setting_scope &) = delete;
    setting_scope &operator=(const setting_scope &) = delete;

private:
    T before_;
};
