#include "GlowvaneMain.h"

#include <exception>

#include "Form1.h"
#include "SingleInstance.h"
#include "hid/Hid.h"

int GlowvaneMain(int argc, char** argv, const std::function<void()>& beforeRun) {
    // Taken before anything else, so that a second start costs nothing and
    // does not disturb the first.
    const SingleInstance instance("Q7_ORV_Music_Spectrum V1.0");
    if (instance.AlreadyRunning()) {
        return 0;
    }
    TApplication application(argc, argv);
    try {
        hid::InstallDefaultBackends();
        Application->Initialize();
        Application->SetTitle(AppTitle);
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(Form1);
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
