// The test's keyboard and pointer on KWin's Wayland display, through KWin's fake-input protocol
// (org_kde_kwin_fake_input), which KWin offers to a program whose desktop entry asks for it
// (X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input, Exec= this program's path).
//
//   kwin_fake_input          connects to $WAYLAND_DISPLAY and reads commands from standard input, one a line:
//     key NAME|CODE ...      presses and releases each key in turn (evdev key codes; a few names below)
//     move X Y               moves the pointer to X, Y (logical pixels of the whole desktop)
//     click [left|right]     presses and releases a pointer button
//     quit
//   After each command it answers "ok" (or "error ...") once KWin has received and handled the requests.
//   It writes "ready" once it is connected.
//
// The device stays connected for the whole run: KWin hands pointer events only to windows that appeared while
// the fake device existed, so the test starts this before plasmashell and the program.

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Milliseconds between a press and its release, and after the release: long enough for a toolkit to see two
// separate events, as from a hand.
constexpr auto InputStep = std::chrono::milliseconds(30);

// wl_pointer's button states.
constexpr std::uint32_t Released = 0;
constexpr std::uint32_t Pressed = 1;

const std::map<std::string, std::uint32_t> KeyNames{
        {"Return", KEY_ENTER},   {"KP_Enter", KEY_KPENTER},   {"Escape", KEY_ESC},
        {"space", KEY_SPACE},    {"KP_Add", KEY_KPPLUS},      {"KP_Subtract", KEY_KPMINUS},
        {"Page_Up", KEY_PAGEUP}, {"Page_Down", KEY_PAGEDOWN}, {"Tab", KEY_TAB},
        {"F1", KEY_F1},          {"Super_L", KEY_LEFTMETA},
};

struct Connection
{
    wl_display *display = nullptr;
    org_kde_kwin_fake_input *input = nullptr;
};

void onGlobal(void *data, wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t version)
{
    auto *connection = static_cast<Connection *>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        connection->input = static_cast<org_kde_kwin_fake_input *>(
                wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void onGlobalRemove(void *, wl_registry *, std::uint32_t) { }

const wl_registry_listener RegistryListener{onGlobal, onGlobalRemove};

std::optional<std::uint32_t> keyCode(const std::string &word)
{
    if (const auto found = KeyNames.find(word); found != KeyNames.end())
        return found->second;
    try {
        std::size_t used = 0;
        const unsigned long code = std::stoul(word, &used, 0);
        if (used == word.size() && code <= KEY_MAX)
            return std::uint32_t(code);
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

// Waits until KWin has handled everything sent so far.
bool settle(const Connection &connection)
{
    return wl_display_roundtrip(connection.display) >= 0;
}

void pause()
{
    std::this_thread::sleep_for(InputStep);
}

std::string run(const Connection &connection, const std::string &line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "key") {
        std::string word;
        bool any = false;
        while (words >> word) {
            const auto code = keyCode(word);
            if (!code)
                return "error unknown key " + word;
            org_kde_kwin_fake_input_keyboard_key(connection.input, *code, Pressed);
            if (!settle(connection))
                return "error connection lost";
            pause();
            org_kde_kwin_fake_input_keyboard_key(connection.input, *code, Released);
            if (!settle(connection))
                return "error connection lost";
            pause();
            any = true;
        }
        return any ? "ok" : "error no key";
    }
    if (command == "move") {
        double x = 0;
        double y = 0;
        if (!(words >> x >> y))
            return "error move X Y";
        org_kde_kwin_fake_input_pointer_motion_absolute(connection.input, wl_fixed_from_double(x),
                                                        wl_fixed_from_double(y));
        return settle(connection) ? "ok" : "error connection lost";
    }
    if (command == "click") {
        std::string which = "left";
        words >> which;
        const std::uint32_t button = which == "right" ? BTN_RIGHT : which == "left" ? BTN_LEFT : 0;
        if (button == 0)
            return "error unknown button " + which;
        org_kde_kwin_fake_input_button(connection.input, button, Pressed);
        if (!settle(connection))
            return "error connection lost";
        pause();
        org_kde_kwin_fake_input_button(connection.input, button, Released);
        if (!settle(connection))
            return "error connection lost";
        pause();
        return "ok";
    }
    return "error unknown command " + command;
}

} // namespace

int main()
{
    Connection connection;
    connection.display = wl_display_connect(nullptr);
    if (!connection.display) {
        std::cerr << "kwin_fake_input: no Wayland display\n";
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(connection.display);
    wl_registry_add_listener(registry, &RegistryListener, &connection);
    if (wl_display_roundtrip(connection.display) < 0 || !connection.input) {
        std::cerr << "kwin_fake_input: the compositor offers no org_kde_kwin_fake_input version 4\n";
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(connection.input, "Brevolo end-to-end test",
                                         "types and clicks for the test of the program");
    if (!settle(connection))
        return 1;
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit")
            break;
        if (line.empty())
            continue;
        std::cout << run(connection, line) << std::endl;
    }
    org_kde_kwin_fake_input_destroy(connection.input);
    wl_registry_destroy(registry);
    wl_display_disconnect(connection.display);
    return 0;
}
