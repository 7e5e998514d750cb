/*
 * Switches Caps Lock on through the X keyboard extension and later back off, and only when the
 * application runs on the xcb platform. ensureOn records in an atomic flag that it did the
 * switching. restore acts only on that flag and clears it in the same step, so a second call, or a
 * call with no earlier switch, changes nothing.
 */
#include "sale/CapsLock.h"

#include <QGuiApplication>
#include <atomic>

#if VANTIRO_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace sale::CapsLock {

namespace {

// Set when this program switched Caps Lock on; read again on the way out.
std::atomic<bool> switchedOn{false};

#if VANTIRO_HAVE_X11
Display* display()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

bool lockedNow(Display* d)
{
    XkbStateRec state{};
    // If the state query fails, the key counts as unlocked.
    if (XkbGetState(d, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state.locked_mods & LockMask) != 0;
}
#endif

} // namespace

void ensureOn()
{
#if VANTIRO_HAVE_X11
    Display* d = display();
    if (!d || lockedNow(d))
        return;
    XkbLockModifiers(d, XkbUseCoreKbd, LockMask, LockMask);
    XFlush(d);
    switchedOn = true;
#endif
}

void restore()
{
#if VANTIRO_HAVE_X11
    if (!switchedOn.exchange(false))
        return;
    Display* d = display();
    if (!d)
        return;
    XkbLockModifiers(d, XkbUseCoreKbd, LockMask, 0);
    // XSync waits until the server has processed the unlock, so it takes effect before the
    // connection goes away at exit.
    XSync(d, False);
#endif
}

bool isOn()
{
#if VANTIRO_HAVE_X11
    Display* d = display();
    return d && lockedNow(d);
#else
    return false;
#endif
}

} // namespace sale::CapsLock
