#pragma once

// Gives the window's controls the roles a screen reader expects where the
// toolkit cannot tell them: the wheel picture is an image, the status line
// a status bar that reads as its text, and each letter cell can be pressed.
// Installing twice changes nothing.
void installAccessibleRoles();
