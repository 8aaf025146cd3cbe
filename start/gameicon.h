#pragma once

#include <QIcon>

// The game's icon, the wheel seen face on, in every size the build painted.
QIcon gameIcon();

// The id of the program's desktop entry, without ".desktop": the game's
// desktop name followed by the edition's number, or alone for edition 0.
QString desktopEntryId(int edition);
