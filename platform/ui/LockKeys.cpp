/*
 * Reads the keyboard's lock lights through XKB on the X11 display that Qt uses, and maps each
 * named indicator to its LockKeyBit. Where each indicator sits is looked up once per display and
 * cached. Without an X11 display, the state comes back empty.
 */
#include "platform/ui/LockKeys.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>

#include <iterator>

namespace {

// XKB's names of the keyboard lights.
constexpr struct { const char* pszName; LockKeyBit bit; } kLights[] = {
    {"Caps Lock", kLockCaps}, {"Num Lock", kLockNum}, {"Scroll Lock", kLockScroll}, {"Kana", kLockKana}};

// Where each light is in XKB's indicator bits, looked up once per display; -1 when missing.
struct LightIndexes {
    Display* pDisplay = nullptr;
    int index[std::size(kLights)] = {};
};

const LightIndexes& IndexesFor(Display* pDisplay)
{
    static LightIndexes cache;
    // One cached entry, keyed only by display; a different display rebuilds it.
    if (cache.pDisplay == pDisplay) return cache;
    cache.pDisplay = pDisplay;
    for (std::size_t i = 0; i < std::size(kLights); ++i) {
        // True for only_if_exists: no atom is created, and None means the server has no such name.
        const Atom name = XInternAtom(pDisplay, kLights[i].pszName, True);
        int index = -1;
        if (name == None || !XkbGetNamedIndicator(pDisplay, name, &index, nullptr, nullptr, nullptr)) index = -1;
        cache.index[i] = index;
    }
    return cache;
}

Display* X11Display()
{
    // Null when there is no application or the platform is not X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

LockKeyState QueryLockKeys()
{
    LockKeyState state;
    Display* pDisplay = X11Display();
    unsigned lit = 0;
    // On any failure, known stays 0, so no key is reported.
    if (!pDisplay || XkbGetIndicatorState(pDisplay, XkbUseCoreKbd, &lit) != Success) return state;
    const LightIndexes& lights = IndexesFor(pDisplay);
    for (std::size_t i = 0; i < std::size(kLights); ++i) {
        if (lights.index[i] < 0) continue;
        state.known |= kLights[i].bit;
        // A light at indicator index 1, for example, is tested with mask 1u << 1 = 2.
        if (lit & (1u << lights.index[i])) state.on |= kLights[i].bit;
    }
    return state;
}
