/*
 * Wraps Xlib and the XTEST extension for screen capture, pointer moves and clicks, key strokes and
 * screen size. Each public call opens its own display connection through Connection, does its
 * work, flushes with XSync and closes the connection when it goes out of scope, so calls share no
 * X state. prepareForThreadsAndTolerateErrors sets the only process-wide state and has to run
 * before any other Xlib call.
 */
#include "tools/host/X11Display.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace lumora::x11
{
namespace
{
// Handles every X protocol error by doing nothing, so the process carries on.
int tolerateError (Display*, XErrorEvent*) { return 0; }

// One short-lived connection per request: these are rare and never on a hot path.
struct Connection
{
    // With null, XOpenDisplay uses the DISPLAY environment variable and yields null when no server
    // answers; every caller checks for that.
    Connection() : display (XOpenDisplay (nullptr)) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

    Display* display;
};

bool hasXTest (Display* display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    return display != nullptr && XTestQueryExtension (display, &event, &error, &major, &minor);
}

bool fakePointer (int x, int y, bool click)
{
    Connection c;

    if (! hasXTest (c.display))
        return false;

    // Screen -1 means the screen the pointer is on; the motion is absolute in that screen's
    // coordinates.
    XTestFakeMotionEvent (c.display, -1, x, y, CurrentTime);

    if (click)
    {
        // Button 1 is the left button; press then release makes one click at the position just
        // set.
        XTestFakeButtonEvent (c.display, 1, True, CurrentTime);
        XTestFakeButtonEvent (c.display, 1, False, CurrentTime);
    }

    // XSync makes the server handle the fake events before the Connection destructor closes the
    // display.
    XSync (c.display, False);
    return true;
}

// One stroke of the key that makes `symbol`, with Shift held where the key needs it.
bool strike (Display* display, KeySym symbol)
{
    // NoSymbol is checked first so an unknown key name fails here; a keycode of 0 means no key on
    // this keyboard makes the symbol.
    const KeyCode code = symbol == NoSymbol ? (KeyCode) 0 : XKeysymToKeycode (display, symbol);

    if (code == 0)
        return false;

    // Shift is needed when the key's unshifted symbol differs: 'A' shares the key of 'a', whose
    // group 0, level 0 symbol is 'a', so Shift is held around it.
    const bool shifted = XkbKeycodeToKeysym (display, code, 0, 0) != symbol;
    const auto shift = XKeysymToKeycode (display, XK_Shift_L);

    if (shifted)
        XTestFakeKeyEvent (display, shift, True, CurrentTime);

    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);

    if (shifted)
        XTestFakeKeyEvent (display, shift, False, CurrentTime);

    XSync (display, False);
    return true;
}
} // namespace

void prepareForThreadsAndTolerateErrors()
{
    // XInitThreads has to be the first Xlib call of the process to take effect.
    XInitThreads();
    XSetErrorHandler (tolerateError);
}

std::vector<std::uint32_t> grabScreen (int x, int y, int width, int height)
{
    Connection c;

    if (c.display == nullptr || width <= 0 || height <= 0)
        return {};

    // Pending requests are handled first so the grab reflects drawing already sent.
    XSync (c.display, False);
    XImage* image = XGetImage (c.display, DefaultRootWindow (c.display), x, y, (unsigned) width, (unsigned) height,
                               AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels ((size_t) width * (size_t) height);

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels[(size_t) row * (size_t) width + (size_t) column] =
                0xff000000u | ((std::uint32_t) XGetPixel (image, column, row) & 0xffffffu);

    XDestroyImage (image);
    return pixels;
}

bool clickAt (int x, int y) { return fakePointer (x, y, true); }

bool movePointerTo (int x, int y) { return fakePointer (x, y, false); }

bool typeText (const char* text)
{
    Connection c;

    // Characters are struck one by one; the first without a key stops there with earlier ones
    // already typed, and the cast through unsigned char keeps bytes above 0x7f from turning
    // negative.
    if (! hasXTest (c.display))
        return false;

    // Latin-1 characters are their own key symbols.
    for (const char* p = text; *p != 0; ++p)
        if (! strike (c.display, (KeySym) (unsigned char) *p))
            return false;

    return true;
}

bool pressKey (const char* keyName)
{
    Connection c;
    // XStringToKeysym yields NoSymbol for a name it does not know, which strike turns into false.
    return hasXTest (c.display) && strike (c.display, XStringToKeysym (keyName));
}

int screenWidth()
{
    Connection c;
    return c.display != nullptr ? DisplayWidth (c.display, DefaultScreen (c.display)) : 0;
}

int screenHeight()
{
    Connection c;
    return c.display != nullptr ? DisplayHeight (c.display, DefaultScreen (c.display)) : 0;
}
} // namespace lumora::x11
