// Plugging the lighting part into the key editor. Kept apart so that the lighting part can be
// built and used without the key editor.
#include "keyedit/devicecontrol.h"
#include "lightingcontrol.h"

void LightingControl::attach(DeviceControl *control)
{
    control->setLightingPart(this);
    setDeviceView(control->deviceView());
    connect(control, &DeviceControl::profileShown, this, &LightingControl::setProfile);
    connect(this, &LightingControl::updateProfile, control,
        [this, control](const Profile &profile) { control->setLights(profile.lights(), stepName()); });
    connect(control, &DeviceControl::pageShown, this, [this](DeviceControl::Page page) {
        if (page != DeviceControl::Page::Lighting)
            leavePage();
    });
    connect(this, &LightingControl::customModeChanged, control, &DeviceControl::setCustomLighting);
}
