#pragma once

class QWidget;

namespace corvelle {

// Where the system has no settings of its own for the input permission: the program's own short
// explanation, as a sheet over `over`.
void showPermissionExplanation(QWidget* over);

} // namespace corvelle
