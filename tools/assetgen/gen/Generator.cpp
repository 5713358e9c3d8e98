/*
 * Turns registered pictures and file makers into the contents of an asset folder. run() fills
 * registry_, has it checked, and then lets each phase feed the next: renderAll() leaves one cairo
 * surface per picture in rendered_, packSheets() and writeFiles() encode from those surfaces, and
 * checkNames() compares the sizes they recorded in sheetFrames_ and fileSizes_ with the list of
 * names. The heavy work goes through runParallel(), where jobs fill slots of their own, while
 * writing to disk and counting stay on the calling thread. Problems collect in errors_ instead of
 * stopping the run at once, and whether that list is empty at the end decides the exit code.
 */
#include "tools/assetgen/gen/Generator.h"

#include "tools/assetgen/AssetNames.h"
#include "tools/assetgen/draw/Text.h"
#include "tools/assetgen/gen/ContactSheet.h"
#include "tools/assetgen/gen/FrameShape.h"
#include "tools/assetgen/gen/ImageCodec.h"
#include "tools/assetgen/gen/SheetPacker.h"

#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace assetgen {

namespace {

// Guards errors_ while runParallel() jobs are running. The phases that run on the calling thread
// alone push to errors_ without it, so code moved into a job has to start taking this lock.
std::mutex g_errorMutex;

// Calls job(i) once for each i below count and returns when all calls are done. Jobs run in no
// fixed order and at the same time, so a job may write only to data belonging to its own index, or
// must take a lock.
void runParallel(size_t count, int threads, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic counter hands every index to exactly one worker, so a thread that finishes
        // early simply takes the next index and no split has to be planned. Each worker ends at
        // the first index at or past count.
        for (size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too: 8 threads means 7 started here plus
    // the caller. With 1 thread everything runs inline.
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
}

// The shape of a rendered picture, from the alpha of its premultiplied ARGB32 pixels.
FrameShape shapeOf(cairo_surface_t* surface, bool trim) {
    // Cairo may hold back drawing, so the surface has to be flushed before its pixels are read
    // directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the stride, in bytes, because cairo may pad a row beyond its w *
        // 4 bytes of pixels. The packed alpha array has no such padding.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            alpha[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    return FrameShape::measure(alpha, w, h, trim);
}

// A frame's list of rectangles as a flat array of integers (x, y, w, h each); none: no key.
void writeRects(std::ostream& out, const char* key, const std::vector<ShapeRect>& rects) {
    if (rects.empty()) return;
    out << "<key>" << key << "</key><array>";
    for (const ShapeRect& r : rects)
        out << "<integer>" << r.x << "</integer><integer>" << r.y << "</integer><integer>" << r.w
            << "</integer><integer>" << r.h << "</integer>";
    out << "</array>";
}

// Gives an empty string for a path without a slash, and also for one directly under the root such
// as "/a". makeDirs() relies on this to end its recursion.
std::string dirName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a folder and its missing parents, outermost first: for "a/b/c" the recursion goes down
// to "a", then makes "a", "a/b" and "a/b/c" on the way back. A path that exists but is not a
// folder gives false.
bool makeDirs(const std::string& dir) {
    if (dir.empty()) return true;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (!makeDirs(dirName(dir))) return false;
    // EEXIST counts as success because something else may have created the folder between the
    // stat() above and this call.
    return mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Escapes what matters in element text, which is where the plist writer puts names. Quotes pass
// through unchanged, so the result does not suit an attribute value.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test has to come first: the sizes are unsigned, so the subtraction would wrap
    // around for a string shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The surfaces live as long as the generator because packing, encoding and the contact sheets all
// read them. An entry that was sized but not drawn has a null surface, hence the test.
Generator::~Generator() {
    for (Rendered& r : rendered_) {
        if (r.surface) cairo_surface_destroy(r.surface);
    }
}

// Checks the complete registry before anything is drawn, and answers whether errors_ is empty.
// That includes errors copyTitleScreenFrames() has already added, so a failed copy also stops the
// run here.
bool Generator::validate() {
    // Frames of sheets that are loaded at the same time must have different names.
    std::map<std::string, std::set<std::string>> bySheet;
    // Shared by standalone pictures and ready-made files, since both are written to paths below
    // the same folder. A picture and a file with the same path therefore count as a duplicate.
    std::set<std::string> files;
    for (const Picture& p : registry_.pictures()) {
        const std::string where = p.sheet.empty() ? p.name : p.sheet + ":" + p.name;
        // Sides from 1 to 4096 pass. The upper bound equals the texture limit given to SheetPacker
        // in packSheets().
        if (p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096) {
            errors_.push_back(where + ": bad size " + std::to_string(p.width) + "x" +
                              std::to_string(p.height));
        }
        if (!p.draw) errors_.push_back(where + ": nothing to draw");
        if (p.sheet.empty()) {
            if (!files.insert(p.name).second) errors_.push_back(where + ": registered twice");
            // The flag picks the encoder and the name picks the path, so a mismatch would put JPEG
            // bytes under another extension or PNG bytes under .jpg.
            if (p.jpeg != endsWith(p.name, ".jpg"))
                errors_.push_back(where + ": JPEG flag and file name disagree");
        } else if (!bySheet[p.sheet].insert(p.name).second) {
            errors_.push_back(where + ": registered twice");
        }
    }
    for (const File& f : registry_.files()) {
        if (!files.insert(f.path).second) errors_.push_back(f.path + ": registered twice");
    }
    // Sheets loaded together: the common ones with one language sheet and one skin sheet.
    std::vector<std::string> always = {"res/main.plist", "res/splash.plist", "res/shop.plist",
                                       "res/setting.plist", "res/about.plist"};
    // Must run before the group check below: bySheet[sheet] there inserts an empty entry for a
    // sheet without pictures, and this loop would then see sheets nobody registered. An unknown
    // sheet earns a note on stderr, not an error.
    for (const auto& entry : bySheet) {
        const std::string& sheet = entry.first;
        const bool known =
            std::find(commonSheets().begin(), commonSheets().end(), sheet) != commonSheets().end() ||
            std::find(titleScreenSheets().begin(), titleScreenSheets().end(), sheet) !=
                titleScreenSheets().end() ||
            std::find(skinSheets().begin(), skinSheets().end(), sheet) != skinSheets().end();
        if (!known) std::fprintf(stderr, "assetgen: note: %s is not a sheet the game loads\n", sheet.c_str());
    }
    std::vector<std::string> extra = {"res/cn.plist", "res/tw.plist", "res/en.plist"};
    for (const std::string& lang : extra) {
        for (const std::string& skin : skinSheets()) {
            std::map<std::string, std::string> owner;
            std::vector<std::string> group = always;
            group.push_back(lang);
            group.push_back(skin);
            for (const std::string& sheet : group) {
                for (const std::string& name : bySheet[sheet]) {
                    // emplace() keeps the first sheet that claimed the name, so a clash can be
                    // reported with both sheets.
                    auto ins = owner.emplace(name, sheet);
                    if (!ins.second) {
                        errors_.push_back(name + ": in " + ins.first->second + " and " + sheet +
                                          ", which are loaded together");
                    }
                }
            }
        }
    }
    // A clash between two common sheets turns up again for each pairing of language and skin: with
    // 3 languages and 4 skins the same message would be there 12 times. Sorting makes the copies
    // neighbours, which unique() needs to drop them.
    std::sort(errors_.begin(), errors_.end());
    errors_.erase(std::unique(errors_.begin(), errors_.end()), errors_.end());
    return errors_.empty();
}

// Has to run after the pictures of main and splash are registered, and before validate() and
// renderAll(), so that the copies are checked and drawn like other pictures.
void Generator::copyTitleScreenFrames() {
    // The title-screen sheets repeat pictures of main and splash under their names; the copies
    // draw with the same functions, so the frames come out the same pixel for pixel.
    std::map<std::string, Picture> originals;
    for (const Picture& p : registry_.pictures()) {
        // Stores whole copies of the pictures, because the loop below adds to the registry and
        // references into its list might not survive that. If main and splash share a name, the
        // one registered first is used.
        if (p.sheet == "res/main.plist" || p.sheet == "res/splash.plist") originals.emplace(p.name, p);
    }
    const std::vector<std::string>& titleSheets = titleScreenSheets();
    for (const AssetName& a : assetNames()) {
        if (a.kind != AssetKind::Frame ||
            std::find(titleSheets.begin(), titleSheets.end(), a.sheet) == titleSheets.end())
            continue;
        auto it = originals.find(a.name);
        if (it == originals.end()) {
            errors_.push_back(a.sheet + ":" + a.name + ": no frame of main or splash to copy");
            continue;
        }
        Picture copy = it->second;
        copy.sheet = a.sheet;
        registry_.addPicture(std::move(copy));
    }
}

void Generator::renderAll() {
    // Sized before the workers start, so each job assigns its own element and the vector never
    // moves under them.
    rendered_.resize(registry_.pictures().size());
    runParallel(rendered_.size(), options_.threads, [&](size_t i) {
        const Picture& p = registry_.pictures()[i];
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
        cairo_t* cr = cairo_create(s);
        p.draw(cr);
        // The status is read before cairo_destroy() because the context holds it. A context keeps
        // its first error, so one check after the drawing covers all the calls made on it.
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        if (status != CAIRO_STATUS_SUCCESS) {
            std::lock_guard<std::mutex> lock(g_errorMutex);
            errors_.push_back(p.name + ": drawing failed: " + cairo_status_to_string(status));
        }
        // Keeps a pointer into the registry's picture list, so no picture may be added from here
        // on. The surface is stored even after a failed drawing, which lets the destructor release
        // it.
        rendered_[i] = {&p, s};
    });
}

// Packs, composes and encodes each sheet as one parallel job, then writes the results in order.
// Every picture belongs to a single sheet, so no two jobs read the same surface. If one sheet does
// not fit, the answer is false and none of the sheets is written.
bool Generator::packSheets() {
    std::map<std::string, std::vector<const Rendered*>> groups;
    for (const Rendered& r : rendered_) {
        if (!r.picture->sheet.empty()) groups[r.picture->sheet].push_back(&r);
    }
    struct Job {
        std::string sheet;
        std::vector<const Rendered*> frames;
        std::vector<PackItem> items;
        int w = 0, h = 0;
        std::string png, plist;
    };
    std::vector<Job> jobs;
    for (auto& g : groups) {
        Job j;
        j.sheet = g.first;
        j.frames = g.second;
        // Sorting by name gives packer and plist the same input whatever the order of
        // registration, which keeps the output bytes stable and lets writeOutput() recognise
        // unchanged files.
        std::sort(j.frames.begin(), j.frames.end(),
                  [](const Rendered* a, const Rendered* b) { return a->picture->name < b->picture->name; });
        jobs.push_back(std::move(j));
    }
    std::atomic<bool> ok{true};
    runParallel(jobs.size(), options_.threads, [&](size_t k) {
        Job& j = jobs[k];
        std::vector<FrameShape> shapes;
        for (const Rendered* r : j.frames) {
            shapes.push_back(shapeOf(r->surface, r->picture->trim));
            // The packer sees the size of the kept part, not of the whole picture. frames, shapes
            // and items share one index from here on, so none of them may be reordered alone.
            j.items.push_back({r->picture->name, shapes.back().kept.w, shapes.back().kept.h});
        }
        SheetPacker packer(2, 4096);
        if (!packer.pack(j.items, j.w, j.h)) {
            std::lock_guard<std::mutex> lock(g_errorMutex);
            errors_.push_back(j.sheet + ": frames do not fit on one 4096 x 4096 texture");
            ok = false;
            return;
        }
        cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, j.w, j.h);
        cairo_t* cr = cairo_create(page);
        // SOURCE copies colour and alpha as they are instead of blending them with the page, so
        // half-transparent pixels arrive unchanged.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (size_t i = 0; i < j.items.size(); ++i) {
            const ShapeRect& kept = shapes[i].kept;
            // Shifts the whole picture so that its kept part lands on the packed position, and the
            // rectangle then cuts off the rest. With kept.x = 10 and a packed x of 100 the picture
            // starts at 90, so its column 10 falls on column 100.
            cairo_set_source_surface(cr, j.frames[i]->surface, j.items[i].x - kept.x, j.items[i].y - kept.y);
            cairo_rectangle(cr, j.items[i].x, j.items[i].y, j.items[i].width, j.items[i].height);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        j.png = encodePng(page);
        cairo_surface_destroy(page);

        // The 6 characters cut off are ".plist": "res/main.plist" becomes "res/main" and then
        // "main.png". The plist names its texture without a folder, as both files are written side
        // by side.
        const std::string texture = baseName(j.sheet.substr(0, j.sheet.size() - 6)) + ".png";
        std::ostringstream x;
        x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          << "<plist version=\"1.0\">\n<dict>\n"
          << "  <key>texture</key><string>" << xmlEscape(texture) << "</string>\n"
          << "  <key>width</key><integer>" << j.w << "</integer>\n"
          << "  <key>height</key><integer>" << j.h << "</integer>\n"
          << "  <key>frames</key>\n  <dict>\n";
        for (size_t i = 0; i < j.items.size(); ++i) {
            const PackItem& it = j.items[i];
            const FrameShape& shape = shapes[i];
            const Picture& picture = *j.frames[i]->picture;
            // The centre of the kept part minus the centre of the picture, y up.
            const double offsetX = shape.kept.x + shape.kept.w / 2.0 - picture.width / 2.0;
            // Example: a 100 x 80 picture whose kept part is 40 x 30 at (10, 20) gets offsetX = 10
            // + 20 - 50 = -20 and offsetY = 40 - (20 + 15) = 5, so the part sits 20 left of and 5
            // above the centre. Offsets are multiples of a half no larger than 2048, which the
            // stream's default six digits print exactly.
            const double offsetY = picture.height / 2.0 - (shape.kept.y + shape.kept.h / 2.0);
            x << "    <key>" << xmlEscape(it.name) << "</key>\n    <dict>"
              << "<key>x</key><integer>" << it.x << "</integer>"
              << "<key>y</key><integer>" << it.y << "</integer>"
              << "<key>w</key><integer>" << it.width << "</integer>"
              << "<key>h</key><integer>" << it.height << "</integer>"
              << "<key>rotated</key><false/>"
              << "<key>offsetX</key><real>" << offsetX << "</real><key>offsetY</key><real>" << offsetY
              << "</real>"
              << "<key>sourceW</key><integer>" << picture.width << "</integer>"
              << "<key>sourceH</key><integer>" << picture.height << "</integer>";
            writeRects(x, "pieces", shape.pieces);
            writeRects(x, "opaque", shape.opaque);
            x << "</dict>\n";
        }
        x << "  </dict>\n</dict>\n</plist>\n";
        j.plist = x.str();
    });
    if (!ok) return false;
    // Back on one thread, because writeOutput() changes errors_ and the counters without a lock.
    for (Job& j : jobs) {
        const std::string texturePath = j.sheet.substr(0, j.sheet.size() - 6) + ".png";
        if (j.png.empty()) errors_.push_back(texturePath + ": PNG encoding failed");
        writeOutput(texturePath, j.png);
        writeOutput(j.sheet, j.plist);
        auto& placed = sheetFrames_[j.sheet];
        for (size_t i = 0; i < j.items.size(); ++i) {
            const Picture& picture = *j.frames[i]->picture;
            // Records the full picture size, not the trimmed one, since checkNames() compares it
            // with the size the game expects.
            placed.push_back({j.items[i].name, j.items[i].x, j.items[i].y, picture.width, picture.height});
        }
    }
    return true;
}

bool Generator::writeFiles() {
    // Standalone pictures and ready-made files, encoded and made in parallel.
    std::vector<const Rendered*> pictures;
    for (const Rendered& r : rendered_) {
        if (r.picture->sheet.empty()) pictures.push_back(&r);
    }
    const size_t nFiles = registry_.files().size();
    // One slot per job: the standalone pictures come first and the ready-made files follow, so
    // file f has index pictures.size() + f. The loops below depend on this layout.
    std::vector<std::string> bytes(pictures.size() + nFiles);
    // The largest jobs first keeps the threads busy to the end.
    std::vector<size_t> order(bytes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts job numbers, not results. With 3 pictures and 2 files the order starts 3, 4 and goes
    // on with the pictures by falling area. Two files compare as equal, as the sort requires, and
    // so keep their order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool fa = a >= pictures.size(), fb = b >= pictures.size();
        if (fa != fb) return fa;  // sounds first: they take longest
        if (fa) return false;
        return pictures[a]->picture->width * pictures[a]->picture->height >
               pictures[b]->picture->width * pictures[b]->picture->height;
    });
    runParallel(order.size(), options_.threads, [&](size_t k) {
        // k is the place in the queue and i the slot. Storing by i keeps the results in
        // registration order however the work was scheduled.
        const size_t i = order[k];
        if (i < pictures.size()) {
            const Picture& p = *pictures[i]->picture;
            bytes[i] = p.jpeg ? encodeJpeg(pictures[i]->surface, 90) : encodePng(pictures[i]->surface);
        } else {
            bytes[i] = registry_.files()[i - pictures.size()].make();
        }
    });
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = *pictures[i]->picture;
        if (bytes[i].empty()) errors_.push_back(p.name + ": encoding failed");
        writeOutput(p.name, bytes[i]);
        // Only pictures drawn in this run get an entry. checkNames() takes a missing entry as a
        // sign to look in the asset folder instead.
        fileSizes_[p.name] = {p.width, p.height};
    }
    for (size_t i = 0; i < nFiles; ++i) {
        const File& f = registry_.files()[i];
        if (bytes[pictures.size() + i].empty()) errors_.push_back(f.path + ": made no bytes");
        writeOutput(f.path, bytes[pictures.size() + i]);
    }
    return true;
}

// Writes one file below the asset folder, leaving it alone if it already holds the same bytes.
// Failures go to errors_, so callers may ignore the answer.
bool Generator::writeOutput(const std::string& relPath, const std::string& bytes) {
    if (options_.outDir.empty()) return true;  // review run: contact sheets only
    const std::string path = options_.outDir + "/" + relPath;
    std::string old;
    if (readWhole(path, old) && old == bytes) {
        ++unchanged_;
        return true;
    }
    if (!makeDirs(dirName(path))) {
        errors_.push_back(relPath + ": cannot create its folder");
        return false;
    }
    // The bytes go to a neighbour file first and rename() then replaces the target in one step, so
    // a reader finds either the old file or the new one. Being in the same folder keeps both names
    // on one file system, which rename() needs.
    const std::string tmp = path + ".tmp";
    {
        // The inner block ends the stream's life, and so closes the file, before it is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            errors_.push_back(relPath + ": cannot write");
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        errors_.push_back(relPath + ": cannot replace");
        return false;
    }
    ++written_;
    return true;
}

// Compares the listed names with what was made. Wrong sizes go straight to errors_ and are counted
// in the return value. Missing names are gathered by maker and printed, and become an error only
// in strict mode. It reads sheetFrames_ and fileSizes_, so it has to follow packSheets() and
// writeFiles().
int Generator::checkNames() {
    std::map<std::string, std::map<std::string, SheetFrame>> frames;
    for (const auto& s : sheetFrames_) {
        for (const SheetFrame& f : s.second) frames[s.first][f.name] = f;
    }
    std::set<std::string> made;
    for (const File& f : registry_.files()) made.insert(f.path);
    std::map<std::string, std::vector<std::string>> missing;  // maker → names
    int sizeErrors = 0;
    auto badSize = [&](const AssetName& a, int w, int h, const std::string& want) {
        errors_.push_back(a.name + (a.sheet.empty() ? "" : " (" + a.sheet + ")") + ": " + std::to_string(w) +
                          "x" + std::to_string(h) + ", the game needs " + want);
        ++sizeErrors;
    };
    for (const AssetName& a : assetNames()) {
        switch (a.kind) {
            case AssetKind::Frame: {
                auto sheet = frames.find(a.sheet);
                const SheetFrame* f = nullptr;
                if (sheet != frames.end()) {
                    auto it = sheet->second.find(a.name);
                    if (it != sheet->second.end()) f = &it->second;
                }
                if (!f) {
                    missing[a.maker].push_back(a.name + " (" + a.sheet + ")");
                } else if ((a.width && f->w != a.width) || (a.height && f->h != a.height)) {
                    badSize(a, f->w, f->h, std::to_string(a.width) + "x" + std::to_string(a.height));
                }
                break;
            }
            case AssetKind::File:
            case AssetKind::CharMap: {
                auto it = fileSizes_.find(a.name);
                if (it == fileSizes_.end()) {
                    // A file this run did not draw is accepted if it already lies in the asset
                    // folder, and its size is then not examined.
                    if (!fileExists(options_.outDir + "/" + a.name)) missing[a.maker].push_back(a.name);
                    break;
                }
                const int w = it->second.first, h = it->second.second;
                if (a.kind == AssetKind::CharMap) {
                    // A character map is one row of equal cells, and spare cells are allowed. For
                    // 10 glyphs of 20 x 30, 200 x 30 and 240 x 30 pass, 190 x 30 fails because it
                    // is no whole number of cells, and 180 x 30 because it has 9. The listed cell
                    // width must not be 0, as it is the divisor.
                    if (h != a.height || w % a.width != 0 || w / a.width < a.glyphs) {
                        badSize(a, w, h,
                                std::to_string(a.glyphs) + " cells of " + std::to_string(a.width) + "x" +
                                    std::to_string(a.height));
                    }
                } else if ((a.width && w != a.width) || (a.height && h != a.height)) {
                    badSize(a, w, h, std::to_string(a.width) + "x" + std::to_string(a.height));
                }
                break;
            }
            case AssetKind::Sheet:
                if (!sheetFrames_.count(a.name)) missing[a.maker].push_back(a.name);
                break;
            case AssetKind::Particle:
            case AssetKind::Sound:
            case AssetKind::Data:
                if (!made.count(a.name) && !fileExists(options_.outDir + "/" + a.name))
                    missing[a.maker].push_back(a.name);
                break;
        }
    }
    int count = 0;
    for (const auto& m : missing) {
        count += static_cast<int>(m.second.size());
        std::fprintf(stderr, "assetgen: %zu name(s) of the %s are not made yet:", m.second.size(),
                     m.first.c_str());
        for (size_t i = 0; i < m.second.size(); ++i) {
            std::fprintf(stderr, "%s %s", i ? "," : "", m.second[i].c_str());
        }
        std::fprintf(stderr, "\n");
    }
    if (options_.strict && count > 0)
        errors_.push_back(std::to_string(count) + " names of the game are not made");
    return sizeErrors;
}

// Draws overview pictures from the surfaces in rendered_, one per sprite sheet and one per group
// of standalone pictures. It needs renderAll() but no packing, so it also works when the frames
// did not fit.
void Generator::writeContactSheets() {
    if (!makeDirs(options_.contactDir)) {
        errors_.push_back(options_.contactDir + ": cannot create");
        return;
    }
    std::map<std::string, std::vector<ContactItem>> groups;
    for (const Rendered& r : rendered_) {
        std::string group;
        if (!r.picture->sheet.empty()) {
            group = baseName(r.picture->sheet.substr(0, r.picture->sheet.size() - 6));
        } else {
            // Standalone pictures, grouped by what they are.
            const std::string& n = r.picture->name;
            if (n.rfind("res/T", 0) == 0)
                group = "files_fish";
            else if (n.rfind("res/bg_", 0) == 0)
                group = "files_backgrounds";
            else if (n.rfind("res/numbers_", 0) == 0)
                group = "files_charmaps";
            else
                group = "files_" + dirName(n).substr(dirName(n).rfind('/') + 1);
        }
        groups[group].push_back({r.picture->name, r.surface});
    }
    // The map is copied to a vector because runParallel() hands out indices. Each surface is in a
    // single group, so the jobs can sort their lists and draw without a lock.
    std::vector<std::pair<std::string, std::vector<ContactItem>>> list(groups.begin(), groups.end());
    std::vector<std::string> bytes(list.size());
    runParallel(list.size(), options_.threads, [&](size_t i) {
        std::sort(list[i].second.begin(), list[i].second.end(),
                  [](const ContactItem& a, const ContactItem& b) { return a.name < b.name; });
        bytes[i] = makeContactSheet(list[i].first, list[i].second);
    });
    for (size_t i = 0; i < list.size(); ++i) {
        std::ofstream out(options_.contactDir + "/" + list[i].first + ".png",
                          std::ios::binary | std::ios::trunc);
        out.write(bytes[i].data(), static_cast<std::streamsize>(bytes[i].size()));
    }
    std::printf("assetgen: %zu contact sheets in %s\n", list.size(), options_.contactDir.c_str());
}

// The order of the steps matters: the font is loaded before any drawing, registration is finished
// before validation, and rendering before packing and encoding. A font that cannot be loaded ends
// the run at once, without the summary line.
int Generator::run() {
    const auto start = std::chrono::steady_clock::now();
    if (options_.threads <= 0) {
        // hardware_concurrency() may answer 0 when the number is unknown, which the outer max
        // turns into 1. A machine with 16 cores gets 8.
        options_.threads = static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    }
    if (!draw::setFontFile(options_.fontFile)) {
        std::fprintf(stderr, "assetgen: cannot load the font %s\n", options_.fontFile.c_str());
        return 1;
    }
    registerBoardPictures(registry_);
    registerInterfacePictures(registry_);
    registerSkinPictures(registry_);
    registerParticles(registry_);
    registerSounds(registry_);
    copyTitleScreenFrames();

    bool ok = validate();
    if (ok) {
        renderAll();
        // If packing fails, writeFiles() is skipped, but the name check and the contact sheets
        // below still run and report what they can.
        ok = packSheets() && writeFiles();
        checkNames();
        if (!options_.contactDir.empty()) writeContactSheets();
    }
    // Asked after rendering, as the pictures draw their texts there.
    if (draw::missingGlyphTexts() > 0) {
        errors_.push_back(std::to_string(draw::missingGlyphTexts()) +
                          " text(s) with characters the font lacks");
    }
    for (const std::string& e : errors_) std::fprintf(stderr, "assetgen: error: %s\n", e.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu pictures, %zu sheets, %zu files in %.2f s (%d written, %d unchanged)\n",
                registry_.pictures().size(), sheetFrames_.size(), registry_.files().size(), seconds, written_,
                unchanged_);
    // Decided by errors_ rather than ok, because writing, checking names and missing glyphs can
    // add errors while ok stays true.
    return errors_.empty() ? 0 : 1;
}

}  // namespace assetgen
