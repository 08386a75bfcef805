// tablegen: reads the design-table schema (every tools/tablegen/schema/*.json) and writes the typed row
// structs, their row readers and the catalogue's accessor pairs into the build tree.
//
//   tablegen --out <dir> <schema.json>...
//
// Writes <dir>/CfgRows.h, <dir>/CfgRows.cpp and <dir>/CfgAccessors.inc. A schema fault (unknown kind, a key
// that is not the first field, a table missing from the catalogue lists ...) prints one line naming the
// file and the table and exits with 1, so the build stops before anything reads a half-described table.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// One entry ties a schema kind to the two pieces of text the generated code needs. cppType and
// cfgKind are pasted into the output as they stand, so a typo here shows up as a compile error in
// the generated files and not in this tool.
struct KindInfo {
    const char* schemaName;
    const char* cppType;
    const char* cfgKind;  // enumerator of zq::CfgKind
};

// "text_id" reads like "int" and only tells the reader that the number is an id of the language table.
constexpr KindInfo kKinds[] = {
    {"int", "int64_t", "Int"},
    {"text_id", "int64_t", "Int"},
    {"real", "double", "Real"},
    {"string", "std::string", "String"},
    {"int_list", "std::vector<int64_t>", "IntList"},
    {"real_list", "std::vector<double>", "RealList"},
    {"string_list", "std::vector<std::string>", "StringList"},
    {"int_list2", "std::vector<std::vector<int64_t>>", "IntList2"},
    {"int_list3", "std::vector<std::vector<std::vector<int64_t>>>", "IntList3"},
    {"gift_list", "std::vector<Gift>", "GiftList"},
    {"value", "Value", "Value"},
};

// Exact, case-sensitive search. The result points into the static table, so a Field can keep it
// for the whole run. Null means an unknown kind, which readSchemaFile turns into a failure listing
// the known ones.
const KindInfo* findKind(const std::string& name) {
    for (const auto& k : kKinds)
        if (name == k.schemaName) return &k;
    return nullptr;
}

// kind is null just while readSchemaFile is filling the field. A field that reaches a Table has
// passed the lookup, and the writers below dereference kind without a check.
struct Field {
    std::string name;
    const KindInfo* kind = nullptr;
    std::string note;
};

// The file is kept for messages that come up after reading, when tables of several files are
// compared with each other.
struct Table {
    std::string name;
    std::string file;
    std::string note;
    std::vector<Field> fields;
    // Left false by the reader, because the catalogue list may sit in a file read later;
    // checkSchema sets it.
    bool catalogued = false;
};

// Names are compared whole and with case, so a field "Read" passes while "read" is refused for
// clashing with the generated static function.
const std::set<std::string> kReserved = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default",
    "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false",
    "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public",
    "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true",
    "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
    "wchar_t", "while", "xor", "xor_eq",
    // members every row struct carries
    "cfgKey", "kId", "kName", "kFields", "read",
};

// A name usable as it stands in C++: letters, digits, underscores; no leading digit, no double underscore,
// no leading underscore with a capital (both reserved), no keyword.
bool isPlainName(const std::string& s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    // C++ reserves a double underscore anywhere in a name, not just at its start, so "max__hp" is
    // refused as well.
    if (s.find("__") != std::string::npos) return false;
    // The length test comes first so that s[1] is a real character. "_id" passes, "_Id" does not.
    if (s.size() > 1 && s[0] == '_' && s[1] >= 'A' && s[1] <= 'Z') return false;
    return kReserved.count(s) == 0;
}

// Not derived from std::exception, so a handler has to name this type; main does, and turns the
// message into one line and exit code 1.
class SchemaError {
public:
    explicit SchemaError(std::string m) : message(std::move(m)) {}
    std::string message;
};

// Being noreturn, a failed check ends the caller there, which is why the code after each check
// uses the value without an else branch.
[[noreturn]] void fail(const std::string& file, const std::string& what) { throw SchemaError(file + ": " + what); }

// A missing entry and one of the wrong type give the same message. "where" names the table or
// field, so the message leads to the right spot in a long schema file.
std::string stringAt(const json& obj, const char* key, const std::string& file, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) fail(file, where + ": \"" + key + "\" must be a text");
    return it->get<std::string>();
}

// Keeps the order of the list, since the catalogue's order is also the load order. An empty list
// is accepted, and repeated names are left for checkSchema to judge.
std::vector<std::string> nameList(const json& arr, const std::string& file, const char* what) {
    if (!arr.is_array()) fail(file, std::string("\"") + what + "\" must be a list of table names");
    std::vector<std::string> out;
    for (const auto& n : arr) {
        // is_string is asked first because get<std::string>() on a number would throw the JSON
        // library's own exception instead of a SchemaError. dump() can print an entry of any type
        // into the message.
        if (!n.is_string() || !isPlainName(n.get<std::string>()))
            fail(file, std::string("\"") + what + "\" holds a name that is not a plain table name: " + n.dump());
        out.push_back(n.get<std::string>());
    }
    return out;
}

// Filled file by file by readSchemaFile, then completed and put in order by checkSchema. The three
// writers take it const and rely on both having run.
struct Schema {
    std::vector<std::string> catalogue;  // catalogued tables, in load order
    std::vector<std::string> modules;    // table modules the catalogue does not hold
    std::vector<Table> tables;           // every described table
    // Empty until a file gives one of the two lists, so it also serves as the "lists seen" mark.
    std::string catalogueFile;
};

// Adds one file's content to the schema and throws at the first fault. Checks that need every
// file, such as a table described twice, wait for checkSchema.
void readSchemaFile(const std::string& file, Schema& schema) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "cannot be read");
    // The last argument turns parse exceptions off; broken JSON comes back as a discarded value,
    // which the next line reports in the tool's own format.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) fail(file, "is not valid JSON");
    if (!doc.is_object()) fail(file, "must hold one object");
    for (const auto& [key, value] : doc.items()) {
        if (key == "catalogue" || key == "modules") {
            // Both lists must come from one file. The same file may give the two of them because
            // its name compares equal, but "catalogue" in a.json and "modules" in b.json fails at
            // b.json.
            if (!schema.catalogueFile.empty() && schema.catalogueFile != file)
                fail(file, "the catalogue lists are already given in " + schema.catalogueFile);
            schema.catalogueFile = file;
            (key == "catalogue" ? schema.catalogue : schema.modules) = nameList(value, file, key.c_str());
        } else if (key == "tables") {
            if (!value.is_array()) fail(file, "\"tables\" must be a list");
            for (const auto& t : value) {
                if (!t.is_object()) fail(file, "each entry of \"tables\" must be an object");
                Table table;
                table.file = file;
                table.name = stringAt(t, "name", file, "a table");
                if (!isPlainName(table.name)) fail(file, "table name " + table.name + " is not a plain name");
                const std::string where = "table " + table.name;
                const std::string keyName = stringAt(t, "key", file, where);
                // The note is optional, and one that is not a text is passed over without a
                // message.
                if (auto n = t.find("note"); n != t.end() && n->is_string()) table.note = n->get<std::string>();
                auto fields = t.find("fields");
                // The emptiness check matters further down: the key check and the generated
                // cfgKey() both use fields[0].
                if (fields == t.end() || !fields->is_array() || fields->empty())
                    fail(file, where + ": \"fields\" must be a non-empty list");
                // One set per table, so two tables may share a field name while one table may not
                // repeat it.
                std::set<std::string> seen;
                for (const auto& f : *fields) {
                    if (!f.is_object()) fail(file, where + ": each field must be an object");
                    Field field;
                    field.name = stringAt(f, "name", file, where);
                    if (!isPlainName(field.name))
                        fail(file, where + ": field name " + field.name + " cannot be used as a member name");
                    if (!seen.insert(field.name).second) fail(file, where + ": field " + field.name + " given twice");
                    const std::string kind = stringAt(f, "kind", file, where + " field " + field.name);
                    field.kind = findKind(kind);
                    if (!field.kind) {
                        std::string known;
                        // Builds the comma-separated list of kinds from the table itself, so a new
                        // entry in kKinds appears in the message without further work.
                        for (const auto& k : kKinds) known += std::string(known.empty() ? "" : ", ") + k.schemaName;
                        fail(file, where + " field " + field.name + ": unknown kind \"" + kind + "\" (kinds: " +
                                       known + ")");
                    }
                    if (auto n = f.find("note"); n != f.end() && n->is_string()) field.note = n->get<std::string>();
                    table.fields.push_back(std::move(field));
                }
                // cfgKey() in the generated struct returns the first field, so a key declared
                // elsewhere would index the rows by the wrong column.
                if (table.fields[0].name != keyName)
                    fail(file, where + ": the key " + keyName + " must be the first field");
                // Compared by cfgKind, so "int" and "text_id" both pass. The std::string makes
                // this a comparison of characters; two const char* would compare addresses.
                if (std::string(table.fields[0].kind->cfgKind) != "Int")
                    fail(file, where + ": the key " + keyName + " must be a whole number (int)");
                // A misspelt entry such as "notes" stops the build instead of being dropped
                // unnoticed.
                for (const auto& [k, v] : t.items()) {
                    (void)v;
                    if (k != "name" && k != "key" && k != "note" && k != "fields")
                        fail(file, where + ": unknown entry \"" + k + "\"");
                }
                schema.tables.push_back(std::move(table));
            }
        } else {
            fail(file, "unknown entry \"" + key + "\" (expected catalogue, modules, tables)");
        }
    }
}

// Runs once, after every file is read. It checks tables against the lists and against each other,
// sets the catalogued flags and sorts the tables into the order that fixes their ids.
void checkSchema(Schema& schema) {
    if (schema.catalogueFile.empty()) fail("schema", "no file gives the \"catalogue\" and \"modules\" lists");
    std::set<std::string> catalogued(schema.catalogue.begin(), schema.catalogue.end());
    std::set<std::string> modules(schema.modules.begin(), schema.modules.end());
    // The set drops repeats, so a list of a, b, a gives 2 against 3 and is refused.
    if (catalogued.size() != schema.catalogue.size()) fail(schema.catalogueFile, "a table is listed twice in \"catalogue\"");
    for (const auto& m : modules)
        if (catalogued.count(m)) fail(schema.catalogueFile, m + " is in both \"catalogue\" and \"modules\"");
    // Table name to the file that first described it, so the message can name both places.
    std::map<std::string, std::string> seen;
    for (auto& t : schema.tables) {
        if (auto it = seen.find(t.name); it != seen.end())
            fail(t.file, "table " + t.name + " is also described in " + it->second);
        seen[t.name] = t.file;
        t.catalogued = catalogued.count(t.name) > 0;
        // The reverse is allowed: a name may be listed without being described yet, and it then
        // appears in the generated name lists but gets no row struct.
        if (!t.catalogued && !modules.count(t.name))
            fail(t.file, "table " + t.name + " is in neither \"catalogue\" nor \"modules\" of " + schema.catalogueFile);
    }
    // Catalogue order is load order; the uncatalogued modules follow.
    std::map<std::string, size_t> order;
    // With 3 catalogued names and 2 modules the ranks are 0 to 2 and 3 to 4, which puts every
    // module after the catalogue.
    for (size_t i = 0; i < schema.catalogue.size(); ++i) order[schema.catalogue[i]] = i;
    for (size_t i = 0; i < schema.modules.size(); ++i) order[schema.modules[i]] = schema.catalogue.size() + i;
    // Each table was found in one of the lists above, so the lookups in the comparison find an
    // existing rank and do not insert a false 0.
    std::stable_sort(schema.tables.begin(), schema.tables.end(),
                     [&](const Table& a, const Table& b) { return order[a.name] < order[b.name]; });
}

// A note as a one-line comment: line breaks would end the comment early.
std::string oneLine(std::string s) {
    // Each break character becomes one space, so a Windows line end leaves two.
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// The single place that forms the struct name; header, source and accessors must agree on it.
std::string rowType(const Table& t) { return t.name + "_row"; }

// Takes the enumerator name ("GiftList"), not the schema name ("gift_list"). It decides which of
// the two optional includes the header needs.
bool uses(const Schema& s, const char* cfgKind) {
    for (const auto& t : s.tables)
        for (const auto& f : t.fields)
            if (std::string(f.kind->cfgKind) == cfgKind) return true;
    return false;
}

// Everything is written in the order checkSchema left: the enumerators here and the entries of
// kCfgTables in source() run in step, so a CfgTableId is also the index of its table in that
// array.
std::string header(const Schema& s) {
    std::ostringstream o;
    o << "#pragma once\n"
         "// Generated by tablegen from tools/tablegen/schema/*.json: edit the schema, not this file.\n"
         "// One row struct per design table (fields in schema order, the key first), the table ids and the\n"
         "// catalogue's description of every table.\n\n"
         "#include <array>\n#include <cstdint>\n#include <string>\n#include <string_view>\n#include "
         "<vector>\n\n";
    if (uses(s, "GiftList")) o << "#include \"game/core/Gift.h\"\n";
    o << "#include \"game/config/CfgTable.h\"\n";
    if (uses(s, "Value")) o << "#include \"game/core/Value.h\"\n";
    // read() takes a pointer to cells, so a forward declaration is enough and the header does not
    // pull in the parser.
    o << "\nnamespace zq {\nclass CfgCell;\n}\n";
    o << "\nnamespace zq::conf {\n\n";

    o << "// Every described table: the catalogued ones in catalogue order, then the uncatalogued modules.\n";
    o << "enum class CfgTableId : uint16_t {\n";
    for (const auto& t : s.tables) o << "    " << t.name << ",\n";
    o << "};\n";
    // Counts described tables, while kCatalogueNames below counts listed names; the two differ as
    // long as a listed table has no description.
    o << "inline constexpr size_t kCfgTableCount = " << s.tables.size() << ";\n\n";

    o << "// The names the catalogue holds (" << s.catalogue.size()
      << "), described or not yet; and the uncatalogued table modules.\n";
    o << "inline constexpr std::array<std::string_view, " << s.catalogue.size() << "> kCatalogueNames = {\n";
    for (const auto& n : s.catalogue) o << "    \"" << n << "\",\n";
    o << "};\n";
    o << "inline constexpr std::array<std::string_view, " << s.modules.size() << "> kModuleNames = {\n";
    for (const auto& n : s.modules) o << "    \"" << n << "\",\n";
    o << "};\n\n";

    for (const auto& t : s.tables) {
        if (!t.note.empty()) o << "// " << oneLine(t.note) << "\n";
        o << "struct " << rowType(t) << " {\n";
        for (const auto& f : t.fields) {
            o << "    " << f.kind->cppType << " " << f.name;
            // Number members would be left uninitialised in a default-built row, so they get "=
            // 0". The other types start out empty or by their own constructor.
            const std::string k = f.kind->cfgKind;
            if (k == "Int" || k == "Real") o << " = 0";
            o << ";";
            if (!f.note.empty()) o << "  // " << oneLine(f.note);
            o << "\n";
        }
        o << "\n    int64_t cfgKey() const { return " << t.fields[0].name << "; }\n";
        o << "    static constexpr CfgTableId kId = CfgTableId::" << t.name << ";\n";
        o << "    static constexpr std::string_view kName = \"" << t.name << "\";\n";
        o << "    static constexpr bool kCatalogued = " << (t.catalogued ? "true" : "false") << ";\n";
        // The doubled braces are needed: the outer pair is the std::array, the inner one its
        // built-in array. With one pair the first {name, kind} entry would be taken for the whole
        // inner array.
        o << "    static constexpr std::array<CfgField, " << t.fields.size() << "> kFields = {{\n";
        for (const auto& f : t.fields) o << "        {\"" << f.name << "\", CfgKind::" << f.kind->cfgKind << "},\n";
        o << "    }};\n";
        o << "    // Fills the row from one row of cells, field i from cells[col[i]]. The index of the first field\n"
             "    // whose cell does not hold its kind, or -1.\n";
        o << "    static int read(" << rowType(t) << "& row, const CfgCell* cells, const uint16_t* col);\n";
        o << "};\n\n";
    }

    o << "// Per table id: name, whether the catalogue holds it, its fields, and its parser.\n";
    // A const at namespace scope is private to its source file by default; extern gives the one
    // definition in CfgRows.cpp to every includer.
    o << "extern const std::array<CfgTableInfo, kCfgTableCount> kCfgTables;\n\n";
    o << "}  // namespace zq::conf\n";
    return o.str();
}

// Writes the definitions the header declares: one read() per row struct and the table of
// descriptions with each table's parser.
std::string source(const Schema& s) {
    std::ostringstream o;
    o << "// Generated by tablegen from tools/tablegen/schema/*.json: edit the schema, not this file.\n\n"
         "#include \"config/CfgRows.h\"\n\n#include \"game/config/CfgParse.h\"\n\n"
         "namespace zq::conf {\n\n";
    for (const auto& t : s.tables) {
        o << "int " << rowType(t) << "::read(" << rowType(t)
          << "& row, const CfgCell* cells, const uint16_t* col) {\n";
        // For a third field named hp this writes: if (!cfgRead(cells[col[2]], row.hp)) return 2;
        // so the returned index counts schema fields, not columns of the data file.
        for (size_t i = 0; i < t.fields.size(); ++i)
            o << "    if (!cfgRead(cells[col[" << i << "]], row." << t.fields[i].name << ")) return " << i << ";\n";
        o << "    return -1;\n}\n\n";
    }
    o << "const std::array<CfgTableInfo, kCfgTableCount> kCfgTables = {{\n";
    for (const auto& t : s.tables) {
        // Designated initialisers must follow the declaration order of CfgTableInfo, so a
        // reordering there needs the same reordering here.
        o << "    {.name = " << rowType(t) << "::kName, .catalogued = " << (t.catalogued ? "true" : "false")
          << ", .fields = " << rowType(t) << "::kFields, .parse = &cfgParseTable<" << rowType(t) << ">},\n";
    }
    o << "}};\n\n}  // namespace zq::conf\n";
    return o.str();
}

// A table named hero gives hero() and two overloads of get_hero_by(), one for a plain number and
// one for a Value.
std::string accessors(const Schema& s) {
    std::ostringstream o;
    o << "// Generated by tablegen from tools/tablegen/schema/*.json: edit the schema, not this file.\n"
         "// Included inside class CfgMgr: the accessor pair of every catalogued table. The all-records accessor\n"
         "// loads the table on first use; the one-record accessor answers from it (nullptr for a missing key;\n"
         "// a Value key finds rows only when it is a whole number).\n";
    for (const auto& t : s.tables) {
        // Modules outside the catalogue have a row struct but no accessor.
        if (!t.catalogued) continue;
        const std::string row = "conf::" + rowType(t);
        o << "const CfgTable<" << row << ">& " << t.name << "() const { return table<" << row << ">(); }\n";
        o << "const " << row << "* get_" << t.name << "_by(int64_t id) const { return table<" << row << ">().find(id); }\n";
        o << "const " << row << "* get_" << t.name << "_by(const Value& id) const { return table<" << row
          << ">().find(id); }\n";
    }
    return o.str();
}

// Answers false when the file cannot be opened or written; main then stops with an error.
bool writeFile(const std::string& path, const std::string& text) {
    // Unchanged output keeps its time stamp, so a schema edit that changes nothing rebuilds nothing.
    {
        // The inner block closes this reader before the same path is opened for writing. Binary
        // mode compares the bytes as they are on disk, without line-end translation.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text) return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// Exit codes: 0 when the outputs are in place, 1 for a schema fault or a failed write, 2 for a
// wrong command line.
int main(int argc, char** argv) {
    std::string outDir;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // "--out" as the last argument has no value, falls through to the next branch and is
        // reported as an unknown option.
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "tablegen: unknown option %s\n", a.c_str());
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (outDir.empty() || files.empty()) {
        std::fprintf(stderr, "usage: tablegen --out <dir> <schema.json>...\n");
        return 2;
    }
    std::sort(files.begin(), files.end());  // the same output whatever order the build lists them in
    Schema schema;
    try {
        // All files are read before the check, because a table and the list that names it may be
        // in different files.
        for (const auto& f : files) readSchemaFile(f, schema);
        checkSchema(schema);
    } catch (const SchemaError& e) {
        std::fprintf(stderr, "tablegen: %s\n", e.message.c_str());
        return 1;
    }
    // The files are made and written one after the other, and && stops at the first that fails, so
    // the later ones then keep their old content.
    const bool ok = writeFile(outDir + "/CfgRows.h", header(schema)) &&
                    writeFile(outDir + "/CfgRows.cpp", source(schema)) &&
                    writeFile(outDir + "/CfgAccessors.inc", accessors(schema));
    if (!ok) {
        std::fprintf(stderr, "tablegen: cannot write into %s\n", outDir.c_str());
        return 1;
    }
    return 0;
}
