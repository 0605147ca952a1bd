#pragma once

#include <thread>

namespace platform {

// Loads fontconfig's configuration and font caches on a thread of its own while the program connects to the
// display. Left to Qt, that load (some 5 ms of CPU: the configuration files, the cache files) happens only when
// the first widget asks for a font, after the connection, one thing after the other. fontconfig loads its
// configuration once per process, and safely from any thread, so Qt then finds it ready, the same as it would
// have loaded it itself.
//
// Constructed before the application object; wait() (or the destructor) before the first widget is built, so
// that the program's own thread never loads the configuration a second time beside this one.
class FontConfigWarmup
{
public:
    FontConfigWarmup();
    ~FontConfigWarmup();
    FontConfigWarmup(const FontConfigWarmup &) = delete;
    FontConfigWarmup &operator=(const FontConfigWarmup &) = delete;

    // Returns once the configuration is loaded; at once on later calls.
    void wait();

private:
    std::thread m_thread;
};

} // namespace platform
