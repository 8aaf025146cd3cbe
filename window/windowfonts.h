#pragma once

// Lets Arial and MS Sans Serif, the fonts the window names, come out as
// Liberation Sans (the same metrics, with Cyrillic) on every machine.
void substituteWindowFonts();
