// The game program itself, built into the window benchmark so that it measures what players run: main() of
// core/main.cpp under another name.
#define main ChromaVolleyMain
#include "core/main.cpp"
#undef main
