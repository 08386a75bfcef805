// layercheck: reads every #include "..." under the given source folders and fails on an include that goes up
// the declared layer order, names a folder the declaration does not know, or, between folders of one layer,
// is not among the folders its own folder declares it uses; and on declared uses that close a cycle.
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
    std::map<std::string, std::set<std::string>> uses;  // folder -> the folders of its layer it may include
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
        } else if (w[0] == "uses" && w.size() >= 2) {
            auto& used = d.uses[w[1]];
            for (size_t i = 2; i < w.size(); ++i) used.insert(w[i]);
        } else {
            return bad("expected 'layer NAME FOLDER...', 'alias ROOT FOLDER' or 'uses FOLDER FOLDER...'");
        }
    }
    for (const auto& [from, used] : d.uses)
        for (const std::string& to : used)
            if (!d.layerOf.count(from) || !d.layerOf.count(to) || d.layerOf[from] != d.layerOf[to]) {
                std::cerr << path.string() << ": 'uses " << from << " " << to
                          << "' must join two declared folders of one layer\n";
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

// A cycle of the declared uses as the folders along it, first and last the same; empty when there is none.
std::vector<std::string> declaredCycle(const std::map<std::string, std::set<std::string>>& uses) {
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    const auto visit = [&](const auto& self, const std::string& at) -> bool {
        marks[at] = Mark::Open;
        path.push_back(at);
        if (auto it = uses.find(at); it != uses.end())
            for (const std::string& next : it->second) {
                auto mark = marks.find(next);
                if (mark != marks.end() && mark->second == Mark::Open) {
                    cycle.assign(std::find(path.begin(), path.end(), next), path.end());
                    cycle.push_back(next);
                    return true;
                }
                if (mark == marks.end() && self(self, next)) return true;
            }
        marks[at] = Mark::Done;
        path.pop_back();
        return false;
    };
    for (const auto& [from, used] : uses)
        if (!marks.count(from) && visit(visit, from)) break;
    return cycle;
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
    if (const std::vector<std::string> cycle = declaredCycle(d.uses); !cycle.empty()) {
        std::string chain;
        for (const std::string& f : cycle) chain += (chain.empty() ? "" : " -> ") + f;
        std::cout << "layercheck: the declared uses close a cycle: " << chain << "\n";
        ++errors;
    }
    std::set<std::pair<std::string, std::string>> seenEdges;
    std::set<std::pair<std::string, std::string>> reported;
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
        if (to->second > from->second) {
            fail(inc, inc.from + " (" + d.layerNames[from->second] + ") may not include " + inc.to + " (" +
                          d.layerNames[to->second] + "), a higher layer");
        } else if (to->second == from->second) {
            const auto used = d.uses.find(inc.from);
            const bool declared = used != d.uses.end() && used->second.count(inc.to);
            if (!declared && reported.emplace(inc.from, inc.to).second)
                fail(inc, inc.from + " does not declare that it uses " + inc.to + " (a 'uses " + inc.from +
                              " ...' line of " + layersFile.filename().string() + ")");
        }
    }
    size_t declaredEdges = 0, unused = 0;
    for (const auto& [from, used] : d.uses)
        for (const std::string& to : used) {
            ++declaredEdges;
            if (seenEdges.count({from, to})) continue;
            std::cout << "layercheck: note: " << from << " declares it uses " << to
                      << " but includes nothing of it\n";
            ++unused;
        }
    std::cout << "layercheck: " << files << " files, " << includes.size() << " includes, " << seenEdges.size()
              << " folder edges, " << declaredEdges << " declared uses (" << unused << " unused), " << errors
              << " errors\n";
    return errors == 0 ? 0 : 1;
}
