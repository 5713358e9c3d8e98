/*
 * Tries the frames at doubling texture widths and keeps the layout with the least area. pack sorts
 * pointers, so the caller's items keep their order. shelfPack writes positions straight into those
 * items, each trial overwriting the one before.
 */
#include "tools/assetgen/gen/SheetPacker.h"

#include <algorithm>
#include <climits>

namespace assetgen {

int SheetPacker::shelfPack(std::vector<PackItem*>& order, int width) const {
    int x = padding_, y = padding_, shelf = 0;
    for (PackItem* it : order) {
        if (it->width + 2 * padding_ > width) return -1;
        // With padding 2 and width 256, frames 100, 100 and 60 wide: the first two start at 2 and
        // 104, the third would reach 268, so it opens a new shelf.
        if (x + it->width + padding_ > width) {
            y += shelf + padding_;
            x = padding_;
            shelf = 0;
        }
        it->x = x;
        it->y = y;
        x += it->width + padding_;
        shelf = std::max(shelf, it->height);
    }
    return y + shelf + padding_;
}

bool SheetPacker::pack(std::vector<PackItem>& items, int& width, int& height) const {
    std::vector<PackItem*> order;
    for (PackItem& it : items) order.push_back(&it);
    std::sort(order.begin(), order.end(), [](const PackItem* a, const PackItem* b) {
        if (a->height != b->height) return a->height > b->height;
        if (a->width != b->width) return a->width > b->width;
        return a->name < b->name;
    });
    long bestArea = LONG_MAX;
    int bestWidth = 0;
    for (int w = 256; w <= maxSize_; w *= 2) {
        const int h = shelfPack(order, w);
        if (h < 0 || h > maxSize_) continue;
        // A wider texture has to save more than 3%: after 256 x 400 (102400), 512 x 198 (101376)
        // loses and 512 x 190 (97280) wins.
        const long area = static_cast<long>(w) * h;
        // Prefer squarer textures when the area is about the same.
        if (area < bestArea * 0.97 || (bestWidth && area <= bestArea && w < bestWidth)) {
            bestArea = area;
            bestWidth = w;
        }
    }
    if (!bestWidth) return false;
    // The last trial may have used another width, so the positions are written again for the
    // chosen one.
    height = shelfPack(order, bestWidth);
    width = bestWidth;
    return true;
}

}  // namespace assetgen
