#pragma once

// The display's texts are large (a line's rank is 95 points, a fitted clock up to 250). Qt keeps
// glyphs in its cache only up to 64 pixels and draws larger ones as outlines, many times slower,
// which makes every new line cost tens of milliseconds. Raises that limit for the process unless
// QT_MAX_CACHED_GLYPH_SIZE is already set. Qt reads it once, at the first text it draws, so it
// must run before anything is painted; the display window calls it when it is made.
void PrepareLargeTextRendering();
