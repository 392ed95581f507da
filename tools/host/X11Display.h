#pragma once

#include <cstdint>
#include <vector>

// What a test process or a host needs from the X display that the framework does not offer. Kept
// apart from the framework's headers, which clash with Xlib's macros.
namespace lumora::x11
{
// Call first thing in main. Makes Xlib safe for the framework's OpenGL render thread (a plug-in
// expects its host to have done this) and keeps X protocol errors from ending the process: under
// a bare X server the framework's window code asks for window-manager atoms that do not exist,
// and Xlib's default handler exits on such an error.
void prepareForThreadsAndTolerateErrors();

// The pixels of an area of the screen as they are shown, whatever window draws them (an embedded
// plug-in window, an OpenGL surface), as opaque 0xAARRGGBB rows; empty when there is no display
// or the area cannot be read.
std::vector<std::uint32_t> grabScreen (int x, int y, int width, int height);

// A real pointer click (press and release of the left button) at screen coordinates, through the
// XTEST extension; false without a display or the extension.
bool clickAt (int x, int y);

// Moves the real pointer to screen coordinates without clicking.
bool movePointerTo (int x, int y);

// Real key strokes through the XTEST extension, to whichever window has the keyboard: the
// characters of a text (letters, digits and the punctuation of a plain US keyboard), or one key
// named as X names it ("Return", "Tab", "Escape"); false without a display, the extension or a
// key for every character.
bool typeText (const char* text);
bool pressKey (const char* keyName);

// The size of the screen in pixels; 0 without a display.
int screenWidth();
int screenHeight();
} // namespace lumora::x11
