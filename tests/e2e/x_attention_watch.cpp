// Watches a private X server for windows that ask for the user's attention (the urgency flag of WM_HINTS, or
// _NET_WM_STATE_DEMANDS_ATTENTION), from the moment each top-level window is created, and prints one line
// "attention 0x<window>" for each time one does. A program may clear the request as soon as its window has the
// focus, so a look at the window afterwards could miss it; this sees every change. Prints "ready" once it
// listens, and runs until it is ended.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The ICCCM's urgency flag in the first word of WM_HINTS.
constexpr std::uint32_t urgencyHint = 1u << 8;

bool wantsAttention(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t netWmState,
                    xcb_atom_t demandsAttention)
{
    const Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (state && state->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(state.get()));
        const int count = xcb_get_property_value_length(state.get()) / 4;
        for (int i = 0; i < count; ++i)
            if (atoms[i] == demandsAttention)
                return true;
    }
    const Reply<xcb_get_property_reply_t> hints(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr));
    if (hints && hints->format == 32 && xcb_get_property_value_length(hints.get()) >= 4) {
        const auto *words = static_cast<const std::uint32_t *>(xcb_get_property_value(hints.get()));
        return (words[0] & urgencyHint) != 0;
    }
    return false;
}

} // namespace

int main()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t netWmState = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t demandsAttention = internAtom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");

    const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(connection);
    std::printf("ready\n");
    std::fflush(stdout);

    // Windows that asked, so that a request is printed once while it lasts.
    std::set<xcb_window_t> asking;
    const auto look = [&](xcb_window_t window) {
        const bool wants = wantsAttention(connection, window, netWmState, demandsAttention);
        if (wants && asking.insert(window).second) {
            std::printf("attention 0x%x\n", window);
            std::fflush(stdout);
        } else if (!wants) {
            asking.erase(window);
        }
    };
    while (xcb_generic_event_t *raw = xcb_wait_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(raw);
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event.get());
            const std::uint32_t windowEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &windowEvents);
            // What was set before we listened.
            look(created->window);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto *changed = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            if (changed->atom == netWmState || changed->atom == XCB_ATOM_WM_HINTS)
                look(changed->window);
            break;
        }
        default:
            break;
        }
    }
    return 0;
}
