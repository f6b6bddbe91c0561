#include "app/CorvelleApp.h"

int main(int argc, char** argv) {
    corvelle::CorvelleApp::main(argc, argv);
    return 0;
}
