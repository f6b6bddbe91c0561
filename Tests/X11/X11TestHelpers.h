#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct xcb_connection_t;

namespace corvelle {
class Store;
struct Platform;
} // namespace corvelle

namespace corvelle::test {

// A store on `dataFolder` with the hyper-key controller on `platform`, no analytics and no recent
// applications, with onboarding complete and the hyper key off, once its first-start setup has finished.
std::unique_ptr<Store> makeSettledStore(Platform& platform, const QString& dataFolder);

// Runs xdotool with the arguments; true when it succeeded.
bool xdotool(const QStringList& arguments);

xcb_connection_t* qtConnection();

// Lets every event that the server sent before now reach the application.
void settle();

// Puts the display's keyboard layout back when it goes away: every test of the executable shares the display,
// and one left on another layout changes the key names the next one reads.
class KeyboardLayoutScope {
public:
    KeyboardLayoutScope();
    ~KeyboardLayoutScope();
    KeyboardLayoutScope(const KeyboardLayoutScope&) = delete;
    KeyboardLayoutScope& operator=(const KeyboardLayoutScope&) = delete;

    // Through setxkbmap; true when it succeeded.
    static bool set(const QStringList& arguments);

private:
    // The setxkbmap arguments that give back the layout found at the start.
    QStringList restore_;
};

} // namespace corvelle::test
