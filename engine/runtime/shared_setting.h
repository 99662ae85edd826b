// A setting that any thread reads while another may change it (a piece of work that quiets
// its messages, say): each read and each write is whole, so no thread sees a torn value. It
// orders nothing else, and a change one thread makes around its work is seen by the others
// meanwhile; a flag only that work should see is a thread_flag (thread_flag.h).
//
// The record holding it stays a plain record that copies byte for byte; such a copy (a
// window keeping the preferences to put them back) is for the main thread while no other
// work changes them. An assignment gives the value, not the setting, so that a chain of
// them (a = b = 0) writes each one whole.
#pragma once

#include <atomic>

template <class T>
class shared_setting {
public:
    T operator=(T value)
    {
        std::atomic_ref<T>(m_value).store(value, std::memory_order_relaxed);
        return value;
    }
    operator T() const { return std::atomic_ref<T>(m_value).load(std::memory_order_relaxed); }

private:
    alignas(std::atomic_ref<T>::required_alignment) mutable T m_value{};
};
