#pragma once

#include <QStringList>

struct xcb_connection_t;

namespace corvelle::test {

// Runs xdotool with the arguments; true when it succeeded.
bool xdotool(const QStringList& arguments);

xcb_connection_t* qtConnection();

// Lets every event that the server sent before now reach the application.
void settle();

} // namespace corvelle::test
