#pragma once

namespace corvelle {

// The program's entry: the key-mapping watchdog when started with its arguments, the menu-bar application
// otherwise.
class CorvelleApp {
public:
    CorvelleApp() = delete;

    // Returns the exit code when the watchdog or the application's event loop has ended.
    static int main(int argc, char** argv);
};

} // namespace corvelle
