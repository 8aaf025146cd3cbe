#pragma once

#include <string>
#include <vector>

// The bench's table: one row a figure, beside its reference from the same
// run, then sentences for what has no reference.
class Report {
public:
    struct Row {
        std::string what;
        std::string ours;
        std::string reference;
        std::string ratio;
        std::string goal;
    };

    void add(Row row) { rows.push_back(std::move(row)); }
    void note(std::string sentence) { notes.push_back(std::move(sentence)); }
    // The rows as a Markdown table under the heading, then the notes.
    void print(const std::string &heading) const;

    // value with decimals, then unit, as "3.05 ms".
    static std::string fixed(double value, int decimals, const std::string &unit);

private:
    std::vector<Row> rows;
    std::vector<std::string> notes;
};
