#pragma once

#include "unit1.h"

#include "edition.h"
#include "scripteddraws.h"

#include <deque>
#include <memory>

// A new game window for the edition, its draws scripted, as Form1.
inline std::unique_ptr<TForm1> openWindow(int edition, std::deque<int> draws)
{
    puzzleBoard = PuzzleBoard(Edition::designed(edition).puzzle);
    wheelSpinner = WheelSpinner(scripted(std::move(draws)));
    auto form = std::make_unique<TForm1>(QPoint(177, 108));
    Form1 = form.get();
    return form;
}
