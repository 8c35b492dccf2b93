#pragma once
// The keyboard's lock keys as the window system reports them, for the status bar's indicators.

// One bit per lock key.
enum LockKeyBit : unsigned { kLockCaps = 1, kLockNum = 2, kLockScroll = 4, kLockKana = 8 };

struct LockKeyState {
    unsigned known = 0;  // the keys whose light the window system reports
    unsigned on = 0;     // of those, the ones that are on
};

// Asks the window system now. Nothing is known where it cannot say (offscreen, Wayland), and a
// key is unknown when the keyboard has no light for it.
LockKeyState QueryLockKeys();
