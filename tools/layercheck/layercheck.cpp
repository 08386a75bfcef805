// layercheck: reads every #include "..." under the given source folders and fails on an include that goes up
// the declared layer order, names a folder the declaration does not know, or, between folders of one layer,
// closes a cycle that the declaration does not list as known.
//
//   layercheck --root DIR --layers FILE FOLDER...
//
// A file's folder is its first two path components (game/hero, engine/ui, tools/standin); a file straight
// under a top folder (game/main.cpp) belongs to that top folder ("game"). Includes are read as paths from
// the root, as the build's include path gives them; an alias maps an include root that is no folder of the
// tree (generated headers) onto the folder that owns it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Declaration {
    std::map<std::string, int> layerOf;  // folder -> index of its layer, lowest 0
    std::vector<std::string> layerNames;
    std::map<std::string, std::string> aliases;  // include root -> folder
    std::set<std::pair<std::string, std::string>> known;
};

struct Include {
    std::string file;
    int line = 0;
    std::string text;
    std::string from;
    std::string to;
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::optional<Declaration> readDeclaration(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "layercheck: cannot read " << path.string() << "\n";
        return std::nullopt;
    }
    Declaration d;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        const auto bad = [&](const std::string& why) {
            std::cerr << path.string() << ":" << lineNo << ": " << why << "\n";
            return std::nullopt;
        };
        if (w[0] == "layer" && w.size() >= 3) {
            auto at = std::find(d.layerNames.begin(), d.layerNames.end(), w[1]);
            // A layer named again takes more folders; its place is where it was first named.
            const int index = static_cast<int>(at - d.layerNames.begin());
            if (at == d.layerNames.end()) d.layerNames.push_back(w[1]);
            for (size_t i = 2; i < w.size(); ++i)
                if (!d.layerOf.emplace(w[i], index).second) return bad("folder " + w[i] + " declared twice");
        } else if (w[0] == "alias" && w.size() == 3) {
            d.aliases[w[1]] = w[2];
        } else if (w[0] == "known" && w.size() == 3) {
            d.known.emplace(w[1], w[2]);
        } else {
            return bad("expected 'layer NAME FOLDER...', 'alias ROOT FOLDER' or 'known FROM TO'");
        }
    }
    for (const auto& [from, to] : d.known)
        if (!d.layerOf.count(from) || !d.layerOf.count(to) || d.layerOf[from] != d.layerOf[to]) {
            std::cerr << path.string() << ": known edge " << from << " -> " << to
                      << " must join two declared folders of one layer\n";
            return std::nullopt;
        }
    return d;
}

// The folder of a path from the root: two components, or the top folder for a file directly in it.
std::string folderOf(const std::string& path, const Declaration& d) {
    const size_t first = path.find('/');
    if (first == std::string::npos) return "";
    const std::string top = path.substr(0, first);
    if (auto alias = d.aliases.find(top); alias != d.aliases.end()) return alias->second;
    const size_t second = path.find('/', first + 1);
    if (second == std::string::npos) return top;
    return path.substr(0, second);
}

bool isSource(const fs::path& p) {
    static const std::set<std::string> kinds = {".h", ".hpp", ".cpp", ".cc", ".inc", ".inl"};
    return kinds.count(p.extension().string()) > 0;
}

// Whether `to` reaches `from` over the edges, so that an edge from -> to closes a cycle.
bool reaches(const std::map<std::string, std::set<std::string>>& edges, const std::string& start,
             const std::string& goal) {
    std::set<std::string> seen{start};
    std::vector<std::string> todo{start};
    while (!todo.empty()) {
        const std::string at = todo.back();
        todo.pop_back();
        if (at == goal) return true;
        auto it = edges.find(at);
        if (it == edges.end()) continue;
        for (const std::string& next : it->second)
            if (seen.insert(next).second) todo.push_back(next);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root = ".";
    fs::path layersFile;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (arg == "--layers" && i + 1 < argc)
            layersFile = argv[++i];
        else
            folders.push_back(arg);
    }
    if (layersFile.empty() || folders.empty()) {
        std::cerr << "usage: layercheck --root DIR --layers FILE FOLDER...\n";
        return 2;
    }
    const std::optional<Declaration> declared = readDeclaration(layersFile);
    if (!declared) return 2;
    const Declaration& d = *declared;

    const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> includes;
    std::set<std::string> undeclared;
    size_t files = 0;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder)) {
            std::cerr << "layercheck: no folder " << (root / folder).string() << "\n";
            return 2;
        }
        std::vector<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && isSource(entry.path())) paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            ++files;
            const std::string rel = fs::relative(path, root).generic_string();
            const std::string from = folderOf(rel, d);
            std::ifstream in(path);
            int lineNo = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNo;
                std::smatch m;
                if (!std::regex_search(line, m, includeLine)) continue;
                const std::string text = m[1];
                // A bare name is a neighbour in the same folder.
                const std::string to = text.find('/') == std::string::npos ? from : folderOf(text, d);
                includes.push_back({rel, lineNo, text, from, to});
            }
        }
    }

    int errors = 0;
    const auto fail = [&](const Include& inc, const std::string& why) {
        std::cout << inc.file << ":" << inc.line << ": #include \"" << inc.text << "\": " << why << "\n";
        ++errors;
    };
    // The edges between folders of one layer, as the tree has them.
    std::map<std::string, std::set<std::string>> sideways;
    std::set<std::pair<std::string, std::string>> seenEdges;
    for (const Include& inc : includes) {
        if (inc.from == inc.to) continue;
        seenEdges.emplace(inc.from, inc.to);
        const auto from = d.layerOf.find(inc.from);
        const auto to = d.layerOf.find(inc.to);
        if (from == d.layerOf.end() || to == d.layerOf.end()) {
            for (const std::string& f : {inc.from, inc.to})
                if (!d.layerOf.count(f) && undeclared.insert(f).second)
                    std::cout << "layercheck: folder " << f << " is in no layer of " << layersFile.string()
                              << "\n";
            ++errors;
            continue;
        }
        if (to->second > from->second)
            fail(inc, inc.from + " (" + d.layerNames[from->second] + ") may not include " + inc.to + " (" +
                          d.layerNames[to->second] + "), a higher layer");
        else if (to->second == from->second)
            sideways[inc.from].insert(inc.to);
    }
    // An edge of one layer not declared known fails when its target reaches back to its source.
    std::set<std::pair<std::string, std::string>> reported;
    for (const Include& inc : includes) {
        if (inc.from == inc.to || !d.layerOf.count(inc.from) || !d.layerOf.count(inc.to)) continue;
        if (d.layerOf.at(inc.from) != d.layerOf.at(inc.to) || d.known.count({inc.from, inc.to})) continue;
        if (!reaches(sideways, inc.to, inc.from)) continue;
        if (reported.emplace(inc.from, inc.to).second)
            fail(inc, "the new edge " + inc.from + " -> " + inc.to + " closes a cycle (" + inc.to +
                          " already reaches " + inc.from + ")");
    }
    size_t gone = 0;
    for (const auto& [from, to] : d.known)
        if (!seenEdges.count({from, to})) {
            std::cout << "layercheck: note: the known edge " << from << " -> " << to
                      << " is gone; drop it from the declaration\n";
            ++gone;
        }
    std::cout << "layercheck: " << files << " files, " << includes.size() << " includes, " << seenEdges.size()
              << " folder edges, " << d.known.size() - gone << " known edges in use, " << errors
              << " errors\n";
    return errors == 0 ? 0 : 1;
}
