#include "KeyvaneMain.h"

#include <exception>

#include "MainForm.h"
#include "hid/Hid.h"

int KeyvaneMain(int argc, char** argv, const std::function<void()>& beforeRun) {
    TApplication application(argc, argv);
    // An exception that escapes start-up is shown in the exception box, and
    // the program ends without running the message loop.
    try {
        hid::InstallDefaultBackends();
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(MainForm);
        if (beforeRun) {
            beforeRun();
        }
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error.what());
    } catch (...) {
        Application->ShowException("");
    }
    return 0;
}
