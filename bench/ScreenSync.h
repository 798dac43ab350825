#pragma once

// Waits until the X server has carried out every request this program has sent so far,
// so that what was drawn is in the server's frame buffer: the screen, under Xvfb. It
// does one round trip on the application's own connection. Returns false, at once, on a
// platform without an X server (offscreen), where a flushed backing store is the end.
bool WaitForScreen();

// Whether the application runs on an X server, so WaitForScreen() has something to do.
bool OnXServer();
