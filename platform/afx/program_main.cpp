// The main of an executable that holds the whole program, where no start-up stub loads it
// (app/CMakeLists.txt): it runs the program's own ProgramMain.

#include "platform/afx/winmain.h"

int main(int argc, char** argv) {
    return ProgramMain(argc, argv);
}
