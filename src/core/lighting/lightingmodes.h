#pragma once

// The numbers of the lighting modes as projects store them and the keyboard reads them. The
// mode lists of the editor, the compiler's tables and the preview all speak these.
namespace LightingModes {

// Modes of the key area, in the order of the editor's list.
enum KeyAreaMode {
    KeyRadar = 0,
    KeyWave = 1,
    KeyColorShift = 2,
    KeyBreath = 3,
    KeyTwinkle = 4,
    KeyReactive = 5,
    KeyLaser = 6,
    KeyRipple = 7,
    KeySnack = 8,
    KeyTypingSpeed = 9,
    KeyCustom = 10,
    KeyAreaModeCount = 11
};

// Modes of the light strip, in the order of the editor's list.
enum StripMode {
    StripWave = 0,
    StripBreath = 1,
    StripColorShift = 2,
    StripSnack = 3,
    StripTwinkle = 4,
    StripCollision = 5,
    StripCustom = 6,
    StripModeCount = 7
};

} // namespace LightingModes
