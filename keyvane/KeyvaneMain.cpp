/*
 * Creates the application, installs the default HID back ends, then starts up with the main
 * window.
 */
#include "KeyvaneMain.h"

#include "MainForm.h"
#include "hid/Hid.h"

int KeyvaneMain(int argc, char** argv, const std::function<void()>& beforeRun) {
    TApplication application(argc, argv);
    hid::InstallDefaultBackends();
    Application->StartUp([] { Application->CreateForm(MainForm); }, beforeRun);
    return 0;
}
