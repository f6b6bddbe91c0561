#include "XvfbMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    return corvelle::test::runTestsOnXvfb<QApplication>(argc, argv);
}
