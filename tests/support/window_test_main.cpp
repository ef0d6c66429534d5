// The window tests need one QApplication for the whole run; CTest puts them on the offscreen
// platform, and so does a run by hand unless another platform is asked for.
#include "support/window_test_main.h"

int main(int argc, char** argv) { return nvtest::RunWindowTests(argc, argv); }
