#include "sale/CapsLock.h"

#include <QGuiApplication>

#if VANTIRO_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace sale {

void ensureCapsLockOn()
{
#if VANTIRO_HAVE_X11
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return;
    if ((state.locked_mods & LockMask) == 0 && (state.base_mods & LockMask) == 0) {
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
        XFlush(display);
    }
#endif
}

} // namespace sale
