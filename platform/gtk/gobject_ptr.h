#pragma once

#include <glib-object.h>

#include <utility>

namespace platform::gtk {

// Owns one reference to a GObject and drops it when destroyed.
template <typename T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    // Takes over a reference the caller owns (a "transfer full" return value).
    explicit GObjectPtr(T* owned) : object(owned) {}
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    GObjectPtr(GObjectPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        std::swap(object, other.object);
        return *this;
    }
    ~GObjectPtr() {
        if (object) g_object_unref(object);
    }

    T* get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};

// A signal handler on a GObject, disconnected when this is destroyed.
class SignalConnection {
public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, gulong handler) : instance(instance), handler(handler) {}
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    SignalConnection(SignalConnection&& other) noexcept
        : instance(std::exchange(other.instance, nullptr)), handler(std::exchange(other.handler, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        std::swap(instance, other.instance);
        std::swap(handler, other.handler);
        return *this;
    }
    ~SignalConnection() {
        if (instance && handler && g_signal_handler_is_connected(instance, handler))
            g_signal_handler_disconnect(instance, handler);
    }

private:
    gpointer instance = nullptr;
    gulong handler = 0;
};

}  // namespace platform::gtk
