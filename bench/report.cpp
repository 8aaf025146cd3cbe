/*
 * Prints the gathered rows to standard output as a table, then the notes one a line, and formats
 * figures for the cells.
 */
#include "report.h"

#include <cstdio>

void Report::print(const std::string &heading) const
{
    std::printf("\n%s\n\n", heading.c_str());
    const auto line = [](const Row &row) {
        std::printf("| %s | %s | %s | %s | %s |\n", row.what.c_str(), row.ours.c_str(), row.reference.c_str(),
                    row.ratio.c_str(), row.goal.c_str());
    };
    line({"what", "ours", "reference, same run", "ratio", "goal"});
    line({"---", "---", "---", "---", "---"});
    for (const Row &row : rows)
        line(row);
    // Without this blank line Markdown would take the first note for another row of the table.
    if (!notes.empty())
        std::printf("\n");
    for (const std::string &sentence : notes)
        std::printf("%s\n", sentence.c_str());
}

std::string Report::fixed(double value, int decimals, const std::string &unit)
{
    // Longer numbers are cut at 63 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text + unit;
}
