// The interface suites' GL screen, compiled into this suite as well.
#include "gui/gl/GuiGLScreen.cpp"
