// artgen: writes the sample art, every picture the picture rules name over the sample world plus the named
// pictures of its description file, into a resource folder of the build tree.
//
//   artgen --res <res folder with conf/> --desc art.json --rigs <folder> --out <folder> [--jobs N]
//
// With --rigs, every skeleton description under that folder (tools/artgen/rigs) also becomes a rig: its
// skeleton, atlas and page at the description's resource name (see Rigs.h).
// Files are written at their resource names, pictures addressed as "image/..." under "ui/image/..." (the
// client's roots find both forms there); sprite frames go into the sheets ui/plist/common.png and
// common2.png with their atlas files ui/plist/common.plist and common2.plist. The run writes a manifest
// (artgen-manifest.txt: file, bytes, digest) and removes what the previous manifest listed and this run did
// not write, so the folder holds exactly this run's pictures. Two runs over the same inputs write the same
// bytes.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/render/FontText.h"
#include "engine/render/Pixels.h"
#include "game/config/CfgMgr.h"
#include "tools/artgen/Atlas.h"
#include "tools/artgen/Brush.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Plan.h"
#include "tools/artgen/Rigs.h"

namespace {

struct Options {
    std::string res, desc, rigs, out;
    unsigned jobs = 0;
};

int usage() {
    std::fprintf(
        stderr,
        "usage: artgen --res <folder> --desc <art.json> [--rigs <folder>] --out <folder> [--jobs N]\n");
    return 2;
}

// Where a resource name is stored under the output folder: "image/..." lives in "ui/image/...".
std::string storedName(const std::string& name) {
    return name.rfind("image/", 0) == 0 ? "ui/" + name : name;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string digest(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

struct Written {
    std::string file;  // relative to the output folder
    size_t bytes = 0;
    std::string digest;
};

// Writes one picture file and reads it back for the manifest.
bool writePicture(const eng::PixelImage& img, const std::string& out, const std::string& rel, Written& w,
                  std::string& error) {
    const std::string full = out + "/" + rel;
    if (!eng::FileUtils::createDirectory(parentOf(full))) {
        error = "cannot create the folder of " + full;
        return false;
    }
    const bool ok =
        endsWith(rel, ".jpg") ? eng::saveJpg(img, full, 92, &error) : eng::savePng(img, full, &error);
    if (!ok) return false;
    auto bytes = eng::FileUtils::readFile(full);
    if (!bytes) {
        error = "cannot read back " + full;
        return false;
    }
    w = {rel, bytes->size(), digest(*bytes)};
    return true;
}

bool writeText(const std::string& out, const std::string& rel, const std::string& text, Written& w,
               std::string& error) {
    const std::string full = out + "/" + rel;
    if (!eng::FileUtils::createDirectory(parentOf(full)) || !eng::FileUtils::writeFile(full, text)) {
        error = "cannot write " + full;
        return false;
    }
    w = {rel, text.size(), digest(text)};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--res")
            o.res = v;
        else if (a == "--desc")
            o.desc = v;
        else if (a == "--rigs")
            o.rigs = v;
        else if (a == "--out")
            o.out = v;
        else if (a == "--jobs")
            o.jobs = static_cast<unsigned>(std::clamp(std::atoi(v.c_str()), 1, 64));
        else
            return usage();
    }
    if (o.res.empty() || o.desc.empty() || o.out.empty()) return usage();
    const auto started = std::chrono::steady_clock::now();

    // The sample world, through the client's own catalogue.
    eng::FileUtils files;
    files.setSearchPaths({o.res});
    std::vector<std::string> logLines;
    zq::CfgMgr cfg(zq::CfgMgrOptions{
        .read = zq::cfgReaderFor(files),
        .log = zq::LogHook{[&](zq::LogHook::Level level, std::string_view line) {
            if (level >= zq::LogHook::Level::Warn) logLines.emplace_back(line);
        }},
        .onError = [](const std::string&) {},
    });
    if (auto init = cfg.Init(); !init) {
        std::fprintf(stderr, "artgen: %s\n", init.error().message.c_str());
        return 1;
    }
    for (const std::string& line : logLines) std::fprintf(stderr, "artgen: design data: %s\n", line.c_str());

    auto descText = eng::FileUtils::readFile(o.desc);
    if (!descText) {
        std::fprintf(stderr, "artgen: cannot read %s\n", o.desc.c_str());
        return 1;
    }
    std::string error;
    auto look = artgen::loadLook(*descText, &error);
    if (!look) {
        std::fprintf(stderr, "artgen: %s: %s\n", o.desc.c_str(), error.c_str());
        return 1;
    }
    artgen::Plan plan = artgen::planArt(cfg, *look);
    for (const std::string& w : plan.warnings) std::fprintf(stderr, "artgen: warning: %s\n", w.c_str());
    artgen::RigPlan rigPlan;
    if (!o.rigs.empty()) rigPlan = artgen::planRigs(cfg, *look, o.rigs, o.res);
    for (const std::string& w : rigPlan.warnings) std::fprintf(stderr, "artgen: warning: %s\n", w.c_str());

    auto fonts = eng::FontLibrary::open(eng::FontSettings{}, &error);
    if (!fonts) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    artgen::TextPainter text(fonts);
    eng::prepareImageCodecs();

    // Draw (and write the files) on every core; frames are kept for the sheets.
    const size_t n = plan.jobs.size();
    std::vector<std::unique_ptr<eng::PixelImage>> frames(n);
    std::vector<Written> written(n);
    std::vector<std::string> errors(n);
    const size_t rigCount = rigPlan.jobs.size();
    std::vector<std::array<Written, 3>> rigWritten(rigCount);
    std::vector<std::string> rigErrors(rigCount);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < n + rigCount; i = next++) {
            if (i >= n) {
                const artgen::RigJob& job = rigPlan.jobs[i - n];
                const artgen::RigFiles files = artgen::writeRig(job.build(), &text);
                const std::string base = storedName(job.path);
                const std::string pageName = base.substr(0, base.rfind('/') + 1) + files.pageName;
                std::string e;
                auto& w = rigWritten[i - n];
                if (!writeText(o.out, base + ".skel", files.skeleton, w[0], e) ||
                    !writeText(o.out, base + ".atlas", files.atlas, w[1], e) ||
                    !writePicture(files.page, o.out, pageName, w[2], e))
                    rigErrors[i - n] = e;
                continue;
            }
            const artgen::Job& job = plan.jobs[i];
            artgen::Canvas canvas(job.size.w, job.size.h, &text);
            job.draw(canvas);
            if (job.loadType == 1) {
                frames[i] = std::make_unique<eng::PixelImage>(std::move(canvas.image()));
                continue;
            }
            std::string e;
            if (!writePicture(canvas.image(), o.out, storedName(job.name), written[i], e)) errors[i] = e;
        }
    };
    unsigned threads = o.jobs ? o.jobs : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    for (const std::string& e : rigErrors)
        if (!e.empty()) errors.push_back(e);
    for (const std::string& e : errors)
        if (!e.empty()) {
            std::fprintf(stderr, "artgen: %s\n", e.c_str());
            return 1;
        }

    std::vector<artgen::FramePicture> framePictures;
    for (size_t i = 0; i < n; ++i)
        if (frames[i]) framePictures.push_back({plan.jobs[i].name, frames[i].get()});
    const size_t frameCount = framePictures.size();
    artgen::Packing packing = artgen::packSheets(std::move(framePictures), {"common", "common2"}, 2048);
    for (const std::string& name : packing.unplaced) {
        std::fprintf(stderr, "artgen: the frame %s fits no sheet\n", name.c_str());
        return 1;
    }
    std::vector<Written> all;
    for (Written& w : written)
        if (!w.file.empty()) all.push_back(std::move(w));
    for (auto& files : rigWritten)
        for (Written& w : files) all.push_back(std::move(w));
    for (const artgen::Sheet& sheet : packing.sheets) {
        Written png, atlas;
        if (!writePicture(sheet.image, o.out, "ui/plist/" + sheet.name + ".png", png, error) ||
            !writeText(o.out, "ui/plist/" + sheet.name + ".plist", sheet.atlasJson, atlas, error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        all.push_back(png);
        all.push_back(atlas);
    }
    std::sort(all.begin(), all.end(), [](const Written& a, const Written& b) { return a.file < b.file; });
    // Two pictures or rigs at one name would leave whichever thread wrote last.
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i].file == all[i - 1].file) {
            std::fprintf(stderr, "artgen: %s is written twice\n", all[i].file.c_str());
            return 1;
        }

    // The manifest, and what the previous run wrote that this one did not.
    const std::string manifestPath = o.out + "/artgen-manifest.txt";
    std::map<std::string, bool> now;
    std::ostringstream manifest;
    size_t bytes = 0;
    for (const Written& w : all) {
        now[w.file] = true;
        bytes += w.bytes;
        manifest << w.file << ' ' << w.bytes << ' ' << w.digest << '\n';
    }
    if (auto old = eng::FileUtils::readFile(manifestPath)) {
        std::istringstream in(*old);
        std::string line;
        while (std::getline(in, line)) {
            std::string file = line.substr(0, line.find(' '));
            if (!file.empty() && !now.count(file) && eng::FileUtils::isSafeRelativeName(file))
                eng::FileUtils::removeFile(o.out + "/" + file);
        }
    }
    if (!eng::FileUtils::writeFile(manifestPath, manifest.str())) {
        std::fprintf(stderr, "artgen: cannot write %s\n", manifestPath.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "artgen: %zu pictures (%zu files, %zu frames in %zu sheets), %zu rigs, %zu files %.1f MB, %.1f s\n",
        n, n - frameCount, frameCount, packing.sheets.size(), rigCount, all.size(), bytes / 1048576.0,
        seconds);
    return 0;
}
