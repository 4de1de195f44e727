#include "GlowvaneMain.h"

#include "Form1.h"
#include "GlowvaneIcon.h"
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
    hid::InstallDefaultBackends();
    Application->SetTitle(AppTitle);
    const std::unique_ptr<TBitmap> icons[] = {DrawGlowvaneIcon(16), DrawGlowvaneIcon(32),
                                              DrawGlowvaneIcon(48), DrawGlowvaneIcon(128)};
    Application->SetIcon({icons[0].get(), icons[1].get(), icons[2].get(), icons[3].get()});
    Application->StartUp([] { Application->CreateForm(Form1); }, beforeRun);
    return 0;
}
