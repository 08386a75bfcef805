#pragma once
// FeatureRows: the rows one kind of central table (routes, function types, jumps) receives from the feature
// folders. Each row keeps the file that added it, so a check can hold every row to its feature's folder;
// the Game takes the rows over into the table once the features have registered.

#include <source_location>
#include <string>
#include <utility>
#include <vector>

namespace zq {

template <class Row>
class FeatureRows {
public:
    struct Entry {
        Row row;
        std::string file;  // the source file of the add call
    };

    void add(Row row, std::source_location at = std::source_location::current()) {
        entries_.push_back(Entry{std::move(row), at.file_name()});
    }
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    // Hands every row over and leaves none.
    std::vector<Entry> take() { return std::exchange(entries_, {}); }

private:
    std::vector<Entry> entries_;
};

}  // namespace zq
