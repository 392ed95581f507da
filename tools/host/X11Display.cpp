#include "tools/host/X11Display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace lumora::x11
{
namespace
{
int tolerateError (Display*, XErrorEvent*) { return 0; }

// One short-lived connection per request: these are rare and never on a hot path.
struct Connection
{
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

bool fakePointer (int x, int y, bool click)
{
    Connection c;
    int event = 0, error = 0, major = 0, minor = 0;

    if (c.display == nullptr || ! XTestQueryExtension (c.display, &event, &error, &major, &minor))
        return false;

    XTestFakeMotionEvent (c.display, -1, x, y, CurrentTime);

    if (click)
    {
        XTestFakeButtonEvent (c.display, 1, True, CurrentTime);
        XTestFakeButtonEvent (c.display, 1, False, CurrentTime);
    }

    XSync (c.display, False);
    return true;
}
} // namespace

void prepareForThreadsAndTolerateErrors()
{
    XInitThreads();
    XSetErrorHandler (tolerateError);
}

std::vector<std::uint32_t> grabScreen (int x, int y, int width, int height)
{
    Connection c;

    if (c.display == nullptr || width <= 0 || height <= 0)
        return {};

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
} // namespace lumora::x11
