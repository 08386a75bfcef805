#pragma once
// The design tables' JSON, parsed flat: one node per value in document order, every array and object
// followed by its elements, so a file of a million cells costs a handful of allocations instead of one per
// cell. The table readers walk it once into typed rows and drop it.
//
// Index
// - CfgCellKind, CfgCell   one value of a parsed text: kind, number, text, elements
// - CfgCells               a parsed text (parse, root)
// - cfgDumpCell            a value written back as JSON (log lines)
//
// Strict JSON: one value, UTF-8, no trailing commas or comments; nesting at most kCfgMaxDepth deep. A
// whole number that fits int64 is Int, a larger one that fits uint64 Unsigned, any other number Real. A
// string without escapes is a view into the parsed text, which must outlive the cells; a string with
// escapes is decoded into the document. In an object a key is kept with its value; a repeated key keeps
// both, and readers that build maps take the last.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Error.h"

namespace zq {

inline constexpr int kCfgMaxDepth = 64;

enum class CfgCellKind : uint8_t { Null, False, True, Int, Unsigned, Real, String, Array, Object };

class CfgCells;

// A view of one value; valid while its CfgCells lives.
class CfgCell {
public:
    CfgCell() = default;

    CfgCellKind kind() const;
    bool isNull() const { return kind() == CfgCellKind::Null; }
    bool isBool() const { return kind() == CfgCellKind::False || kind() == CfgCellKind::True; }
    bool isString() const { return kind() == CfgCellKind::String; }
    bool isArray() const { return kind() == CfgCellKind::Array; }
    bool isObject() const { return kind() == CfgCellKind::Object; }
    bool isNumber() const {
        const CfgCellKind k = kind();
        return k == CfgCellKind::Int || k == CfgCellKind::Unsigned || k == CfgCellKind::Real;
    }

    bool asBool() const { return kind() == CfgCellKind::True; }
    int64_t asInt() const;        // an Int cell's number
    uint64_t asUnsigned() const;  // an Unsigned cell's number
    double asReal() const;        // any number as a double; 0 for what is no number
    std::string_view asString() const;

    // Elements of an array, members of an object; 0 for any other value.
    size_t size() const;
    bool empty() const { return size() == 0; }

    // The elements of an array, or the values of an object's members, in order.
    class Iterator {
    public:
        CfgCell operator*() const { return CfgCell(cells_, members_ ? node_ + 1 : node_); }
        Iterator& operator++();
        bool operator==(const Iterator& o) const { return node_ == o.node_; }
        // The key of the member the iterator stands on (objects only).
        std::string_view key() const;

    private:
        friend class CfgCell;
        Iterator(const CfgCells* cells, uint32_t node, bool members)
            : cells_(cells), node_(node), members_(members) {}
        const CfgCells* cells_ = nullptr;
        uint32_t node_ = 0;
        bool members_ = false;
    };
    Iterator begin() const;
    Iterator end() const;

    // The i-th element of an array (elements are found by walking: read a row's cells in one pass).
    CfgCell operator[](size_t i) const;

private:
    friend class CfgCells;
    CfgCell(const CfgCells* cells, uint32_t node) : cells_(cells), node_(node) {}
    const CfgCells* cells_ = nullptr;
    uint32_t node_ = 0;
};

class CfgCells {
public:
    // Parses `text`, which the cells view and so must outlive them, replacing what they held. An Error
    // naming the byte offset and what was wrong there for text that is not one JSON value (the cells are
    // then empty, their root null).
    Status parse(std::string_view text);

    CfgCell root() const { return nodes_.empty() ? CfgCell() : CfgCell(this, 0); }

private:
    friend class CfgCell;
    friend class CfgParser;
    struct Node {
        CfgCellKind kind = CfgCellKind::Null;
        bool decoded = false;  // a string's bytes live in decoded_, not in the text
        uint32_t count = 0;    // elements of an array or members of an object; a string's length
        uint32_t end = 0;      // the node after this value's last element
        union {
            int64_t i = 0;
            uint64_t u;
            double d;
            uint64_t offset;  // a string's first byte in the text or in decoded_
        };
    };
    std::string_view text_;
    std::string decoded_;
    std::vector<Node> nodes_;
};

// The value written back as compact JSON.
std::string cfgDumpCell(const CfgCell& cell);

}  // namespace zq
