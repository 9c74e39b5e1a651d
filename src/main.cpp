/*
 * Generates the program's entry point, which creates and runs MyApp.
 */
#include "app/App.h"

wxIMPLEMENT_APP(MyApp);
