#pragma once

#include "report.h"

struct BenchFigures;

// The table of a run: each figure beside its reference, with its goal.
Report benchTable(const BenchFigures &figures);
